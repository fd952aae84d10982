// The simulator's script language and its runner against a recording device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sim/ScriptRunner.h"

namespace {

using sim::Command;

TEST(ScriptParse, ReadsEveryCommandWithItsArguments) {
  sim::Script s = sim::parseScript(
      "# a comment\n"
      "tap 10 20.5\n"
      "tap \"新宿 駅\"\n"
      "\n"
      "drag 1 2 3 4\n"
      "drag 1 2 3 4 1.5\n"
      "type \"東京\\n\"\n"
      "wait 0.25\n"
      "rotate left\n"
      "shake; background; foreground\n"
      "url \"veloratransit://transfer?SF=1;ST=2\"\n"
      "screenshot out/a.png\n");
  // The streamed part is evaluated only when the assertion fails, so front() is not called on the
  // empty error list of a good parse.
  ASSERT_TRUE(s.ok()) << s.errors.front().message;
  ASSERT_EQ(s.commands.size(), 12u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].kind, Command::Kind::Tap);
  EXPECT_DOUBLE_EQ(c[0].y1, 20.5);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, Command::Kind::TapText);
  EXPECT_EQ(c[1].text, "新宿 駅");
  EXPECT_EQ(c[2].kind, Command::Kind::Drag);
  EXPECT_DOUBLE_EQ(c[2].seconds, 0.3);  // the default drag duration
  EXPECT_DOUBLE_EQ(c[3].seconds, 1.5);
  EXPECT_DOUBLE_EQ(c[3].x2, 3);
  // The script itself holds a backslash and an n inside the quotes; the parser is expected to turn
  // the two into one real newline.
  EXPECT_EQ(c[4].text, "東京\n");
  EXPECT_DOUBLE_EQ(c[5].seconds, 0.25);
  EXPECT_EQ(c[6].text, "left");
  EXPECT_EQ(c[7].kind, Command::Kind::Shake);
  EXPECT_EQ(c[8].kind, Command::Kind::Background);
  EXPECT_EQ(c[9].kind, Command::Kind::Foreground);
  // Commands separated by ';' share the number of the line they stand on.
  EXPECT_EQ(c[9].line, 10);
  // A ';' inside quotes belongs to the word.
  EXPECT_EQ(c[10].text, "veloratransit://transfer?SF=1;ST=2");
  EXPECT_EQ(c[11].kind, Command::Kind::Screenshot);
  EXPECT_EQ(c[11].text, "out/a.png");
}

TEST(ScriptParse, BannerTapAndNotification) {
  sim::Script s = sim::parseScript(
      "tap banner\n"
      "tap \"banner\"\n"
      "notify 90 \"乗換の時刻です\" TRANSIT_ALARM\n"
      "notify 0 \"no key\"\n");
  ASSERT_TRUE(s.ok()) << s.errors.front().message;
  ASSERT_EQ(s.commands.size(), 4u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].kind, Command::Kind::TapBanner);
  // Quoted, it is a tap on a view that shows the word.
  EXPECT_EQ(c[1].kind, Command::Kind::TapText);
  EXPECT_EQ(c[1].text, "banner");
  EXPECT_EQ(c[2].kind, Command::Kind::Notify);
  EXPECT_DOUBLE_EQ(c[2].seconds, 90);
  EXPECT_EQ(c[2].text, "乗換の時刻です");
  EXPECT_EQ(c[2].key, "TRANSIT_ALARM");
  // The key is optional, and leaving it out gives an empty string rather than an error.
  EXPECT_EQ(c[3].key, "");
}

TEST(ScriptParse, ReportsEachBadLineAndKeepsTheGoodOnes) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Each message is only a fragment that the real one must contain. 1e999 is too large for a
  // double and must be refused as a number, not kept as infinity.
  const Case cases[] = {
      {"tap 1 2 3", "expected X Y"},
      {"tap x 2", "not a number"},
      {"drag 1 2 3", "expected X1 Y1 X2 Y2"},
      {"drag 1 2 3 4 -1", "negative"},
      {"wait", "expected SECONDS"},
      {"wait -2", "negative"},
      {"wait 1e999", "not a number"},
      {"rotate upside", "expected left, right or portrait"},
      {"shake now", "takes no arguments"},
      {"type \"open", "unclosed quote"},
      {"screenshot", "expected PATH.png"},
      {"fly 1 2", "unknown command"},
      {"notify 5", "expected SECONDS"},
      {"notify soon \"x\"", "not a number"},
      {"notify -1 \"x\"", "negative"},
      {"notify 5 \"\"", "empty body"},
      {"notify 5 \"x\" KEY extra", "expected SECONDS"},
      {"pinch 1 2", "expected X Y SCALE"},
      {"pinch 1 2 0", "above 0"},
      {"pinch 1 2 1.5 -1", "negative"},
  };
  for (const Case& c : cases) {
    sim::Script s = sim::parseScript(std::string("wait 1\n") + c.line + "\nshake");
    // This must be an ASSERT because errors[0] is read next; a failure here ends the whole test,
    // not just this case.
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_EQ(s.errors[0].line, 2) << c.line;
    EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos) << c.line << ": " << s.errors[0].message;
    EXPECT_EQ(s.commands.size(), 2u) << c.line;
  }
}

