#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/Log.h"
#include "Base/UserDefaults.h"

using base::UserDefaults;
using base::Value;

namespace {
std::string storePath() { return base::Paths::join(base::Paths::preferences(), "defaults.archive"); }

void writePlain(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string>& logged() {
  static std::vector<std::string> lines;
  return lines;
}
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
  EXPECT_EQ(base::files::read(storePath())->substr(0, 4), "VTKD");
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

// One flipped bit anywhere in the file is caught by its check: the store reads
// the last good copy (losing only the latest change), keeps the damaged file
// aside, says so in the log, and its next write leaves a good file.
TEST(UserDefaults, ADamagedFileFallsBackToTheLastGoodCopy) {
  base::Paths::ensureContainer();
  const Value history = Value::array({Value::dictionary({{"name", "東京"}, {"code", 22828}}),
                                      Value::dictionary({{"name", "新宿"}, {"code", 22741}})});
  {
    UserDefaults d(storePath());
    d.set("TERMINAL_ID", "T0123456789abcdef");
    d.set("IS_MESSAGE_READ", true);
    d.set("STATION_HISTORY", history.clone());
    d.set("LATEST", 1);  // the change a damaged file loses
  }
  const std::string good = *base::files::read(storePath());
  const std::string lastGood = *base::files::read(UserDefaults::lastGoodPath(storePath()));
  ASSERT_FALSE(UserDefaults(UserDefaults::lastGoodPath(storePath())).has("LATEST"));

  logged().clear();
  base::Log::setEnabled(true);
  base::Log::setSink([](const std::string& line) { logged().push_back(line); });
  for (std::size_t at = 0; at < good.size(); ++at) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ (1 << (at % 8)));
    SCOPED_TRACE("byte " + std::to_string(at));
    writePlain(storePath(), bad);
    writePlain(UserDefaults::lastGoodPath(storePath()), lastGood);
    UserDefaults d(storePath());
    EXPECT_EQ(d.string("TERMINAL_ID"), "T0123456789abcdef");
    EXPECT_TRUE(d.boolean("IS_MESSAGE_READ"));
    EXPECT_EQ(d.array("STATION_HISTORY"), history);
    EXPECT_FALSE(d.has("LATEST"));
    EXPECT_EQ(base::files::read(UserDefaults::damagedPath(storePath())), bad);
  }
  base::Log::setSink(nullptr);
  base::Log::resetEnabled();
  EXPECT_EQ(logged().size(), good.size());

  // After the last recovery: the next write keeps the last good copy as it
  // was and leaves a good file in place.
  UserDefaults d(storePath());
  EXPECT_TRUE(d.set("LATEST", 2));
  EXPECT_EQ(base::files::read(UserDefaults::lastGoodPath(storePath())), lastGood);
  EXPECT_EQ(UserDefaults(storePath()).integer("LATEST"), 2);
  EXPECT_EQ(UserDefaults(storePath()).array("STATION_HISTORY"), history);
}

// Damage of both files starts an empty store; a bare archive written before
// the frame is still read; a missing file with a last good copy (a write that
// stopped half-way) reads the copy.
TEST(UserDefaults, BareArchivesAndInterruptedWrites) {
  base::Paths::ensureContainer();
  writePlain(storePath(), "VTKD\x01 damaged");
  writePlain(UserDefaults::lastGoodPath(storePath()), "also damaged");
  base::Log::setSink([](const std::string&) {});
  EXPECT_FALSE(UserDefaults(storePath()).has("TERMINAL_ID"));
  base::Log::setSink(nullptr);

  ASSERT_TRUE(base::archive::writeFile(storePath(), Value::dictionary({{"TERMINAL_ID", "T1"}})));
  UserDefaults bare(storePath());
  EXPECT_EQ(bare.string("TERMINAL_ID"), "T1");
  bare.set("k", 1);
  EXPECT_EQ(UserDefaults(UserDefaults::lastGoodPath(storePath())).string("TERMINAL_ID"), "T1");

  ASSERT_TRUE(base::files::remove(storePath()));
  UserDefaults interrupted(storePath());
  EXPECT_EQ(interrupted.string("TERMINAL_ID"), "T1");
}
