#include "Application/VTTabViewController.h"

#include "Application/VTAppDelegate.h"
#include "Application/VTLaunchQuery.h"
#include "Base/Check.h"
#include "Base/RunLoop.h"
#include "Base/Url.h"
#include "Common/VTResumeKey.h"
#include "Common/VTSystemVersion.h"
#include "Model/VTTransitQuery.h"
#include "RouteSearch/VTTransitViewController.h"
#include "UI/Application.h"
#include "UI/Window.h"
#include "View/ScreenImage.h"
#include "View/VTStyle.h"
#include "View/VTTabRootViewController.h"

VTTabViewController::VTTabViewController() { initialize(); }

void VTTabViewController::initialize() {
  selectedIndex_ = -1;
  isTabBarHidden_ = false;
  isViewLoaded_ = false;
}

void VTTabViewController::addChildViewController(std::shared_ptr<ui::ViewController> child) {
  ui::ViewController::addChildViewController(child);
  child->tabBarItem().setTag(static_cast<int>(childViewControllers().size()));
  // The window loads the container's view before the launch adds the tabs:
  // a tab added to a built bar gets its item and insets as refreshTabBar
  // gives them.
  refreshTabBar();
  // The next layout pass shows the first tab when none is shown yet.
  if (isViewLoaded_) view()->setNeedsLayout();
}

// The shown child appears and disappears with the container.
void VTTabViewController::viewWillAppear(bool animated) {
  if (ui::ViewController* child = shownChild()) child->beginAppearanceTransition(true, animated);
}
void VTTabViewController::viewDidAppear(bool animated) {
  // A child shown while the container was still appearing begins now.
  if (ui::ViewController* child = shownChild()) {
    child->beginAppearanceTransition(true, animated);
    child->endAppearanceTransition();
  }
}
void VTTabViewController::viewWillDisappear(bool animated) {
  if (ui::ViewController* child = shownChild()) child->beginAppearanceTransition(false, animated);
}
void VTTabViewController::viewDidDisappear(bool animated) {
  if (ui::ViewController* child = shownChild()) {
    child->beginAppearanceTransition(false, animated);
    child->endAppearanceTransition();
  }
}

ui::ViewController* VTTabViewController::shownChild() const {
  if (!contentView_ || contentView_->subviews().empty()) return nullptr;
  return contentView_->subviews().front()->viewController();
}

ui::TabBarItem* VTTabViewController::tabItem(int index) const {
  const auto& children = childViewControllers();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return &children[static_cast<std::size_t>(index)]->tabBarItem();
}

void VTTabViewController::setSelectedIndex(int index) {
  const auto& children = childViewControllers();
  if (index >= 0 && index < static_cast<int>(children.size())) {
    if (tabBar_) tabBar_->setSelectedItem(&children[static_cast<std::size_t>(index)]->tabBarItem());
    selectedIndex_ = index;
    showChildViewIndex(index);
  }
  selectedIndex_ = index;
}

ui::ViewController* VTTabViewController::selectedViewController() const {
  const auto& children = childViewControllers();
  if (selectedIndex_ == -1 || selectedIndex_ >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<std::size_t>(selectedIndex_)].get();
}

void VTTabViewController::showChildViewIndex(int index) {
  if (!isViewLoaded_) return;
  const auto& children = childViewControllers();
  if (index < 0 || index >= static_cast<int>(children.size())) return;
  ui::ViewController* child = children[static_cast<std::size_t>(index)].get();
  std::shared_ptr<ui::View> childView = child->sharedView();
  const bool alreadyShown = childView->superview() == contentView_.get() && contentView_->subviews().size() == 1;
  // The child that leaves hears it disappear; the one shown hears it appear.
  std::vector<ui::ViewController*> leaving;
  for (const auto& sub : contentView_->subviews()) {
    if (sub.get() != childView.get() && sub->viewController()) leaving.push_back(sub->viewController());
  }
  const bool visible = isAppeared();
  for (ui::ViewController* vc : leaving) {
    if (visible) vc->beginAppearanceTransition(false, false);
  }
  const auto old = contentView_->subviews();
  for (const auto& sub : old) {
    if (sub.get() != childView.get()) sub->removeFromSuperview();
  }
  for (ui::ViewController* vc : leaving) {
    if (visible) vc->endAppearanceTransition();
  }
  childView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  childView->setFrame(contentView_->bounds());
  if (alreadyShown) return;
  if (visible) child->beginAppearanceTransition(true, false);
  contentView_->addSubview(childView);
  if (visible) child->endAppearanceTransition();
}

