/*
 * Keeps the store's table layout and its row checksum on the same column lists, so that the SQL
 * making a table, the SQL reading it and the hash over a row agree on column order. A row is read
 * with columnList() followed by the checksum column, which makes columnCount() the index of the
 * checksum; the row functions at the end rely on that. RowChecksum takes id first, then the
 * attributes, then result or data and parent, and another order gives another digest.
 */
#include "Model/VTStoreSchema.h"

#include <cmath>
#include <cstring>

namespace VTStoreSchema {

// The place in this list sets a table's root page in a new store: ResultHistoryData, ninth here,
// has page 10, and an entry put before it would move it to 11.
const std::vector<Entity>& entities() {
  static const std::vector<Entity> all{
      {"TransitConditionHistory", Kind::Condition, ""},
      {"TransitConditionBookmark", Kind::Condition, ""},
      {"TransitResultHistory", Kind::TransitResult, "ResultHistoryData"},
      {"TransitResultBookmark", Kind::TransitResult, "ResultBookmarkData"},
      {"TimetableResultHistory", Kind::Timetable, "TimetableHistoryData"},
      {"TimetableResultBookmark", Kind::Timetable, "TimetableBookmarkData"},
      {"BusTimetableResultHistory", Kind::BusTimetable, "BusTimetableHistoryData"},
      {"BusTimetableResultBookmark", Kind::BusTimetable, "BusTimetableBookmarkData"},
      {"ResultHistoryData", Kind::Data, ""},
      {"ResultBookmarkData", Kind::Data, ""},
      {"TimetableHistoryData", Kind::Data, ""},
      {"TimetableBookmarkData", Kind::Data, ""},
      {"BusTimetableHistoryData", Kind::Data, ""},
      {"BusTimetableBookmarkData", Kind::Data, ""},
  };
  return all;
}

const Entity* entityNamed(std::string_view name) {
  for (const auto& e : entities()) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

// A data entity is found through the list that names it: ResultHistoryData gives
// TransitResultHistory. A list, or an unknown name, comes back unchanged.
std::string listOf(std::string_view entity) {
  for (const auto& e : entities()) {
    if (entity == e.dataEntity) return e.name;
  }
  return std::string(entity);
}

const std::vector<Column>& columnsOf(Kind kind) {
  using T = ColumnType;
  static const std::vector<Column> condition{{"title", T::Text}, {"subtitle", T::Text}, {"data", T::Blob},
                                             {"position", T::Integer}, {"update", T::Date}};
  static const std::vector<Column> transitResult{{"title", T::Text},       {"subtitle", T::Text},
                                                 {"params", T::Text},      {"condition", T::Blob},
                                                 {"position", T::Integer}, {"update", T::Date}};
  static const std::vector<Column> timetable{{"stationName", T::Text}, {"directionName", T::Text},
                                             {"lineName", T::Text},    {"params", T::Text},
                                             {"position", T::Integer}, {"update", T::Date}};
  static const std::vector<Column> bus{{"busstopName", T::Text}, {"directionName", T::Text}, {"lineName", T::Text},
                                       {"params", T::Text},      {"position", T::Integer},   {"update", T::Date}};
  static const std::vector<Column> data{};  // data and parent are handled on their own
  switch (kind) {
    case Kind::Condition: return condition;
    case Kind::TransitResult: return transitResult;
    case Kind::Timetable: return timetable;
    case Kind::BusTimetable: return bus;
    case Kind::Data: return data;
  }
  return data;
}

bool hasResult(Kind k) { return k == Kind::TransitResult || k == Kind::Timetable || k == Kind::BusTimetable; }

// Column names need this too: update is an SQL keyword and would not parse bare.
std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// id is SQLite's own row id, so it is never NULL in a stored row. A table that already exists is
// left as it stands and gains no checksum column here.
std::string createSql(const Entity& e) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted(e.name) + " (id INTEGER PRIMARY KEY";
  for (const auto& c : columnsOf(e.kind)) {
    sql += ", " + quoted(c.name);
    switch (c.type) {
      case ColumnType::Text: sql += " TEXT"; break;
      case ColumnType::Blob: sql += " BLOB"; break;
      case ColumnType::Integer: sql += " INTEGER"; break;
      case ColumnType::Date: sql += " REAL"; break;
    }
  }
  if (hasResult(e.kind)) sql += ", result INTEGER";
  if (e.kind == Kind::Data) sql += ", data BLOB, parent INTEGER";
  return sql + ", " + quoted(kChecksumColumn) + " BLOB)";
}

std::string columnList(const Entity& e) {
  std::string list = "id";
  for (const auto& c : columnsOf(e.kind)) list += ", " + quoted(c.name);
  if (hasResult(e.kind)) list += ", result";
  if (e.kind == Kind::Data) list += ", data, parent";
  return list;
}

// Must change together with columnList(). A condition has 1 + 5 = 6, a transit result 1 + 6 + 1 =
// 8, a data entity 1 + 0 + 2 = 3.
int columnCount(const Entity& e) {
  return 1 + static_cast<int>(columnsOf(e.kind).size()) + (hasResult(e.kind) ? 1 : 0) + (e.kind == Kind::Data ? 2 : 0);
}

// ---- Checksums ------------------------------------------------------------------

namespace {
// These bytes go into stored checksums; changing one makes rows already written stop matching.
enum Tag : char { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBlob = 4 };

std::string bigEndian(std::uint64_t v) {
  std::string out(8, '\0');
  for (int i = 7; i >= 0; --i, v >>= 8) out[static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
  return out;
}
}  // namespace

RowChecksum::RowChecksum(std::string_view entity) { addBytes(kText, entity); }

// The length is explicit because a view of the bare literal would end at the zero byte and hash
// nothing.
void RowChecksum::addNull() { digest_.update(std::string_view("\0", 1)); }

void RowChecksum::addInteger(std::int64_t v) {
  digest_.update(std::string(1, kInteger) + bigEndian(static_cast<std::uint64_t>(v)));
}

void RowChecksum::addReal(double v) {
  if (std::isnan(v)) return addNull();
  // SQLite keeps a whole number as an integer on the page and answers it as
  // a real again, which turns -0.0 into 0.0.
  if (v == 0) v = 0.0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  digest_.update(std::string(1, kReal) + bigEndian(bits));
}

void RowChecksum::addText(std::string_view v) { addBytes(kText, v); }
void RowChecksum::addBlob(std::string_view v) { addBytes(kBlob, v); }

// The length ahead of the bytes keeps neighbouring values apart: "ab" then "c" hashes differently
// from "a" then "bc".
void RowChecksum::addBytes(char tag, std::string_view v) {
  digest_.update(std::string(1, tag) + bigEndian(v.size()));
  digest_.update(v);
}

// Goes by the stored type, not the declared one, so a writer must feed the same kind: integer 5
// and real 5.0 give different digests.
void RowChecksum::addColumn(const base::sql::Statement& row, int column) {
  using Type = base::sql::Statement::Type;
  switch (row.type(column)) {
    case Type::Integer: return addInteger(row.int64(column));
    case Type::Real: return addReal(row.real(column));
    case Type::Text: return addText(row.textView(column));
    case Type::Blob: return addBlob(row.blobView(column));
    case Type::Null: return addNull();
  }
}

std::string checksumOfRow(const Entity& entity, const base::sql::Statement& row) {
  RowChecksum sum(entity.name);
  const int n = columnCount(entity);
  for (int i = 0; i < n; ++i) sum.addColumn(row, i);
  return sum.finish();
}

bool rowMatchesChecksum(const Entity& entity, const base::sql::Statement& row) {
  const int at = columnCount(entity);
  if (row.isNull(at)) return true;
  if (row.type(at) != base::sql::Statement::Type::Blob) return false;
  const std::string expected = checksumOfRow(entity, row);
  return row.blobView(at) == expected;
}

bool rowReadsAsNothing(const Entity& entity, const base::sql::Statement& row) {
  const int at = columnCount(entity);
  // Starts past id and takes in the checksum at index `at`. rowMatchesChecksum() accepts such a
  // row because its checksum is NULL, so this test must be made separately.
  for (int i = 1; i <= at; ++i) {
    if (!row.isNull(i)) return false;
  }
  return true;
}

}  // namespace VTStoreSchema
