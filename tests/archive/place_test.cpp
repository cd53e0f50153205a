// Where archives are, and what is said of places that cannot be opened.
// SPDX-License-Identifier: MIT
#include "archive/place.h"

#include <map>

#include "support/temporary_folder.h"

namespace kestrel::archive {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

Place UsualWith(std::map<std::string, std::string> environment) {
  return UsualPlace([&](const char* name) { return environment[name]; });
}

std::string TextOfOpening(const Place& place) {
  try {
    (void)Open(place);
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

TEST(Place, AFileIsMadeWithItsFolder) {
  const TemporaryFolder folder;
  const Place place{(folder.path() / "new" / "Süd.db").string()};
  EXPECT_EQ(Open(place).Count(), 0);
  EXPECT_TRUE(std::filesystem::exists(PathOf(place)));
  EXPECT_EQ(Open(place, database::Access::ReadOnly).Count(), 0);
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

}  // namespace
}  // namespace kestrel::archive
