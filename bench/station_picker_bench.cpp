// One keystroke in the station picker, the one that completes a
// three-character reading: the text changes, the 0.4-second quiet time runs
// out (on the virtual clock, so it costs nothing), the name search runs on
// the installed database, the table reloads and the window is laid out with
// the new rows. On the shipped database and on a generated table of 10,000
// stations; BM_SearchOnly is the name search of the same text alone.
// Goal: under 4 ms a keystroke, of which the search stays under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/Text.h"
#include "Base/UserDefaults.h"
#include "GeneratedStations.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Place/VTSelectStationController.h"
#include "Place/VTSelectStationViewController.h"
#include "Sim/Simulator.h"
#include "UI/Keyboard.h"
#include "UI/Window.h"

namespace {

struct Typed {
  bool generated;
  const char* reading;
};
const std::vector<Typed> kCases = {
    {false, "しんじ"}, {false, "はねだ"}, {true, "ひがし"}, {true, "しんか"}, {true, "もりさ"},
};

class Caller : public ui::ViewController, public VTSelectStationDelegate {
 public:
  void selectStation(base::Value, const std::optional<std::string>&) override {}
};

// A fresh container with the shipped database installed, or a generated one
// in its place, and a picker on screen with the keyboard in its field.
class PickerOnScreen {
 public:
  explicit PickerOnScreen(bool generated) {
    home_ = (std::filesystem::temp_directory_path() / ("vt-picker-bench-" + std::to_string(::getpid()))).string();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
    setenv("VELORA_HOME", home_.c_str(), 1);
    base::RunLoop::main().bindToCurrentThread();
    base::useVirtualClock(base::RealClock().now());
    base::UserDefaults::resetStandard();
    base::SharedManagers::resetAll();
    sim::installRenderer();
    VTSQLiteManager::formatDataBase();
    if (generated) {
      const std::string installed = VTSQLiteManager::sharedManager().databasePath();
      base::SharedManagers::resetAll();
      std::filesystem::remove(installed, ec);
      stations_.emplace(10000, installed);
    }
    VTMyDataManager::sharedManager().setInputStationWithNotKeyboard(false);

    window_ = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    caller_ = std::make_shared<Caller>();
    window_->setRootViewController(caller_);
    window_->makeKeyAndVisible();
    picker_ = VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(caller_),
                                                                    "DepStation");
    caller_->presentViewController(picker_, false);
    base::RunLoop::main().advance(1);
    window_->layoutIfNeeded();
  }
  ~PickerOnScreen() {
    ui::Keyboard::sharedKeyboard().reset();
    window_.reset();
    picker_.reset();
    caller_.reset();
    base::SharedManagers::resetAll();
    base::RunLoop::main().reset();
    stations_.reset();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  VTSelectStationViewController& list() {
    return *dynamic_cast<VTSelectStationViewController*>(picker_->viewControllers().front().get());
  }
  ui::Window& window() { return *window_; }

 private:
  std::string home_;
  std::optional<benchdata::GeneratedStations> stations_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<Caller> caller_;
  std::shared_ptr<VTSelectStationController> picker_;
};

void BM_ThirdKeystroke(benchmark::State& state) {
  const Typed& typed = kCases[static_cast<std::size_t>(state.range(0))];
  PickerOnScreen screen(typed.generated);
  VTSelectStationViewController& list = screen.list();
  const std::string firstTwo = base::text::utf16Prefix(typed.reading, 2);
  const std::string third = base::text::utf16Substring(typed.reading, 2, 1);
  if (!list.searchBar()->isFirstResponder()) {
    state.SkipWithError("the search field has no keyboard");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    list.searchBar()->setText(firstTwo);
    state.ResumeTiming();
    ui::Keyboard::sharedKeyboard().typeText(third);
    base::RunLoop::main().advance(VTSelectStationViewController::kSearchDelay);
    screen.window().layoutIfNeeded();
  }
  const std::size_t hits = list.searchStationList().size();
  state.SetLabel(std::string(typed.generated ? "10,000 stations " : "shipped ") + typed.reading + " (" +
                 std::to_string(hits) + " hits, " + std::to_string(list.tableView()->visibleCells().size()) +
                 " rows on screen)");
}
BENCHMARK(BM_ThirdKeystroke)->DenseRange(0, static_cast<int>(kCases.size()) - 1)->Unit(benchmark::kMicrosecond);

void BM_SearchOnly(benchmark::State& state) {
  const Typed& typed = kCases[static_cast<std::size_t>(state.range(0))];
  PickerOnScreen screen(typed.generated);
  std::size_t hits = 0;
  for (auto _ : state) {
    base::Value found = VTSQLiteManager::sharedManager().getStationNameList2(typed.reading);
    hits = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(std::string(typed.generated ? "10,000 stations " : "shipped ") + typed.reading + " (" +
                 std::to_string(hits) + " hits)");
}
BENCHMARK(BM_SearchOnly)->DenseRange(0, static_cast<int>(kCases.size()) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
