// The operation guide of one tab: picture pages paged sideways, with the
// guide's title, the page's title and a page control, closed with a button.
// A tab's top screen shows its guide the first time it comes on screen after
// the first launch (presentGuideIfNeeded); the guide list shows one again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Personal/VTGuideBackView.h"
#include "UI/Button.h"
#include "UI/Controls.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"

class VTGuideViewController : public ui::ViewController, public ui::ScrollViewDelegate {
 public:
  static constexpr const char* kNibName = "VTGuideViewController";

  // A guide of no function shows no page.
  VTGuideViewController();
  // initWithGuideFunction: one of the four guide keys (VTGuideFunction).
  explicit VTGuideViewController(std::string function);

  // What a tab's top screen does when it has appeared: while the guide flag
  // of its key is on, presents that guide (modally, animated) and turns the
  // flag off. Answers whether it did.
  static bool presentGuideIfNeeded(ui::ViewController& top, const std::string& function);

  const std::string& function() const { return function_; }
  const std::vector<std::string>& titles() const { return titles_; }

  void loadView() override;
  void viewDidLoad() override;

  void pushCloseButton();
  void pageControlDidChanged(ui::PageControl& pageControl);
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

  VTGuideBackView* backView() const { return backView_.get(); }
  ui::ScrollView* scrollView() const { return scrollView_.get(); }
  ui::PageControl* pageControl() const { return pageControl_.get(); }
  ui::Label* titleLabel() const { return titleLabel_.get(); }
  ui::Label* pageLabel() const { return pageLabel_.get(); }

 private:
  std::string function_;
  base::Value pageDict_;
  std::vector<std::string> titles_;
  bool isAutoScrollAnimated_ = false;
  std::shared_ptr<VTGuideBackView> backView_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> pageLabel_;
  std::shared_ptr<ui::Button> closeButton_;
};