void VTTabViewController::refreshTabBar() {
  const auto& children = childViewControllers();
  if (children.empty() || !tabBar_) return;
  std::vector<std::shared_ptr<ui::TabBarItem>> items;
  for (const auto& child : children) {
    child->tabBarItem().setImageInsets(ui::EdgeInsets(5, 0, -5, 0));
    items.push_back(child->sharedTabBarItem());
  }
  tabBar_->setItems(items);
}

void VTTabViewController::viewDidLoad() {
  ui::View* root = view();
  const ui::Rect b = root->bounds();
  if (!tabView_) {
    tabView_ = VTStyle::view(b, ui::Color::white());
    tabView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->addSubview(tabView_);
  }
  if (!contentView_) {
    contentView_ = VTStyle::view(b, ui::Color::clear());
    contentView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    tabView_->addSubview(contentView_);
  }
  ui::Rect content = contentView_->frame();
  content.size.height = b.height() - kTabBarHeight;
  contentView_->setFrame(content);
  if (!tabBar_) {
    tabBar_ = std::make_shared<ui::TabBar>(ui::Rect(0, b.height() - kTabBarHeight, b.width(), kTabBarHeight));
    tabBar_->setBackgroundColor(ui::Color::clear());
    tabBar_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    tabView_->addSubview(tabBar_);
  }
  ui::Rect barFrame = tabBar_->frame();
  barFrame.origin.y = b.height() - kTabBarHeight;
  barFrame.size.height = kTabBarHeight;
  tabBar_->setFrame(barFrame);
  tabBar_->setDelegate(this);
  // No highlight behind the selected item.
  auto clearSquare = std::make_shared<ui::View>(ui::Rect(0, 0, 44, 44));
  tabBar_->setSelectionIndicatorImage(ScreenImage::screenImage(*clearSquare));
  refreshTabBar();
  isViewLoaded_ = true;
  tabBar_->setClipsToBounds(true);
  tabBar_->layer().addSublayer(ui::Layer::make(ui::Rect(0, 0, barFrame.width(), 0.5), VTColor::separator()));
}

void VTTabViewController::setNeedsLayoutPass() {
  if (!isViewLoaded_) return;
  view()->setNeedsLayout();
  if (layoutPassPosted_) return;
  layoutPassPosted_ = true;
  base::post(weakFactory_.weakPtr(), [this] {
    layoutPassPosted_ = false;
    view()->layoutIfNeeded();
  });
}

void VTTabViewController::viewWillLayoutSubviews() {
  int index = selectedIndex_;
  if (index == -1 && !childViewControllers().empty()) index = 0;
  setSelectedIndex(index);
  // Launch work waits until the application is active: by then a launch URL
  // or directions request has been handed over, as on the device, where the
  // first display pass follows the whole launch.
  if (ui::Application::shared().applicationState() != ui::ApplicationState::Active) return;
  if (sendURL_ && !isURLApplied_) {
    applyURL();
    return;
  }
  resumeAtFirstLayout();
}

