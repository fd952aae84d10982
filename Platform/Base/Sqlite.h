// SQLite helpers: connections, prepared statements with bound parameters,
// typed columns, transactions. Every value from outside is bound, never pasted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace base::sql {

class Statement;

class Database {
 public:
  enum class Mode { ReadOnly, ReadWrite, ReadWriteCreate };
  // nullptr when the file cannot be opened. ReadOnly and ReadWrite never
  // create a file that should exist.
  static std::unique_ptr<Database> open(const std::string& path, Mode mode, std::string* error = nullptr);
  ~Database();

  // nullopt when the statement does not prepare (lastError() tells why).
  std::optional<Statement> prepare(std::string_view sql);
  // Runs statements without results; false on error.
  bool exec(std::string_view sql);
  std::string lastError() const;
  std::int64_t lastInsertRowId() const;
  int changes() const;
  bool tableExists(const std::string& name);
  // SQLite's quick check of the whole file (pages, records, indexes' order):
  // true only when it answers "ok" and nothing else.
  bool quickCheck();
  sqlite3* handle() const { return db_; }

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(Statement&& o) noexcept;
  Statement& operator=(Statement&& o) noexcept;
  Statement(const Statement&) = delete;
  ~Statement();  // finalizes

  // 1-based parameter indexes.
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, std::int64_t v);
  Statement& bind(int index, int v) { return bind(index, static_cast<std::int64_t>(v)); }
  Statement& bind(int index, double v);
  Statement& bindBlob(int index, std::string_view bytes);
  Statement& bindNull(int index);

  // Steps once: true while a row is ready; false at the end or on error
  // (error() then tells).
  bool step();
  bool failed() const { return failed_; }
  // The connection's message for the last failure.
  std::string error() const;
  // Rewinds to run again; the bound values stay.
  void reset();

  int columnCount() const;
  std::string columnName(int i) const;
  bool isNull(int i) const;
  std::string text(int i) const;  // "" for NULL
  // The same without a copy: valid until the next step, reset or read of the column as another type.
  std::string_view textView(int i) const;
  std::int64_t int64(int i) const;
  double real(int i) const;
  std::string blob(int i) const;

 private:
  friend class Database;
  explicit Statement(sqlite3_stmt* s) : s_(s) {}
  sqlite3_stmt* s_ = nullptr;
  bool failed_ = false;
};

// Begins on construction; rolls back on destruction unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  bool commit();
  bool ok() const { return began_; }

 private:
  Database& db_;
  bool began_ = false;
  bool done_ = false;
};

}  // namespace base::sql
