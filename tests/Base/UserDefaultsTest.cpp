#include <gtest/gtest.h>

#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/UserDefaults.h"

using base::UserDefaults;
using base::Value;

namespace {
std::string storePath() { return base::Paths::join(base::Paths::preferences(), "defaults.archive"); }
}  // namespace

TEST(UserDefaults, TypedReadsOfWhatWasSet) {
  UserDefaults d(storePath());
  EXPECT_TRUE(d.set("RANDOM_TERM_ID", "201503070905000007"));
  EXPECT_TRUE(d.set("IS_MESSAGE_READ", true));
  EXPECT_TRUE(d.set("MESSAGE_DATE", 20150307));
  EXPECT_TRUE(d.set("ratio", 0.25));
  EXPECT_TRUE(d.set("when", base::Date(1425686700)));
  EXPECT_TRUE(d.set("blob", base::Bytes{1, 2}));
  EXPECT_TRUE(d.set("TRANSIT_ALARM", Value::array({Value::dictionary({{"key", "TRANSIT_ALARM"}})})));
  EXPECT_TRUE(d.set("VTSettingTransitParameter", Value::dictionary({{"RP", "0"}, {"_TU_AIR", true}})));

  EXPECT_EQ(d.string("RANDOM_TERM_ID"), "201503070905000007");
  EXPECT_EQ(d.stringIfPresent("RANDOM_TERM_ID"), "201503070905000007");
  EXPECT_TRUE(d.boolean("IS_MESSAGE_READ"));
  EXPECT_EQ(d.integer("MESSAGE_DATE"), 20150307);
  EXPECT_EQ(d.real("ratio"), 0.25);
  EXPECT_EQ(d.date("when"), base::Date(1425686700));
  EXPECT_EQ(d.data("blob"), (base::Bytes{1, 2}));
  EXPECT_EQ(d.array("TRANSIT_ALARM")[0]["key"].string(), "TRANSIT_ALARM");
  EXPECT_EQ(d.dictionary("VTSettingTransitParameter")["RP"].string(), "0");
  EXPECT_TRUE(d.has("ratio"));

  // Missing keys and keys of another kind.
  EXPECT_FALSE(d.has("REPORTER_NAME"));
  EXPECT_TRUE(d.object("REPORTER_NAME").isAbsent());
  EXPECT_EQ(d.string("REPORTER_NAME"), "");
  EXPECT_FALSE(d.stringIfPresent("REPORTER_NAME").has_value());
  EXPECT_FALSE(d.stringIfPresent("MESSAGE_DATE").has_value());
  EXPECT_EQ(d.integer("REPORTER_NAME"), 0);
  EXPECT_FALSE(d.boolean("REPORTER_NAME"));
  EXPECT_TRUE(d.array("VTSettingTransitParameter").isAbsent());
  EXPECT_TRUE(d.dictionary("TRANSIT_ALARM").isAbsent());
  EXPECT_EQ(d.integer("RANDOM_TERM_ID"), 201503070905000007);  // the leading integer of a text

  EXPECT_TRUE(d.remove("ratio"));
  EXPECT_FALSE(d.has("ratio"));
  EXPECT_TRUE(d.set("blob", Value()));  // setting absent removes
  EXPECT_FALSE(d.has("blob"));
}

TEST(UserDefaults, EveryChangeIsWrittenThrough) {
  {
    UserDefaults d(storePath());
    d.set("REPORTER_NAME", "たろう");
    d.set("IS_MESSAGE_READ", false);
    d.set("gone", 1);
    d.remove("gone");
  }
  // A fresh instance on the same file (a restart) sees every change, typed.
  UserDefaults again(storePath());
  EXPECT_EQ(again.string("REPORTER_NAME"), "たろう");
  EXPECT_TRUE(again.has("IS_MESSAGE_READ"));
  EXPECT_TRUE(again.object("IS_MESSAGE_READ").isBool());
  EXPECT_FALSE(again.has("gone"));
  EXPECT_EQ(base::archive::readFile(storePath())["REPORTER_NAME"].string(), "たろう");
}

TEST(UserDefaults, StoresAndHandsOutCopies) {
  UserDefaults d(storePath());
  Value history = Value::array({Value::dictionary({{"name", "東京"}})});
  d.set("STATION_HISTORY", history.clone());
  // Changing the caller's tree after set does not reach the store.
  history.append(Value::dictionary({{"name", "新宿"}}));
  EXPECT_EQ(d.array("STATION_HISTORY").size(), 1u);
  // Nor does changing what was read.
  Value read = d.array("STATION_HISTORY");
  read.mutableItems()[0].set("name", "渋谷");
  read.append(1);
  EXPECT_EQ(d.array("STATION_HISTORY").size(), 1u);
  EXPECT_EQ(d.object("STATION_HISTORY")[0]["name"].string(), "東京");
  EXPECT_EQ(UserDefaults(storePath()).array("STATION_HISTORY")[0]["name"].string(), "東京");
}

TEST(UserDefaults, BadOrMissingFileStartsEmpty) {
  base::Paths::ensureContainer();
  ASSERT_TRUE(base::files::writeAtomically(storePath(), "garbage"));
  UserDefaults d(storePath());
  EXPECT_FALSE(d.has("anything"));
  EXPECT_TRUE(d.set("k", 1));
  EXPECT_EQ(UserDefaults(storePath()).integer("k"), 1);

  // The folder is made on the first write.
  std::string deeper = base::Paths::join(base::Paths::tmp(), "new/folder/defaults.archive");
  UserDefaults fresh(deeper);
  EXPECT_TRUE(fresh.set("k", 2));
  EXPECT_EQ(UserDefaults(deeper).integer("k"), 2);
  // A write that cannot happen is reported.
  UserDefaults blocked(base::Paths::join(storePath(), "inside-a-file"));
  EXPECT_FALSE(blocked.set("k", 3));
}

TEST(UserDefaults, StandardStoreSurvivesARestart) {
  UserDefaults& standard = UserDefaults::standard();
  EXPECT_EQ(standard.path(), storePath());
  standard.set("VTResumeKey", "route");
  EXPECT_EQ(&UserDefaults::standard(), &standard);

  // Another writer changes the file; the restart reloads it in place.
  UserDefaults(storePath()).set("VTResumeKey", "timetable");
  EXPECT_EQ(standard.string("VTResumeKey"), "route");
  UserDefaults::resetStandard();
  EXPECT_EQ(standard.string("VTResumeKey"), "timetable");
  EXPECT_EQ(UserDefaults::standard().string("VTResumeKey"), "timetable");
}
