# The archive from Python: written, searched, read, amended, and levels over time.
# SPDX-License-Identifier: MIT
import datetime
import pickle
import resource

import numpy as np
import pytest

import kestrel

UTC = datetime.timezone.utc


def test_what_is_written_is_read_to_the_last_bit(archive, record):
    id = archive.write(record, machine="Pump 3", point="drive end", rpm=1480.0, tags=["b", "a"])
    kept = archive.read(id)
    assert (kept.record.x == record.x).all() and kept.record.to_dict() == record.to_dict()
    assert kept.record.taken == record.taken == kept.taken
    assert (kept.machine, kept.point, kept.rpm, kept.tags) == ("Pump 3", "drive end", 1480.0,
                                                               ("a", "b"))
    assert kept.program == kestrel.__version__ and kept.deleted is None
    assert kept.levels[0][0] == pytest.approx(record.levels("x").rms, rel=1e-5)
    assert pickle.loads(pickle.dumps(kept)) == kept
    assert len(archive) == 1 and archive.is_open
    assert archive.machines() == ["Pump 3"] and archive.points("Pump 3") == ["drive end"]
    assert archive.damage() == []


def test_records_are_found_by_what_was_told(archive, record, samples):
    first = archive.write(record, machine="Pump 3", tags="good")
    second = archive.write(samples, machine="Fan")
    assert set(archive.search()) == {first, second}
    assert archive.search(machine="Fan") == [second] == archive.search(kind="time")
    assert archive.search(tag="good") == [first] == archive.search(range=record.range, kind="spectrum")
    assert archive.search(since=record.taken - datetime.timedelta(seconds=1),
                          until=record.taken + datetime.timedelta(microseconds=1)) == [first]
    assert archive.search(since=datetime.datetime(2100, 1, 1, tzinfo=UTC)) == []
    assert {kept.id for kept in archive.list()} == {first, second}
    assert [kept.id for kept in archive.read_all(simulated=True, option=samples.option)] == [second]
    with pytest.raises(kestrel.SettingError, match="has no time zone"):
        archive.search(since=datetime.datetime(2026, 1, 1))
    with pytest.raises(kestrel.SettingError, match="cannot be searched by 'colour'; they can by since"):
        archive.search(colour="red")
    with pytest.raises(kestrel.SettingError, match="alarm is 'no'; it must be True or False"):
        archive.search(alarm="no")
    with pytest.raises(kestrel.SettingError, match="machine is 5; it must be a text"):
        archive.search(machine=5)
    assert archive.search(until=datetime.datetime.max.replace(tzinfo=UTC)) == archive.search()


def test_many_records_are_kept_at_once_or_none(archive, record, samples, tmp_path):
    archive.write_all([record, samples], machine="Pump", tags="a")
    assert [kept.machine for kept in archive.read_all()] == ["Pump", "Pump"]
    with pytest.raises(TypeError, match="record is 5; it must be a kestrel.Record"):
        archive.write_all([record, 5])
    assert len(archive) == 2
    with kestrel.open_archive(tmp_path / "other.db") as other:
        other.write_all(archive.read_all(kind="time"), note="copied")
        (copy,) = other.read_all()
        assert (copy.machine, copy.note, copy.tags) == ("Pump", "copied", ("a",))
        assert copy.record == samples
        assert other.read(other.write(copy, machine="Fan")).remarks() == {
            **copy.remarks(), "machine": "Fan"}


def test_remarks_are_changed_and_records_deleted_and_brought_back(archive, record):
    id = archive.write(record, machine="Pump")
    archive.amend(id, note="loud", rpm=None)
    assert (archive.read(id).machine, archive.read(id).note) == ("Pump", "loud")
    with pytest.raises(kestrel.SettingError, match="no remark 'color'"):
        archive.amend(id, color="red")
    with pytest.raises(kestrel.SettingError, match="rpm is -1; it must be a number from 0 to 10000000 rpm"):
        archive.write(record, rpm=-1)
    archive.delete(id)
    assert archive.search() == [] and archive.search(deleted=True) == [id]
    assert archive.read(id).deleted.tzinfo is not None
    archive.bring_back([id])
    archive.delete([id], for_good=True)
    for change in (lambda: archive.delete([id]), lambda: archive.amend(id, note="a"),
                   lambda: archive.bring_back(id)):
        with pytest.raises(kestrel.ArchiveError, match=f"no record {id} .*Nothing was changed"):
            change()
    with pytest.raises(kestrel.SettingError, match="id is '2'; it must be the number of a record"):
        archive.delete(["2"])
    with pytest.raises(kestrel.ArchiveError, match=f"no record {id}"):
        archive.read(id)


