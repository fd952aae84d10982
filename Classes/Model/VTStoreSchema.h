// The object store's tables: one per entity, its rows keyed by id. What the
// store, its salvage and its tests share: the entities and their columns, the
// statements that make the tables, and each row's checksum.
//
// A row's checksum (column "checksum", 32 bytes) is the SHA-256 of its
// entity's name and of every other column's value with its type, written with
// the row. A row whose checksum does not match is damaged. Rows written by
// earlier versions have none (NULL) and are read as they are; they get one
// when the store is next opened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Digest.h"
#include "Base/Sqlite.h"

namespace VTStoreSchema {

enum class ColumnType { Text, Blob, Integer, Date };
struct Column {
  const char* name;
  ColumnType type;
};
enum class Kind { Condition, TransitResult, Timetable, BusTimetable, Data };

struct Entity {
  const char* name;
  Kind kind;
  const char* dataEntity;  // the paired data entity of a result list, else ""
};

// Every entity, in the order their tables are made: a new store keeps their
// roots on pages 2, 3, ... in this order.
const std::vector<Entity>& entities();
const Entity* entityNamed(std::string_view name);
// The list entity whose documents a data entity holds (itself for a list).
std::string listOf(std::string_view entity);

// The attribute columns of a kind (not id, result, data, parent).
const std::vector<Column>& columnsOf(Kind kind);
bool hasResult(Kind kind);

std::string quoted(std::string_view name);
// CREATE TABLE IF NOT EXISTS for the entity, checksum column included.
std::string createSql(const Entity& entity);
// The columns a row is read, copied and checked with, id first, checksum
// not included.
std::string columnList(const Entity& entity);
// How many columns columnList() names.
int columnCount(const Entity& entity);

inline constexpr const char* kChecksumColumn = "checksum";

// The checksum of a row, fed its columns in columnList() order, each with the
// value SQLite stores for it.
class RowChecksum {
 public:
  explicit RowChecksum(std::string_view entity);
  void addNull();
  void addInteger(std::int64_t v);
  // SQLite keeps a NaN as NULL: so does the checksum.
  void addReal(double v);
  void addText(std::string_view v);
  void addBlob(std::string_view v);
  // A column of a statement's current row, by its storage type.
  void addColumn(const base::sql::Statement& row, int column);
  std::string finish() { return digest_.finish(); }

 private:
  void addBytes(char tag, std::string_view v);
  base::digest::Sha256 digest_;
};

// Whether a row read with columnList() and then the checksum column matches
// it: true for a row without a checksum.
bool rowMatchesChecksum(const Entity& entity, const base::sql::Statement& row);
// The checksum of a row so read.
std::string checksumOfRow(const Entity& entity, const base::sql::Statement& row);
// Whether a row so read has nothing but its id, no checksum either. No
// version writes such a row: it is what a record with a damaged header, or a
// cell pointer gone astray, reads as.
bool rowReadsAsNothing(const Entity& entity, const base::sql::Statement& row);

}  // namespace VTStoreSchema
