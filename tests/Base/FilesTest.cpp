/*
 * Exercises the file helpers and the container paths against the real file system. Tests that
 * write files first call scratch(), which empties a named folder under Paths::tmp(), so a run does
 * not depend on what an earlier one left there. The container's place comes from environment
 * variables, so tests that change them hold an EnvGuard, or later tests would look for their
 * folders elsewhere.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Base/Files.h"
#include "BuildPaths.h"

using base::Paths;
namespace files = base::files;

namespace {

// A fresh folder under the test's container.
std::string scratch(const std::string& name) {
  // The name must differ from test to test, because the folder is wiped first. EXPECT is used
  // since the fatal ASSERT macros need a function that returns void.
  std::string dir = Paths::join(Paths::tmp(), name);
  files::removeAll(dir);
  EXPECT_TRUE(files::createDirectories(dir));
  return dir;
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> out;
  // directory_iterator gives entries in no defined order, so the bare names are sorted to make
  // lists comparable.
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Restores an environment variable when it goes out of scope.
class EnvGuard {
 public:
  // Keeps the name pointer as it is, so the name must outlive the guard; string literals do. The
  // value is copied at once, because a later setenv may invalidate what getenv returned. An empty
  // optional means the variable was unset, which differs from set to an empty string.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(Files, AtomicWriteReplacesTheWholeFile) {
  std::string dir = scratch("replace");
  std::string path = Paths::join(dir, "defaults.archive");
  // The long content comes first: 10000 bytes followed by 5 would show a leftover tail if the file
  // were overwritten without being cut.
  ASSERT_TRUE(files::writeAtomically(path, std::string(10000, 'a')));
  ASSERT_TRUE(files::writeAtomically(path, "short"));
  EXPECT_EQ(files::read(path), "short");
  EXPECT_EQ(files::size(path), 5u);
  ASSERT_TRUE(files::writeAtomically(path, ""));
  EXPECT_EQ(files::read(path), "");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"defaults.archive"});  // no temporary left behind

  // New files are the user's own; a replaced file keeps its permissions.
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  ASSERT_TRUE(files::writeAtomically(path, "again"));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(Files, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  std::string dir = scratch("failing");
  std::string path = Paths::join(dir, "LastTransitResult.dat");
  ASSERT_TRUE(files::writeAtomically(path, "old content"));

  // The disk "fills up" mid-write: a file size limit makes write() fail.
  {
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which would end the process. Ignored, it makes
    // write() fail with an error instead, so this must come before the limit is lowered.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    // Lowers the soft limit and leaves the hard one alone, so the process may raise it again
    // afterwards. 4096 bytes cannot fit in 64.
    tiny.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    bool ok = files::writeAtomically(path, std::string(4096, 'n'));
    // The limit covers the whole process, so it is lifted before the outcome is checked and a
    // failure message can still be written to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
  }
  EXPECT_EQ(files::read(path), "old content");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"LastTransitResult.dat"});

  // A folder stands where the file should go: the rename fails, the folder
  // and its content stay, the temporary goes.
  std::string blocked = Paths::join(dir, "blocked");
  ASSERT_TRUE(files::createDirectory(blocked));
  ASSERT_TRUE(files::writeAtomically(Paths::join(blocked, "inside"), "kept"));
  EXPECT_FALSE(files::writeAtomically(blocked, "new"));
  EXPECT_EQ(files::read(Paths::join(blocked, "inside")), "kept");
  // Byte order puts 'L' (76) before 'b' (98), hence the capitalised name first.
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"LastTransitResult.dat", "blocked"}));

  // The temporary cannot be made at all: the folder is missing, or is a file.
  EXPECT_FALSE(files::writeAtomically(Paths::join(dir, "missing/file"), "x"));
  // Here path is a regular file, so it cannot serve as a parent folder.
  EXPECT_FALSE(files::writeAtomically(Paths::join(path, "file"), "x"));
  EXPECT_EQ(files::read(path), "old content");
}

TEST(Files, ContainerPathsFollowTheEnvironment) {
  // The guards must exist before the first setenv, since they record the values found at that
  // moment.
  EnvGuard velora("VELORA_HOME"), xdg("XDG_DATA_HOME"), home("HOME");
  setenv("VELORA_HOME", "/data/velora", 1);
  EXPECT_EQ(Paths::home(), "/data/velora");
  EXPECT_EQ(Paths::documents(), "/data/velora/Documents");
  EXPECT_EQ(Paths::library(), "/data/velora/Library");
  EXPECT_EQ(Paths::applicationSupport(), "/data/velora/Library/Application Support");
  EXPECT_EQ(Paths::preferences(), "/data/velora/Library/Preferences");
  EXPECT_EQ(Paths::caches(), "/data/velora/Library/Caches");
  EXPECT_EQ(Paths::tmp(), "/data/velora/tmp");

  unsetenv("VELORA_HOME");
  setenv("XDG_DATA_HOME", "/xdg", 1);
  // VELORA_HOME is used as it stands, while the fallbacks append the application's folder. With it
  // unset, an absolute XDG_DATA_HOME comes next; a relative or missing one gives way to
  // .local/share under HOME.
  EXPECT_EQ(Paths::home(), "/xdg/VeloraTransit");
  setenv("HOME", "/home/user", 1);
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Paths::home(), "/home/user/.local/share/VeloraTransit");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Paths::home(), "/home/user/.local/share/VeloraTransit");
}

TEST(Files, EnsureContainerMakesTheFolders) {
  Paths::ensureContainer();
  for (const auto& dir : {Paths::documents(), Paths::preferences(), Paths::caches(), Paths::tmp()})
    EXPECT_TRUE(files::isDirectory(dir)) << dir;
  // ensureContainer() leaves this folder out, so the check also relies on nothing else having
  // created it in this container.
  EXPECT_FALSE(files::exists(Paths::applicationSupport()));
  Paths::ensureContainer();  // a second time is harmless
  EXPECT_TRUE(files::isDirectory(Paths::documents()));
}

TEST(Files, BundleAndResources) {
  EnvGuard resources("VELORA_RESOURCES");
  unsetenv("VELORA_RESOURCES");
  EXPECT_EQ(Paths::bundle(), build::kResourceDir);

  std::string dir = scratch("bundle");
  ASSERT_TRUE(files::createDirectories(Paths::join(dir, "Images")));
  ASSERT_TRUE(files::writeAtomically(Paths::join(dir, "Images/pin.png"), "png"));
  ASSERT_TRUE(files::writeAtomically(Paths::join(dir, "GuideInfo.plist"), "plist"));
  setenv("VELORA_RESOURCES", dir.c_str(), 1);
  EXPECT_EQ(Paths::bundle(), dir);
  EXPECT_EQ(Paths::resource("GuideInfo.plist"), dir + "/GuideInfo.plist");
  EXPECT_EQ(Paths::resource("Images/pin.png"), dir + "/Images/pin.png");
  // The scratch folder is itself called "bundle", so "../bundle/GuideInfo.plist" and
  // "Images/../GuideInfo.plist" both lead to the file written above. They give an empty answer
  // because of the form of the path, not because the file is missing.
  for (const char* name : {"Nothing.plist", "", "../bundle/GuideInfo.plist", "Images/../GuideInfo.plist",
                           "/etc/passwd"})
    EXPECT_EQ(Paths::resource(name), "") << name;
}

TEST(Files, Join) {
  // Slashes on both sides of the seam shrink to one: "/a//" and "//b/c" give "/a/b/c". An empty
  // side adds no slash, and the root keeps its own.
  struct Case {
    const char* a;
    const char* b;
    const char* expect;
  } cases[] = {
      {"/a", "b", "/a/b"},   {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"}, {"/a//", "//b/c", "/a/b/c"},
      {"", "b", "b"},        {"/a", "", "/a"},     {"/", "b", "/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Paths::join(c.a, c.b), c.expect) << c.a << " + " << c.b;
}

TEST(Files, Operations) {
  std::string dir = scratch("ops");
  std::string a = Paths::join(dir, "a.txt"), b = Paths::join(dir, "b.txt");
  ASSERT_TRUE(files::writeAtomically(a, "東京"));
  EXPECT_TRUE(files::exists(a));
  EXPECT_FALSE(files::isDirectory(a));
  // The size counts bytes: two characters of three UTF-8 bytes.
  EXPECT_EQ(files::size(a), 6u);
  // A folder or a missing file gives no value, which keeps it apart from an empty file, whose
  // content reads as "".
  EXPECT_FALSE(files::size(dir).has_value());
  EXPECT_FALSE(files::read(dir).has_value());
  EXPECT_FALSE(files::read(b).has_value());

  EXPECT_TRUE(files::copy(a, b));
  EXPECT_EQ(files::read(b), "東京");
  EXPECT_FALSE(files::copy(a, b));  // the target exists
  EXPECT_TRUE(files::remove(b));
  EXPECT_FALSE(files::remove(b));
  // The target name is free again after the removal above.
  EXPECT_TRUE(files::rename(a, b));
  EXPECT_FALSE(files::exists(a));

  EXPECT_TRUE(files::createDirectory(Paths::join(dir, "one")));
  EXPECT_TRUE(files::createDirectory(Paths::join(dir, "one")));  // already there
  EXPECT_FALSE(files::createDirectory(Paths::join(dir, "x/y")));  // parent missing
  EXPECT_FALSE(files::createDirectory(b));                        // a file is in the way
  EXPECT_TRUE(files::createDirectories(Paths::join(dir, "x/y/z")));
  EXPECT_FALSE(files::remove(Paths::join(dir, "x")));  // not empty
  EXPECT_TRUE(files::removeAll(dir));
  EXPECT_FALSE(files::exists(dir));
}

TEST(Files, ModificationDate) {
  std::string path = Paths::join(scratch("dates"), "localdata.db");
  EXPECT_FALSE(files::modificationDate(path).has_value());
  // Setting a date does not create the file.
  EXPECT_FALSE(files::setModificationDate(path, base::Date(0)));
  ASSERT_TRUE(files::writeAtomically(path, "db"));
  // The fractions .5 and .25 are exact in binary. The last value lies before 1970 and is not
  // whole: as a POSIX time with non-negative nanoseconds it is -86401 seconds plus 750000000, so
  // cutting towards zero would come out wrong.
  for (double t : {1425686700.5, 0.0, 2000000000.0, -86400.25}) {
    ASSERT_TRUE(files::setModificationDate(path, base::Date(t)));
    auto got = files::modificationDate(path);
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->secondsSince1970(), t, 1e-6);
  }
}

TEST(Files, ExcludeFromBackupMarker) {
  std::string dir = scratch("backup");
  std::string path = Paths::join(dir, "localdata.db");
  EXPECT_FALSE(files::setExcludedFromBackup(path));  // no such file
  ASSERT_TRUE(files::writeAtomically(path, "db"));
  EXPECT_FALSE(files::isExcludedFromBackup(path));
  EXPECT_TRUE(files::setExcludedFromBackup(path));
  EXPECT_TRUE(files::isExcludedFromBackup(path));
  // The second argument defaults to marking the file; false clears the mark.
  EXPECT_TRUE(files::setExcludedFromBackup(path, false));
  EXPECT_FALSE(files::isExcludedFromBackup(path));

  // A marker left by a file system without attributes is honoured and cleared.
  ASSERT_TRUE(files::writeAtomically(path + ".nobackup", ""));
  EXPECT_TRUE(files::isExcludedFromBackup(path));
  // Clearing also deletes the marker file beside the original, otherwise the file would still
  // count as excluded.
  EXPECT_TRUE(files::setExcludedFromBackup(path, false));
  EXPECT_FALSE(files::isExcludedFromBackup(path));
  EXPECT_FALSE(files::exists(path + ".nobackup"));
}
