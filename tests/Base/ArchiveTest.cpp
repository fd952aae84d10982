/*
 * Turns value trees into archive bytes and back, and checks that each tree has exactly one
 * encoding and that whatever is not such an encoding decodes to an absent value. One sample tree
 * runs through most of the tests: encoded and compared whole, cut at every length, changed byte by
 * byte, then sent through a file and through a data value. Hand-written byte strings cover damage
 * that these changes may not reach. Refusal always shows as an absent value, so the tests look at
 * isAbsent and expect no exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Base/Archive.h"
#include "Base/Files.h"

using base::Value;
namespace archive = base::archive;

namespace {

// A stored route condition with every kind of value in it.
Value sampleTree() {
  // The mix is deliberate: "code" is a string in one dictionary and an integer in the other, the
  // integers include both 64-bit limits, and the last entry has an empty key and an empty text.
  // The date's fraction, .25, is exact in binary, so it can be compared without a tolerance.
  Value v = Value::dictionary({
      {"SF", Value::dictionary({{"name", "東京"}, {"code", "22828"}, {"latitude", 35.681236}})},
      {"ST", Value::dictionary({{"name", "横浜"}, {"code", 23099}})},
      {"SV", Value::array({Value(), nullptr, true, false, INT64_MIN, INT64_MAX, -1, 0.5})},
      {"when", base::Date(1425686700.25)},
      {"blob", base::Bytes{0, 1, 0xFF}},
      {"empty", Value::dictionary()},
      {"", ""},
  });
  return v;
}

}  // namespace

TEST(Archive, EqualTreesGiveEqualBytesWhateverTheKeyOrder) {
  Value a = Value::dictionary();
  a.set("SF", Value::dictionary({{"name", "東京"}, {"code", "22828"}}));
  a.set("ST", Value::dictionary({{"code", "23099"}, {"name", "横浜"}}));
  a.set("SV", Value::array());
  // Built in the reverse order of a, in the outer dictionary and in both inner ones, so the bytes
  // match only if keys are sorted at every level.
  Value b = Value::dictionary();
  b.set("SV", Value::array());
  b.set("ST", Value::dictionary({{"name", "横浜"}, {"code", "23099"}}));
  b.set("SF", Value::dictionary({{"code", "22828"}, {"name", "東京"}}));
  EXPECT_EQ(archive::encode(a), archive::encode(b));

  // Keys sort by their bytes: upper case before lower, shorter prefix first,
  // multi-byte text after ASCII.
  Value c = Value::dictionary({{"b", 1}, {"東", 2}, {"B", 3}, {"ba", 4}, {"", 5}});
  // 東 comes last because its first UTF-8 byte, 0xE6, is above every ASCII byte.
  Value back = archive::decode(archive::encode(c));
  EXPECT_EQ(back.keys(), (std::vector<std::string>{"", "B", "b", "ba", "東"}));

  // A different value gives different bytes.
  b.child("SF").set("code", "22829");
  EXPECT_NE(archive::encode(a), archive::encode(b));
}

TEST(Archive, PreservesEveryType) {
  Value tree = sampleTree();
  Value back = archive::decode(archive::encode(tree));
  ASSERT_TRUE(back.isDictionary());
  EXPECT_EQ(back, tree);
  // Value equality lets 1 equal 1.0; the archive must keep the kinds apart.
  const Value& sv = back["SV"];
  // Stops the test here on a wrong count, since the loop below indexes all eight elements.
  ASSERT_EQ(sv.size(), 8u);
  // In the order of the "SV" array in sampleTree; the two must change together.
  Value::Type kinds[] = {Value::Type::None, Value::Type::Null, Value::Type::Bool, Value::Type::Bool,
                         Value::Type::Integer, Value::Type::Integer, Value::Type::Integer, Value::Type::Real};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(sv[i].type(), kinds[i]) << i;
  EXPECT_EQ(sv[4].intValue(), INT64_MIN);
  EXPECT_EQ(sv[5].intValue(), INT64_MAX);
  EXPECT_TRUE(back["ST"]["code"].isInteger());
  EXPECT_TRUE(back["SF"]["code"].isString());
  EXPECT_TRUE(back["when"].isDate());
  EXPECT_EQ(back["when"].date().secondsSince1970(), 1425686700.25);
  EXPECT_EQ(back["blob"].bytes(), (base::Bytes{0, 1, 0xFF}));
  EXPECT_TRUE(back["empty"].isDictionary());

  // Each of these is the root of its own archive, with no array or dictionary around it.
  struct Case {
    Value value;
    Value::Type type;
  } scalars[] = {
      {Value(), Value::Type::None},          {Value(nullptr), Value::Type::Null},
      {Value(1), Value::Type::Integer},      {Value(1.0), Value::Type::Real},
      {Value(true), Value::Type::Bool},      {Value("1"), Value::Type::String},
      {Value(base::Date(1)), Value::Type::Date}, {Value(base::Bytes{'1'}), Value::Type::Data},
      {Value(-0.0), Value::Type::Real},
  };
  for (const auto& c : scalars) {
    Value v = archive::decode(archive::encode(c.value));
    EXPECT_EQ(v.type(), c.type);
    EXPECT_EQ(v, c.value);
  }
  // -0.0 equals 0.0 and NaN does not equal even itself, so the comparison in the loop could not
  // show that either survives.
  EXPECT_TRUE(std::signbit(archive::decode(archive::encode(Value(-0.0))).doubleValue()));
  EXPECT_TRUE(std::isnan(archive::decode(archive::encode(Value(std::nan("")))).doubleValue()));
  // Distinct kinds of equal value give distinct bytes.
  EXPECT_NE(archive::encode(Value(1)), archive::encode(Value(1.0)));
  EXPECT_NE(archive::encode(Value(true)), archive::encode(Value(1)));
  EXPECT_NE(archive::encode(Value("ab")), archive::encode(Value(base::Bytes{'a', 'b'})));
}

TEST(Archive, TruncatedAtEveryLengthIsAbsent) {
  std::string bytes = archive::encode(sampleTree());
  // Starts at 0, the empty input, and stops one byte short of the whole archive, so no proper
  // prefix may pass for a complete tree.
  for (std::size_t n = 0; n < bytes.size(); ++n)
    EXPECT_TRUE(archive::decode(std::string_view(bytes).substr(0, n)).isAbsent()) << n;
  // Trailing bytes are corruption too.
  EXPECT_TRUE(archive::decode(bytes + '\0').isAbsent());
}

TEST(Archive, CorruptBytesAreAbsentOrAnotherValidTree) {
  const std::string good = archive::encode(sampleTree());
  // Every single-byte change either is refused or decodes to a tree that
  // encodes back to exactly those bytes: nothing in between.
  for (std::size_t i = 0; i < good.size(); ++i) {
    // The lowest bit, the highest bit and all bits of the byte. Some changes leave a valid
    // archive: the first digit of "22828" with its lowest bit flipped gives "32828".
    for (int flip : {0x01, 0x80, 0xFF}) {
      std::string bad = good;
      bad[i] = static_cast<char>(bad[i] ^ flip);
      Value v = archive::decode(bad);
      if (v.isPresent()) {
        // Holds only if the decoder refuses every second spelling of a tree, such as unsorted
        // keys; accepting one would encode back to other bytes than were read.
        EXPECT_EQ(archive::encode(v), bad) << i << " ^ " << flip;
      }
    }
  }

  // Four magic bytes and version 1; a tag and its content follow. In the case with keys out of
  // order, 0A 02 is a dictionary of two entries: 01 "b" is a key of length one, 01 its value, then
  // comes "a", which should have sorted first.
  const std::string header = "VTKA\x01";
  // Some literals are split in two because a hex escape takes in every hex digit after it: "\x05"
  // directly followed by abc would be read as one escape.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"wrong magic", "XTKA\x01\x01"},
      {"unknown version", std::string("VTKA\x02\x01", 6)},
      {"unknown tag", header + "\x7F"},
      {"string longer than the rest", header + "\x06\x05" "abc"},
      {"length past 64 bits", header + "\x06\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F"},
      {"length not in shortest form", header + "\x06\x81\x00" "a"},
      {"array count beyond the bytes", header + "\x09\xFF\xFF\xFF\xFF\x0F\x01"},
      {"dictionary count beyond the bytes", header + "\x0A\x80\x80\x80\x80\x10"},
      {"keys out of order", header + "\x0A\x02\x01" "b\x01\x01" "a\x01"},
      {"key repeated", header + "\x0A\x02\x01" "a\x01\x01" "a\x01"},
      {"real cut short", header + "\x05\x00\x00\x00"},
      {"integer cut short", header + "\x04\x80"},
  };
  for (const auto& c : cases) EXPECT_TRUE(archive::decode(c.bytes).isAbsent()) << c.what;
}

TEST(Archive, NestingIsCapped) {
  // Each level is 09 01, an array of one element, and the final 01 is the innermost value, so a
  // depth of 2 gives 09 01 09 01 01 after the header.
  auto nestedArrays = [](std::size_t depth) {
    std::string s = "VTKA\x01";
    for (std::size_t i = 0; i < depth; ++i) s += "\x09\x01";
    s += '\x01';
    return s;
  };
  EXPECT_TRUE(archive::decode(nestedArrays(512)).isArray());
  EXPECT_TRUE(archive::decode(nestedArrays(513)).isAbsent());
  // Far past the limit, where a decoder that recursed without a cap could run out of stack.
  EXPECT_TRUE(archive::decode(nestedArrays(200000)).isAbsent());

  // A tree built deeper than a reader accepts is cut where reading stops,
  // so that what is written reads back.
  Value deep = Value::array();
  // Wraps the first empty array 600 times, which makes 601 levels against the 512 a reader
  // accepts.
  for (int i = 0; i < 600; ++i) deep = Value::array({std::move(deep)});
  // Only the kind is checked, because the tree that comes back is shallower than the one written.
  EXPECT_TRUE(archive::decode(archive::encode(deep)).isArray());
}

TEST(Archive, FilesRoundTripAndBadFilesAreAbsent) {
  base::Paths::ensureContainer();
  const std::string path = base::Paths::join(base::Paths::documents(), "LastTransitResult.dat");
  ASSERT_TRUE(archive::writeFile(path, sampleTree()));
  EXPECT_EQ(archive::readFile(path), sampleTree());

  EXPECT_TRUE(archive::readFile(path + ".missing").isAbsent());
  // Overwrites the archive that was just read back, so the refusal below comes from the content
  // and not from the path.
  ASSERT_TRUE(base::files::writeAtomically(path, "not an archive"));
  EXPECT_TRUE(archive::readFile(path).isAbsent());
  EXPECT_TRUE(archive::readFile(base::Paths::documents()).isAbsent());  // a folder
}

TEST(Archive, DataValuesRoundTripAndOthersAreAbsent) {
  base::Value data = archive::encodeToData(sampleTree());
  ASSERT_TRUE(data.isData());
  EXPECT_EQ(archive::decodeData(data), sampleTree());
  EXPECT_TRUE(archive::decodeData(base::Value("text")).isAbsent());
  // The magic alone, without even the version byte.
  EXPECT_TRUE(archive::decodeData(base::Value::data("VTKA", 4)).isAbsent());  // truncated
}
