// The executable's command line.
#include <gtest/gtest.h>

#include "Sim/Options.h"

namespace {

// The error pointer defaults to null, so tests that look only at the options pass no string.
std::optional<sim::Options> parse(std::vector<std::string> args, std::string* error = nullptr) {
  return sim::parseOptions(args, error);
}

TEST(SimOptions, DefaultsAreAWindowAtScaleTwoWithoutScript) {
  auto o = parse({});
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  EXPECT_EQ(o->scale, 2);
  EXPECT_TRUE(o->script.empty());
  EXPECT_TRUE(o->scriptFile.empty());
  EXPECT_FALSE(o->exitAfterScript);
}

TEST(SimOptions, ReadsEveryFlagAndJoinsRepeatedScripts) {
  // The bare word run.txt follows no flag that takes a value, so it is expected in scriptFile,
  // apart from the text the two --script values build up.
  auto o = parse({"--headless", "--scale", "1", "--script", "tap 1 2", "--script", "wait 1", "--url", "x://y",
                  "--screenshot", "out/s.png", "--exit", "run.txt"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scale, 1);
  EXPECT_EQ(o->script, "tap 1 2\nwait 1");
  EXPECT_EQ(o->url, "x://y");
  EXPECT_EQ(o->screenshot, "out/s.png");
  EXPECT_TRUE(o->exitAfterScript);
  EXPECT_EQ(o->scriptFile, "run.txt");
  EXPECT_TRUE(parse({"--help"})->help);
}

TEST(SimOptions, RejectsBadFlagsAndValues) {
  // Each entry breaks one rule, such as a scale of 3, a missing value, an empty URL or a second
  // script file.
  const std::vector<std::vector<std::string>> bad = {
      {"--scale", "3"}, {"--scale"}, {"--script"}, {"--url", ""}, {"--screenshot"}, {"--fast"}, {"a.txt", "b.txt"},
  };
  for (const auto& args : bad) {
    // A fresh string per case keeps an earlier message from satisfying the check below.
    std::string error;
    EXPECT_FALSE(parse(args, &error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

}  // namespace
