/*
 * Reads zip archives through minizip with file callbacks of its own, and writes them with
 * minizip's default ones. ZipReader::open() walks the central directory once and fills three
 * parallel vectors; extract() looks a name up there, jumps to the stored position and unpacks
 * through a temporary file. A reader has one minizip handle with one current entry, so two
 * extractions on the same reader must not overlap.
 */
#include "Base/Zip.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace base {

namespace {

constexpr int kMadeByUnix = 3;

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

unzFile handleOf(void* h) { return static_cast<unzFile>(h); }

// The archive as minizip reads it: through a window of the file kept in
// memory. minizip moves about the central directory in steps of a few dozen
// bytes, seeking before each, and a stdio stream drops its buffer at every
// seek, so listing an archive cost two system calls an entry; here a read
// inside the window costs none.
struct ArchiveFile {
  static constexpr std::size_t kWindow = 64 * 1024;
  int fd = -1;
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  // As long as the window or the whole file, whichever is shorter.
  std::unique_ptr<char[]> window;
  std::size_t windowCapacity = 0;
  std::uint64_t windowStart = 0;
  std::size_t windowLength = 0;
  // Sticky: a failed pread sets it and nothing clears it, so archiveError() reports the error
  // until the stream is closed.
  bool failed = false;

  // Bytes at `at` into `out`, at most `length`; fewer only at the end of the file or on an error.
  std::size_t readAt(std::uint64_t at, char* out, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
      // pread leaves the descriptor's own offset alone, so `position` is the only cursor. A short
      // read loops for the rest; a return of 0 is the end of the file.
      const ssize_t n = ::pread(fd, out + done, length - done, static_cast<off_t>(at + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed = true;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  std::size_t read(char* out, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
      // With a full window at 65536 and position 131000, a request for 100 bytes copies 72 from
      // the window; position 131072 then lies outside it, and the window is loaded again from
      // there.
      if (position >= windowStart && position < windowStart + windowLength) {
        const std::size_t from = static_cast<std::size_t>(position - windowStart);
        const std::size_t n = std::min(length - done, windowLength - from);
        std::memcpy(out + done, window.get() + from, n);
        done += n;
        position += n;
        continue;
      }
      // Past the end (a damaged directory may point anywhere) nothing reads.
      if (position >= size) break;
      windowStart = position;
      windowLength = readAt(position, window.get(), windowCapacity);
      // Nothing could be loaded although position is below size (a read error, or a file cut short
      // since it was opened); without this the loop would not end.
      if (windowLength == 0) break;
    }
    return done;
  }
};

voidpf openArchive(voidpf, const void* filename, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  const int fd = ::open(static_cast<const char*>(filename), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  // Regular files only, because st_size has to be the real length: it bounds read() and is the
  // base for SEEK_END.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  auto* file = new ArchiveFile();
  file->fd = fd;
  file->size = static_cast<std::uint64_t>(st.st_size);
  // At least one byte, even for an empty file: size 0 gives 1, 10000 gives 10000, 1000000 gives
  // 65536.
  file->windowCapacity = static_cast<std::size_t>(std::min<std::uint64_t>(ArchiveFile::kWindow, std::max<std::uint64_t>(file->size, 1)));
  file->window.reset(new char[file->windowCapacity]);
  return file;
}

uLong readArchive(voidpf, voidpf stream, void* buf, uLong size) {
  return static_cast<uLong>(static_cast<ArchiveFile*>(stream)->read(static_cast<char*>(buf), size));
}

uLong writeArchive(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T tellArchive(voidpf, voidpf stream) { return static_cast<ArchiveFile*>(stream)->position; }

long seekArchive(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* file = static_cast<ArchiveFile*>(stream);
  std::uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = file->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = file->size; break;
    default: return -1;
  }
  // As fseek: a position past the end is taken (reads there find nothing),
  // one that wraps around is not.
  if (offset > UINT64_MAX - base) return -1;
  file->position = base + offset;
  return 0;
}

// Ends the ownership that openArchive() handed to minizip: both the descriptor and the ArchiveFile
// go here.
int closeArchive(voidpf, voidpf stream) {
  auto* file = static_cast<ArchiveFile*>(stream);
  const int rc = ::close(file->fd);
  delete file;
  return rc;
}

int archiveError(voidpf, voidpf stream) { return static_cast<ArchiveFile*>(stream)->failed ? 1 : 0; }

}  // namespace

std::unique_ptr<ZipReader> ZipReader::open(const std::string& path, std::string* error) {
  zlib_filefunc64_def files{openArchive, readArchive, writeArchive, tellArchive,
                            seekArchive, closeArchive, archiveError, nullptr};
  unzFile zf = unzOpen2_64(path.c_str(), &files);
  if (!zf) {
    setError(error, "not a readable zip archive: " + path);
    return nullptr;
  }
  std::unique_ptr<ZipReader> reader(new ZipReader());
  // From here the reader owns the handle, so each early return below closes it through the
  // destructor.
  reader->handle_ = zf;

  int rc = unzGoToFirstFile(zf);
  while (rc == UNZ_OK) {
    unz_file_info64 info{};
    // This first call only learns the name's length; the second one fills a buffer of exactly that
    // size.
    if (unzGetCurrentFileInfo64(zf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      setError(error, "damaged central directory");
      return nullptr;
    }
    std::string name(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(zf, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      setError(error, "damaged central directory");
      return nullptr;
    }
    unz64_file_pos pos{};
    if (unzGetFilePos64(zf, &pos) != UNZ_OK) {
      setError(error, "damaged central directory");
      return nullptr;
    }
    ZipEntry entry;
    entry.size = info.uncompressed_size;
    entry.isDirectory = !name.empty() && name.back() == '/';
    // The upper 16 bits hold a Unix mode only when the high byte of `version` says a Unix system
    // made the entry. Mode 0120777 masked with S_IFMT gives 0120000, which is S_IFLNK.
    const unsigned long mode = info.external_fa >> 16;
    entry.isLink = (info.version >> 8) == kMadeByUnix && (mode & S_IFMT) == S_IFLNK;
    entry.name = std::move(name);
    // The three vectors grow together; extract() uses one index for all of them.
    reader->entries_.push_back(std::move(entry));
    reader->positions_.emplace_back(pos.pos_in_zip_directory, pos.num_of_file);
    reader->encrypted_.push_back((info.flag & 1) != 0);
    rc = unzGoToNextFile(zf);
  }
  // Any other code means the walk broke off at an unreadable header, and a partial list is not
  // returned.
  if (rc != UNZ_END_OF_LIST_OF_FILE) {
    setError(error, "damaged central directory");
    return nullptr;
  }
  return reader;
}

ZipReader::~ZipReader() {
  if (handle_) unzClose(handleOf(handle_));
}

bool ZipReader::contains(const std::string& name) const {
  for (const auto& e : entries_) {
    if (e.name == name) return true;
  }
  return false;
}

// Judges the name as text, without touching the file system. Only a whole component ".." is
// refused: "a/../b" fails on its second component, while "a..b" passes.
bool ZipReader::isSafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  for (char c : name) {
    // Backslashes are separators elsewhere; NUL would cut the path short.
    if (c == '\\' || c == '\0') return false;
  }
  // A drive letter ("C:") is an absolute path elsewhere.
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    std::size_t end = slash == std::string::npos ? name.size() : slash;
    if (name.compare(start, end - start, "..") == 0) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

// The name only selects the entry, the first one if it occurs twice; the bytes go to destPath as
// given.
bool ZipReader::extract(const std::string& name, const std::string& destPath, std::string* error) {
  std::size_t index = entries_.size();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) {
      index = i;
      break;
    }
  }
  if (index == entries_.size()) {
    setError(error, "no entry named " + name);
    return false;
  }
  const ZipEntry& entry = entries_[index];
  if (!isSafeEntryName(name) || entry.isLink || entry.isDirectory) {
    setError(error, "refused entry " + name);
    return false;
  }
  if (encrypted_[index]) {
    setError(error, "encrypted entry " + name);
    return false;
  }
  unzFile zf = handleOf(handle_);
  unz64_file_pos pos{positions_[index].first, positions_[index].second};
  if (unzGoToFilePos64(zf, &pos) != UNZ_OK || unzOpenCurrentFile(zf) != UNZ_OK) {
    setError(error, "cannot open entry " + name);
    return false;
  }

  // Unpack next to the destination and move it into place only when the
  // whole entry has been read and its checksum holds.
  std::string tmpPath = destPath + ".unzip-XXXXXX";
  // The temporary file lies in the destination's directory, so the later rename stays on one file
  // system and replaces destPath in one step. mkstemp writes the real name into tmpPath.
  int fd = mkstemp(tmpPath.data());
  if (fd < 0) {
    unzCloseCurrentFile(zf);
    setError(error, "cannot create " + tmpPath);
    return false;
  }
  // On success the stream owns fd, and fclose() below closes it.
  FILE* out = fdopen(fd, "wb");
  if (!out) {
    ::close(fd);
    ::unlink(tmpPath.c_str());
    unzCloseCurrentFile(zf);
    setError(error, "cannot write " + tmpPath);
    return false;
  }

  bool ok = true;
  std::string failure;
  std::uint64_t total = 0;
  std::vector<char> buf(64 * 1024);
  for (;;) {
    int n = unzReadCurrentFile(zf, buf.data(), static_cast<unsigned>(buf.size()));
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      failure = "damaged entry " + name;
      break;
    }
    total += static_cast<std::uint64_t>(n);
    // Counts the bytes really unpacked, not the size the archive declares, and does so before
    // writing, so the file does not grow past the limit. An entry of exactly maxEntrySize_ bytes
    // passes.
    if (total > maxEntrySize_) {
      ok = false;
      failure = "entry too large: " + name;
      break;
    }
    if (std::fwrite(buf.data(), 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) {
      ok = false;
      failure = "cannot write " + tmpPath;
      break;
    }
  }
  // Closing must happen on failure too, to free the inflate state. minizip compares the checksum
  // here, and the result counts only if the loop read the entry to its end.
  if (unzCloseCurrentFile(zf) != UNZ_OK && ok) {
    ok = false;
    failure = "checksum mismatch in " + name;
  }
  if (ok && total != entry.size) {
    ok = false;
    failure = "size mismatch in " + name;
  }
  // Pushes the data to disk before the rename, so destPath does not come to name a file whose
  // contents were still unwritten. An earlier failure keeps its own message.
  if (std::fflush(out) != 0 || ::fsync(fileno(out)) != 0) {
    if (ok) failure = "cannot write " + tmpPath;
    ok = false;
  }
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    failure = "cannot write " + tmpPath;
  }
  // mkstemp creates the file readable by its owner only, hence the wider mode before the move.
  if (ok) {
    ::chmod(tmpPath.c_str(), 0644);
    if (std::rename(tmpPath.c_str(), destPath.c_str()) != 0) {
      ok = false;
      failure = "cannot move into " + destPath;
    }
  }
  if (!ok) {
    ::unlink(tmpPath.c_str());
    setError(error, failure);
  }
  return ok;
}

bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& nameAndBytes,
              std::string* error) {
  // Writes directly to `path`, replacing what is there; once the archive is open, any later
  // failure removes the file.
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) {
    setError(error, "cannot create " + path);
    return false;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  bool ok = true;
  for (const auto& [name, bytes] : nameAndBytes) {
    zip_fileinfo info{};
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // tm_year counts from 1900 and minizip gets the full year: 124 becomes 2024.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    // Stored where open() looks for the mode, so these entries read back as regular files and not
    // as links.
    info.external_fa = static_cast<uLong>(S_IFREG | 0644) << 16;
    // minizip has to know before the data whether the sizes need 64-bit fields; 4294967295 bytes
    // is the first length that asks for them.
    const int zip64 = bytes.size() >= 0xFFFFFFFFull ? 1 : 0;
    // Negative window bits ask zlib for raw deflate data without its own header, as zip entries
    // hold it.
    if (zipOpenNewFileInZip4_64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                (kMadeByUnix << 8) | 20, 0, zip64) != ZIP_OK) {
      ok = false;
      break;
    }
    std::size_t offset = 0;
    while (ok && offset < bytes.size()) {
      // The length parameter is an unsigned int, so large data goes in pieces of at most 1 GiB: 5
      // GiB takes five calls.
      unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - offset, 1u << 30));
      if (zipWriteInFileInZip(zf, bytes.data() + offset, chunk) != ZIP_OK) ok = false;
      offset += chunk;
    }
    if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
    if (!ok) break;
  }
  // This writes the central directory, so its failure spoils the archive as much as a failed entry
  // does. It also frees the handle and so runs after errors too.
  if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
  if (!ok) {
    std::remove(path.c_str());
    setError(error, "cannot write " + path);
  }
  return ok;
}

}  // namespace base