def test_an_archive_that_cannot_be_had_names_place_and_cure(tmp_path, archive):
    (tmp_path / "text.db").write_text("this is not a database, whatever its name" * 100)
    with pytest.raises(kestrel.ArchiveError, match="text.db"):
        kestrel.open_archive(str(tmp_path / "text.db"))
    with pytest.raises(kestrel.ArchiveError):
        kestrel.open_archive(str(tmp_path / "none.db"), read_only=True)
    archive.close()
    archive.close()
    with pytest.raises(kestrel.ClosedError, match="archive is closed"):
        archive.search()


def test_a_password_is_not_shown():
    with pytest.raises(kestrel.ArchiveError) as error:
        kestrel.open_archive("postgresql://me:secret@127.0.0.1:1/db")
    assert "secret" not in str(error.value) and "127.0.0.1" in str(error.value)


def test_levels_over_time(archive):
    with kestrel.open(simulate=True, scenario=kestrel.scenarios()[1]) as sensor:
        sensor.settings.averages = 1
        for record in sensor.captures(4):
            archive.write(record)
    trend = archive.trend("rms", "z")
    series = trend.series[0]
    assert trend.unit == "g RMS" and len(series.values) == 4 and trend.refused == 0
    assert (np.diff(series.time) > np.timedelta64(0)).all() and series.time.dtype == "datetime64[ns]"
    newest = archive.read(int(series.ids[-1]))
    assert series.values[-1] == newest.levels[2][0]
    assert series.alarms.dtype == bool and series.kind == "spectrum"
    assert archive.trend("rms", "z", low=1000, high=5000).series[0].values[0] > 0
    assert archive.trend("peak", "z", near=series.values[0] * 0 + 5000, within=2000).unit == "g peak"
    assert archive.trend("temperature").unit == "°C"
    with pytest.raises(kestrel.SettingError, match="A band cannot go from 5000 to 1000 Hz"):
        archive.trend("rms", low=5000, high=1000)
    with pytest.raises(kestrel.SettingError, match="high is missing; a band needs both"):
        archive.trend("rms", low=5000)
    with pytest.raises(kestrel.SettingError, match='give of="peak"'):
        archive.trend("rms", near=5000)
    with pytest.raises(kestrel.SettingError, match="of is 'loudness'"):
        archive.trend("loudness")
    pytest.importorskip("pandas")
    frame = trend.to_pandas()
    assert list(frame["id"]) == list(series.ids) and str(frame["time"].dt.tz) == "UTC"


def test_a_baseline_proposes_thresholds(archive):
    with kestrel.open(simulate=True) as sensor:
        sensor.settings.averages = 1
        for record in sensor.captures(5):
            archive.write(record, tags=["good"])
    baseline = archive.baseline({"tag": "good"})
    assert baseline.told["sets"]["good"] == 5
    assert any(band.warning[0] > 0 for band in baseline.bands)
    assert all(band.fault[0] >= band.warning[0] for band in baseline.bands)
    with pytest.raises(kestrel.CannotTell, match="Needs 59 good records"):
        archive.baseline({"tag": "good"}, percentile=95)
    with pytest.raises(kestrel.CannotTell, match="No record is left"):
        archive.baseline({"tag": "none"})


def test_memory_does_not_grow_over_many_reads(archive, record):
    id = archive.write(record)
    core = archive._core
    for _ in range(500):
        core.get(id)
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    for _ in range(5000):  # a leak of one record each would be 120 MB
        kept = archive.read(id)
        assert kept.record.x[1] == record.x[1]
    assert resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before < 4096  # KiB


def test_memory_does_not_grow_over_an_archive_that_is_read_through(archive, record):
    archive.write_all([record] * 4000)
    before = None
    for number, kept in enumerate(archive.read_all()):
        assert kept.record.x[1] == record.x[1]
        if number == 500:
            before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    assert number == 3999
    assert resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before < 4096  # KiB
