// Zip archives (minizip over zlib). Errors are values, never crashes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {

struct ZipEntry {
  std::string name;
  std::uint64_t size = 0;
  bool isDirectory = false;
  bool isLink = false;  // a symbolic link stored in the archive
};

class ZipReader {
 public:
  // nullptr (and *error set) when the file is not a readable zip archive.
  static std::unique_ptr<ZipReader> open(const std::string& path, std::string* error = nullptr);
  ~ZipReader();

  const std::vector<ZipEntry>& entries() const { return entries_; }
  bool contains(const std::string& name) const;
  // Extracts the named entry to destPath (a file path). Refused: an entry
  // name that is absolute, holds "..", or is a link or a directory.
  bool extract(const std::string& name, const std::string& destPath, std::string* error = nullptr);
  // A name that extract() accepts.
  static bool isSafeEntryName(const std::string& name);

  // extract() stops (and fails) once an entry unpacks to more than this, so
  // a small hostile archive cannot fill the disk.
  static constexpr std::uint64_t kDefaultMaxEntrySize = 512ull * 1024 * 1024;
  void setMaxEntrySize(std::uint64_t bytes) { maxEntrySize_ = bytes; }

 private:
  ZipReader() = default;
  void* handle_ = nullptr;
  std::vector<ZipEntry> entries_;
  // Where each entry sits in the central directory (minizip's file position).
  std::vector<std::pair<std::uint64_t, std::uint64_t>> positions_;
  std::vector<bool> encrypted_;
  std::uint64_t maxEntrySize_ = kDefaultMaxEntrySize;
};

// Writes a zip archive (the local gateway serves the database this way).
bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& nameAndBytes,
              std::string* error = nullptr);

}  // namespace base
