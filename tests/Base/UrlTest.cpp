/*
 * Checks base::url from single bytes up to whole addresses: percent-escaping and its reverse,
 * building and reading query strings, and splitting absolute URLs. Round trips tie the halves
 * together: what is escaped must unescape to the same bytes, and a built query must parse back
 * into its pairs. Each test makes its own inputs apart from one constant table.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Base/Url.h"

namespace url = base::url;

namespace {

struct EscapeCase {
  const char* input;
  const char* component;  // escapeComponent / escapeLegacyValue
  const char* whole;      // escapeURL
};

// The two columns differ just for characters that carry a URL's structure, such as & or /, which
// escapeURL has to leave alone. Spaces, percent signs, control characters and non-ASCII bytes are
// escaped by both rules.
const EscapeCase kEscapeCases[] = {
    {"abcXYZ019-._~", "abcXYZ019-._~", "abcXYZ019-._~"},
    {"a b", "a%20b", "a%20b"},
    {"a&b=c", "a%26b%3Dc", "a&b=c"},
    {"1+1", "1%2B1", "1+1"},
    {"100%", "100%25", "100%25"},
    {"x#y", "x%23y", "x#y"},
    {"1,2", "1%2C2", "1,2"},
    {"/?:@;$[]", "%2F%3F%3A%40%3B%24%5B%5D", "/?:@;$[]"},
    {"!*'()", "%21%2A%27%28%29", "!*'()"},
    {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
    {"\t\n\x7f", "%09%0A%7F", "%09%0A%7F"},
    {"東京", "%E6%9D%B1%E4%BA%AC", "%E6%9D%B1%E4%BA%AC"},
    {"", "", ""},
};

TEST(UrlEscape, TableOfCases) {
  for (const auto& c : kEscapeCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(url::escapeComponent(c.input), c.component);
    EXPECT_EQ(url::escapeLegacyValue(c.input), c.component);
    EXPECT_EQ(url::escapeURL(c.input), c.whole);
  }
}

// Each of the 256 bytes alone: a component keeps only the ASCII letters and
// digits and - . _ ~, and writes every other byte as % and two capitals.
TEST(UrlEscape, EveryByteByTheRule) {
  for (int b = 0; b < 256; ++b) {
    // Count and character build a one-byte string even for byte 0, where a C string would be
    // empty.
    const std::string in(1, static_cast<char>(b));
    const bool kept = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '-' ||
                      b == '.' || b == '_' || b == '~';
    char escaped[4];
    // Two padded digits, so byte 10 gives %0A; with the percent sign and the closing null that
    // fills the four chars exactly.
    std::snprintf(escaped, sizeof escaped, "%%%02X", b);
    EXPECT_EQ(url::escapeComponent(in), kept ? in : std::string(escaped)) << b;
    EXPECT_EQ(url::unescape(url::escapeURL(in)), in) << b;
  }
}

TEST(UrlEscape, WholeGatewayUrlKeepsItsStructure) {
  EXPECT_EQ(url::escapeURL("http://h/p?FC=100&NAME=新宿 駅&MODEL=iPhone+5"),
            "http://h/p?FC=100&NAME=%E6%96%B0%E5%AE%BF%20%E9%A7%85&MODEL=iPhone+5");
}

// A percent sign followed by two hexadecimal digits is kept as an escape; any other becomes %25.
// Thus a second pass changes nothing.
TEST(UrlEscape, KeepingEscapesDoesNotEscapeTwice) {
  struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"a%20b", "a%20b"},
      {"a%2Cb c", "a%2Cb%20c"},
      {"100%", "100%25"},      // "%" at the end is no escape
      {"%zz%4", "%25zz%254"},  // not hexadecimal, cut short
      {"東%E6", "%E6%9D%B1%E6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(url::escapeURLKeepingEscapes(c.input), c.expected);
  }
  std::string once = url::escapeURLKeepingEscapes("q=東京 駅");
  EXPECT_EQ(url::escapeURLKeepingEscapes(once), once);
  EXPECT_NE(url::escapeURL(once), once);  // the plain rule escapes "%" again
}

TEST(UrlUnescape, RoundTripsAndToleratesBadEscapes) {
  // The explicit length keeps the leading null byte, and 0xFF is not valid UTF-8: the round trip
  // works on bytes, not characters.
  const std::string samples[] = {"a b&c=d+e%f", "東京/駅?#", std::string("\0\x01\xff", 3)};
  for (const auto& s : samples) EXPECT_EQ(url::unescape(url::escapeComponent(s)), s);
  EXPECT_EQ(url::unescape("a+b"), "a+b");
  EXPECT_EQ(url::unescape("a+b", true), "a b");
  EXPECT_EQ(url::unescape("%4"), "%4");
  EXPECT_EQ(url::unescape("%G1%41"), "%G1A");
}

TEST(UrlQuery, ValuesCannotAddParameters) {
  // The & and = inside the message become %26 and %3D, so parsing finds three pairs, not four.
  std::string q = url::queryString({{"FC", "5000"}, {"message", "a&LKEY=evil"}, {"名", "x y"}});
  EXPECT_EQ(q, "FC=5000&message=a%26LKEY%3Devil&%E5%90%8D=x%20y");
  auto parsed = url::parseQuery(q);
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[1].first, "message");
  EXPECT_EQ(parsed[1].second, "a&LKEY=evil");
  EXPECT_EQ(parsed[2].first, "名");
  EXPECT_EQ(url::queryString({}), "");
}

TEST(UrlQuery, ParseToleratesOddPieces) {
  // The leading ? and the empty piece between && are dropped, b gets an empty value, and d is cut
  // at its first = only.
  auto parsed = url::parseQuery("?a=1&&b&c=x+y&d=1=2");
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[0], (std::pair<std::string, std::string>{"a", "1"}));
  EXPECT_EQ(parsed[1], (std::pair<std::string, std::string>{"b", ""}));
  EXPECT_EQ(parsed[2].second, "x y");
  EXPECT_EQ(parsed[3].second, "1=2");
  EXPECT_EQ(url::parseQuery("c=x+y", false)[0].second, "x+y");
}

TEST(UrlQuery, ReadingWithoutUnescapingForTextsWrittenPlain) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  url::QueryReading plain;
  plain.unescape = false;
  EXPECT_EQ(url::parseQuery("n=%E6%9D%B1+x&b&d=1=2", plain), (Pairs{{"n", "%E6%9D%B1+x"}, {"b", ""}, {"d", "1=2"}}));
  // Copied from plain, so escapes and plus signs still stay as written. Now b is skipped for want
  // of an =, while e= stays with an empty value.
  url::QueryReading launch = plain;
  launch.skipPiecesWithoutEquals = true;
  launch.valueEndsAtNextEquals = true;
  EXPECT_EQ(url::parseQuery("n=%41&b&d=1=2&e=", launch), (Pairs{{"n", "%41"}, {"d", "1"}, {"e", ""}}));
}

TEST(UrlSplit, AbsoluteUrls) {
  url::Parts p;
  ASSERT_TRUE(url::split("HTTP://user@127.0.0.1:8080/ios/api?FC=2000&a=b#top", p));
  EXPECT_EQ(p.scheme, "http");
  EXPECT_EQ(p.host, "127.0.0.1");
  EXPECT_EQ(p.port, 8080);
  EXPECT_EQ(p.path, "/ios/api");
  EXPECT_EQ(p.query, "FC=2000&a=b");
  EXPECT_EQ(p.fragment, "top");

  // The same Parts is filled again, so the earlier port and path must be cleared; port 0 means
  // that the URL names none.
  ASSERT_TRUE(url::split("https://example.jp", p));
  EXPECT_EQ(p.host, "example.jp");
  EXPECT_EQ(p.port, 0);
  EXPECT_EQ(p.path, "");

  ASSERT_TRUE(url::split("http://[::1]:99/x", p));
  EXPECT_EQ(p.host, "::1");
  EXPECT_EQ(p.port, 99);
}

TEST(UrlSplit, RejectsWhatIsNotAnAbsoluteUrl) {
  // In turn: no scheme (twice), a single slash, an empty scheme, one starting with a digit, no
  // host, a port that is no number, one above 65535, and an unclosed bracket.
  const char* bad[] = {"", "/relative/path", "http:/x", "://x", "1http://x", "http://", "http://h:port/",
                       "http://h:99999/", "http://[::1/"};
  for (const char* s : bad) {
    url::Parts p;
    EXPECT_FALSE(url::split(s, p)) << s;
  }
}

}  // namespace
