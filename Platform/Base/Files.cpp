/*
 * Finds the app's folders and bundled resources, and wraps the file system calls the program
 * needs. Paths works from environment variables with fallbacks, and the container folders all hang
 * off home(). The files functions report trouble through their result, as false or no value,
 * instead of throwing on file system errors. Atomic writes and the clean-up of their leftovers
 * share one naming scheme for temporaries, so the two must change together. A process-wide switch
 * makes atomic writes, copies and new folders fail as on a full disk.
 */
#include "Base/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "Base/SystemInfo.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;

namespace base {

namespace {

// An unset variable and an empty one read the same, so callers test only for empty.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string userHome() {
  std::string home = env("HOME");
  if (!home.empty()) return home;
  // Without HOME the user database is asked; /tmp is the last resort, so the result is never
  // empty.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

std::string executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}

// A resource name stays inside the folder it is looked up in.
bool isSafeResourceName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  // Compares whole path components: "a..b" passes, while "a/../b" is refused even though it would
  // end up inside.
  for (const auto& part : fs::path(name))
    if (part == "..") return false;
  return true;
}

}  // namespace

// ---- Paths ------------------------------------------------------------------

std::string Paths::home() {
  std::string velora = env("VELORA_HOME");
  if (!velora.empty()) return velora;
  std::string data = env("XDG_DATA_HOME");
  // The XDG rules ignore a relative value.
  if (data.empty() || data.front() != '/') data = join(userHome(), ".local/share");
  return join(data, "VeloraTransit");
}

std::string Paths::documents() { return join(home(), "Documents"); }
std::string Paths::library() { return join(home(), "Library"); }
std::string Paths::applicationSupport() { return join(library(), "Application Support"); }
std::string Paths::preferences() { return join(library(), "Preferences"); }
std::string Paths::caches() { return join(library(), "Caches"); }
std::string Paths::tmp() { return join(home(), "tmp"); }

void Paths::ensureContainer() {
  for (const auto& dir : {documents(), preferences(), caches(), tmp()}) files::createDirectories(dir);
}

std::string Paths::bundle() {
  std::string fromEnv = env("VELORA_RESOURCES");
  if (!fromEnv.empty()) return fromEnv;
  std::string exeDir = executableDir();
  if (!exeDir.empty()) {
    std::string installed = join(exeDir, "../share/VeloraTransit/Resources");
    // Taken only if it is really there, so a program run from elsewhere falls through to the
    // resource folder fixed at build time.
    if (files::isDirectory(installed)) return installed;
  }
  return build::kResourceDir;
}

std::string Paths::resource(std::string_view name) {
  if (!isSafeResourceName(name)) return {};
  // Order matters: a file in the bundle wins over one of the same name in the build tree.
  for (const std::string& dir : {bundle(), std::string(build::kBuildResourceDir)}) {
    std::string path = join(dir, name);
    if (files::exists(path)) return path;
  }
  return {};
}

std::string Paths::join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  while (a.size() > 1 && a.back() == '/') a.remove_suffix(1);
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  // The trimming above leaves a lone "/" in place, so the slash is added only if missing: "/a/"
  // and "/b" give "/a/b", and "/" and "b" give "/b".
  std::string out(a);
  if (out.back() != '/') out.push_back('/');
  out.append(b);
  return out;
}

// ---- files ------------------------------------------------------------------

