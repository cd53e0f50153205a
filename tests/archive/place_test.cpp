// Where archives are, and what is said of places that cannot be opened.
// SPDX-License-Identifier: MIT
#include "archive/place.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "archive/keeper.h"
#include "support/temporary_database.h"

namespace kestrel::archive {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

Place UsualWith(std::map<std::string, std::string> environment) {
  return UsualPlace([&](const char* name) { return environment[name]; });
}

std::string TextOfOpening(const Place& place,
                          database::Access access = database::Access::ReadWrite) {
  try {
    (void)Open(place, access);
  } catch (const database::DatabaseError& error) {
    return error.what();
  }
  return "opened";
}

TEST(Place, TheUsualOneIsInTheUsersData) {
  EXPECT_EQ(UsualWith({{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}).text,
            "/data/kestrel/archive.db");
  EXPECT_EQ(UsualWith({{"HOME", "/home/u"}}).text, "/home/u/.local/share/kestrel/archive.db");
  EXPECT_EQ(UsualWith({{"XDG_DATA_HOME", "not/absolute"}, {"HOME", "/home/u"}}).text,
            "/home/u/.local/share/kestrel/archive.db");
  EXPECT_EQ(UsualWith({}).text, "");
}

TEST(Place, ServersAreKnownByTheirBeginning) {
  EXPECT_TRUE(Place{"postgresql://bench@host/name"}.IsServer());
  EXPECT_TRUE(Place{"postgres://host"}.IsServer());
  EXPECT_FALSE(Place{"postgresql.db"}.IsServer());
}

TEST(Place, APasswordIsNotShown) {
  EXPECT_EQ(Shown({"postgresql://me:se:c@ret@host:5433/db?sslmode=require"}),
            "postgresql://me:***@host:5433/db");
  EXPECT_EQ(Shown({"postgresql://me@host/db?password=secret"}), "postgresql://me@host/db");
  EXPECT_EQ(Shown({"postgresql://host:5433/db"}), "postgresql://host:5433/db");
  EXPECT_EQ(Shown({"/data/a:b@c.db"}), "/data/a:b@c.db");
}

TEST(Place, WhatIsNoPasswordIsShown) {
  EXPECT_EQ(Shown({"postgresql://@host:5433/db"}), "postgresql://@host:5433/db");
  EXPECT_EQ(Shown({"postgresql://me@host:5433/db"}), "postgresql://me@host:5433/db");
  EXPECT_EQ(Shown({"postgresql://me:secret@host"}), "postgresql://me:***@host");
  EXPECT_EQ(Shown({"postgresql://host/a:b@c"}), "postgresql://host/a:b@c");
}

TEST(Place, AFileIsMadeWithItsFolder) {
  const TemporaryFolder folder;
  const Place place{(folder.path() / "new" / "Süd.db").string()};
  EXPECT_EQ(Open(place).Count(), 0);
  EXPECT_TRUE(std::filesystem::exists(PathOf(place)));
  EXPECT_EQ(Open(place, database::Access::ReadOnly).Count(), 0);
}

TEST(Place, AnArchiveThatIsNotThereYetIsSaidToBeSo) {
  const TemporaryFolder folder;
  const std::string file = (folder.path() / "none.db").string();
  try {
    (void)Open({file}, database::Access::ReadOnly);
    FAIL() << "opened";
  } catch (const database::DatabaseError& error) {
    EXPECT_THAT(error.what(), HasSubstr("There is no archive " + file + " yet."));
  }
  EXPECT_FALSE(std::filesystem::exists(file)) << "looking makes none";
}

TEST(Place, AFileWithoutAFolderIsInTheCurrentOne) {
  const TemporaryFolder folder;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  EXPECT_EQ(Open({"here.db"}).Count(), 0);
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "here.db"));
}

TEST(Place, ANameThatNoFileCanHaveIsToldAsWhatItIs) {
  const Place place{"/" + std::string(5000, 'x')};
  EXPECT_THAT(TextOfOpening(place, database::Access::ReadOnly), HasSubstr("cannot be opened: "));
}

