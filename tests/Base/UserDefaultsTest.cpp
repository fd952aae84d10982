#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Base/Archive.h"
#include "Base/Digest.h"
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

// Held writes are read back at once, reach neither file until the hold
// ends, and then land as the last state, in one write; a hold without a
// change writes nothing, and the shared store's restart writes what a hold
// kept first.
TEST(UserDefaults, HeldWritesLandTogetherWhenTheHoldEnds) {
  base::Paths::ensureContainer();
  const std::string copy = UserDefaults::lastGoodPath(storePath());
  {
    UserDefaults d(storePath());
    d.set("kept", 1);
    d.holdWrites();
    EXPECT_TRUE(d.isHoldingWrites());
    EXPECT_FALSE(d.hasUnwrittenChanges());
    EXPECT_TRUE(d.set("REPORTER_NAME", "たろう"));
    EXPECT_TRUE(d.set("FLAG", true));
    EXPECT_TRUE(d.set("FLAG", false));
    EXPECT_TRUE(d.remove("kept"));
    EXPECT_EQ(d.string("REPORTER_NAME"), "たろう");
    EXPECT_FALSE(d.has("kept"));
    EXPECT_TRUE(d.hasUnwrittenChanges());
    for (const std::string& path : {storePath(), copy}) {
      UserDefaults onDisk(path);
      EXPECT_FALSE(onDisk.has("REPORTER_NAME")) << path;
      EXPECT_EQ(onDisk.integer("kept"), 1) << path;
    }
    EXPECT_TRUE(d.endHold());
    EXPECT_FALSE(d.isHoldingWrites());
    EXPECT_FALSE(d.hasUnwrittenChanges());
    for (const std::string& path : {storePath(), copy}) {
      UserDefaults onDisk(path);
      EXPECT_EQ(onDisk.string("REPORTER_NAME"), "たろう") << path;
      EXPECT_TRUE(onDisk.has("FLAG")) << path;
      EXPECT_FALSE(onDisk.boolean("FLAG")) << path;
      EXPECT_FALSE(onDisk.has("kept")) << path;
    }
    // Past the hold, writes go through again.
    d.set("after", 2);
    EXPECT_EQ(UserDefaults(storePath()).integer("after"), 2);
  }
  {
    // Nothing changed: nothing is written (the copy, taken away, stays away).
    UserDefaults d(storePath());
    base::files::remove(copy);
    d.holdWrites();
    EXPECT_TRUE(d.endHold());
    EXPECT_FALSE(base::files::exists(copy));
  }
  UserDefaults& standard = UserDefaults::standard();
  standard.holdWrites();
  standard.set("VTResumeKey", "route");
  UserDefaults::resetStandard();
  EXPECT_EQ(UserDefaults(storePath()).string("VTResumeKey"), "route");
  EXPECT_EQ(standard.string("VTResumeKey"), "route");
  EXPECT_FALSE(standard.isHoldingWrites());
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

namespace {

// The state a damaged file must not lose: the latest change included.
void writeSettings(UserDefaults& d) {
  d.set("TERMINAL_ID", "T0123456789abcdef");
  d.set("IS_MESSAGE_READ", true);
  d.set("STATION_HISTORY", Value::array({Value::dictionary({{"name", "東京"}, {"code", 22828}}),
                                         Value::dictionary({{"name", "新宿"}, {"code", 22741}})}));
  d.set("LATEST", 1);
}

void expectSettings(const UserDefaults& d) {
  EXPECT_EQ(d.string("TERMINAL_ID"), "T0123456789abcdef");
  EXPECT_TRUE(d.boolean("IS_MESSAGE_READ"));
  EXPECT_EQ(d.array("STATION_HISTORY"),
            Value::array({Value::dictionary({{"name", "東京"}, {"code", 22828}}),
                          Value::dictionary({{"name", "新宿"}, {"code", 22741}})}));
  EXPECT_EQ(d.integer("LATEST"), 1);
}

// The file's layout: "VTKD", its version byte, 64 hex digits of the body's
// SHA-256, then the body, a keyed archive ("VTKA", its version byte, the
// tree: type tags, lengths, texts).
constexpr std::size_t kFrameVersion = 4, kDigest = 5, kBody = 5 + 64;

struct Damage {
  const char* what;
  std::function<void(std::string&)> apply;
};

std::vector<Damage> damages(const std::string& good) {
  auto flip = [](std::size_t at) { return [at](std::string& b) { b[at] = static_cast<char>(b[at] ^ 0x20); }; };
  auto cut = [](std::size_t n) { return [n](std::string& b) { b.resize(n); }; };
  return {
      {"frame magic", flip(0)},
      {"frame version", flip(kFrameVersion)},
      {"first digit of the digest", flip(kDigest)},
      {"last digit of the digest", flip(kBody - 1)},
      {"digest digit made upper case", [](std::string& b) { b[kDigest] = 'F'; }},
      {"body magic", flip(kBody)},
      {"body version", flip(kBody + 4)},
      {"first tag of the tree", flip(kBody + 5)},
      {"a length inside the tree", flip(kBody + 6)},
      {"the middle of the body", flip(kBody + (good.size() - kBody) / 2)},
      {"the last byte", flip(good.size() - 1)},
      {"empty file", cut(0)},
      {"cut inside the frame magic", cut(2)},
      {"cut inside the digest", cut(kDigest + 10)},
      {"cut after the digest", cut(kBody)},
      {"cut half-way", cut(good.size() / 2)},
      {"one byte short", cut(good.size() - 1)},
      {"one byte more", [](std::string& b) { b.push_back('\0'); }},
      {"zeroed", [](std::string& b) { b.assign(b.size(), '\0'); }},
      {"a bare archive of something else", [](std::string& b) { b = base::archive::encode(Value::array()); }},
  };
}

}  // namespace

// Each class of damage of either file loses nothing saved, the latest change
// included: the twin is read, the damaged file is kept aside, both files are
// good again at once, and only damage of the file in place counts as a
// restore (the copy's is mended unseen).
TEST(UserDefaults, OneDamagedFileLosesNothingSaved) {
  base::Paths::ensureContainer();
  const std::string copyPath = UserDefaults::lastGoodPath(storePath());
  {
    UserDefaults d(storePath());
    writeSettings(d);
  }
  const std::string good = *base::files::read(storePath());
  ASSERT_EQ(base::files::read(copyPath), good) << "the copy holds the latest state too";
  base::Log::setEnabled(true);
  base::Log::setSink([](const std::string& line) { logged().push_back(line); });
  for (const bool damageCopy : {false, true}) {
    for (const Damage& damage : damages(good)) {
      SCOPED_TRACE(std::string(damageCopy ? "copy: " : "file: ") + damage.what);
      std::string bad = good;
      damage.apply(bad);
      ASSERT_NE(bad, good);
      writePlain(damageCopy ? copyPath : storePath(), bad);
      writePlain(damageCopy ? storePath() : copyPath, good);
      const std::string aside = UserDefaults::damagedPath(damageCopy ? copyPath : storePath());
      base::files::remove(aside);
      logged().clear();

      UserDefaults d(storePath());
      expectSettings(d);
      EXPECT_EQ(d.recovery(), damageCopy ? UserDefaults::Recovery::None : UserDefaults::Recovery::RestoredFromCopy);
      EXPECT_EQ(base::files::read(aside), bad);
      EXPECT_EQ(base::files::read(storePath()), good);
      EXPECT_EQ(base::files::read(copyPath), good);
      EXPECT_FALSE(logged().empty()) << "the damage is logged";
    }
  }
  base::Log::setSink(nullptr);
  base::Log::resetEnabled();
}

// A file in place of the store that cannot be read at all (a folder) is
// damage like any other: the copy gives everything back.
TEST(UserDefaults, AnUnreadableFileInPlaceIsRestoredFromTheCopy) {
  base::Paths::ensureContainer();
  {
    UserDefaults d(storePath());
    writeSettings(d);
  }
  ASSERT_TRUE(base::files::remove(storePath()));
  ASSERT_TRUE(base::files::createDirectory(storePath()));
  base::Log::setSink([](const std::string&) {});
  UserDefaults d(storePath());
  base::Log::setSink(nullptr);
  expectSettings(d);
  EXPECT_EQ(d.recovery(), UserDefaults::Recovery::RestoredFromCopy);
  EXPECT_TRUE(base::files::isDirectory(UserDefaults::damagedPath(storePath())));
  expectSettings(UserDefaults(storePath()));
}

// Both files damaged: the store starts empty and says so; its next write
// leaves two good files.
TEST(UserDefaults, BothFilesDamagedStartEmptyAndSaySo) {
  base::Paths::ensureContainer();
  writePlain(storePath(), "VTKD\x01 damaged");
  writePlain(UserDefaults::lastGoodPath(storePath()), "also damaged");
  base::Log::setSink([](const std::string&) {});
  UserDefaults d(storePath());
  base::Log::setSink(nullptr);
  EXPECT_FALSE(d.has("TERMINAL_ID"));
  EXPECT_EQ(d.recovery(), UserDefaults::Recovery::StartedEmpty);
  EXPECT_TRUE(d.set("k", 1));
  EXPECT_EQ(UserDefaults(storePath()).integer("k"), 1);
  EXPECT_EQ(UserDefaults(UserDefaults::lastGoodPath(storePath())).integer("k"), 1);
  EXPECT_EQ(UserDefaults(storePath()).recovery(), UserDefaults::Recovery::None);
}

// Files of earlier versions: a bare archive (before the frame) is read as it
// is; the copy they kept one write behind is brought up to date at once, so
// that damage of the file after that loses nothing; a missing file beside a
// copy (a write they stopped between their two steps) reads the copy. And
// the file this version writes keeps the frame they read.
TEST(UserDefaults, FilesOfEarlierVersionsAreReadAndCaughtUp) {
  base::Paths::ensureContainer();
  const std::string copyPath = UserDefaults::lastGoodPath(storePath());
  ASSERT_TRUE(base::archive::writeFile(storePath(), Value::dictionary({{"TERMINAL_ID", "T1"}})));
  EXPECT_EQ(UserDefaults(storePath()).string("TERMINAL_ID"), "T1");

  // The earlier write order: the copy holds the state before the latest change.
  {
    UserDefaults d(storePath());
    d.set("TERMINAL_ID", "T2");
    d.set("LATEST", 1);
  }
  const std::string latest = *base::files::read(storePath());
  {
    UserDefaults before(base::Paths::join(base::Paths::tmp(), "before.archive"));
    before.set("TERMINAL_ID", "T2");
    writePlain(copyPath, *base::files::read(before.path()));
  }
  {
    UserDefaults d(storePath());
    EXPECT_EQ(d.integer("LATEST"), 1);
    EXPECT_EQ(d.recovery(), UserDefaults::Recovery::None);
  }
  EXPECT_EQ(base::files::read(copyPath), latest);
  std::string bad = latest;
  bad[kBody + 8] ^= 1;
  writePlain(storePath(), bad);
  base::Log::setSink([](const std::string&) {});
  EXPECT_EQ(UserDefaults(storePath()).integer("LATEST"), 1);
  base::Log::setSink(nullptr);

  ASSERT_TRUE(base::files::remove(storePath()));
  EXPECT_EQ(UserDefaults(storePath()).integer("LATEST"), 1);
  EXPECT_EQ(base::files::read(storePath()), latest);

  // The frame as earlier versions check it.
  const std::string_view frame = latest;
  EXPECT_EQ(frame.substr(0, kDigest), std::string_view("VTKD\x01", 5));
  EXPECT_EQ(frame.substr(kDigest, 64), base::digest::sha256Hex(frame.substr(kBody)));
  EXPECT_EQ(base::archive::decode(frame.substr(kBody))["LATEST"].intValue(), 1);
}

// A write killed between making its temporary and renaming it leaves the
// temporary; the next load removes it (and nothing of another file's).
TEST(UserDefaults, TemporariesOfAKilledWriteAreRemoved) {
  base::Paths::ensureContainer();
  {
    UserDefaults d(storePath());
    writeSettings(d);
  }
  const std::string folder = base::Paths::preferences();
  const std::vector<std::string> leftovers{base::Paths::join(folder, ".defaults.archive.tmp-a1B2c3"),
                                           base::Paths::join(folder, ".defaults.archive.last-good.tmp-Zz9yY8")};
  const std::vector<std::string> others{base::Paths::join(folder, ".other.archive.tmp-a1B2c3"),
                                        base::Paths::join(folder, "defaults.archive.tmp-a1B2c3"),
                                        base::Paths::join(folder, ".defaults.archive.tmp-toolong")};
  for (const auto& path : leftovers) writePlain(path, "VTKD\x01 half written");
  for (const auto& path : others) writePlain(path, "not ours");
  UserDefaults d(storePath());
  expectSettings(d);
  for (const auto& path : leftovers) EXPECT_FALSE(base::files::exists(path)) << path;
  for (const auto& path : others) EXPECT_TRUE(base::files::exists(path)) << path;
}
