/*
 * Feeds literal property lists and strings tables to the parsers and compares the resulting Value
 * trees, then looks the same kinds of data up by name through the main bundle. Malformed input has
 * to come back as an absent Value as a whole, never as a partly filled one. The bundle tests read
 * the shipped resources first, and after that a temporary directory named by an environment
 * variable, which takes effect once the shared managers have been reset.
 */
#include "Base/PropertyList.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/Bundle.h"
#include "Base/Files.h"
#include "Base/SharedManager.h"

using base::Value;

namespace {

// Wraps a fragment in the XML declaration and plist element, so that a malformed case fails
// because of its body and not for want of a header.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

TEST(PropertyList, ReadsEveryKindOfValue) {
  Value v = base::propertyListFromData(plist(R"(<dict>
  <!-- a comment between entries -->
  <key>name</key><string>東京 &amp; &lt;品川&gt; &#x3042;&#12356;</string>
  <key>empty</key><string/>
  <key>cdata</key><string><![CDATA[<b>bold</b>]]></string>
  <key>count</key><integer> -42 </integer>
  <key>ratio</key><real>0.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2025-03-01T09:30:00Z</date>
  <key>bytes</key><data>
    AAEC
    /w==
  </data>
  <key>list</key><array><string>a</string><array/><dict/></array>
</dict>)"));
  ASSERT_TRUE(v.isDictionary());
  EXPECT_EQ(v["name"].string(), "東京 & <品川> あい");
  // A self-closed string is present and empty, which callers can tell apart from a missing key.
  EXPECT_TRUE(v["empty"].isString());
  EXPECT_EQ(v["empty"].string(), "");
  EXPECT_EQ(v["cdata"].string(), "<b>bold</b>");
  EXPECT_TRUE(v["count"].isInteger());
  // The spaces around -42 in the element are skipped, whereas trailing letters, as in 12a below,
  // make the whole file malformed.
  EXPECT_EQ(v["count"].intValue(), -42);
  EXPECT_DOUBLE_EQ(v["ratio"].doubleValue(), 0.25);
  EXPECT_TRUE(v["on"].isBool() && v["on"].boolValue());
  EXPECT_TRUE(v["off"].isBool() && !v["off"].boolValue());
  // The Z means UTC: midnight on 1 March 2025 is 1740787200, and 9 hours 30 minutes add 34200. The
  // machine's time zone must not shift the result.
  EXPECT_EQ(v["when"].date().secondsSince1970(), 1740821400);
  // The base64 is split over indented lines, so whitespace inside it has to be skipped: AAEC gives
  // 0, 1, 2 and /w== gives 255.
  EXPECT_EQ(v["bytes"].bytes(), (base::Bytes{0, 1, 2, 255}));
  ASSERT_EQ(v["list"].size(), 3u);
  EXPECT_TRUE(v["list"][1].isArray());
  EXPECT_TRUE(v["list"][2].isDictionary());
  EXPECT_EQ(v.keys().front(), "name");  // keys keep the file's order
}

TEST(PropertyList, TextEncodingsOfTheFile) {
  std::string utf8 = plist("<string>乗換</string>");
  // The three bytes in front are the UTF-8 byte order mark, which must be dropped before the XML
  // declaration is read.
  EXPECT_EQ(base::propertyListFromData("\xEF\xBB\xBF" + utf8).string(), "乗換");
  // UTF-16 little-endian with its mark, as some editors save.
  std::u16string wide = u"<plist><array><string>乗換</string></array></plist>";
  std::string le = "\xFF\xFE";
  // Writes the low byte of each unit first, whatever the byte order of the host: 乗 is U+4E57 and
  // becomes 57 4E.
  for (char16_t c : wide) {
    le += static_cast<char>(c & 0xFF);
    le += static_cast<char>(c >> 8);
  }
  EXPECT_EQ(base::propertyListFromData(le)[0].string(), "乗換");
}

TEST(PropertyList, MalformedFilesReadAsAbsent) {
  // The tags balance, so this text is well formed; it is turned down for its nesting of 1000
  // levels alone, which keeps a hostile depth from becoming a deep recursion.
  std::string deep;
  for (int i = 0; i < 1000; ++i) deep += "<array>";
  for (int i = 0; i < 1000; ++i) deep += "</array>";
  const std::string cases[] = {
      "",
      "not xml at all",
      "<plist>",
      "<plist version=\"1.0\"/>",
      "<plist></plist>",
      plist("<string>open"),
      plist("<dict><key>a</key></dict>"),
      plist("<dict><string>x</string></dict>"),
      plist("<dict><key>a</key><string>x</string></array>"),
      plist("<array><string>a</string>"),
      plist("<string>a</string><string>b</string>"),
      plist("<string>a<b/></string>"),
      plist("<integer>12a</integer>"),
      plist("<integer>99999999999999999999</integer>"),
      plist("<integer></integer>"),
      plist("<real>nan</real>"),
      plist("<date>2025-13-01T00:00:00Z</date>"),
      plist("<date>yesterday</date>"),
      plist("<data>!!!!</data>"),
      plist("<string>&bogus;</string>"),
      plist("<string>&#0;</string>"),
      plist("<string>&amp</string>"),
      plist("<true>yes</true>"),
      plist("<unknown/>"),
      plist(deep),
      plist("<string>a</string>") + "<extra/>",
  };
  for (const std::string& text : cases) {
    // Cuts the trace short, since the nested case alone runs to 15000 characters of tags.
    SCOPED_TRACE(text.substr(0, 120));
    EXPECT_TRUE(base::propertyListFromData(text).isAbsent());
  }
  EXPECT_TRUE(base::propertyListWithContentsOfFile("/nonexistent/file.plist").isAbsent());
}

TEST(StringsTable, PairsCommentsAndEscapes) {
  // In a raw string the backslashes reach the parser untouched, so it is the parser that decodes
  // them. The two \U escapes are a UTF-16 surrogate pair and must be joined: D83D and DE83 make
  // U+1F683.
  Value t = base::stringsTableFromData(R"(/* A comment
   over lines */
"警告" = "警告";
// a line comment
"quote" = "say \"hi\"\n\tthen \\ go";
"pair" = "\UD83D\UDE83 \u3042";
bare_key = bare.value;
"alone";
)");
  ASSERT_TRUE(t.isDictionary());
  EXPECT_EQ(t["警告"].string(), "警告");
  EXPECT_EQ(t["quote"].string(), "say \"hi\"\n\tthen \\ go");
  EXPECT_EQ(t["pair"].string(), "\U0001F683 あ");
  EXPECT_EQ(t["bare_key"].string(), "bare.value");
  // A key with no value stands for itself.
  EXPECT_EQ(t["alone"].string(), "alone");
  // An empty strings table is valid and has no entries, unlike an empty property list, which reads
  // as absent.
  EXPECT_TRUE(base::stringsTableFromData("").isDictionary());

  const char* malformed[] = {
      "\"a\" = \"b\"",          // no semicolon
      "\"a\" = \"b;",           // unterminated string
      "\"a\" = \"b\"; /* open", // unterminated comment
      "= \"b\";",
      "\"a\" = ;",
      "\"a\" = \"\\U12\";",
  };
  // One bad spot discards the table, even after a complete pair: the open comment follows a
  // finished entry and still leaves nothing.
  for (const char* text : malformed) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(base::stringsTableFromData(text).isAbsent());
  }
}

// The shipped bundle, read by name.
TEST(Bundle, PropertyListsAndLocalisedStringsByName) {
  auto& bundle = base::Bundle::mainBundle();

  Value status = bundle.propertyListForResource("CongestionStatus");
  ASSERT_EQ(status["congestion"].size(), 7u);
  ASSERT_EQ(status["traffic"].size(), 7u);
  EXPECT_EQ(status["congestion"][0].string(), "選択しない");
  EXPECT_EQ(status["congestion"][6].string(), "乗れない");
  EXPECT_EQ(status["traffic"][3].string(), "遅延(～10分)");  // ASCII parentheses, full-width tilde
  EXPECT_EQ(status["traffic"][5].string(), "遅延(30分～)");

  Value air = bundle.propertyListForResource("AirLineGroups");
  ASSERT_TRUE(air["JAL"].isArray());
  ASSERT_TRUE(air["ANA"].isArray());
  for (const char* group : {"JAL", "ANA"}) {
    // The size is counted in bytes, so 3 means three ASCII letters.
    for (const Value& prefix : air[group].items()) EXPECT_EQ(prefix.string().size(), 3u) << group;
  }
  EXPECT_EQ(air["JAL"][0].string(), "JAL");
  EXPECT_EQ(air["ANA"][0].string(), "ANA");

  Value guide = bundle.propertyListForResource("GuideInfo");
  for (const char* section : {"Transit", "Timetable", "BusTimetable", "Traffic"}) {
    SCOPED_TRACE(section);
    // at() walks the keys from the outside in, here root, then the section, then its title.
    EXPECT_FALSE(guide.at({"root", section, "title"}).string().empty());
    EXPECT_GE(guide.at({"root", section, "pageTitles"}).size(), 3u);
  }

  EXPECT_TRUE(bundle.propertyListForResource("NoSuchList").isAbsent());
  // A name that steps up out of the resource directory finds nothing, just like an unknown name.
  EXPECT_TRUE(bundle.propertyListForResource("../CMakeLists").isAbsent());
  EXPECT_FALSE(bundle.pathForResource("Localizable", "strings").empty());
  EXPECT_NE(bundle.pathForResource("Localizable", "strings").find("ja.lproj"), std::string::npos);

  EXPECT_EQ(base::localizedString("このデバイスではメールを送ることができません"),
            "このデバイスではメールを送ることができません");
  EXPECT_EQ(base::localizedString("警告"), "警告");
  // Without an entry: the value given, else the key itself.
  EXPECT_EQ(bundle.localizedStringForKey("未登録の文言"), "未登録の文言");
  EXPECT_EQ(bundle.localizedStringForKey("未登録の文言", "代わり"), "代わり");
  // With no such table and an empty fallback, the answer is the key, so a lookup always has some
  // text to show.
  EXPECT_EQ(bundle.localizedStringForKey("警告", "", "NoSuchTable"), "警告");
}

TEST(Bundle, AMalformedTableShowsTextsAsTheirKeys) {
  std::string dir = base::Paths::join(base::Paths::tmp(), "bundle-test");
  base::files::createDirectories(dir + "/ja.lproj");
  // The semicolon after the pair is missing, so the table does not parse and the lookup below
  // gives the key instead of Warning. The Other table is well formed and shows that one broken
  // table leaves its neighbours usable.
  ASSERT_TRUE(base::files::writeAtomically(dir + "/ja.lproj/Localizable.strings", "\"警告\" = \"Warning\""));
  ASSERT_TRUE(base::files::writeAtomically(dir + "/Broken.plist", "<plist><dict><key>a</key>"));
  ASSERT_TRUE(base::files::writeAtomically(dir + "/ja.lproj/Other.strings", "\"警告\" = \"注意\";"));
  setenv("VELORA_RESOURCES", dir.c_str(), 1);
  base::SharedManagers::resetAll();  // a fresh bundle reads the tables again
  auto& bundle = base::Bundle::mainBundle();
  EXPECT_EQ(bundle.localizedStringForKey("警告"), "警告");
  EXPECT_EQ(bundle.localizedStringForKey("警告", "", "Other"), "注意");
  EXPECT_TRUE(bundle.propertyListForResource("Broken").isAbsent());
  unsetenv("VELORA_RESOURCES");
  base::files::removeAll(dir);
}

}  // namespace
