// SQLite helpers: connections, prepared statements with bound parameters,
// typed columns, transactions. Every value from outside is bound, never pasted.
#pragma once

#include <cstdint>
#include <functional>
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
  // The same, kept by the connection once the Statement goes (rewound, its
  // bindings cleared) and handed out again for the same text: preparing is
  // most of what a short query costs. Only for a connection whose tables do
  // not change while it is open: a kept statement whose table went would
  // fail at its first step rather than here.
  std::optional<Statement> prepareCached(std::string_view sql);
  // Runs statements without results; false on error.
  bool exec(std::string_view sql);
  std::string lastError() const;
  // Whether the last failure was the disk's lack of room (SQLITE_FULL), not
  // a fault of the file.
  bool lastErrorWasDiskFull() const;
  std::int64_t lastInsertRowId() const;
  int changes() const;
  bool tableExists(const std::string& name);
  // Whether the main database has a table (not a view) of that name with
  // that column, both named in either case as SQLite takes them. Answered
  // from the schema the connection has read, with no statement prepared.
  bool hasColumn(const std::string& table, const std::string& column);
  // SQLite's quick check of the whole file (pages, records, indexes' order):
  // true only when it answers "ok" and nothing else.
  bool quickCheck();
  sqlite3* handle() const { return db_; }

 private:
  friend class Statement;
  struct Kept;
  explicit Database(sqlite3* db);
  sqlite3* db_ = nullptr;
  // Shared with the statements handed out from it, which may outlive the
  // connection (they are finalized then instead of kept).
  std::shared_ptr<Kept> kept_;
};

class Statement {
 public:
  Statement(Statement&& o) noexcept;
  Statement& operator=(Statement&& o) noexcept;
  Statement(const Statement&) = delete;
  ~Statement();  // finalizes, or goes back to its connection (prepareCached)

  // 1-based parameter indexes.
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, std::int64_t v);
  Statement& bind(int index, int v) { return bind(index, static_cast<std::int64_t>(v)); }
  Statement& bind(int index, double v);
  Statement& bindBlob(int index, std::string_view bytes);
  Statement& bindNull(int index);
  // Binds a column of another statement's current row, of its own type.
  Statement& bindColumn(int index, const Statement& from, int column);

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
  // The storage class of a column of the current row.
  enum class Type { Integer, Real, Text, Blob, Null };
  Type type(int i) const;
  bool isNull(int i) const;
  std::string text(int i) const;  // "" for NULL
  // The same without a copy: valid until the next step, reset or read of the column as another type.
  std::string_view textView(int i) const;
  std::int64_t int64(int i) const;
  double real(int i) const;
  std::string blob(int i) const;
  // The same without a copy, valid as textView's.
  std::string_view blobView(int i) const;

 private:
  friend class Database;
  explicit Statement(sqlite3_stmt* s, std::shared_ptr<Database::Kept> home = nullptr)
      : s_(s), home_(std::move(home)) {}
  // Finalizes the statement or gives it back to its connection.
  void release();
  sqlite3_stmt* s_ = nullptr;
  bool failed_ = false;
  std::shared_ptr<Database::Kept> home_;
};

// Begins on construction; rolls back on destruction unless committed. One
// that only reads and is never committed is how a run of reads takes the
// file's lock once instead of around each statement (its statements must be
// done before it goes).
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

// Reads the rows of a table with row ids (`table` as written in SQL, schema
// included) in row-id order, stepping past what cannot be read: a row in a
// damaged page or with a damaged overflow chain is left out, and reading goes
// on with the next row that reads, found again from the table's root. `row`
// gets each row that read, its columns `columns` (SQL) after the row id
// (column 0). Answers how many rows read and whether any could not; a table
// that does not read at all reads no row and is damaged.
struct PastDamage {
  std::size_t rowsRead = 0;
  bool damaged = false;
};
PastDamage readRowsPastDamage(Database& db, const std::string& table, const std::string& columns,
                              const std::function<void(const Statement& row)>& row);

}  // namespace base::sql