void VTTabViewController::applyURL() {
  base::url::Parts parts;
  base::url::split(*sendURL_, parts);
  const base::Value query = parts.host == "transfer" ? dictionaryWithParameter(parts.query) : base::Value();
  // A place that is none on the earth refuses the query, as a directions request is refused.
  if (parts.host == "transfer" && !VTTransitQuery(query).hasUnreadablePlace()) {
    setSelectedIndex(0);
    // The first tab is the route search's.
    base::downcast<VTTransitViewController>(*base::checkedAt(childViewControllers(), 0)).sendTransitQuery(query);
  }
  VTResumeKey::remove();
  isURLApplied_ = true;
  // A URL applied at the first pass is that pass's launch work.
  isFirstLayoutDone_ = true;
}

void VTTabViewController::resumeAtFirstLayout() {
  if (isFirstLayoutDone_) return;
  isFirstLayoutDone_ = true;
  if (!VTSystemVersion::isAbove("8.0")) return;
  // A launch by a notification, a URL or a directions request has already
  // chosen what to show; resuming over it would replace that screen.
  if (VTAppDelegate* delegate = VTAppDelegate::sharedDelegate(); delegate && !delegate->shouldResumeAtLaunch()) {
    VTResumeKey::remove();
    return;
  }
  VTAppDelegate* app = VTAppDelegate::sharedDelegate();
  resumeWithValue(app ? app->storedResumeValue() : VTResumeKey::read());
}

void VTTabViewController::resumeWithValue(const std::optional<std::string>& value) {
  if (!value) return;
  // Removed before the tab is shown: the screen that comes on screen writes
  // its own value afresh.
  VTResumeKey::remove();
  const auto target = VTResumeKey::targetFor(*value);
  if (!target) return;
  setSelectedIndex(target->tab);
  if (target->showLastResult) {
    base::downcast<VTTabRootViewController>(*base::checkedAt(childViewControllers(), target->tab)).showLastResult();
  }
}

void VTTabViewController::sendURLScheam(const std::string& url) {
  sendURL_ = url;
  setNeedsLayoutPass();
}

base::Value VTTabViewController::dictionaryWithParameter(const std::string& query) {
  return VTLaunchQuery::dictionaryWithParameter(query);
}

void VTTabViewController::setTabBarHidden(bool hidden, bool animated) {
  if (hidden == isTabBarHidden_) return;
  isTabBarHidden_ = hidden;
  std::weak_ptr<ui::View> weakTab = tabView_;
  const ui::Rect b = view()->bounds();
  const double barHeight = tabBar_ ? tabBar_->frame().height() : kTabBarHeight;
  ui::View::animate(animated ? 0.2 : 0, [weakTab, b, hidden, barHeight] {
    if (auto tab = weakTab.lock()) {
      ui::Rect f = b;
      if (hidden) f.size.height += barHeight;
      tab->setFrame(f);
    }
  });
}

unsigned VTTabViewController::supportedInterfaceOrientations() const {
  if (ui::ViewController* child = selectedViewController()) return child->supportedInterfaceOrientations();
  return ui::InterfaceOrientationMaskAll;
}

bool VTTabViewController::shouldAutorotate() const {
  if (ui::ViewController* child = selectedViewController()) return child->shouldAutorotate();
  return true;
}

ui::ViewController* VTTabViewController::childForItem(const ui::TabBarItem& item) const {
  const int index = item.tag() - 1;
  const auto& children = childViewControllers();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<std::size_t>(index)].get();
}

// The bar asks before it moves its selection, so a refused tap leaves the
// bar and the shown tab as they were.
bool VTTabViewController::tabBarShouldSelectItem(ui::TabBar&, ui::TabBarItem& item) {
  ui::ViewController* child = childForItem(item);
  if (!child) return false;
  return !delegate_ || delegate_->tabViewController(*this, *child);
}

void VTTabViewController::tabBarDidSelectItem(ui::TabBar&, ui::TabBarItem& item) {
  ui::ViewController* child = childForItem(item);
  if (!child) return;
  setSelectedIndex(item.tag() - 1);
  if (delegate_) delegate_->tabViewControllerDidSelect(*this, *child);
}
