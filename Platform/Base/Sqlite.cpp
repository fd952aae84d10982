#include "Base/Sqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Base/Files.h"

namespace base::sql {

namespace {
constexpr int kBusyTimeoutMs = 5000;

// ---- The full-storage stand-in ----------------------------------------------
// A file system shim over the default one: it passes everything through and,
// while files::storageFullForTesting() holds, fails each write as a full disk
// does. Only connections opened while the stand-in is on go through it.

constexpr const char* kFullStorageVfs = "vt-full-storage";

struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;  // follows this struct in the same allocation
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int shimClose(sqlite3_file* f) {
  sqlite3_file* real = realOf(f);
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int shimRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
  return realOf(f)->pMethods->xRead(realOf(f), buf, n, at);
}
int shimWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  if (files::storageFullForTesting()) return SQLITE_FULL;
  return realOf(f)->pMethods->xWrite(realOf(f), buf, n, at);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int shimSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int shimLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int shimUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int shimCheckReservedLock(sqlite3_file* f, int* out) {
  return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
  return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) {
  return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

// Version 1 of the methods: no shared memory (the stores keep a rollback
// journal) and no memory mapping, so SQLite reads and writes through these.
const sqlite3_io_methods kShimMethods = {
    1,         shimClose,     shimRead,        shimWrite,       shimTruncate,
    shimSync,  shimFileSize,  shimLock,        shimUnlock,      shimCheckReservedLock,
    shimFileControl, shimSectorSize, shimDeviceCharacteristics,
    nullptr,   nullptr,       nullptr,         nullptr,         nullptr,
    nullptr};

sqlite3_vfs* realVfs() { return sqlite3_vfs_find(nullptr); }

int shimOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(f);
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  shim->real->pMethods = nullptr;
  sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
  const int rc = real->xOpen(real, name, shim->real, flags, outFlags);
  f->pMethods = shim->real->pMethods ? &kShimMethods : nullptr;
  return rc;
}

sqlite3_vfs* fullStorageVfs() {
  static sqlite3_vfs vfs;
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_vfs* real = realVfs();
    vfs = *real;
    vfs.iVersion = real->iVersion;
    vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
    vfs.pNext = nullptr;
    vfs.zName = kFullStorageVfs;
    vfs.pAppData = real;
    vfs.xOpen = shimOpen;
    // The real one's other calls read their own pAppData: pass them through
    // with it.
    vfs.xDelete = [](sqlite3_vfs* v, const char* n, int sync) {
      auto* r = static_cast<sqlite3_vfs*>(v->pAppData);
      return r->xDelete(r, n, sync);
    };
    vfs.xAccess = [](sqlite3_vfs* v, const char* n, int flags, int* out) {
      auto* r = static_cast<sqlite3_vfs*>(v->pAppData);
      return r->xAccess(r, n, flags, out);
    };
    vfs.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
      auto* r = static_cast<sqlite3_vfs*>(v->pAppData);
      return r->xFullPathname(r, n, size, out);
    };
    vfs.xDlOpen = nullptr;
    vfs.xDlError = nullptr;
    vfs.xDlSym = nullptr;
    vfs.xDlClose = nullptr;
    vfs.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
      auto* r = static_cast<sqlite3_vfs*>(v->pAppData);
      return r->xRandomness(r, n, out);
    };
    vfs.xSleep = [](sqlite3_vfs* v, int us) {
      auto* r = static_cast<sqlite3_vfs*>(v->pAppData);
      return r->xSleep(r, us);
    };
    vfs.xCurrentTime = [](sqlite3_vfs* v, double* out) {
      auto* r = static_cast<sqlite3_vfs*>(v->pAppData);
      return r->xCurrentTime(r, out);
    };
    vfs.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
      auto* r = static_cast<sqlite3_vfs*>(v->pAppData);
      return r->xGetLastError ? r->xGetLastError(r, n, out) : 0;
    };
    if (real->iVersion >= 2) {
      vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
        auto* r = static_cast<sqlite3_vfs*>(v->pAppData);
        return r->xCurrentTimeInt64(r, out);
      };
    }
    // Version 3's system-call overrides are not passed through.
    if (vfs.iVersion > 2) vfs.iVersion = 2;
    sqlite3_vfs_register(&vfs, 0);
  });
  return &vfs;
}

}  // namespace