// Writes each action it receives as one line of text, so a test can compare order and arguments at
// once. The queries, such as findText() and orientation(), leave no line in the log.
class RecordingDevice : public sim::Device {
 public:
  std::vector<std::string> log;
  // Simulated seconds, moved on only by the fixture's wait callback, so the times in the log are
  // exact and do not depend on the machine.
  double now = 0;
  sim::Orientation orientation_ = sim::Orientation::Portrait;
  bool background_ = false;

  void note(const std::string& s) { log.push_back(s); }
  static std::string pt(ui::Point p) {
    char buf[64];
    // %g drops trailing zeros, so a point logs as "60,120", while the times go through
    // std::to_string and have six decimals, as in "t=0.050000".
    std::snprintf(buf, sizeof buf, "%g,%g", p.x, p.y);
    return buf;
  }

  ui::View* screenView() override { return nullptr; }
  void touchBegan(ui::Point p) override { note("began " + pt(p) + " t=" + std::to_string(now)); }
  void touchMoved(ui::Point p) override { note("moved " + pt(p)); }
  void touchEnded(ui::Point p) override { note("ended " + pt(p) + " t=" + std::to_string(now)); }
  std::optional<ui::Point> findText(const std::string& text) override {
    // Acts as a screen with a single text, "OK", centred at 100,200. Any other text gives no
    // point, which is how a test makes a tap on text fail.
    if (text == "OK") return ui::Point(100, 200);
    return std::nullopt;
  }
  void typeText(const std::string& text) override { note("type " + text); }
  void deleteBackward() override { note("backspace"); }
  void returnKey() override { note("return"); }
  // The log holds the enumerator's number, so the expected strings depend on the order in which
  // Orientation declares its values.
  void setOrientation(sim::Orientation o) override { orientation_ = o; note("orientation " + std::to_string(static_cast<int>(o))); }
  sim::Orientation orientation() const override { return orientation_; }
  void shake() override { note("shake"); }
  void enterBackground() override { background_ = true; note("background"); }
  void enterForeground() override { background_ = false; note("foreground"); }
  bool isInBackground() const override { return background_; }
  void openURL(const std::string& url) override { note("url " + url); }
  void pinch(sim::PinchPhase phase, ui::Point centre, double scale) override {
    // Indexed by the phase's numeric value, so the order here must follow that of PinchPhase.
    static const char* const kPhases[] = {"pinch began", "pinch", "pinch ended"};
    char buf[32];
    // Four significant digits hide the rounding of a computed scale: 0.49999999 is logged as 0.5.
    std::snprintf(buf, sizeof buf, " %.4g", scale);
    note(kPhases[static_cast<int>(phase)] + std::string(" ") + pt(centre) + buf);
  }
};

// GoogleTest builds a new fixture for each test, so the log, the clock and the list of shots start
// empty every time.
struct RunnerFixture : ::testing::Test {
  RecordingDevice device;
  std::vector<std::string> shots;
  bool shotsSucceed = true;
  // Declared after the device because members are built in order and the runner is given the
  // device. Its wait callback only adds to device.now, so a script that waits 2.5 seconds finishes
  // at once.
  sim::ScriptRunner runner{device, [this](double s) { device.now += s; },
                           [this](const std::string& path) {
                             shots.push_back(path);
                             return shotsSucceed;
                           }};

  // Hands the parsed script to the runner even when it has errors; refusing such a script is the
  // runner's part, which the failure test relies on.
  bool run(const std::string& text, std::string* error = nullptr) {
    return runner.run(sim::parseScript(text), error);
  }
};

TEST_F(RunnerFixture, TapsHoldBrieflyAndTextTapsHitTheViewsCentre) {
  ASSERT_TRUE(run("tap 5 6\ntap \"OK\""));
  ASSERT_EQ(device.log.size(), 4u);
  EXPECT_EQ(device.log[0], "began 5,6 t=0.000000");
  // A tap holds for 0.05 simulated seconds between touch down and touch up.
  EXPECT_EQ(device.log[1], "ended 5,6 t=0.050000");
  // Only the 13 characters of "began 100,200" are compared, as the time after them carries on from
  // the first tap.
  EXPECT_EQ(device.log[2].substr(0, 13), "began 100,200");
}

