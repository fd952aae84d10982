#include "Model/VTStoreSalvage.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "Base/Files.h"
#include "Base/Log.h"
#include "Base/Sqlite.h"
#include "Model/VTStoreSchema.h"

namespace {

using base::sql::Database;
using Outcome = VTStoreSalvage::Result::Outcome;
namespace schema = VTStoreSchema;

constexpr std::size_t kHeaderSize = 100;
constexpr char kSqliteMagic[] = "SQLite format 3";  // and its final NUL: 16 bytes
// Header fields (big-endian): page size, change counter, page count and the
// change counter the page count is valid for.
constexpr std::size_t kPageSizeAt = 16, kChangeCounterAt = 24, kPageCountAt = 28, kValidForAt = 92;
constexpr unsigned char kTableLeaf = 0x0D, kTableInterior = 0x05;
// SQLite's default, which the app's stores are made with.
constexpr std::size_t kStorePageSize = 4096;

std::uint32_t u16(const std::string& b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
         static_cast<unsigned char>(b[at + 1]);
}
std::uint32_t u32(const std::string& b, std::size_t at) { return (u16(b, at) << 16) | u16(b, at + 2); }
void putU32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 3; i >= 0; --i, v >>= 8) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
}

bool hasSqliteHeader(const std::string& bytes) {
  return bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kSqliteMagic, sizeof kSqliteMagic) == 0;
}

// The page size the header gives, when it is one SQLite can have.
std::optional<std::size_t> headerPageSize(const std::string& bytes) {
  if (!hasSqliteHeader(bytes)) return std::nullopt;
  const std::uint32_t raw = u16(bytes, kPageSizeAt);
  const std::size_t size = raw == 1 ? 65536 : raw;
  if (size < 512 || size > 65536 || (size & (size - 1)) != 0) return std::nullopt;
  return size;
}

// A file shorter than the pages its header counts, or than the header
// itself, was cut short.
bool isCutShort(const std::string& bytes, std::size_t pageSize) {
  const bool startsAsSqlite =
      bytes.size() >= sizeof kSqliteMagic && std::memcmp(bytes.data(), kSqliteMagic, sizeof kSqliteMagic) == 0;
  if (startsAsSqlite && bytes.size() < kHeaderSize) return true;
  if (!hasSqliteHeader(bytes) || u32(bytes, kChangeCounterAt) != u32(bytes, kValidForAt)) return false;
  return static_cast<std::uint64_t>(u32(bytes, kPageCountAt)) * pageSize > bytes.size();
}

bool isTablePage(const std::string& file, std::size_t pageSize, std::int64_t page) {
  if (page < 2) return false;
  const auto at = static_cast<std::uint64_t>(page - 1) * pageSize;
  if (at >= file.size()) return false;
  const auto type = static_cast<unsigned char>(file[at]);
  return type == kTableLeaf || type == kTableInterior;
}

// The tables a file's own list names, where each starts (empty when the list
// does not read), and which of them were made or brought up to carry a
// checksum on every row.
struct Listing {
  std::map<std::string, std::int64_t> roots;
  std::set<std::string> checksummed;
};

Listing rootsOf(const std::string& path) {
  Listing out;
  auto db = Database::open(path, Database::Mode::ReadOnly);
  if (!db) return out;
  // Table entries whose statements do not read are passed over, not fatal.
  db->exec("PRAGMA writable_schema = ON");
  auto st = db->prepare("SELECT name, rootpage FROM sqlite_master WHERE type = 'table'");
  while (st && st->step()) {
    if (st->type(1) == base::sql::Statement::Type::Integer) out.roots[st->text(0)] = st->int64(1);
  }
  // The statements apart: they are longer than the roots and may reach pages
  // of the list that the roots do not, and a table not known to carry
  // checksums is taken as one of an earlier version.
  auto sql = db->prepare("SELECT name, sql FROM sqlite_master WHERE type = 'table'");
  // Names are one in either case to SQLite.
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string column = lower(schema::quoted(schema::kChecksumColumn));
  while (sql && sql->step()) {
    if (lower(sql->text(1)).find(column) != std::string::npos) out.checksummed.insert(sql->text(0));
  }
  return out;
}

