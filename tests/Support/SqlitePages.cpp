/*
 * Works out from the bytes of an SQLite file which rows of which tables lie on which pages.
 * mapSqlitePages() reads the page size from the file header and calls walk() for each root; walk()
 * descends the b-tree through Reader, noting row ids, record offsets and overflow pages. rowsAt()
 * then looks one page up in every table. A read past the end throws, so a truncated file can end
 * the mapping with an exception.
 */
#include "SqlitePages.h"

#include <stdexcept>
#include <vector>

namespace tests {

namespace {

struct Reader {
  const std::string& bytes;
  std::uint32_t pageSize;

  // Pages count from 1: with 4096-byte pages, page 3 starts at 8192.
  std::size_t offsetOf(std::uint32_t page) const { return static_cast<std::size_t>(page - 1) * pageSize; }
  unsigned byte(std::size_t at) const {
    if (at >= bytes.size()) throw std::runtime_error("read past the end of the file");
    return static_cast<unsigned char>(bytes[at]);
  }
  std::uint32_t u16(std::size_t at) const { return (byte(at) << 8) | byte(at + 1); }
  std::uint32_t u32(std::size_t at) const { return (u16(at) << 16) | u16(at + 2); }
  // A big-endian varint of up to nine bytes; `at` moves past it.
  std::int64_t varint(std::size_t& at) const {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
      const unsigned b = byte(at++);
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return static_cast<std::int64_t>(v);
    }
    // A ninth byte gives all eight bits, 8 * 7 + 8 = 64.
    v = (v << 8) | byte(at++);
    return static_cast<std::int64_t>(v);
  }
};

void walk(const Reader& r, std::uint32_t page, SqlitePages::Table& table, std::set<std::int64_t>& below) {
  const std::size_t start = r.offsetOf(page);
  // Page 1 starts with the 100-byte file header, yet its cell offsets still count from the start
  // of the page.
  const std::size_t header = start + (page == 1 ? 100 : 0);
  const unsigned type = r.byte(header);
  const std::uint32_t cells = r.u16(header + 3);
  std::set<std::int64_t> mine;
  if (type == 0x05) {
    const std::size_t pointers = header + 12;
    std::vector<std::uint32_t> children;
    for (std::uint32_t i = 0; i < cells; ++i) children.push_back(r.u32(start + r.u16(pointers + 2 * i)));
    // The right-most child sits in the page header, so n cells lead to n + 1 children.
    children.push_back(r.u32(header + 8));
    for (std::uint32_t child : children) walk(r, child, table, mine);
  } else if (type == 0x0D) {
    const std::size_t pointers = header + 8;
    const std::size_t usable = r.pageSize;  // the app's files reserve no bytes
    const std::size_t maxLocal = usable - 35;
    const std::size_t minLocal = (usable - 12) * 32 / 255 - 23;
    for (std::uint32_t i = 0; i < cells; ++i) {
      std::size_t at = start + r.u16(pointers + 2 * i);
      const auto payload = static_cast<std::size_t>(r.varint(at));
      const std::int64_t rowid = r.varint(at);
      mine.insert(rowid);
      table.recordAt[rowid] = at;
      if (payload <= maxLocal) continue;
      // With 4096-byte pages minLocal is 489 and maxLocal 4061. A payload of 5000 keeps 489 + 4511
      // % 4092 = 908 bytes here, and the other 4092 fill one overflow page.
      std::size_t local = minLocal + (payload - minLocal) % (usable - 4);
      if (local > maxLocal) local = minLocal;
      for (std::uint32_t overflow = r.u32(at + local); overflow != 0; overflow = r.u32(r.offsetOf(overflow))) {
        table.rowsOfPage[overflow].insert(rowid);
      }
    }
  } else {
    throw std::runtime_error("page " + std::to_string(page) + " is not a page of a table");
  }
  table.rowsOfPage[page].insert(mine.begin(), mine.end());
  below.insert(mine.begin(), mine.end());
}

}  // namespace

std::map<std::string, std::set<std::int64_t>> SqlitePages::rowsAt(std::uint32_t page) const {
  std::map<std::string, std::set<std::int64_t>> out;
  for (const auto& [name, table] : tables) {
    if (auto it = table.rowsOfPage.find(page); it != table.rowsOfPage.end()) out[name] = it->second;
  }
  return out;
}

SqlitePages mapSqlitePages(const std::string& fileBytes, const std::map<std::string, std::uint32_t>& roots) {
  SqlitePages pages;
  Reader header{fileBytes, 0};
  // 65536 does not fit in two bytes, so the format stores it as 1.
  pages.pageSize = header.u16(16) == 1 ? 65536 : header.u16(16);
  pages.pageCount = static_cast<std::uint32_t>(fileBytes.size() / pages.pageSize);
  Reader r{fileBytes, pages.pageSize};
  for (const auto& [name, root] : roots) {
    SqlitePages::Table& table = pages.tables[name];
    table.root = root;
    walk(r, root, table, table.rows);
  }
  return pages;
}

}  // namespace tests
