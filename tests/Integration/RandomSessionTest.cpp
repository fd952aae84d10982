// Sessions of random touches through the running application: taps anywhere
// (the tab bar and the navigation bars more often), drags, typing, turns of
// the device, trips to the background, launch links and alarms, with and
// without time between them, as a person poking at every part of the screen
// would. They reach what planned tests do not: a screen closing under a
// finger, one opened while another closes, a reply landing on a screen that
// has gone. The sanitizer build is the check that nothing touches memory it
// no longer owns; each session also ends with the app showing its tabs, no
// touch left in progress and the run loop out of a scroll's tracking mode.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ShellSupport.h"

namespace {

const char* const kTexts[] = {"東京", "しぶや\\n", "と", "新宿\\n", "a", "%_", "品川駅", "1", "🚃"};
const char* const kLinks[] = {
    "velora://transfer?SF=22828&ST=22741&SEARCH=1",
    "velora://transfer?SF=22828",
    "velora://timetable",
    "velora://transfer?SF_NAME=%E6%B8%8B%E8%B0%B7&SF_LATI=35.658&SF_LONG=139.701&ST=22741&SEARCH=1",
    "velora://transfer?VIA1=22741&SF=22828&ST=20015&SEARCH=1",
};

// One session's script: `count` commands from the seed.
std::string randomSession(unsigned seed, int count) {
  std::mt19937 rng(seed);
  auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  auto point = [&](int y0, int y1) { return std::to_string(between(0, 319)) + " " + std::to_string(between(y0, y1)); };
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    const int r = between(0, 99);
    if (r < 35) {
      lines.push_back("tap " + point(0, 567));
    } else if (r < 45) {
      lines.push_back("tap " + point(525, 566));  // the tab bar
    } else if (r < 55) {
      // The ends of a navigation bar, where its buttons are.
      const int x = between(0, 1) ? between(0, 70) : between(250, 319);
      lines.push_back("tap " + std::to_string(x) + " " + std::to_string(between(22, 62)));
    } else if (r < 65) {
      const char* seconds[] = {"0.1", "0.3", "1"};
      lines.push_back("drag " + point(0, 567) + " " + point(0, 567) + " " + seconds[between(0, 2)]);
    } else if (r < 72) {
      lines.push_back(std::string("type \"") + kTexts[between(0, std::size(kTexts) - 1)] + "\"");
    } else if (r < 85) {
      const char* seconds[] = {"0.1", "0.5", "1", "2", "5", "30"};
      lines.push_back(std::string("wait ") + seconds[between(0, 5)]);
    } else if (r < 89) {
      const char* sides[] = {"left", "right", "portrait"};
      lines.push_back(std::string("rotate ") + sides[between(0, 2)]);
    } else if (r < 92) {
      lines.push_back("background");
      lines.push_back(between(0, 1) ? "wait 1" : "wait 61");
      lines.push_back("foreground");
    } else if (r < 94) {
      lines.push_back("shake");
    } else if (r < 96) {
      lines.push_back(std::string("url ") + kLinks[between(0, std::size(kLinks) - 1)]);
    } else if (r < 97) {
      lines.push_back("notify 5 \"乗換の時刻です\" TRANSIT_ALARM");
    } else {
      lines.push_back("pinch " + std::to_string(between(50, 270)) + " " + std::to_string(between(100, 450)) +
                      (between(0, 1) ? " 0.5" : " 2"));
    }
  }
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  return script;
}

}  // namespace

TEST_F(ShellTest, RandomSessionsLeaveTheAppWhole) {
  closesFirstRunGuide = false;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // Each session a launch of its own, the data of the ones before kept
    // (the first sees the first-run guide).
    VTAppDelegate& d = launch();
    ASSERT_TRUE(runScript(randomSession(seed, 120)));
    ASSERT_TRUE(runScript("foreground; rotate portrait; wait 2; tap 40 546; wait 2"));
    EXPECT_EQ(d.window()->rootViewController(), d.tabViewController());
    EXPECT_EQ(d.window()->touchedView(), nullptr);
    EXPECT_EQ(base::RunLoop::main().mode(), base::RunLoopMode::Default);
    tests::finishRequests();
  }
}
