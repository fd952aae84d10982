// Where an SQLite file keeps the rows of its tables, read from the file's
// own pages (not through SQLite): for damage tests that must know which
// rows a damaged page holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace tests {

struct SqlitePages {
  std::uint32_t pageSize = 0;
  std::uint32_t pageCount = 0;
  // For each table (by name): its root page, and for each page of its tree
  // the row ids a damage of that page may take: a leaf's own rows, an
  // overflow page's row, an interior page's whole subtree.
  struct Table {
    std::uint32_t root = 0;
    std::map<std::uint32_t, std::set<std::int64_t>> rowsOfPage;
    std::set<std::int64_t> rows;
    // Where each row's record starts in the file (the size of its header).
    std::map<std::int64_t, std::size_t> recordAt;
  };
  std::map<std::string, Table> tables;

  // The table and rows a damage of `page` may take (none for a page of no
  // table: the first page, a free page).
  std::map<std::string, std::set<std::int64_t>> rowsAt(std::uint32_t page) const;
};

// Reads an undamaged file; `roots` names the tables to map (from
// sqlite_master: name to root page).
SqlitePages mapSqlitePages(const std::string& fileBytes, const std::map<std::string, std::uint32_t>& roots);

}  // namespace tests
