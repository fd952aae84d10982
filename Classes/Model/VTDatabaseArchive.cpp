/*
 * Brings a station database from a downloaded zip to its installed place in two steps.
 * extractDatabase unpacks one entry beside the installed file and puts it through
 * isUsableDatabase; the caller then hands the returned path to replace, which renames it into
 * place. Nothing is remembered between the calls, and replace does no check of its own.
 */
#include "Model/VTDatabaseArchive.h"

#include <set>
#include <string>

#include "Base/Files.h"
#include "Base/Sqlite.h"
#include "Base/Zip.h"
#include "Model/VTSQLiteManager.h"

namespace {

// Far above any real station database; an entry claiming more is refused
// before anything is written.
constexpr std::uint64_t kMaxDatabaseBytes = 512ull * 1024 * 1024;

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

bool VTDatabaseArchive::isUsableDatabase(const std::string& path, bool requireRevision) {
  auto size = base::files::size(path);
  // SQLite opens a file of zero bytes as a valid database without tables, so the size is tested
  // first.
  if (!size || *size == 0 || base::files::isDirectory(path)) return false;
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
  if (!db) return false;
  // Every table the app reads, from one reading of the file's list of them.
  auto list = db->prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
  if (!list) return false;
  std::set<std::string> tables;
  while (list->step()) tables.insert(list->text(0));
  // The loop ends on an error as well as after the last row; failed() tells the two apart.
  if (list->failed()) return false;
  for (const auto& table : VTSQLiteManager::requiredTables()) {
    if (!tables.count(table)) return false;
  }
  // Damage inside the pages leaves the table names readable; the quick check
  // reads every page.
  if (!db->quickCheck()) return false;
  if (!requireRevision) return true;
  auto stmt = db->prepare("SELECT revision FROM revision WHERE \"table\" = 'ver2'");
  // The row only has to exist; its value is not read.
  return stmt && stmt->step();
}

std::optional<std::string> VTDatabaseArchive::extractDatabase(const std::string& zipPath,
                                                               const std::string& installedPath) {
  auto zip = base::ZipReader::open(zipPath);
  if (!zip) return std::nullopt;
  const base::ZipEntry* entry = nullptr;
  for (const auto& e : zip->entries()) {
    if (e.name == kEntryName) {
      entry = &e;
      break;
    }
  }
  if (!entry || entry->isLink || entry->isDirectory || entry->size > kMaxDatabaseBytes ||
      !base::ZipReader::isSafeEntryName(entry->name)) {
    return std::nullopt;
  }

  // The same folder keeps the later rename within one file system: /d/localdata.db gives
  // /d/localdata.db.download.
  const std::string temp = base::Paths::join(folderOf(installedPath), std::string(kEntryName) + ".download");
  base::files::remove(temp);
  if (!zip->extract(entry->name, temp) || !isUsableDatabase(temp, true)) {
    base::files::remove(temp);
    return std::nullopt;
  }
  return temp;
}

bool VTDatabaseArchive::replace(const std::string& checkedPath, const std::string& installedPath) {
  // A failed rename leaves the installed file in place; the checked copy is then removed, so a new
  // try needs a new extraction.
  if (base::files::rename(checkedPath, installedPath)) return true;
  base::files::remove(checkedPath);
  return false;
}
