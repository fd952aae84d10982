/*
 * Checks writing, listing and extracting zip archives, and the refusal of entries that are unsafe,
 * damaged or too large. Ordinary archives come from base::writeZip, while those with forbidden
 * names or links are built with minizip directly. The fixture empties a scratch directory before a
 * test, and extracted files are compared byte for byte with what went in. Failures are expected as
 * false or empty results, and a failed extraction must neither create a file nor change one that
 * is already there.
 */
#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Base/Zip.h"

namespace fs = std::filesystem;
using base::ZipReader;

namespace {

struct RawEntry {
  std::string name;
  std::string bytes;
  // Unix file type and permission bits; the default is a regular file that its owner can write and
  // others can read.
  unsigned mode = S_IFREG | 0644;
};

// Writes entries exactly as given (names the safe writer would never make,
// symbolic links), so the reader's refusals can be tested.
void writeRawZip(const std::string& path, const std::vector<RawEntry>& entries) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  // A failed ASSERT returns from this helper only, so the calling test runs on and meets the
  // broken archive itself.
  ASSERT_TRUE(zf);
  for (const auto& e : entries) {
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2016;
    // Days count from 1, so the zeroed struct needs one to hold a valid date; months count from 0
    // and can stay as they are.
    info.tmz_date.tm_mday = 1;
    // Zip keeps the Unix mode in the upper 16 bits of the external attributes. A link's S_IFLNK |
    // 0777 is 0xA1FF and becomes 0xA1FF0000.
    info.external_fa = static_cast<uLong>(e.mode) << 16;
    // The value (3 << 8) | 20 names Unix as the system that made the entry, which tells a reader
    // to take the upper attribute bits as a Unix mode. Negative window bits ask for raw deflate
    // data without a zlib header, as the zip format requires.
    ASSERT_EQ(zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                      nullptr, 0, (3 << 8) | 20, 0, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zf, e.bytes.data(), static_cast<unsigned>(e.bytes.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// A file that cannot be opened reads as an empty string, so where an empty file is expected its
// existence has to be checked separately.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the caller opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* home = std::getenv("VELORA_HOME");
    dir_ = fs::path(home ? home : fs::temp_directory_path().string()) / "zip-test";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(ZipTest, WritesListsAndExtracts) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += "station" + std::to_string(i % 97);
  std::string binary;
  // Since 7 is odd, i * 7 runs through all 256 byte values, including zero and line ends, which
  // text handling would damage.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 7);
  ASSERT_TRUE(base::writeZip(path("a.zip"), {{"localdata.db", big}, {"data/", ""}, {"data/bin", binary}, {"empty", ""}}));

  std::string error;
  auto zip = ZipReader::open(path("a.zip"), &error);
  ASSERT_TRUE(zip) << error;
  ASSERT_EQ(zip->entries().size(), 4u);
  EXPECT_EQ(zip->entries()[0].name, "localdata.db");
  EXPECT_EQ(zip->entries()[0].size, big.size());
  EXPECT_FALSE(zip->entries()[0].isDirectory);
  EXPECT_TRUE(zip->entries()[1].isDirectory);
  EXPECT_FALSE(zip->entries()[2].isLink);
  EXPECT_TRUE(zip->contains("data/bin"));
  // A prefix of an existing name is not a match.
  EXPECT_FALSE(zip->contains("data/bi"));

  writeFile(path("localdata.db"), "old");  // extraction replaces an existing file
  ASSERT_TRUE(zip->extract("localdata.db", path("localdata.db"), &error)) << error;
  EXPECT_EQ(readFile(path("localdata.db")), big);
  ASSERT_TRUE(zip->extract("data/bin", path("bin")));
  EXPECT_EQ(readFile(path("bin")), binary);
  ASSERT_TRUE(zip->extract("empty", path("empty")));
  EXPECT_TRUE(fs::exists(path("empty")));
  EXPECT_EQ(fs::file_size(path("empty")), 0u);

  // Nothing is created on failure, so the directory still holds a.zip, localdata.db, bin and
  // empty, the 4 counted below.
  EXPECT_FALSE(zip->extract("missing", path("missing"), &error));
  EXPECT_FALSE(fs::exists(path("missing")));
  // No temporary files are left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4);
}

// An archive far longer than what the reader keeps of it in memory, read in
// any order: a long central directory (hundreds of entries), entries longer
// than that window and incompressible, extracted last first, each byte for
// byte.
TEST_F(ZipTest, LargeArchivesListAndExtractInAnyOrder) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::uint32_t seed = 1;
  for (int i = 0; i < 400; ++i) {
    // Every fiftieth entry is large, such as 150350 bytes for i = 350. The others take 3 * i
    // bytes, from 3 for i = 1 to 1197 for i = 399.
    const std::size_t length = i % 50 == 0 ? 150000 + static_cast<std::size_t>(i) : static_cast<std::size_t>(i) * 3;
    std::string bytes;
    for (std::size_t j = 0; j < length; ++j) {
      // A fixed seed and unsigned wrap-around give the same bytes on every run. The top 8 bits are
      // used because the low bits of such a generator repeat after a short period.
      seed = seed * 1103515245u + 12345u;
      bytes += static_cast<char>(seed >> 24);
    }
    entries.emplace_back("dir/entry-" + std::to_string(i), std::move(bytes));
  }
  ASSERT_TRUE(base::writeZip(path("large.zip"), entries));

  std::string error;
  auto zip = ZipReader::open(path("large.zip"), &error);
  ASSERT_TRUE(zip) << error;
  ASSERT_EQ(zip->entries().size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(zip->entries()[i].name, entries[i].first);
    EXPECT_EQ(zip->entries()[i].size, entries[i].second.size());
  }
  // The test comes before the decrement, so the body sees 399 down to 0 and the unsigned index
  // never wraps inside it.
  for (std::size_t i = entries.size(); i-- > 0;) {
    ASSERT_TRUE(zip->extract(entries[i].first, path("out"), &error)) << entries[i].first << ": " << error;
    EXPECT_EQ(readFile(path("out")), entries[i].second) << entries[i].first;
  }
}

TEST_F(ZipTest, RefusesEntriesThatEscapeOrAreNotFiles) {
  writeRawZip(path("evil.zip"), {{"../x", "1"},
                                 {"/etc/x", "2"},
                                 {"a/../../x", "3"},
                                 {"a\\..\\x", "4"},
                                 {"..", "5"},
                                 {"C:x", "6"},
                                 {"dir/", ""},
                                 {"link", "/etc/passwd", S_IFLNK | 0777},
                                 {"fine/name..db", "ok"}});
  auto zip = ZipReader::open(path("evil.zip"));
  ASSERT_TRUE(zip);
  ASSERT_EQ(zip->entries().size(), 9u);
  EXPECT_TRUE(zip->entries()[7].isLink);
  // The bound leaves out the last entry, the one good name: with 9 entries, i runs from 0 to 7.
  for (std::size_t i = 0; i + 1 < zip->entries().size(); ++i) {
    const std::string& name = zip->entries()[i].name;
    std::string error;
    EXPECT_FALSE(zip->extract(name, path("out"), &error)) << name;
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(path("out"))) << name;
  }
  EXPECT_TRUE(zip->extract("fine/name..db", path("out")));
  EXPECT_EQ(readFile(path("out")), "ok");
}

// Two dots are refused only as a whole path component: "a/..b" passes and "a/../b" does not.
TEST(ZipNames, SafeNameRule) {
  struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"localdata.db", true}, {"a/b/c.txt", true}, {"..a", true},   {"a..", true},     {"a/..b", true},
      {"", false},           {"..", false},       {"../a", false},  {"a/..", false},   {"a/../b", false},
      {"/a", false},         {"a\\b", false},     {"dir/", false},  {"C:\\a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ZipReader::isSafeEntryName(c.name), c.safe) << c.name;
  // The explicit length keeps the zero byte; without it the string would end after "a".
  EXPECT_FALSE(ZipReader::isSafeEntryName(std::string("a\0b", 3)));
}

TEST_F(ZipTest, DamagedArchivesFailAsValues) {
  writeFile(path("text.zip"), "this is not a zip archive");
  std::string error;
  EXPECT_FALSE(ZipReader::open(path("text.zip"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ZipReader::open(path("absent.zip")));
  writeFile(path("empty.zip"), "");
  EXPECT_FALSE(ZipReader::open(path("empty.zip")));

  std::string payload;
  for (int i = 0; i < 5000; ++i) payload += std::to_string(i * 7919 % 10007);
  ASSERT_TRUE(base::writeZip(path("good.zip"), {{"localdata.db", payload}}));
  std::string bytes = readFile(path("good.zip"));

  // Cut in the middle: the central directory is gone.
  writeFile(path("cut.zip"), bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(ZipReader::open(path("cut.zip")));

  // Damaged compressed data: the directory is intact, the entry is not, and
  // the file already at the destination survives.
  std::string damaged = bytes;
  // The range starts beyond the local header's 30 fixed bytes and the 12 of the name. XOR with a
  // nonzero value changes each byte it touches.
  for (std::size_t i = 60; i < 400; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
  writeFile(path("damaged.zip"), damaged);
  writeFile(path("localdata.db"), "previous");
  auto zip = ZipReader::open(path("damaged.zip"));
  ASSERT_TRUE(zip);
  EXPECT_FALSE(zip->extract("localdata.db", path("localdata.db"), &error));
  EXPECT_EQ(readFile(path("localdata.db")), "previous");
}

TEST_F(ZipTest, SizeCapStopsOversizedEntries) {
  ASSERT_TRUE(base::writeZip(path("bomb.zip"), {{"zeros", std::string(1 << 20, '\0')}}));
  EXPECT_LT(fs::file_size(path("bomb.zip")), 10000u);
  auto zip = ZipReader::open(path("bomb.zip"));
  ASSERT_TRUE(zip);
  // The archive itself is under 10000 bytes, so a cap of 65536 can only stop this entry if it is
  // measured against the unpacked 1048576 bytes.
  zip->setMaxEntrySize(64 * 1024);
  std::string error;
  EXPECT_FALSE(zip->extract("zeros", path("zeros"), &error));
  EXPECT_NE(error.find("too large"), std::string::npos);
  EXPECT_FALSE(fs::exists(path("zeros")));
  // The limit is not fixed at opening: the same reader extracts the entry once it is raised.
  zip->setMaxEntrySize(ZipReader::kDefaultMaxEntrySize);
  EXPECT_TRUE(zip->extract("zeros", path("zeros")));
}

}  // namespace