std::unique_ptr<Database> Database::open(const std::string& path, Mode mode, std::string* error) {
  // SQLite keeps statistics of its memory under a global lock taken at every
  // allocation and free, unless told otherwise before it starts; nothing here
  // reads them. (Should SQLite have started already, this is refused and
  // changes nothing.)
  static const bool withoutMemoryStatistics = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
  (void)withoutMemoryStatistics;
  int flags = 0;
  switch (mode) {
    case Mode::ReadOnly: flags = SQLITE_OPEN_READONLY; break;
    case Mode::ReadWrite: flags = SQLITE_OPEN_READWRITE; break;
    case Mode::ReadWriteCreate: flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
  }
  // Each connection belongs to one thread at a time; the serialised mode
  // keeps a misuse from corrupting memory.
  flags |= SQLITE_OPEN_FULLMUTEX;
  sqlite3* db = nullptr;
  const char* vfs = files::storageFullForTesting() ? fullStorageVfs()->zName : nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, vfs);
  if (rc != SQLITE_OK) {
    if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  return std::unique_ptr<Database>(new Database(db));
}

// The statements a connection keeps for their next use (prepareCached),
// oldest first. Each is rewound and its bindings cleared as it comes back.
struct Database::Kept {
  std::mutex lock;
  bool open = true;
  std::vector<sqlite3_stmt*> idle;
};

namespace {
// Enough for every query of a screen; past it the oldest is finalized.
constexpr std::size_t kKeptStatements = 32;
}  // namespace

Database::Database(sqlite3* db) : db_(db), kept_(std::make_shared<Kept>()) {}

Database::~Database() {
  {
    std::lock_guard<std::mutex> hold(kept_->lock);
    kept_->open = false;
    for (sqlite3_stmt* s : kept_->idle) sqlite3_finalize(s);
    kept_->idle.clear();
  }
  // close_v2 defers the close until the last statement is finalized.
  if (db_) sqlite3_close_v2(db_);
}

std::optional<Statement> Database::prepare(std::string_view sql) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &s, nullptr);
  if (rc != SQLITE_OK || !s) {
    sqlite3_finalize(s);
    return std::nullopt;
  }
  return Statement(s);
}

std::optional<Statement> Database::prepareCached(std::string_view sql) {
  {
    std::lock_guard<std::mutex> hold(kept_->lock);
    auto& idle = kept_->idle;
    // The most recently used first: a query asked again soon is near the end.
    for (auto it = idle.rbegin(); it != idle.rend(); ++it) {
      const char* text = sqlite3_sql(*it);
      if (text && std::string_view(text) == sql) {
        sqlite3_stmt* s = *it;
        idle.erase(std::next(it).base());
        return Statement(s, kept_);
      }
    }
  }
  auto st = prepare(sql);
  if (st) st->home_ = kept_;
  return st;
}

bool Database::exec(std::string_view sql) {
  std::string text(sql);
  return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Database::lastError() const { return sqlite3_errmsg(db_); }

bool Database::lastErrorWasDiskFull() const { return (sqlite3_extended_errcode(db_) & 0xFF) == SQLITE_FULL; }

std::int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

bool Database::tableExists(const std::string& name) {
  auto st = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  if (!st) return false;
  st->bind(1, name);
  return st->step();
}

bool Database::hasColumn(const std::string& table, const std::string& column) {
  return sqlite3_table_column_metadata(db_, "main", table.c_str(), column.c_str(), nullptr, nullptr, nullptr,
                                       nullptr, nullptr) == SQLITE_OK;
}

bool Database::quickCheck() {
  auto st = prepare("PRAGMA quick_check");
  if (!st || !st->step() || st->text(0) != "ok") return false;
  return !st->step() && !st->failed();
}

Statement::Statement(Statement&& o) noexcept : s_(o.s_), failed_(o.failed_), home_(std::move(o.home_)) {
  o.s_ = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    release();
    s_ = o.s_;
    failed_ = o.failed_;
    home_ = std::move(o.home_);
    o.s_ = nullptr;
  }
  return *this;
}