namespace files {

namespace {

constexpr const char* kExcludeAttribute = "user.vt.exclude-from-backup";

std::string sidecarOf(const std::string& path) { return path + ".nobackup"; }

bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // write() may take only part of the bytes; the loop goes on from where it stopped, and a
    // signal before any byte was written just means another try.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool exists(const std::string& path) {
  struct stat st;
  // stat() follows symbolic links, so a link whose target is gone counts as missing.
  return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::uint64_t> size(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool createDirectory(const std::string& path) {
  // A folder that already exists needs no space, so it still succeeds while the disk counts as
  // full.
  if (storageFullForTesting() && !isDirectory(path)) {
    errno = ENOSPC;
    return false;
  }
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  // EEXIST also comes up when a plain file has the name, which is not success.
  return errno == EEXIST && isDirectory(path);
}

bool createDirectories(const std::string& path) {
  if (storageFullForTesting() && !isDirectory(path)) {
    errno = ENOSPC;
    return false;
  }
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories() answers false for a folder that was already there, so the outcome is
  // judged by looking at the path.
  return isDirectory(path);
}

bool remove(const std::string& path) {
  std::error_code ec;
  // A missing path gives false here, whereas removeAll() counts it as success.
  return fs::remove(path, ec) && !ec;
}

bool removeAll(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  return !ec;
}

bool copy(const std::string& from, const std::string& to) {
  if (storageFullForTesting()) {
    errno = ENOSPC;
    return false;
  }
  std::error_code ec;
  return fs::copy_file(from, to, fs::copy_options::none, ec) && !ec;
}

bool rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

std::optional<std::string> read(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // Opening a folder for reading succeeds, so the kind of file is checked on the open descriptor.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  // The size is only a hint: the loop reads to the end, so a file that grows meanwhile is still
  // read on.
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

namespace {

std::string folderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

// The name a temporary of writeAtomically(target) starts with.
std::string temporaryPrefix(const fs::path& target) { return "." + target.filename().string() + ".tmp-"; }

}  // namespace

namespace {
std::atomic<bool> gStorageFull{false};
}  // namespace

void setStorageFullForTesting(bool full) {
  // The static's initialiser runs once, so repeated calls register a single reset step.
  static const bool resets = [] {
    system::addResetStep([] { gStorageFull = false; });
    return true;
  }();
  (void)resets;
  gStorageFull = full;
}

bool storageFullForTesting() { return gStorageFull; }

bool writeAtomically(const std::string& path, std::string_view bytes) {
  if (gStorageFull) {
    errno = ENOSPC;
    return false;
  }
  fs::path target(path);
  std::string dir = folderOf(target);
  // A unique temporary in the target's own folder, so the final rename stays
  // within one file system and is atomic.
  std::string temp = Paths::join(dir, temporaryPrefix(target) + "XXXXXX");
  // mkstemp() writes the chosen name over the X's in temp, which the rename and the clean-up below
  // then use.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // A new file is private to the user (mkstemp's 0600); a replaced one keeps
  // the permissions it had.
  bool ok = true;
  struct stat old;
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // incomplete contents.
  ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
  // close() comes first in the expression so that the descriptor is released even after an earlier
  // failure.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; the data is already safe if this fails.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

int removeLeftoverTemporaries(const std::string& path) { return removeLeftoverTemporaries(std::vector{path}); }

int removeLeftoverTemporaries(const std::vector<std::string>& paths) {
  std::map<std::string, std::vector<std::string>> prefixesByFolder;
  for (const std::string& path : paths) {
    const fs::path target(path);
    prefixesByFolder[folderOf(target)].push_back(temporaryPrefix(target));
  }
  constexpr std::size_t kUniquePart = 6;  // mkstemp's XXXXXX
  int removed = 0;
  for (const auto& [folder, prefixes] : prefixesByFolder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that cannot be opened is skipped, and an error midway ends only that folder's scan.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const bool leftover = std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
        // The exact length matters: for target "a" the prefix ".a.tmp-" also begins
        // ".a.tmp-x.tmp-ABCDEF", a temporary of "a.tmp-x", but that has 19 characters instead of
        // 13.
        return name.size() == prefix.size() + kUniquePart && name.compare(0, prefix.size(), prefix) == 0;
      });
      if (!leftover) continue;
      std::error_code kind;
      if (!it->is_regular_file(kind)) continue;
      if (remove(it->path().string())) ++removed;
    }
  }
  return removed;
}

std::optional<Date> modificationDate(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return Date(static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9);
}

bool setModificationDate(const std::string& path, Date d) {
  double t = d.secondsSince1970();
  if (!std::isfinite(t)) return false;
  // Rounding down keeps the nanoseconds from going negative: -1.25 becomes -2 s plus 750000000 ns.
  double whole = std::floor(t);
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // the access time stays
  times[1].tv_sec = static_cast<time_t>(whole);
  // A fraction just below 1 can round to 1000000000, which utimensat() rejects, hence the cap.
  times[1].tv_nsec = std::min(999999999L, static_cast<long>(std::llround((t - whole) * 1e9)));
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool setExcludedFromBackup(const std::string& path, bool excluded) {
  if (!exists(path)) return false;
  const std::string sidecar = sidecarOf(path);
  if (!excluded) {
    // Nothing to remove, or no support for attributes, is as good as removed.
    bool ok = ::removexattr(path.c_str(), kExcludeAttribute) == 0 || errno == ENODATA || errno == ENOTSUP;
    // Either marker alone counts as excluded, so both have to go.
    if (exists(sidecar)) ok = remove(sidecar) && ok;
    return ok;
  }
  if (::setxattr(path.c_str(), kExcludeAttribute, "1", 1, 0) == 0) return true;
  // Only missing support leads to the sidecar; other errors, such as lack of permission, are
  // reported.
  if (errno != ENOTSUP) return false;
  // The file system keeps no user attributes (tmpfs, some network mounts):
  // an empty file beside the path carries the marker instead.
  int fd = ::open(sidecar.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool isExcludedFromBackup(const std::string& path) {
  // With a size of 0 getxattr() only reports the value's length, so the attribute's presence
  // counts, not its content.
  if (::getxattr(path.c_str(), kExcludeAttribute, nullptr, 0) >= 0) return true;
  // A sidecar left behind by a deleted file does not count.
  return exists(path) && exists(sidecarOf(path));
}

}  // namespace files

}  // namespace base
