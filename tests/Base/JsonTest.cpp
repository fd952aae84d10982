/*
 * Checks the JSON reader, the writer and the Value tree that passes between them. parse() answers
 * malformed text with an absent Value, which is not the same as a present null, so the tests for
 * refused input look at isAbsent(). Limits and number kinds are tried on both sides of their
 * borders. The round trips compare tree and text, so a change in key order or in the kind of a
 * number shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Base/Json.h"

using base::Value;
namespace json = base::json;

namespace {
// Builds depth openings, a 1 and as many closings: nested(2, "[", "]") is "[[1]]". The number
// inside does not count as a level, since 512 openings are still accepted.
std::string nested(std::size_t depth, const char* open, const char* close) {
  std::string s;
  for (std::size_t i = 0; i < depth; ++i) s += open;
  s += "1";
  for (std::size_t i = 0; i < depth; ++i) s += close;
  return s;
}
}  // namespace

TEST(Json, ReadsARouteLikeDocument) {
  Value doc = json::parse(R"({"trainDoc":{"~A":{"status":"0"},"routeList":{"route":[
      {"fare":{"~T":"200"},"time":{"hour":{"~T":"0"},"min":{"~T":"12"}}},
      {"fare":{"~T":"170"},"transfer":{"~T":"1"}}]},
      "condition":{"stationFrom":{"stationName":{"~T":"東京"}}}},
      "n":-42,"r":1.5,"e":2e3,"t":true,"f":false,"z":null,"empty":{},"none":[]})");
  ASSERT_TRUE(doc.isDictionary());
  EXPECT_EQ(doc.at({"trainDoc", "~A", "status"}).string(), "0");
  // at() walks down a path of keys; an array is then indexed by position and a dictionary by key.
  const Value& routes = doc.at({"trainDoc", "routeList", "route"});
  ASSERT_EQ(routes.size(), 2u);
  EXPECT_EQ(routes[1]["fare"]["~T"].intValue(), 170);
  EXPECT_EQ(doc.at({"trainDoc", "condition", "stationFrom", "stationName", "~T"}).string(), "東京");
  EXPECT_TRUE(doc["n"].isInteger());
  EXPECT_EQ(doc["n"].intValue(), -42);
  EXPECT_TRUE(doc["r"].isReal());
  // A fraction or an exponent makes a number real even when its value is whole, as 2e3 is.
  EXPECT_TRUE(doc["e"].isReal());
  EXPECT_DOUBLE_EQ(doc["e"].doubleValue(), 2000.0);
  EXPECT_TRUE(doc["t"].isBool());
  EXPECT_TRUE(doc["t"].boolValue());
  EXPECT_TRUE(doc["z"].isNull());
  EXPECT_TRUE(doc["empty"].isDictionary());
  EXPECT_TRUE(doc["none"].isArray());
  // Keys keep the document's order.
  EXPECT_EQ(doc.keys().front(), "trainDoc");
  EXPECT_EQ(doc.keys().back(), "none");
}

TEST(Json, BytesThatAreNotJsonGiveAbsent) {
  const std::string cases[] = {
      "",
      "   ",
      "{",
      "}",
      "[1,2",
      "[1,]",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{\"a\":1 \"b\":2}",
      "{a:1}",
      "{'a':1}",
      "[01]",
      "[1.]",
      "[.5]",
      "[+1]",
      "[-]",
      "[1e]",
      "[NaN]",
      "[Infinity]",
      "[tru]",
      "[nul]",
      "\"unterminated",
      "\"bad escape \\x\"",
      "\"short unicode \\u12\"",
      std::string("\"raw control \x01 char\""),
      "\"tab\tinside\"",
      "\"\xC3\x28\"",          // invalid UTF-8
      "\"\xED\xA0\x80\"",      // an encoded surrogate
      "\"\xF8\x88\x80\x80\x80\"",
      "{} {}",
      "[1] x",
      "1 2",
      std::string("[1]\0", 4),
      "<html>502 Bad Gateway</html>",
      "[1e400]",  // out of the range of a double
  };
  // An input with a NUL needs its explicit length in the table: "[1]" followed by a NUL is four
  // bytes, and the last one counts as text after the document.
  for (const auto& c : cases) EXPECT_TRUE(json::parse(c).isAbsent()) << c;
  // A default string_view has a null data pointer as well as length zero.
  EXPECT_TRUE(json::parse(std::string_view()).isAbsent());
}

TEST(Json, NestingIsCappedAt512) {
  for (auto [open, close] : {std::pair{"[", "]"}, std::pair{"{\"k\":", "}"}}) {
    Value deep = json::parse(nested(512, open, close));
    EXPECT_TRUE(deep.isPresent()) << open;
    EXPECT_TRUE(json::parse(nested(513, open, close)).isAbsent()) << open;
    // Far beyond: no stack exhaustion, just absent.
    EXPECT_TRUE(json::parse(nested(100000, open, close)).isAbsent()) << open;
  }
  // Openings without a single closing: the depth limit and the missing end both make this invalid.
  EXPECT_TRUE(json::parse(std::string(100000, '[')).isAbsent());
}

TEST(Json, IntegersThatFitInt64StayIntegers) {
  // The border runs at the int64 range: 9223372036854775807 stays an integer and one more becomes
  // a double. "-0" is read as the integer 0 and loses its sign, while "1.0" and "1E2" are real
  // because of how they are written.
  struct Case {
    const char* text;
    bool integer;
    double value;
  } cases[] = {
      {"9223372036854775807", true, 9223372036854775807.0},
      {"-9223372036854775808", true, -9223372036854775808.0},
      {"9223372036854775808", false, 9223372036854775808.0},
      {"18446744073709551615", false, 18446744073709551615.0},
      {"123456789012345678901234567890", false, 1.2345678901234568e29},
      {"-9223372036854775809", false, -9223372036854775809.0},
      {"0", true, 0},
      {"-0", true, 0},
      {"1.0", false, 1.0},
      {"1E2", false, 100},
  };
  for (const auto& c : cases) {
    Value v = json::parse(c.text);
    ASSERT_TRUE(v.isPresent()) << c.text;
    EXPECT_EQ(v.isInteger(), c.integer) << c.text;
    EXPECT_DOUBLE_EQ(v.doubleValue(), c.value) << c.text;
  }
  // As doubles, the largest int64 and the number after it are equal, so the table cannot tell them
  // apart; the exact digits are checked here.
  EXPECT_EQ(json::parse("9223372036854775807").intValue(), INT64_MAX);
  EXPECT_EQ(json::parse("-9223372036854775808").intValue(), INT64_MIN);
  // One long integer does not change how the other numbers of the document read.
  Value mixed = json::parse(R"({"big":[123456789012345678901234567890],"n":-1234567890123456789,
      "s":"12345678901234567890123","x":1.5e300,"e":12345678901234567890123e-3})");
  ASSERT_TRUE(mixed.isDictionary());
  EXPECT_TRUE(mixed["big"][0].isReal());
  EXPECT_TRUE(mixed["n"].isInteger());
  // This value needs more than the 53 bits of precision a double has, so equality shows it was not
  // read through one.
  EXPECT_EQ(mixed["n"].intValue(), -1234567890123456789);
  EXPECT_EQ(mixed["s"].string(), "12345678901234567890123");
  EXPECT_DOUBLE_EQ(mixed["e"].doubleValue(), 12345678901234567890.123);
  // A long integer earlier in the text does not relax the rules for what follows: a leading zero
  // is still refused.
  EXPECT_TRUE(json::parse("[123456789012345678901234567890,01]").isAbsent());
}

TEST(Json, UnicodeEscapes) {
  struct Case {
    // A pair combines as 0x10000 + (0x3D << 10) + 0x283 = 0x1F683, where 0x3D and 0x283 are the
    // offsets of D83D and DE83 in their ranges. Half a pair has no character of its own, so the
    // whole document is refused.
    const char* text;
    const char* expect;  // nullptr: the document is refused
  } cases[] = {
      {R"("\u0041\u00e9\u6771")", "Aé東"},
      {R"("\ud83d\ude83")", "\xF0\x9F\x9A\x83"},  // a surrogate pair: U+1F683
      {R"("\uD83D\uDE83")", "\xF0\x9F\x9A\x83"},
      {R"("\u0000")", nullptr},                       // checked below: holds a NUL
      {R"("\n\t\"\\\/\b\f\r")", "\n\t\"\\/\b\f\r"},
      {R"("東京 raw")", "東京 raw"},
      {R"("\ud83d")", nullptr},         // lone high surrogate
      {R"("\ud83d x")", nullptr},       // high surrogate followed by text
      {R"("\ud83d\u0041")", nullptr},   // high surrogate followed by a non-surrogate
      {R"("\ude83")", nullptr},         // lone low surrogate
  };
  for (const auto& c : cases) {
    Value v = json::parse(c.text);
    // Must come before the other branches: its null expectation would otherwise read as a refusal.
    // The result is one NUL byte, which a C string in the table could not express.
    if (std::string_view(c.text) == R"("\u0000")") {
      EXPECT_EQ(v.string(), std::string(1, '\0'));
    } else if (c.expect) {
      EXPECT_EQ(v.string(), c.expect) << c.text;
    } else {
      EXPECT_TRUE(v.isAbsent()) << c.text << " gave " << v.string().size() << " bytes";
    }
  }
}

TEST(Json, DuplicateKeysKeepTheLastValueInTheFirstPlace) {
  Value small = json::parse(R"({"a":1,"b":2,"a":3})");
  EXPECT_EQ(small.size(), 2u);
  EXPECT_EQ(small["a"].intValue(), 3);
  EXPECT_EQ(small.keys().front(), "a");

  std::string big = "{";
  // Forty keys and then "k7" again: 41 members are read and 40 kept, with the new value at index
  // 7.
  for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  big += "\"k7\":\"last\"}";
  Value v = json::parse(big);
  EXPECT_EQ(v.size(), 40u);
  EXPECT_EQ(v["k7"].string(), "last");
  EXPECT_EQ(v.keys()[7], "k7");
}

// Objects are checked for a repeated key one way when small and another when
// large: each size either side of the change, with the repeat first, in the
// middle and last, and with keys that share their length and first letter.
TEST(Json, DuplicateKeysAtEverySize) {
  for (std::size_t n : {2u, 3u, 8u, 9u, 16u, 17u, 40u, 300u}) {
    // For n = 2 the middle and the last key are the same one, so that case simply runs twice.
    for (std::size_t repeated : {std::size_t(0), n / 2, n - 1}) {
      std::string text = "{";
      // Starting at 1000 gives five characters to each key, from "k1000" to "k1299", so neither
      // length nor first letter tells two of them apart.
      for (std::size_t i = 0; i < n; ++i) text += "\"k" + std::to_string(1000 + i) + "\":" + std::to_string(i) + ",";
      text += "\"k" + std::to_string(1000 + repeated) + "\":\"again\"}";
      Value v = json::parse(text);
      SCOPED_TRACE(testing::Message() << n << " keys, key " << repeated << " repeated");
      ASSERT_EQ(v.size(), n);
      EXPECT_EQ(v.keys()[repeated], "k" + std::to_string(1000 + repeated));
      EXPECT_EQ(v["k" + std::to_string(1000 + repeated)].string(), "again");
      // The others keep their values and places.
      const std::size_t other = repeated == 0 ? n - 1 : 0;
      // The other index is the last key when the first is repeated and the first key otherwise, so
      // with n at least 2 it differs from the repeated one.
      EXPECT_EQ(v.keys()[other], "k" + std::to_string(1000 + other));
      EXPECT_EQ(v["k" + std::to_string(1000 + other)].intValue(), static_cast<std::int64_t>(other));
    }
    // No repeat: every key stays.
    std::string text = "{";
    for (std::size_t i = 0; i < n; ++i) text += std::string(i ? "," : "") + "\"k" + std::to_string(1000 + i) + "\":" + std::to_string(i);
    text += "}";
    EXPECT_EQ(json::parse(text).size(), n) << n;
  }
  // The empty key, twice, and a key that differs only in its last byte.
  Value v = json::parse(R"({"":1,"ab":2,"ac":3,"":4})");
  EXPECT_EQ(v.size(), 3u);
  EXPECT_EQ(v[""].intValue(), 4);
  EXPECT_EQ(v["ac"].intValue(), 3);
}

TEST(Json, WriterEscapesAndPassesUtf8Through) {
  Value s(std::string("q\" b\\ nl\n tab\t \x01\x1f del\x7f 東京 \xF0\x9F\x9A\x83 /"));
  // JSON requires escapes for the quote, the backslash and characters below 0x20. The slash and
  // 0x7f are left as they are.
  EXPECT_EQ(json::write(s), "\"q\\\" b\\\\ nl\\n tab\\t \\u0001\\u001f del\x7f 東京 \xF0\x9F\x9A\x83 /\"");
  // Bytes that are not UTF-8 are replaced, so the output is always JSON.
  std::string out = json::write(Value(std::string("a\xC3(b\xED\xA0\x80")));
  // 0xC3 expects a continuation byte and finds "(", so it alone is replaced and the bracket stays.
  // The encoded surrogate is replaced byte by byte, which gives three replacement characters.
  EXPECT_EQ(out, "\"a\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
  EXPECT_TRUE(json::parse(out).isString());
}

TEST(Json, WriterScalarsDatesDataAndAbsent) {
  // 2.0 is written as "2" and would read back as an integer, but -0.0 keeps its fraction, since
  // "-0" would read back as plain zero. JSON has no form for NaN, so it becomes null. Dates become
  // seconds since 1970 and bytes become Base64 text.
  struct Case {
    Value value;
    const char* expect;
  } cases[] = {
      {Value(), "null"},
      {Value(nullptr), "null"},
      {Value(true), "true"},
      {Value(false), "false"},
      {Value(INT64_MIN), "-9223372036854775808"},
      {Value(0.1), "0.1"},
      {Value(2.0), "2"},
      {Value(-0.0), "-0.0"},
      {Value(18446744073709551616.0), "18446744073709551616.0"},
      {Value(1e19), "1e+19"},
      {Value(1e300), "1e+300"},
      {Value(std::nan("")), "null"},
      {Value(base::Date(1425686700.5)), "1425686700.5"},
      {Value(base::Bytes{}), "\"\""},
      {Value(base::Bytes{'f'}), "\"Zg==\""},
      {Value(base::Bytes{'f', 'o'}), "\"Zm8=\""},
      {Value(base::Bytes{'f', 'o', 'o'}), "\"Zm9v\""},
      {Value(base::Bytes{0xFF, 0xFE, 0x00, 0x10}), "\"//4AEA==\""},
      {Value::array({Value(), 1}), "[null,1]"},
      {Value::dictionary({{"a", Value::array()}, {"b", Value::dictionary()}}), R"({"a":[],"b":{}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(json::write(c.value), c.expect);
}

TEST(Json, PrettyOutput) {
  Value v = Value::dictionary({{"a", Value::array({1, 2})}, {"b", Value::dictionary()}});
  // Two spaces per level, with an empty container kept on one line.
  EXPECT_EQ(json::write(v, true), "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}");
  EXPECT_EQ(json::parse(json::write(v, true)), v);
}

TEST(Json, RoundTripKeepsTheTree) {
  const char* doc = R"({"trainDoc":{"~A":{"status":"0"},"list":[1,-2,3.25,1e-7,true,null,"x\u0001y",
      {"名前":"新宿\ud83d\ude83","deep":[[[{}]]]}],"big":18446744073709551615}})";
  Value v = json::parse(doc);
  ASSERT_TRUE(v.isPresent());
  for (bool pretty : {false, true}) {
    std::string text = json::write(v, pretty);
    Value back = json::parse(text);
    EXPECT_EQ(back, v) << text;
    // Writing the re-read tree must give the same text again. The "big" number shows why this is
    // worth checking: it does not fit int64, is read as the double 2^64, is written as
    // 18446744073709551616.0 and stays real when read back.
    EXPECT_EQ(json::write(back, pretty), text);
  }
}

TEST(Json, TreesDeeperThanTheReaderTakesAreCut) {
  Value deep = Value::array();
  // Wrapping one empty array 600 times makes 601 levels, more than the 512 the reader takes. The
  // text can be read back as an array only if the writer stops descending in time and still closes
  // what it opened.
  for (int i = 0; i < 600; ++i) deep = Value::array({std::move(deep)});
  EXPECT_TRUE(json::parse(json::write(deep)).isArray());
}