Statement::~Statement() { release(); }

void Statement::release() {
  sqlite3_stmt* s = std::exchange(s_, nullptr);
  const std::shared_ptr<Database::Kept> home = std::exchange(home_, nullptr);
  if (!s) return;
  if (home) {
    // Rewound (which also lets go of the file's read lock, as finalizing
    // did) and as if just prepared: no values bound.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_stmt* dropped = nullptr;
    {
      std::lock_guard<std::mutex> hold(home->lock);
      if (home->open) {
        home->idle.push_back(s);
        s = nullptr;
        if (home->idle.size() > kKeptStatements) {
          dropped = home->idle.front();
          home->idle.erase(home->idle.begin());
        }
      }
    }
    sqlite3_finalize(dropped);
  }
  sqlite3_finalize(s);
}

Statement& Statement::bind(int index, std::string_view text) {
  if (sqlite3_bind_text64(s_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
    failed_ = true;
  }
  return *this;
}

Statement& Statement::bind(int index, std::int64_t v) {
  if (sqlite3_bind_int64(s_, index, v) != SQLITE_OK) failed_ = true;
  return *this;
}

Statement& Statement::bind(int index, double v) {
  if (sqlite3_bind_double(s_, index, v) != SQLITE_OK) failed_ = true;
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  // SQLite binds a null pointer as NULL: an empty value is still a blob.
  const char* data = bytes.data() ? bytes.data() : "";
  if (sqlite3_bind_blob64(s_, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) {
    failed_ = true;
  }
  return *this;
}

Statement& Statement::bindNull(int index) {
  if (sqlite3_bind_null(s_, index) != SQLITE_OK) failed_ = true;
  return *this;
}

Statement& Statement::bindColumn(int index, const Statement& from, int column) {
  switch (from.type(column)) {
    case Type::Integer: return bind(index, from.int64(column));
    case Type::Real: return bind(index, from.real(column));
    case Type::Text: return bind(index, from.textView(column));
    case Type::Blob: {
      const void* p = sqlite3_column_blob(from.s_, column);
      const int n = sqlite3_column_bytes(from.s_, column);
      return bindBlob(index, std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n)));
    }
    case Type::Null: break;
  }
  return bindNull(index);
}

bool Statement::step() {
  if (!s_ || failed_) return false;
  int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) failed_ = true;
  return false;
}

std::string Statement::error() const {
  if (!s_) return "no statement";
  return sqlite3_errmsg(sqlite3_db_handle(s_));
}

void Statement::reset() {
  if (s_) sqlite3_reset(s_);
  failed_ = false;
}

int Statement::columnCount() const { return s_ ? sqlite3_column_count(s_) : 0; }

std::string Statement::columnName(int i) const {
  const char* name = s_ ? sqlite3_column_name(s_, i) : nullptr;
  return name ? name : "";
}

Statement::Type Statement::type(int i) const {
  switch (s_ ? sqlite3_column_type(s_, i) : SQLITE_NULL) {
    case SQLITE_INTEGER: return Type::Integer;
    case SQLITE_FLOAT: return Type::Real;
    case SQLITE_TEXT: return Type::Text;
    case SQLITE_BLOB: return Type::Blob;
    default: return Type::Null;
  }
}

bool Statement::isNull(int i) const { return !s_ || sqlite3_column_type(s_, i) == SQLITE_NULL; }