TEST_F(RunnerFixture, DragMovesInStepsOverItsDuration) {
  ASSERT_TRUE(run("drag 0 0 60 120 0.5"));
  // Half a second gives 30 moves, 60 to the second. Each covers a thirtieth of the way, 60/30 = 2
  // across and 120/30 = 4 down, so the first lands on 2,4 and the last on the end point itself.
  ASSERT_EQ(device.log.size(), 32u);  // began, 30 moves, ended
  EXPECT_EQ(device.log[1], "moved 2,4");
  EXPECT_EQ(device.log[30], "moved 60,120");
  EXPECT_EQ(device.log[31], "ended 60,120 t=0.500000");
  // The clock is a sum of many small steps, so it is compared with a tolerance.
  EXPECT_NEAR(device.now, 0.5, 1e-9);
}

TEST_F(RunnerFixture, PinchSpreadsTheFingersByEqualRatiosOverItsDuration) {
  sim::Script s = sim::parseScript("pinch 160 300 1.5\npinch 10 20 0.25 0.5");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.commands[0].kind, Command::Kind::Pinch);
  // The scale travels in x2, a field that a drag uses for its end point.
  EXPECT_DOUBLE_EQ(s.commands[0].x2, 1.5);
  EXPECT_DOUBLE_EQ(s.commands[0].seconds, 0.3);
  ASSERT_TRUE(run("pinch 10 20 0.25 0.5"));
  ASSERT_EQ(device.log.size(), 32u);  // began, 30 changes, ended
  EXPECT_EQ(device.log[0], "pinch began 10,20 1");
  // Entry 0 is the start, so entry 15 is step 15 of 30: 0.25 to the power 15/30 is 0.5. Equal
  // differences instead of equal ratios would give 0.625 here.
  EXPECT_EQ(device.log[15], "pinch 10,20 0.5");  // half way in time, half the ratio
  EXPECT_EQ(device.log[30], "pinch 10,20 0.25");
  EXPECT_EQ(device.log[31], "pinch ended 10,20 0.25");
  EXPECT_NEAR(device.now, 0.5, 1e-9);
}

TEST_F(RunnerFixture, WaitPassesTimeAndDeviceCommandsReachTheDevice) {
  ASSERT_TRUE(run("wait 2.5\nrotate right\nrotate portrait\nshake\nbackground\nforeground\ntype \"abc\"\nurl x://y"));
  EXPECT_NEAR(device.now, 2.5, 1e-9);
  // The wait shows only in the clock and adds no entry. The list is compared whole, so an extra or
  // reordered call fails too.
  EXPECT_EQ(device.log, (std::vector<std::string>{"orientation 2", "orientation 0", "shake", "background", "foreground",
                                                  "type abc", "url x://y"}));
}

TEST_F(RunnerFixture, StopsAtTheFirstFailureWithItsLine) {
  std::string error;
  EXPECT_FALSE(run("shake\ntap \"Missing\"\nshake", &error));
  EXPECT_EQ(error, "line 2: no view on screen shows \"Missing\"");
  // The shake before the failed tap has run and the one after it has not, so a failure stops the
  // script without undoing earlier steps.
  EXPECT_EQ(device.log, std::vector<std::string>{"shake"});

  // From here the screenshot callback answers false, which the runner must report as an error with
  // the path.
  shotsSucceed = false;
  EXPECT_FALSE(run("screenshot a.png\nshake", &error));
  EXPECT_EQ(error, "line 1: cannot write screenshot a.png");

  // A script that does not parse runs nothing.
  device.log.clear();
  // The first line is valid, yet it must not run: errors are looked at before any command is
  // carried out.
  EXPECT_FALSE(run("shake\nbogus", &error));
  EXPECT_EQ(error, "line 2: unknown command: bogus");
  EXPECT_TRUE(device.log.empty());
}

TEST(DeviceOrientation, QuarterTurnsReturnToPortrait) {
  // Left and right undo each other, checked from both landscape sides.
  EXPECT_EQ(sim::turnedLeft(sim::Orientation::Portrait), sim::Orientation::LandscapeLeft);
  EXPECT_EQ(sim::turnedRight(sim::Orientation::LandscapeLeft), sim::Orientation::Portrait);
  EXPECT_EQ(sim::turnedRight(sim::Orientation::Portrait), sim::Orientation::LandscapeRight);
  EXPECT_EQ(sim::turnedLeft(sim::Orientation::LandscapeRight), sim::Orientation::Portrait);
}

}  // namespace
