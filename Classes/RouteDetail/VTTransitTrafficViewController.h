// The service status along a route: the notices the route engine attached to
// one line of the route, grouped by the company that published them, and a
// new search that avoids the affected lines. The route page presents it
// modally from a line row with notices; the screen sends no request of its
// own and closes itself, or hands the avoid-lines search to the route page.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "UI/Button.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"

class VTLabel;
class VTNavigationBar;
class VTTransitRouteViewController;

class VTTransitTrafficViewController : public ui::ViewController {
 public:
  static constexpr const char* kNibName = "VTTransitTrafficViewController";
  static constexpr const char* kTitle = "運行情報";
  static constexpr const char* kRerouteTitle = "迂回ルートを検索";

  VTTransitTrafficViewController();

  // Given by the route page before the view loads: the page's document (only
  // its notices are kept), the tapped line entry, whether the avoid-lines
  // search may be offered, and the page itself.
  void setResult(const base::Value& document);
  void setLine(const base::Value& line) { line_ = line.clone(); }
  void set_repeatOk(bool ok) { repeatOk_ = ok; }
  void setRouteViewController(std::weak_ptr<VTTransitRouteViewController> page) { routeViewController_ = std::move(page); }

  void loadView() override;
  void viewDidLoad() override;
  bool shouldAutorotate() const override { return false; }

  void pushCloseButton();
  void pushRerouteButton();

  // ---- The rules -------------------------------------------------------------------------------
  // "yyyyMMddHHmm" as the header's update time and a notice's publication
  // time; nothing for a text too short or not made of digits.
  static std::optional<std::string> updateText(const std::string& dateTime);
  static std::optional<std::string> publishedText(const std::string& dateTime);
  // The lines to avoid, each decimal code as four or more hex digits. A code
  // that is not a decimal number from 0 to 0xFFFF is left out, so that every
  // line takes exactly four digits of the request.
  static std::string blockLineCodeText(const base::Value& line);

  // ---- Inspection ------------------------------------------------------------------------------
  ui::ScrollView* scrollView() const { return scrollView_.get(); }
  ui::Label* lineNameLabel() const;
  ui::Button* rerouteButton() const { return rerouteButton_.get(); }
  VTLabel* headerLabel() const { return headerLabel_.get(); }
  VTLabel* headerTimeLabel() const { return headerTimeLabel_.get(); }
  const base::Value& trafficInfoNotice() const { return trafficInfoNotice_; }

 private:
  void buildNotices();

  base::Value line_ = base::Value::dictionary();
  bool repeatOk_ = false;
  std::weak_ptr<VTTransitRouteViewController> routeViewController_;
  base::Value trafficInfoNotice_ = base::Value::dictionary();

  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<VTLabel> lineNameLabel_;
  std::shared_ptr<ui::Button> rerouteButton_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<VTLabel> headerLabel_;
  std::shared_ptr<VTLabel> headerTimeLabel_;
  base::WeakPtrFactory<VTTransitTrafficViewController> weakFactory_{this};
};