std::string Statement::text(int i) const {
  if (!s_) return {};
  const auto* p = sqlite3_column_text(s_, i);
  int n = sqlite3_column_bytes(s_, i);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

std::string_view Statement::textView(int i) const {
  if (!s_) return {};
  const auto* p = sqlite3_column_text(s_, i);
  int n = sqlite3_column_bytes(s_, i);
  return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string_view();
}

std::int64_t Statement::int64(int i) const { return s_ ? sqlite3_column_int64(s_, i) : 0; }

double Statement::real(int i) const { return s_ ? sqlite3_column_double(s_, i) : 0.0; }

std::string Statement::blob(int i) const {
  if (!s_) return {};
  const void* p = sqlite3_column_blob(s_, i);
  int n = sqlite3_column_bytes(s_, i);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

std::string_view Statement::blobView(int i) const {
  if (!s_) return {};
  const void* p = sqlite3_column_blob(s_, i);
  int n = sqlite3_column_bytes(s_, i);
  return p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string_view();
}

Transaction::Transaction(Database& db) : db_(db) { began_ = db_.exec("BEGIN"); }

Transaction::~Transaction() {
  if (began_ && !done_) db_.exec("ROLLBACK");
}

bool Transaction::commit() {
  if (!began_ || done_) return false;
  done_ = db_.exec("COMMIT");
  return done_;
}

// ---- Reading past damage ----------------------------------------------------

namespace {

using RowId = std::int64_t;
constexpr RowId kFirstId = std::numeric_limits<RowId>::min();
constexpr RowId kLastId = std::numeric_limits<RowId>::max();

// Ids skipped over a damaged stretch are looked up one by one up to this
// many: the ids of the app's tables are dense, and a row that a lookup by id
// still reads must not be lost for its neighbour's sake.
constexpr RowId kIdsLookedUpOneByOne = 4096;

}  // namespace

PastDamage readRowsPastDamage(Database& db, const std::string& table, const std::string& columns,
                              const std::function<void(const Statement& row)>& row) {
  PastDamage out;
  const std::string select = "SELECT rowid" + (columns.empty() ? std::string() : ", " + columns) + " FROM " + table;
  auto scan = db.prepare(select + " WHERE rowid >= ?1 ORDER BY rowid");
  if (!scan) {
    out.damaged = true;
    return out;
  }
  // The statements that go past damage are prepared once a scan meets it:
  // most tables read whole, and each statement prepared costs a parse.
  auto prepared = [&](std::optional<Statement>& statement, const std::string& sql) -> Statement* {
    if (!statement) statement = db.prepare(sql);
    return statement ? &*statement : nullptr;
  };
  std::optional<Statement> oneStatement, seekStatement, idsStatement;
  // A row by its id.
  const std::string oneSql = select + " WHERE rowid = ?1";
  auto one = [&] { return prepared(oneStatement, oneSql); };
  // The first row id at or after a bound, found from the root: nullopt when
  // the way there does not read; a value past kLastId (false, 0) when none.
  const std::string seekSql = "SELECT rowid FROM " + table + " WHERE rowid >= ?1 ORDER BY rowid LIMIT 1";
  auto seek = [&] { return prepared(seekStatement, seekSql); };
  // The row ids alone: a cell's key reads without its values, so the ids
  // after a row whose values do not read are still found.
  const std::string idsSql = "SELECT rowid FROM " + table + " WHERE rowid >= ?1 ORDER BY rowid";
  auto ids = [&] { return prepared(idsStatement, idsSql); };
  struct Found {
    bool reads;
    bool any;
    RowId id;
  };
  auto next = [&](RowId from) {
    Statement* st = seek();
    if (!st) return Found{false, false, 0};
    st->reset();
    st->bind(1, from);
    const bool any = st->step();
    const RowId id = any ? st->int64(0) : 0;
    return Found{!st->failed() && (!any || id >= from), any, id};
  };
  // The ids handed to the caller, and those a scan answered out of order:
  // either the earlier row of such a pair was one a damaged page made up (a
  // cell pointer sent elsewhere on its page reads as a row of some id) and
  // the later ones are the table's own, or the other way round. Which, only
  // a lookup by id tells: those ids are looked up once the scans are done.
  std::unordered_set<RowId> delivered;
  std::vector<RowId> outOfOrder;
  auto readOne = [&](RowId id) {
    Statement* st = delivered.count(id) ? nullptr : one();
    if (!st) return false;
    st->reset();
    st->bind(1, id);
    if (!st->step() || st->int64(0) != id) return false;
    row(*st);
    ++out.rowsRead;
    delivered.insert(id);
    return true;
  };

  // The scans, on past each damaged stretch.
  auto scanAll = [&] {
    RowId from = kFirstId;
    for (;;) {
      scan->reset();
      scan->bind(1, from);
      bool any = false;
      RowId last = 0;
      while (scan->step()) {
        const RowId id = scan->int64(0);
        // Out of order: a damaged page answered rows that are not where the
        // table keeps them, or made one up before them.
        if (id < from || (any && id <= last)) {
          out.damaged = true;
          if (outOfOrder.size() < static_cast<std::size_t>(kIdsLookedUpOneByOne)) outOfOrder.push_back(id);
          continue;
        }
        row(*scan);
        ++out.rowsRead;
        delivered.insert(id);
        any = true;
        last = id;
      }
      if (!scan->failed()) return;
      out.damaged = true;
      // The first id not yet read; the row that failed is at or after it.
      if (any) {
        if (last == kLastId) return;
        from = last + 1;
      }
      // From there each row by its id, as far as the ids read.
      Statement* idsFrom = ids();
      if (!idsFrom) return;
      idsFrom->reset();
      idsFrom->bind(1, from);
      any = false;
      while (idsFrom->step()) {
        const RowId id = idsFrom->int64(0);
        if (id < from || (any && id <= last)) {
          if (outOfOrder.size() < static_cast<std::size_t>(kIdsLookedUpOneByOne)) outOfOrder.push_back(id);
          continue;
        }
        readOne(id);
        any = true;
        last = id;
      }
      if (!idsFrom->failed()) return;
      if (any) {
        if (last == kLastId) return;
        from = last + 1;
      }
      Found at = next(from);
      if (at.reads) {
        if (!at.any) return;
        // The way to the row reads but the row does not (or the scan failed
        // between pages that the way from the root passes by): one try of the
        // row alone, then on after it.
        readOne(at.id);
        if (at.id == kLastId) return;
        from = at.id + 1;
        continue;
      }
      // The way to the next rows is damaged: the first bound past it, by steps
      // that double, then halving back to the first bound that reads.
      // Distances in unsigned arithmetic: ids span the whole signed range.
      auto distance = [](RowId a, RowId b) { return static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a); };
      RowId bad = from, good = from;
      bool found = false;
      constexpr std::uint64_t kWhole = std::numeric_limits<std::uint64_t>::max();
      for (std::uint64_t step = 1;; step = step > kWhole / 2 ? kWhole : step * 2) {
        good = distance(from, kLastId) <= step ? kLastId : static_cast<RowId>(static_cast<std::uint64_t>(from) + step);
        if (next(good).reads) {
          found = true;
          break;
        }
        bad = good;
        if (good == kLastId) break;
      }
      if (!found) return;
      while (distance(bad, good) > 1) {
        const RowId middle = static_cast<RowId>(static_cast<std::uint64_t>(bad) + distance(bad, good) / 2);
        (next(middle).reads ? good : bad) = middle;
      }
      // What lies between may still read by its id (a lookup takes another
      // way through a damaged page than a scan does).
      if (distance(from, good) <= static_cast<std::uint64_t>(kIdsLookedUpOneByOne)) {
        for (RowId id = from; id < good; ++id) readOne(id);
      }
      from = good;
    }
  };
  scanAll();
  for (const RowId id : outOfOrder) readOne(id);
  return out;
}

}  // namespace base::sql
