// Paths of the app container and the bundle, and file operations.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Date.h"

namespace base {

struct Paths {
  // The app container: $VELORA_HOME, else $XDG_DATA_HOME (or ~/.local/share) + "/VeloraTransit".
  static std::string home();
  static std::string documents();          // home/Documents
  static std::string library();            // home/Library
  static std::string applicationSupport(); // home/Library/Application Support (not created here)
  static std::string preferences();        // home/Library/Preferences
  static std::string caches();             // home/Library/Caches
  static std::string tmp();                // home/tmp
  // Creates the container folders above (except Application Support) when missing.
  static void ensureContainer();
  // The bundle's resource folder: $VELORA_RESOURCES, else the installed share
  // folder next to the executable, else the source tree's Resources.
  static std::string bundle();
  // A resource by name in the bundle (name may include sub-folders); the
  // build tree's generated resources (e.g. localdata.db) are searched too.
  static std::string resource(std::string_view name);
  // Joins two path pieces with one "/".
  static std::string join(std::string_view a, std::string_view b);
};

namespace files {
bool exists(const std::string& path);
bool isDirectory(const std::string& path);
std::optional<std::uint64_t> size(const std::string& path);
// Creates one directory (parent must exist) / all missing parents too.
bool createDirectory(const std::string& path);
bool createDirectories(const std::string& path);
bool remove(const std::string& path);           // file or empty directory
bool removeAll(const std::string& path);
bool copy(const std::string& from, const std::string& to);  // fails if `to` exists
bool rename(const std::string& from, const std::string& to);  // atomic within a file system
std::optional<std::string> read(const std::string& path);
// Atomic write: temporary file in the same folder, flush and fsync, rename.
bool writeAtomically(const std::string& path, std::string_view bytes);
// Removes the temporary files that writeAtomically(path) leaves beside the
// path when the process is killed before its rename (".NAME.tmp-XXXXXX").
// Only for a file that no other thread is writing. Answers how many went.
int removeLeftoverTemporaries(const std::string& path);
// The same for several files, each folder read once.
int removeLeftoverTemporaries(const std::vector<std::string>& paths);
std::optional<Date> modificationDate(const std::string& path);
bool setModificationDate(const std::string& path, Date d);
// A stand-in for a device whose storage is full: while set, writeAtomically,
// copy and making a folder fail as on a full disk (ENOSPC), and so does every
// write of an SQLite file opened meanwhile (SQLITE_FULL; Sqlite.h). Cleared with the
// device's other facts (base::system::reset()).
void setStorageFullForTesting(bool full);
bool storageFullForTesting();

// The exclude-from-backup marker (an extended attribute, or a sidecar file
// where the file system has none).
bool setExcludedFromBackup(const std::string& path, bool excluded = true);
bool isExcludedFromBackup(const std::string& path);
}  // namespace files

}  // namespace base
