#include "Base/Sqlite.h"

#include <sqlite3.h>

namespace base::sql {

namespace {
constexpr int kBusyTimeoutMs = 5000;
}

std::unique_ptr<Database> Database::open(const std::string& path, Mode mode, std::string* error) {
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
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  return std::unique_ptr<Database>(new Database(db));
}

Database::~Database() {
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

bool Database::exec(std::string_view sql) {
  std::string text(sql);
  return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Database::lastError() const { return sqlite3_errmsg(db_); }

std::int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

bool Database::tableExists(const std::string& name) {
  auto st = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  if (!st) return false;
  st->bind(1, name);
  return st->step();
}

bool Database::quickCheck() {
  auto st = prepare("PRAGMA quick_check");
  if (!st || !st->step() || st->text(0) != "ok") return false;
  return !st->step() && !st->failed();
}

Statement::Statement(Statement&& o) noexcept : s_(o.s_), failed_(o.failed_) { o.s_ = nullptr; }

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    sqlite3_finalize(s_);
    s_ = o.s_;
    failed_ = o.failed_;
    o.s_ = nullptr;
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(s_); }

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
  if (sqlite3_bind_blob64(s_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) {
    failed_ = true;
  }
  return *this;
}

Statement& Statement::bindNull(int index) {
  if (sqlite3_bind_null(s_, index) != SQLITE_OK) failed_ = true;
  return *this;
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

Transaction::Transaction(Database& db) : db_(db) { began_ = db_.exec("BEGIN"); }

Transaction::~Transaction() {
  if (began_ && !done_) db_.exec("ROLLBACK");
}

bool Transaction::commit() {
  if (!began_ || done_) return false;
  done_ = db_.exec("COMMIT");
  return done_;
}

}  // namespace base::sql