TEST(PlaceOnAServer, IsOpenedToWriteAndToReadAndForRescue) {
  TemporarySchema schema;
  const Place place{schema.Url()};
  EXPECT_THAT(TextOfOpening(place, database::Access::ReadOnly),
              HasSubstr("it is not an archive of this program"));
  EXPECT_EQ(Open(place).Count(), 0);
  EXPECT_EQ(Open(place, database::Access::ReadOnly).Count(), 0);
  EXPECT_EQ(OpenForRescue(place).Count(), 0);
}

TEST(Place, WhatCannotBeOpenedIsNamedWithTheCure) {
  const TemporaryFolder folder;
  const std::string file = folder.Write("text.db", std::string(5000, 'x')).string();
  EXPECT_THAT(TextOfOpening({file}), HasSubstr("The archive " + file + " cannot be opened: "));
  EXPECT_THAT(TextOfOpening({file}), HasSubstr("archive rescue"));
  EXPECT_THAT(TextOfOpening({file + "/below"}), HasSubstr("that you may write in"));
  const std::string text = TextOfOpening({"postgresql://me:secret@/none?host=/nowhere"});
  EXPECT_THAT(text, HasSubstr("See whether the server runs"));
  EXPECT_THAT(text, Not(HasSubstr("secret")));
}

TEST(Place, EveryFaultHasItsCure) {
  using database::DatabaseError;
  using database::Fault;
  const auto told = [](const std::string& place, Fault fault) {
    return Trouble({place}, DatabaseError(fault, "why"));
  };
  EXPECT_EQ(told("/a.db", Fault::Full),
            "The archive /a.db cannot be used: why. Make room on its disk.");
  EXPECT_THAT(told("/a.db", Fault::Busy), HasSubstr("Another program is writing to it"));
  EXPECT_THAT(told("/a.db", Fault::Lost), HasSubstr("See to its disk."));
  EXPECT_THAT(told("/a.db", Fault::Other), HasSubstr("Choose another place."));
  const std::string server = "postgresql://me:secret@host/db";
  EXPECT_THAT(told(server, Fault::Forbidden), HasSubstr("the right to use it"));
  EXPECT_THAT(told(server, Fault::Forbidden), Not(HasSubstr("secret")));
}

TEST(Place, AnArchiveOfALaterProgramIsLeftAlone) {
  const TemporaryFolder folder;
  const Place place{(folder.path() / "later.db").string()};
  Open(place).Connection().Run("update about set value = 99");
  for (const auto access : {database::Access::ReadWrite, database::Access::ReadOnly}) {
    try {
      static_cast<void>(Open(place, access));
      FAIL() << "it was opened";
    } catch (const database::DatabaseError& error) {
      EXPECT_THAT(error.what(), HasSubstr("a later version of this program"));
    }
  }
  EXPECT_THROW(static_cast<void>(OpenForRescue(place)), database::DatabaseError);
}

TEST(Place, RecordsForAnotherArchiveWaitBesideTheUsualOne) {
  const TemporaryFolder folder;
  const Place usual{(folder.path() / "archive.db").string()};
  const KeeperChoice choice = ChoiceFor({"postgresql://me@/none?host=/nowhere"}, usual);
  EXPECT_THROW(static_cast<void>(choice.open()), database::DatabaseError);
  EXPECT_FALSE(choice.hasWaiting());
  EXPECT_EQ(choice.openWaiting().Count(), 0);
  EXPECT_TRUE(choice.hasWaiting());
  const auto names = folder.Names();
  EXPECT_TRUE(std::ranges::any_of(
      names, [](const std::string& name) { return name.starts_with("waiting-"); }));
  const KeeperChoice other = ChoiceFor({"postgresql://me@/other?host=/nowhere"}, usual);
  EXPECT_FALSE(other.hasWaiting()) << "each archive has a waiting file of its own";
  EXPECT_FALSE(ChoiceFor({"/a.db"}, {}).openWaiting);
}

}  // namespace
}  // namespace kestrel::archive
