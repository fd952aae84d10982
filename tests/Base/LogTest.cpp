/*
 * Checks the logger's on/off switch, its line format and its masking of secrets. The fixture sends
 * finished lines into one vector that all the tests share and empties it before each test, so a
 * test logs first and then inspects the captured text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Base/Log.h"

using base::Log;

namespace {
// Held in a function-local static because the sink is a plain function with no fixture object to
// write to.
std::vector<std::string>& captured() {
  static std::vector<std::string> lines;
  return lines;
}
void capture(const std::string& line) { captured().push_back(line); }

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    captured().clear();
    Log::resetEnabled();
    Log::setSink(capture);
  }
  void TearDown() override {
    Log::setSink(nullptr);
    Log::resetEnabled();
  }
};
}  // namespace

TEST_F(LogTest, OffUnlessAsked) {
  unsetenv("VELORA_LOG");
  EXPECT_FALSE(Log::enabled());
  Log::debug() << "viewDidAppear " << 1;
  Log::write("direct");
  EXPECT_TRUE(captured().empty());

  // Nothing is reset between these calls, so enabled() must follow the variable as it changes
  // instead of keeping its first answer.
  setenv("VELORA_LOG", "1", 1);
  EXPECT_TRUE(Log::enabled());
  setenv("VELORA_LOG", "0", 1);
  EXPECT_FALSE(Log::enabled());
  unsetenv("VELORA_LOG");
}

TEST_F(LogTest, LinesCarryATimePrefix) {
  Log::setEnabled(true);
  Log::debug() << "orientation " << 3;
  ASSERT_EQ(captured().size(), 1u);
  const std::string& line = captured()[0];
  // "HH:MM:SS.mmm orientation 3"
  ASSERT_EQ(line.size(), 13u + 13u);
  // The time fills indexes 0 to 11 and the space index 12, so the message starts at 13.
  EXPECT_EQ(line.substr(13), "orientation 3");
  for (std::size_t i : {2u, 5u}) EXPECT_EQ(line[i], ':');
  EXPECT_EQ(line[8], '.');
  EXPECT_EQ(line[12], ' ');
  Log::setEnabled(false);
  Log::debug() << "after";
  EXPECT_EQ(captured().size(), 1u);
}

TEST_F(LogTest, SecretsAreNeverPrinted) {
  Log::setEnabled(true);
  const std::string word = "velora-local-check";
  Log::debug() << "LKEY word " << base::secret(word) << " for " << 20150307;
  ASSERT_EQ(captured().size(), 1u);
  EXPECT_EQ(captured()[0].find(word), std::string::npos);
  EXPECT_NE(captured()[0].find("LKEY word <secret> for 20150307"), std::string::npos);
  std::ostringstream os;
  os << base::secret(word);
  EXPECT_EQ(os.str(), "<secret>");
  Log::setEnabled(false);
}