// The new store made by SQLite itself.
Outcome makeNewStoreWithSqlite(const std::string& path, std::size_t pageSize, int modelVersion,
                               std::map<std::string, std::int64_t>* roots, std::string* error) {
  auto db = Database::open(path, Database::Mode::ReadWriteCreate, error);
  if (!db) return Outcome::Failed;
  bool ok = db->exec("PRAGMA page_size = " + std::to_string(pageSize));
  bool diskFull = false;
  if (ok) {
    base::sql::Transaction tx(*db);
    ok = tx.ok() && db->exec("PRAGMA user_version = " + std::to_string(modelVersion));
    for (const auto& e : schema::entities()) ok = ok && db->exec(schema::createSql(e));
    ok = ok && tx.commit();
    // Read before the rollback answers for itself.
    diskFull = !ok && db->lastErrorWasDiskFull();
  }
  if (!ok) {
    if (error) *error = db->lastError();
    return diskFull ? Outcome::DiskFull : Outcome::Failed;
  }
  auto st = db->prepare("SELECT name, rootpage FROM sqlite_master WHERE type = 'table'");
  while (st && st->step()) (*roots)[st->text(0)] = st->int64(1);
  return Outcome::Salvaged;
}

// An empty new store as SQLite made it, and where it keeps each table.
struct NewStore {
  std::string bytes;
  std::map<std::string, std::int64_t> roots;
};

// The new store: empty tables made in the store's order, in the damaged
// file's page size; `roots` gets where it keeps each. Such a file is the same
// every time for a page size and model: SQLite makes it once per process,
// and later salvages write its bytes, a fraction of the cost of making it
// again (a transaction with a statement for every table).
Outcome makeNewStore(const std::string& path, std::size_t pageSize, int modelVersion,
                     std::map<std::string, std::int64_t>* roots, std::string* error) {
  static std::mutex mutex;
  static std::map<std::pair<std::size_t, int>, NewStore> made;
  const auto key = std::make_pair(pageSize, modelVersion);
  std::lock_guard<std::mutex> lock(mutex);
  if (const auto it = made.find(key); it != made.end()) {
    if (!base::files::writeAtomically(path, it->second.bytes)) {
      const bool diskFull = errno == ENOSPC;
      if (error) *error = diskFull ? "no room for the new store" : "the new store cannot be written";
      return diskFull ? Outcome::DiskFull : Outcome::Failed;
    }
    *roots = it->second.roots;
    return Outcome::Salvaged;
  }
  const Outcome outcome = makeNewStoreWithSqlite(path, pageSize, modelVersion, roots, error);
  if (outcome != Outcome::Salvaged) return outcome;
  if (auto bytes = base::files::read(path); bytes && bytes->size() >= pageSize) made[key] = {std::move(*bytes), *roots};
  return outcome;
}

std::string insertSql(const schema::Entity& e) {
  std::string marks;
  for (int i = 0; i < schema::columnCount(e) + 1; ++i) marks += i ? ", ?" : "?";
  return "INSERT OR IGNORE INTO main." + schema::quoted(e.name) + " (" + schema::columnList(e) + ", " +
         schema::quoted(schema::kChecksumColumn) + ") VALUES (" + marks + ")";
}

}  // namespace

VTStoreSalvage::Result VTStoreSalvage::salvage(const std::string& damagedPath, const std::string& intoPath,
                                               int modelVersion) {
  const auto damaged = base::files::read(damagedPath);
  if (!damaged) {
    Result result;
    result.error = "the damaged store cannot be read";
    return result;
  }
  // The page size the header gives, unless the one the app's stores are
  // made with finds more of the tables where a store keeps them (the
  // header's field itself damaged).
  std::size_t pageSize = headerPageSize(*damaged).value_or(kStorePageSize);
  auto tablesAt = [&](std::size_t size) {
    int found = 0;
    for (std::size_t page = 2; page < 2 + schema::entities().size(); ++page) {
      found += isTablePage(*damaged, size, static_cast<std::int64_t>(page)) ? 1 : 0;
    }
    return found;
  };
  if (pageSize != kStorePageSize && tablesAt(kStorePageSize) > tablesAt(pageSize)) pageSize = kStorePageSize;
  return salvagePages(damagedPath, *damaged, pageSize, intoPath, modelVersion);
}

