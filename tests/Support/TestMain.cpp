// Shared main of every test program: the main run loop belongs to the test
// thread, the app container is a fresh temporary folder, so tests never
// touch the user's own data, and every test ends by dropping the app's shared
// managers, so the next one starts as a fresh process would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Base/RunLoop.h"
#include "Base/SharedManager.h"

namespace {

class FreshProcessPerTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { base::SharedManagers::resetAll(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  base::RunLoop::main().bindToCurrentThread();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessPerTest);
  if (!std::getenv("VT_KEEP_HOME")) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vt-test-XXXXXX").string();
    if (char* dir = mkdtemp(tmpl.data())) setenv("VELORA_HOME", dir, 1);
  }
  if (!std::getenv("TZ")) setenv("TZ", "Asia/Tokyo", 1);
  int rc = RUN_ALL_TESTS();
  if (const char* home = std::getenv("VELORA_HOME"); home && !std::getenv("VT_KEEP_HOME")) {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
  return rc;
}
