// The root of the route-search tab and the one door through which the rest
// of the application reaches the route search. It is a container of its own:
// from the bottom, the saved-route list, the condition input lying over it
// like a drawer, and at most two result screens, which it pushes and pops
// with a fade-and-scale animation (0.5 seconds; 0.3 seconds a step on the way
// back to the input). A push, pop or return asked for while one runs is
// dropped. It hands URL queries, conditions and stored results to the input
// and the result screens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Base/Value.h"
#include "Model/VTTransitResultArchive.h"
#include "View/VTTabRootViewController.h"

class VTTransitTopViewController;
class VTMyDataTransitViewController;

class VTTransitViewController : public VTTabRootViewController {
 public:
  static constexpr const char* kLastResultFile = VTTransitResultArchive::kLastResultFile;
  static constexpr const char* kAlarmResultFile = VTTransitResultArchive::kAlarmResultFile;
  static constexpr double kPushDuration = 0.5;
  static constexpr double kReturnStepDuration = 0.3;
  // The scale a result screen grows from and leaves to.
  static constexpr double kFarScale = 4;

  VTTransitViewController();

  // A URL query {SF, ST, ..., SEARCH}: fills the input; searches when SEARCH is "1".
  void sendTransitQuery(const base::Value& query);
  // A condition {SF, ST, optional SV and DT}: fills the input for the user to search.
  void sendTransitStationDictionary(const base::Value& condition);
  void showAlarmResult();
  void showLastResult() override;
  // The common path: an archive {result, params, condition, routeId, subRouteId} or absent.
  void showTranstResult(base::Value archive);
  void popToRootViewControllerAnimated(bool animated) override;
  // Back to the input, 0.3 seconds a step.
  void sendTransitTop();
  // Back to the input, then the completion (which does not run when the return is dropped).
  void sendTransitTopDuration(double duration, std::function<void()> completion);
  // Puts a result screen on top, growing from four times its size when animated.
  void pushViewController(std::shared_ptr<ui::ViewController> screen, bool animated);
  // Takes the top result screen away.
  void popViewControllerAnimated(bool animated);

  VTTransitTopViewController* topViewController() const { return topViewController_.get(); }
  void setTopViewController(std::shared_ptr<VTTransitTopViewController> top) { topViewController_ = std::move(top); }
  VTMyDataTransitViewController* myDataViewController() const { return myDataViewController_.get(); }
  void setMyDataViewController(std::shared_ptr<VTMyDataTransitViewController> list) {
    myDataViewController_ = std::move(list);
  }
  // The screen on top: the input, or a result screen.
  ui::ViewController* topScreen() const;
  // A stored result waiting for the view to load.
  const base::Value& keptResult() const { return keptResult_; }
  bool isTransitioning() const { return isTransitioning_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override {}

 private:
  // Takes the top screen away over `duration` seconds, then runs `done`.
  void popTopScreen(double duration, std::function<void()> done);
  void restoreRememberedInput();
  // The tab container closes what it presents.
  void dismissPresentedScreen(bool animated);
  // The input, cleared, filled by `fill`, laid out, with the saved list closed.
  void refillInput(const std::function<void(VTTransitTopViewController&)>& fill);

  std::shared_ptr<VTTransitTopViewController> topViewController_;
  std::shared_ptr<VTMyDataTransitViewController> myDataViewController_;
  base::Value keptResult_;
  bool isLoaded_ = false;
  // One push or pop at a time (there is one root in the process).
  bool isTransitioning_ = false;
};
