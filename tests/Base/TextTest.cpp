/*
 * Pins down base::text: lengths and cuts counted in UTF-16 units on UTF-8 strings, comparison
 * without regard to case, digit grouping, and replacing, splitting and trimming. Inputs and
 * expected results stand side by side, in tables where one call is tried many ways. The tests
 * share only the constant kEmoji, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Base/Text.h"

namespace text = base::text;

namespace {

// "A😀B": the emoji takes two UTF-16 units (a surrogate pair).
const std::string kEmoji = "A\xF0\x9F\x98\x80" "B";

TEST(Text, Utf16ConversionAndLength) {
  EXPECT_EQ(text::utf16Length(""), 0u);
  EXPECT_EQ(text::utf16Length("abc"), 3u);
  EXPECT_EQ(text::utf16Length("新宿駅"), 3u);
  EXPECT_EQ(text::utf16Length(kEmoji), 4u);
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
  // 0x200, give 0xDE00.
  EXPECT_EQ(text::toUtf16(kEmoji), (std::u16string{u'A', 0xD83D, 0xDE00, u'B'}));
  EXPECT_EQ(text::fromUtf16(text::toUtf16("渋谷 😀")), "渋谷 😀");
  // Broken input never throws or vanishes: each bad sequence is one U+FFFD.
  EXPECT_EQ(text::fromUtf16(text::toUtf16("a\xFF" "b")), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(text::fromUtf16(std::u16string{u'x', 0xD83D}), "x\xEF\xBF\xBD");
}

// In kEmoji, A is unit 0, the pair is units 1 and 2, and B is unit 3. From 2, count 2 covers the
// pair's second half and B, so the half is dropped. Ranges past the end are clamped.
TEST(Text, CutsNeverSplitASurrogatePair) {
  struct {
    std::size_t from, count;
    const char* expected;
  } cases[] = {
      {0, 0, ""},
      {0, 1, "A"},
      {0, 2, "A"},  // would end inside the pair
      {0, 3, "A\xF0\x9F\x98\x80"},
      {0, 99, "A\xF0\x9F\x98\x80" "B"},
      {2, 2, "B"},  // would start inside the pair
      {1, 2, "\xF0\x9F\x98\x80"},
      {4, 1, ""},
      {9, 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::utf16Substring(kEmoji, c.from, c.count), c.expected) << c.from << "+" << c.count;
  }
  EXPECT_EQ(text::utf16Prefix("東京駅", 2), "東京");
  EXPECT_EQ(text::utf16Prefix(kEmoji, 2), "A");
  EXPECT_EQ(text::utf16Prefix(kEmoji, 3), "A\xF0\x9F\x98\x80");

  // A pair at the end goes whole: removing one unit would leave a lone half, which converts to
  // U+FFFD.
  EXPECT_EQ(text::dropLastUtf16Unit("ABC"), "AB");
  EXPECT_EQ(text::dropLastUtf16Unit("駅😀"), "駅");
  EXPECT_EQ(text::dropLastUtf16Unit("😀"), "");
  EXPECT_EQ(text::dropLastUtf16Unit(""), "");
}

TEST(Text, CaseInsensitiveOrderOfGatewayKeys) {
  std::vector<std::string> keys = {"TERMID", "message", "OSVERSION", "LKEY", "MODEL", "FC", "APPVER"};
  std::sort(keys.begin(), keys.end(),
            [](const auto& a, const auto& b) { return text::localizedCaseInsensitiveCompare(a, b) < 0; });
  // Byte order would put message last, since small letters follow capitals in ASCII; ignoring
  // case, its e places it before the O of MODEL.
  EXPECT_EQ(keys, (std::vector<std::string>{"APPVER", "FC", "LKEY", "message", "MODEL", "OSVERSION", "TERMID"}));
  EXPECT_LT(text::localizedCaseInsensitiveCompare("A", "b"), 0);
  EXPECT_GT(text::localizedCaseInsensitiveCompare("b", "A"), 0);
  EXPECT_EQ(text::localizedCaseInsensitiveCompare("Key", "kEY"), 0);
  EXPECT_LT(text::localizedCaseInsensitiveCompare("", "a"), 0);
}

TEST(Text, GroupedNumbers) {
  struct {
    std::int64_t value;
    const char* expected;
  } cases[] = {{1234567, "1,234,567"}, {290, "290"}, {-5000, "-5,000"}, {0, "0"}, {1000, "1,000"},
               {12, "12"}};
  for (const auto& c : cases) EXPECT_EQ(text::formatGrouped(c.value), c.expected);
  EXPECT_EQ(text::formatGrouped(1234567, "en_US"), "1,234,567");
  EXPECT_EQ(text::formatGrouped(1234567, "de-DE"), "1.234.567");
}

TEST(Text, ReplaceAll) {
  EXPECT_EQ(text::replaceAll("iPhone 5 S", " ", "+"), "iPhone+5+S");
  EXPECT_EQ(text::replaceAll("aaa", "a", "aa"), "aaaaaa");  // replacements are not rescanned
  // An empty search text matches nowhere, so the input comes back unchanged.
  EXPECT_EQ(text::replaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(text::replaceAll("東京東京", "東", "西"), "西京西京");
}

TEST(Text, ProtocolTextToolkit) {
  EXPECT_EQ(text::lower("Content-LENGTH 東京"), "content-length 東京");
  EXPECT_EQ(text::upper("post"), "POST");
  EXPECT_TRUE(text::equalsIgnoringCase("Content-Length", "content-length"));
  EXPECT_FALSE(text::equalsIgnoringCase("Content-Length", "Content-Lengths"));
  EXPECT_FALSE(text::equalsIgnoringCase("é", "É"));  // ASCII only
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(text::split("a,,b", ','), (Pieces{"a", "", "b"}));
  // There is one more piece than there are separators, so an empty text gives one empty piece, not
  // none.
  EXPECT_EQ(text::split("", ','), (Pieces{""}));
  EXPECT_EQ(text::split("127.0.0.1, example.com", ','), (Pieces{"127.0.0.1", " example.com"}));
  EXPECT_EQ(text::trim(" \t example.com \r\n"), "example.com");
  EXPECT_EQ(text::trim(" \t "), "");
}

}  // namespace