VTStoreSalvage::Result VTStoreSalvage::salvagePages(const std::string& damagedPath, const std::string& damagedBytes,
                                                    std::size_t pageSize, const std::string& intoPath,
                                                    int modelVersion) {
  Result result;
  const std::string workPath = intoPath + ".work";
  for (const std::string& p : {intoPath, intoPath + "-journal", workPath, workPath + "-journal"}) base::files::remove(p);
  struct RemoveWork {
    std::string path;
    ~RemoveWork() {
      base::files::remove(path);
      base::files::remove(path + "-journal");
    }
  } removeWork{workPath};

  const std::string& damaged = damagedBytes;
  const bool allZero = !damaged.empty() && damaged.find_first_not_of('\0') == std::string::npos;
  const bool cutShort = isCutShort(damaged, pageSize);

  std::map<std::string, std::int64_t> newRoots;
  result.outcome = makeNewStore(intoPath, pageSize, modelVersion, &newRoots, &result.error);
  if (result.outcome != Outcome::Salvaged) return result;
  const auto fresh = base::files::read(intoPath);
  if (!fresh || fresh->size() < pageSize) {
    result.outcome = Outcome::Failed;
    result.error = "the new store cannot be read back";
    return result;
  }
  const std::string firstPage = fresh->substr(0, pageSize);

  // The working copy: whole pages, at least as many as a new store's list
  // names (SQLite refuses a whole list that names a page past the end).
  std::size_t pages = std::max<std::size_t>(1, (damaged.size() + pageSize - 1) / pageSize);
  for (const auto& [name, root] : newRoots) pages = std::max(pages, static_cast<std::size_t>(root));
  std::string work = damaged;
  work.resize(pages * pageSize, '\0');
  auto writeWork = [&]() {
    if (base::files::writeAtomically(workPath, work)) return true;
    result.outcome = errno == ENOSPC ? Outcome::DiskFull : Outcome::Failed;
    result.error = "the working copy cannot be written";
    return false;
  };
  // The file's own list of tables, read through a header that reads when
  // its own does not.
  Listing listing;
  if (headerPageSize(damaged) == pageSize) listing = rootsOf(damagedPath);
  if (listing.roots.empty()) {
    work.replace(0, kHeaderSize, firstPage, 0, kHeaderSize);
    putU32(work, kPageCountAt, static_cast<std::uint32_t>(pages));
    if (!writeWork()) return result;
    listing = rootsOf(workPath);
  }
  const std::map<std::string, std::int64_t>& listedRoots = listing.roots;

  // Where each table starts: its own list's root when that is a table's page
  // named by no other table, else where a new store keeps it.
  std::map<std::int64_t, int> claims;
  for (const auto& [name, root] : listedRoots) {
    if (schema::entityNamed(name)) ++claims[root];
  }
  std::map<std::string, std::int64_t> roots;
  std::set<std::string> damagedEntities;
  for (const auto& e : schema::entities()) {
    const auto listed = listedRoots.find(e.name);
    const auto standard = newRoots.find(e.name);
    if (listed != listedRoots.end() && claims[listed->second] == 1 && isTablePage(work, pageSize, listed->second)) {
      roots[e.name] = listed->second;
    } else if (standard != newRoots.end() && isTablePage(work, pageSize, standard->second)) {
      roots[e.name] = standard->second;
    } else {
      damagedEntities.insert(e.name);
    }
  }
  if (roots.empty()) {
    if (!allZero && !cutShort) {
      result.outcome = Outcome::NothingFound;
      return result;
    }
    result.outcome = Outcome::BegunAnew;
    for (const auto& e : schema::entities()) {
      if (e.kind != schema::Kind::Data) result.damagedLists.push_back(e.name);
    }
    return result;
  }

  // The first page made anew, pointing each table at its root; a table
  // without one is left out of the list (a root past the end of the file
  // would make SQLite refuse the whole list).
  work.replace(0, pageSize, firstPage);
  putU32(work, kPageCountAt, static_cast<std::uint32_t>(pages));
  if (!writeWork()) return result;
  {
    auto db = Database::open(workPath, Database::Mode::ReadWrite, &result.error);
    // A scratch copy: no journal, no syncing.
    bool ok = db && db->exec("PRAGMA journal_mode = OFF") && db->exec("PRAGMA synchronous = OFF") &&
              db->exec("PRAGMA writable_schema = ON");
    // The first statement meets the list's errors (a root past the end) and
    // fails; with writable_schema on, the ones after it go ahead.
    if (ok) db->exec("SELECT count(*) FROM sqlite_master");
    // The changes below as one write, not one each (a write takes and gives
    // back the file's locks).
    std::optional<base::sql::Transaction> tx;
    if (ok) {
      tx.emplace(*db);
      ok = tx->ok();
    }
    for (const auto& e : schema::entities()) {
      if (!ok || roots.count(e.name)) continue;
      auto drop = db->prepare("DELETE FROM sqlite_master WHERE type = 'table' AND name = ?1");
      if (!drop) {
        ok = false;
        continue;
      }
      drop->bind(1, e.name);
      drop->step();
      ok = !drop->failed();
    }
    for (const auto& [name, root] : roots) {
      const auto standard = newRoots.find(name);
      if (!ok || (standard != newRoots.end() && standard->second == root)) continue;
      auto point = db->prepare("UPDATE sqlite_master SET rootpage = ?1 WHERE type = 'table' AND name = ?2");
      if (!point) {
        ok = false;
        continue;
      }
      point->bind(1, root).bind(2, name);
      point->step();
      ok = !point->failed();
    }
    ok = ok && tx->commit();
    if (!ok) {
      result.outcome = Outcome::Failed;
      result.error = "the working copy's tables cannot be pointed at their pages: " +
                     (db ? db->lastError() : result.error);
      return result;
    }
  }

  auto from = Database::open(workPath, Database::Mode::ReadOnly, &result.error);
  auto into = Database::open(intoPath, Database::Mode::ReadWrite, &result.error);
  if (!from || !into) {
    result.outcome = Outcome::Failed;
    return result;
  }
  base::sql::Transaction tx(*into);
  // The copy is read under one lock rather than one per statement; nothing
  // is written through it.
  base::sql::Transaction reading(*from);
  for (const auto& e : schema::entities()) {
    if (!roots.count(e.name)) continue;
    auto insert = into->prepare(insertSql(e));
    if (!insert) {
      result.outcome = Outcome::Failed;
      result.error = into->lastError();
      return result;
    }
    // A row of an earlier version is checked as the new table holds it: its
    // columns' kinds may turn a value into another (a text column takes the
    // number 0 that a damaged record answers as the text "0"). Prepared for
    // the first such row only: each statement prepared costs a parse, and
    // most stores have none.
    std::optional<base::sql::Statement> stored, stamp;
    const int count = schema::columnCount(e);
    const std::string rest = schema::columnList(e).substr(std::strlen("id, "));
    bool written = true;
    const base::sql::PastDamage read = base::sql::readRowsPastDamage(
        *from, "main." + schema::quoted(e.name), rest + ", " + schema::quoted(schema::kChecksumColumn),
        [&](const base::sql::Statement& row) {
          if (!written) return;
          // A row without a checksum is one of an earlier version only in a
          // table of one: in a table whose rows carry it, such a row is what
          // a damaged page answered (a cell pointer gone astray reads as a
          // row of nothing), not a row that was saved.
          const bool unchecked = row.isNull(count);
          if (!schema::rowMatchesChecksum(e, row) ||
              (unchecked && (listing.checksummed.count(e.name) || schema::rowReadsAsNothing(e, row)))) {
            ++result.rowsLeftOut;
            damagedEntities.insert(e.name);
            return;
          }
          insert->reset();
          for (int i = 0; i < count; ++i) insert->bindColumn(i + 1, row, i);
          if (unchecked) {
            insert->bindNull(count + 1);
          } else {
            insert->bindColumn(count + 1, row, count);
          }
          insert->step();
          if (insert->failed()) {
            written = false;
            return;
          }
          const auto changes = static_cast<std::size_t>(into->changes());
          if (unchecked && changes) {
            // Rows of earlier versions carry no checksum: they get one now,
            // of what the new table holds.
            if (!stored) {
              stored = into->prepare("SELECT " + schema::columnList(e) + " FROM main." + schema::quoted(e.name) +
                                     " WHERE id = ?1");
              stamp = into->prepare("UPDATE main." + schema::quoted(e.name) + " SET " +
                                    schema::quoted(schema::kChecksumColumn) + " = ?1 WHERE id = ?2");
            }
            if (!stored || !stamp) {
              written = false;
              return;
            }
            stored->reset();
            stored->bind(1, row.int64(0));
            if (!stored->step()) {
              written = false;
              return;
            }
            stamp->reset();
            stamp->bindBlob(1, schema::checksumOfRow(e, *stored)).bind(2, row.int64(0));
            stamp->step();
            if (stamp->failed()) {
              written = false;
              return;
            }
          }
          result.rowsKept += changes;
        });
    if (!written) {
      result.error = into->lastError();
      result.outcome = into->lastErrorWasDiskFull() ? Outcome::DiskFull : Outcome::Failed;
      return result;
    }
    if (read.damaged) damagedEntities.insert(e.name);
  }
  // A list entry whose document was lost is of no use without it.
  for (const auto& e : schema::entities()) {
    if (!*e.dataEntity || !damagedEntities.count(e.dataEntity)) continue;
    const bool dropped = into->exec("DELETE FROM main." + schema::quoted(e.name) +
                                    " WHERE result IS NOT NULL AND result NOT IN (SELECT id FROM main." +
                                    schema::quoted(e.dataEntity) + ")");
    if (!dropped) {
      result.outcome = Outcome::Failed;
      result.error = into->lastError();
      return result;
    }
  }
  if (!tx.commit()) {
    result.error = into->lastError();
    result.outcome = into->lastErrorWasDiskFull() ? Outcome::DiskFull : Outcome::Failed;
    return result;
  }
  std::set<std::string> lists;
  for (const auto& name : damagedEntities) lists.insert(schema::listOf(name));
  for (const auto& e : schema::entities()) {
    if (lists.count(e.name)) result.damagedLists.push_back(e.name);
  }
  result.outcome = Outcome::Salvaged;
  base::Log::debug() << "object store salvage: " << result.rowsKept << " rows kept, " << result.rowsLeftOut
                     << " failed their checksum, " << result.damagedLists.size() << " lists damaged";
  return result;
}
