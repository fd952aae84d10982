// The root of the route-search tab, the one door through which the rest of
// the application reaches the route search: URL queries, conditions handed
// over from other tabs, and the last and the alarm result reopened from
// their files. This root keeps what it was handed and shows it; the input
// and result screens take it from here.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Application/VTTabRootViewController.h"
#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "UI/Button.h"
#include "Model/VTTransitResultArchive.h"

class VTTransitViewController : public VTTabRootViewController {
 public:
  static constexpr const char* kLastResultFile = VTTransitResultArchive::kLastResultFile;
  static constexpr const char* kAlarmResultFile = VTTransitResultArchive::kAlarmResultFile;
  static constexpr double kPushDuration = 0.5;
  static constexpr double kReturnStepDuration = 0.3;

  VTTransitViewController();

  // A URL query {SF, ST, ..., SEARCH}: fills the input, searches when SEARCH is "1".
  void sendTransitQuery(base::Value query);
  // A condition {SF, ST, optional SV and DT}: fills the input for the user to search.
  void sendTransitStationDictionary(base::Value condition);
  void showAlarmResult();
  void showLastResult() override;
  // The common path: an archive {result, params, condition, routeId, subRouteId} or absent.
  void showTranstResult(base::Value archive);
  void popToRootViewControllerAnimated(bool animated) override;
  void viewDidLoad() override;

  // The result screens stacked over the input (at most two). A push or a pop
  // fades and scales over half a second; one that comes while another runs
  // is dropped.
  void pushViewController(std::shared_ptr<ui::ViewController> screen, bool overAnimated);
  void popViewControllerAnimated(bool animated);
  // Back to the input, `duration` seconds per result screen, then `completion`
  // (which does not run when the return is dropped).
  void sendTransitTopDuration(double duration, std::function<void()> completion);
  void sendTransitTop() { sendTransitTopDuration(kReturnStepDuration, {}); }
  bool isTransitioning() const { return isTransitioning_; }
  // The search button of the input (a stand-in until the input lands):
  // searches between the ends the root holds.
  void pushSearchButton();

  // What the root holds now.
  const base::Value& transitQuery() const { return transitQuery_; }
  const base::Value& stationDictionary() const { return stationDictionary_; }
  const base::Value& shownResult() const { return shownResult_; }
  // A result kept until the view loads.
  const base::Value& keptResult() const { return keptResult_; }
  bool isSearchRequested() const { return searchRequested_; }

 private:
  static std::string describeEnd(const base::Value& end, const base::Value& name);
  void refreshStatus();
  void popTop(double duration, std::function<void()> completion);

  base::Value transitQuery_;
  base::Value stationDictionary_;
  base::Value shownResult_;
  base::Value keptResult_;
  bool searchRequested_ = false;
  bool isTransitioning_ = false;
  std::shared_ptr<ui::Button> searchButton_;
  base::WeakPtrFactory<VTTransitViewController> weakFactory_{this};
};
