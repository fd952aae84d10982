// Shared main of every test program: the main run loop belongs to the test
// thread, and every test starts as a fresh installation would: its own empty
// app container (so no test sees files or user defaults another left), the
// device as built (its facts, upright, in Tokyo's zone), the real clock (a
// test that wants the virtual one installs it), no request or queued work of
// an earlier test (what a test left under way ends first, its answers run:
// FinishRequests.h), and none of the app's shared managers (dropped after
// each test). Tests therefore pass in any order and in one process, which
// scripts/test checks by running each program shuffled (GTEST_SHUFFLE=1 with
// the seed it prints).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "Base/Http.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/SystemInfo.h"
#include "Base/UserDefaults.h"
#include "FinishRequests.h"

namespace {

class FreshInstallPerTest : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshInstallPerTest(std::string root) : root_(std::move(root)) {}

 private:
  void OnTestStart(const ::testing::TestInfo&) override {
    if (root_.empty()) return;
    const std::string home = root_ + "/" + std::to_string(++count_);
    std::error_code ec;
    std::filesystem::create_directories(home, ec);
    setenv("VELORA_HOME", home.c_str(), 1);
    base::UserDefaults::resetStandard();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    // Requests still under way end as cancelled and their answers run, so
    // the requesters they hold let go; then nothing queued on the run loop
    // reaches the next test.
    tests::finishRequests();
    base::RunLoop::main().reset();
    base::SharedManagers::resetAll();
    base::system::reset();
    base::setClock(nullptr);
  }

  std::string root_;
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // A death test's child runs this program again and dies before the end of
  // main: it keeps the home of the test that started it rather than make a
  // folder nobody removes.
  bool deathTestChild = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with("--gtest_internal_run_death_test")) deathTestChild = true;
  }
  ::testing::InitGoogleTest(&argc, argv);
  base::RunLoop::main().bindToCurrentThread();
  std::string root;
  if (!std::getenv("VT_KEEP_HOME") && !deathTestChild) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vt-test-XXXXXX").string();
    if (char* dir = mkdtemp(tmpl.data())) root = dir;
  }
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshInstallPerTest(root));
  // The device is a phone in Japan: its zone is Tokyo whatever the zone of
  // the machine that runs the tests (a CI machine often says TZ=UTC). Tests
  // of other zones name them or change TZ themselves.
  setenv("TZ", "Asia/Tokyo", 1);
  int rc = RUN_ALL_TESTS();
  if (!root.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  return rc;
}
