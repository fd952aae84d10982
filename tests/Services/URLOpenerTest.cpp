/*
 * Checks that svc::URLOpener gives canOpenURL and openURL the same answer, matches the part before
 * the colon against the installed schemes without regard to case, and records, in order, just the
 * URLs it opened.
 */
#include <gtest/gtest.h>

#include "Services/URLOpener.h"

namespace {

TEST(URLOpenerTest, OpensOnlyInstalledSchemesAndRecordsThem) {
  svc::URLOpener o;
  EXPECT_FALSE(o.desktopHandOff()) << "tests never reach the desktop";
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.jp/support", true},
      {"HTTP://example.jp/", true},
      {"mailto:support@example.jp", true},
      {"line://msg/text/%E6%9D%B1%E4%BA%AC", false},
      {"mapfanplus:/?BG=35.68%2C139.76&TYPE=RS", false},
      {"no scheme here", false},
      {":empty", false},
      {"1http://x", false},
      {"https://example.jp/\r\nx", false},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(o.canOpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(o.openURL(c.url), c.opens) << c.url;
    if (c.opens) expected.push_back(c.url);
  }
  EXPECT_EQ(o.openedURLs(), expected);

  o.installScheme("LINE");
  o.installScheme("mapfanplus");
  EXPECT_TRUE(o.canOpenURL("line://msg/text/abc"));
  EXPECT_TRUE(o.openURL("mapfanplus:/?TYPE=RS"));
  // Installed above as "LINE" and removed as "line": both spellings name one scheme, so the URL
  // opened in between by that scheme is refused again.
  o.uninstallScheme("line");
  EXPECT_FALSE(o.canOpenURL("line://msg/text/abc"));
  EXPECT_EQ(o.openedURLs().back(), "mapfanplus:/?TYPE=RS");
  o.clearOpenedURLs();
  EXPECT_TRUE(o.openedURLs().empty());
}

}  // namespace
