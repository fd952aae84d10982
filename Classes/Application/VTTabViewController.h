// The application's five-tab shell: keeps the tab roots as its children,
// shows the selected one above a 44-point tab bar and switches on a tap. It
// holds the URL of a launch by URL until its next layout pass, and performs
// the resume of the last screen at its first layout pass once the
// application is active (on systems above 8.0).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Application/VTLaunchQuery.h"
#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "UI/TabBar.h"
#include "UI/ViewController.h"

class VTTabViewController;

class VTTabViewControllerDelegate {
 public:
  virtual ~VTTabViewControllerDelegate() = default;
  virtual bool tabViewController(VTTabViewController& container, ui::ViewController& child) { return true; }
  virtual void tabViewControllerDidSelect(VTTabViewController& container, ui::ViewController& child) {}
};

class VTTabViewController : public ui::ViewController, public ui::TabBarDelegate {
 public:
  static constexpr double kTabBarHeight = 44;

  VTTabViewController();
  void initialize();

  // Adds a child as tab N (its item gets the tag N + 1).
  void addChildViewController(std::shared_ptr<ui::ViewController> child) override;
  int selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(int index);
  ui::ViewController* selectedViewController() const;
  void showChildViewIndex(int index);
  void refreshTabBar();

  void sendURLScheam(const std::string& url);
  std::optional<std::string> getURLScheam() const { return sendURL_; }
  // A URL handed over and not applied yet.
  bool hasPendingURL() const { return sendURL_ && !isURLApplied_; }
  // The launch URL's query read as VTLaunchQuery reads it (at most
  // kMaxLaunchQueryPairs pairs).
  static constexpr std::size_t kMaxLaunchQueryPairs = VTLaunchQuery::kMaxPairs;
  static base::Value dictionaryWithParameter(const std::string& query);

  VTTabViewControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(VTTabViewControllerDelegate* d) { delegate_ = d; }
  bool isTabBarHidden() const { return isTabBarHidden_; }
  void setTabBarHidden(bool hidden, bool animated);
  bool isViewLoaded() const { return isViewLoaded_; }
  ui::TabBar* tabBar() const { return tabBar_.get(); }
  ui::View* contentView() const { return contentView_.get(); }
  ui::View* tabView() const { return tabView_.get(); }
  // The tab item of child `index` (the badge of tab 4 is the notice badge).
  ui::TabBarItem* tabItem(int index) const;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  unsigned supportedInterfaceOrientations() const override;
  bool shouldAutorotate() const override;
  bool tabBarShouldSelectItem(ui::TabBar& bar, ui::TabBarItem& item) override;
  void tabBarDidSelectItem(ui::TabBar& bar, ui::TabBarItem& item) override;

  // Asks for a layout pass on the next turn of the run loop, as the display
  // cycle does after a change.
  void setNeedsLayoutPass();

  // The one resume: the stored key is removed, then the tab of the value is
  // selected and, for a result value, its root reopens its last result.
  // Nothing for no value or one outside the table.
  void resumeWithValue(const std::optional<std::string>& value);

 private:
  ui::ViewController* shownChild() const;
  ui::ViewController* childForItem(const ui::TabBarItem& item) const;
  void applyURL();
  void resumeAtFirstLayout();

  int selectedIndex_ = -1;
  bool isTabBarHidden_ = false;
  bool isViewLoaded_ = false;
  std::optional<std::string> sendURL_;
  bool isURLApplied_ = false;
  bool isFirstLayoutDone_ = false;
  bool layoutPassPosted_ = false;
  VTTabViewControllerDelegate* delegate_ = nullptr;
  std::shared_ptr<ui::View> tabView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::TabBar> tabBar_;
  base::WeakPtrFactory<VTTabViewController> weakFactory_{this};
};
