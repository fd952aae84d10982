/*
 * Shows a row of tab buttons and swaps in the child view controller that belongs to the chosen
 * one. A touch goes from the button to the bar, which asks its delegate, marks the item and
 * reports it. Under a tab bar controller that delegate is the controller, which finds the child by
 * the item's address and hands its index to show, where switches made from code arrive as well.
 * Items report their own changes through a callback that the bar installs and later clears.
 */
#include "UI/TabBar.h"

#include <algorithm>
#include <limits>

#include "UI/GraphicsContext.h"

namespace ui {

// Null clears that image. With no selected image, a selected button falls back to the unselected
// one.
void TabBarItem::setFinishedSelectedImage(std::shared_ptr<Image> selected, std::shared_ptr<Image> unselected) {
  selectedImage_ = selected ? selected->imageWithRenderingMode(ImageRenderingMode::AlwaysOriginal) : nullptr;
  image_ = unselected ? unselected->imageWithRenderingMode(ImageRenderingMode::AlwaysOriginal) : nullptr;
  changed();
}

void TabBarItem::setBadgeValue(std::optional<std::string> b) {
  badge_ = std::move(b);
  changed();
}

// --- TabBarButton ---

TabBarButton::TabBarButton(TabBar* bar, std::shared_ptr<TabBarItem> item) : bar_(bar), item_(std::move(item)) {}

// Selection lives only in the bar, as an item address, so buttons have no flag of their own to
// keep in step.
bool TabBarButton::isSelected() const { return bar_ && bar_->selectedItem() == item_.get(); }

// With a title the icon sits 4 points from the top; without one it is centred vertically. A
// missing image counts as 30 by 30, so a badge still has a corner to hang from. Insets move the
// origin and shrink the size: 5 on every side turns 30 by 30 into 20 by 20, shifted by 5 each way.
Rect TabBarButton::imageRect() const {
  auto img = isSelected() && item_->selectedImage() ? item_->selectedImage() : item_->image();
  Size s = img ? img->size() : Size(30, 30);
  Rect r((bounds().width() - s.width) / 2, item_->title().empty() ? (bounds().height() - s.height) / 2 : 4, s.width,
         s.height);
  const EdgeInsets& e = item_->imageInsets();
  return Rect(r.x() + e.left, r.y() + e.top, std::max(0.0, s.width - e.left - e.right),
              std::max(0.0, s.height - e.top - e.bottom));
}

Rect TabBarButton::badgeRect() const {
  if (!item_->badgeValue()) return Rect();
  constexpr double kHeight = 18;
  // How far the badge reaches over the icon's top right corner, as on the
  // phone: the corner of the square, clear of what the art draws there.
  constexpr double kCornerOverlap = 6;
  constexpr double kScreenMargin = 2;
  const std::string& text = *item_->badgeValue();
  // The width is never less than the height, so short text gives a circle: text 8 wide needs 8 +
  // 10 = 18.
  const double w = std::max(kHeight, textMetrics().lineWidth(text, Font::systemFont(13)) + 10);
  const Rect img = imageRect();
  Rect badge(img.maxX() - kCornerOverlap, 2, w, kHeight);
  if (!bar_) return badge;
  // Kept whole on the screen, which the bar spans: a badge that would run
  // past its right edge (the last tab's) moves back left; where that brings
  // it over the icon, it rises to sit on the icon's top instead of hiding
  // it, as far as a bar that clips what it holds lets it be seen.
  const double right = bar_->bounds().width() - frame().x() - kScreenMargin;
  if (badge.maxX() > right) {
    // Take the last of five tabs on a 320-wide bar, with a title and a 30 by 30 icon: the button
    // starts at 256, right is 320 - 256 - 2 = 62 and the icon ends at 47. A badge 30 wide would
    // span 41 to 71, so it moves to 32. That is left of 41, so it rises to 4 + 2 - 18 = -12, or
    // only to 0 if the bar clips. The outer max stops a very long badge at the bar's left margin.
    badge.origin.x = std::max(kScreenMargin - frame().x(), right - w);
    if (badge.x() < img.maxX() - kCornerOverlap) {
      const double highest = bar_->clipsToBounds() ? -frame().y() : -std::numeric_limits<double>::infinity();
      badge.origin.y = std::max(highest, std::min(badge.y(), img.y() + 2 - kHeight));
    }
  }
  return badge;
}

// Tells how far the badge reaches past each side of the button, never below zero. A badge at y =
// -12 gives a top outset of 12.
EdgeInsets TabBarButton::drawingOutsets() {
  const Rect badge = badgeRect();
  if (badge.isEmpty()) return EdgeInsets();
  return EdgeInsets(std::max(0.0, -badge.y()), std::max(0.0, -badge.x()),
                    std::max(0.0, badge.maxY() - bounds().height()), std::max(0.0, badge.maxX() - bounds().width()));
}

void TabBarButton::touchesEnded(const TouchSet& touches, const Event&) {
  if (touches.empty() || !bar_ || !item_->isEnabled()) return;
  // The tap counts on lifting, and only while the first touch is still inside the button, so
  // sliding off cancels it.
  if (bounds().contains(touches.front()->locationInView(this))) bar_->userSelected(*item_);
}

void TabBarButton::drawRect(GraphicsContext& ctx, const Rect&) {
  bool sel = isSelected();
  if (sel && bar_ && bar_->selectionIndicatorImage()) {
    ctx.drawImageInRect(*bar_->selectionIndicatorImage(), bounds(), 1.0);
  }
  auto img = sel && item_->selectedImage() ? item_->selectedImage() : item_->image();
  if (img) ctx.drawImageInRect(*img, imageRect(), item_->isEnabled() ? 1.0 : 0.5);
  if (!item_->title().empty()) {
    TextStyle s;
    s.font = Font::systemFont(10);
    Color tint = bar_ ? (sel ? bar_->tintColor() : bar_->unselectedTintColor()) : Color::black();
    // A title colour set on the item for this state wins over the bar's tint.
    s.color = item_->titleColor(sel).value_or(tint);
    s.alignment = TextAlignment::Center;
    ctx.drawText(item_->title(), Rect(0, bounds().height() - 15, bounds().width(), 13), s);
  }
  if (item_->badgeValue()) {
    Rect b = badgeRect();
    ctx.setFillColor(Color::fromRGB255(255, 59, 48));
    ctx.beginPath();
    ctx.addRoundedRect(b, b.height() / 2);
    ctx.fillPath();
    TextStyle s;
    s.font = Font::systemFont(13);
    s.color = Color::white();
    s.alignment = TextAlignment::Center;
    s.verticallyCentered = true;
    ctx.drawText(*item_->badgeValue(), b, s);
  }
}

// --- TabBar ---

TabBar::TabBar() : TabBar(Rect(0, 0, 320, kHeight)) {}

TabBar::TabBar(const Rect& frame) : View(frame) { setBackgroundColor(Color::fromRGB255(247, 247, 247)); }

// Items are shared and can outlive the bar, while their callbacks capture it.
TabBar::~TabBar() {
  for (auto& i : items_) i->onChange = nullptr;
}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
  // Old items are unhooked before new ones are hooked up; the other way round, an item in both
  // lists would lose its new callback.
  for (auto& i : items_) i->onChange = nullptr;
  for (auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  items_ = std::move(items);
  for (auto& i : items_) {
    i->onChange = [this] { setNeedsDisplayAll(); };
    auto b = std::make_shared<TabBarButton>(this, i);
    buttons_.push_back(b);
    addSubview(b);
  }
  // The selection survives only if its item is in the new list, since selected_ is a plain pointer
  // that keeps nothing alive.
  if (selected_ && std::none_of(items_.begin(), items_.end(), [&](const auto& i) { return i.get() == selected_; })) {
    selected_ = nullptr;
  }
  setNeedsLayout();
}

// Selecting from code neither asks nor tells the delegate; userSelected does both.
void TabBar::setSelectedItem(TabBarItem* item) {
  selected_ = item;
  setNeedsDisplayAll();
}

TabBarButton* TabBar::buttonForItem(const TabBarItem* item) const {
  for (auto& b : buttons_) {
    if (&b->item() == item) return b.get();
  }
  return nullptr;
}

// A refusal leaves the selection as it was. Otherwise the item is marked before the delegate is
// told, so its handler already sees the new selection. Tapping the selected tab again is reported
// too.
void TabBar::userSelected(TabBarItem& item) {
  if (delegate_ && !delegate_->tabBarShouldSelectItem(*this, item)) return;
  setSelectedItem(&item);
  if (delegate_) delegate_->tabBarDidSelectItem(*this, item);
}

void TabBar::layoutSubviews() {
  if (buttons_.empty()) return;
  double w = bounds().width() / static_cast<double>(buttons_.size());
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setFrame(Rect(w * static_cast<double>(i), 0, w, bounds().height()));
  }
}

void TabBar::drawRect(GraphicsContext& ctx, const Rect&) {
  if (background_) ctx.drawImageInRect(*background_, bounds(), 1.0);
  ctx.setFillColor(Color::white(0, 0.3));
  ctx.fillRect(Rect(0, 0, bounds().width(), Screen::mainScreen().hairline()));
}

// The buttons draw the selection, titles and badges themselves, so marking the bar alone would not
// refresh them.
void TabBar::setNeedsDisplayAll() {
  setNeedsDisplay();
  for (auto& b : buttons_) b->setNeedsDisplay();
}

// --- TabBarController ---

TabBarController::TabBarController() = default;

TabBarController::~TabBarController() {
  if (bar_) bar_->setDelegate(nullptr);
}

TabBar& TabBarController::tabBar() {
  // Called for its side effect: loading the view runs loadView, which creates bar_.
  view();
  return *bar_;
}

void TabBarController::loadView() {
  auto v = std::make_shared<View>(Screen::mainScreen().bounds());
  v->setBackgroundColor(Color::white());
  bar_ = std::make_shared<TabBar>(Rect(0, v->bounds().height() - TabBar::kHeight, v->bounds().width(), TabBar::kHeight));
  bar_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
  bar_->setDelegate(this);
  v->addSubview(bar_);
  // The view must be set before show is called below, because show only records the index while no
  // view is loaded.
  setView(v);
  std::vector<std::shared_ptr<TabBarItem>> items;
  for (auto& c : childViewControllers()) {
    c->tabBarItem();
    items.push_back(c->sharedTabBarItem());
  }
  bar_->setItems(items);
  if (selectedIndex_ >= 0) {
    int i = selectedIndex_;
    // An index recorded before loading is cleared first. Otherwise show would find the same child
    // as both old and new and return without inserting its view.
    selectedIndex_ = -1;
    show(i);
  }
}

Rect TabBarController::contentFrame() const {
  Rect b = const_cast<TabBarController*>(this)->view()->bounds();
  return Rect(0, 0, b.width(), std::max(0.0, b.height() - TabBar::kHeight));
}

void TabBarController::viewWillLayoutSubviews() {
  // The check keeps a layout pass from loading a child's view early.
  if (auto* vc = selectedViewController(); vc && vc->isViewLoaded()) vc->view()->setFrame(contentFrame());
}

unsigned TabBarController::supportedInterfaceOrientations() const {
  auto* vc = selectedViewController();
  return vc ? vc->supportedInterfaceOrientations() : InterfaceOrientationMaskPortrait;
}

// The outgoing child gets its disappearance calls while it is still a child, with its view removed
// between the two. The old list is a copy because removing children changes the original.
void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool) {
  auto old = childViewControllers();
  ViewController* shown = selectedViewController();
  if (shown && isViewLoaded() && isAppeared()) shown->beginAppearanceTransition(false, false);
  if (shown && shown->isViewLoaded()) shown->view()->removeFromSuperview();
  if (shown && isViewLoaded() && isAppeared()) shown->endAppearanceTransition();
  for (auto& o : old) o->removeFromParentViewController();
  for (auto& v : vcs) {
    addChildViewController(v);
    v->didMoveToParentViewController(this);
  }
  // With no index, show(0) sees no outgoing child and installs the first one even if it was on
  // show before. An empty list leaves the index at -1.
  selectedIndex_ = -1;
  if (isViewLoaded()) {
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& c : vcs) {
      c->tabBarItem();
      items.push_back(c->sharedTabBarItem());
    }
    bar_->setItems(items);
  }
  if (!vcs.empty()) show(0);
}

ViewController* TabBarController::selectedViewController() const {
  auto& c = childViewControllers();
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(c.size())) return nullptr;
  return c[static_cast<std::size_t>(selectedIndex_)].get();
}

void TabBarController::setSelectedIndex(int index) { show(index); }

void TabBarController::setSelectedViewController(const ViewController* vc) {
  auto& c = childViewControllers();
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i].get() == vc) show(static_cast<int>(i));
  }
}

void TabBarController::show(int index) {
  auto& c = childViewControllers();
  if (index < 0 || index >= static_cast<int>(c.size())) return;
  if (!isViewLoaded()) {
    // Only remembered for now; loadView applies it once the bar exists.
    selectedIndex_ = index;
    return;
  }
  ViewController* from = selectedViewController();
  auto to = c[static_cast<std::size_t>(index)];
  selectedIndex_ = index;
  bar_->setSelectedItem(&to->tabBarItem());
  // The bar's mark is refreshed even for the child already shown, but its view and appearance
  // state are left alone.
  if (from == to.get()) return;
  to->view();  // loaded before any appearance call, as pushes and presentations do
  // Read once, so the begin and end calls stay paired even if the state changes during the swap.
  // Off screen, the views are exchanged without appearance calls.
  bool onScreen = isAppeared();
  if (onScreen) {
    if (from) from->beginAppearanceTransition(false, false);
    to->beginAppearanceTransition(true, false);
  }
  if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
  to->view()->setFrame(contentFrame());
  to->view()->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  // Going in below the bar keeps the content from covering it or a badge that rises above its top
  // edge.
  view()->insertSubviewBelow(to->sharedView(), bar_.get());
  view()->layoutIfNeeded();
  if (onScreen) {
    if (from) from->endAppearanceTransition();
    to->endAppearanceTransition();
  }
}

// An item that belongs to no child is refused; with no delegate, any child's item is accepted.
bool TabBarController::tabBarShouldSelectItem(TabBar&, TabBarItem& item) {
  for (auto& c : childViewControllers()) {
    if (&c->tabBarItem() == &item) return !delegate_ || delegate_->shouldSelectViewController(*this, *c);
  }
  return false;
}

void TabBarController::tabBarDidSelectItem(TabBar&, TabBarItem& item) {
  // Copied because show and the delegate run other code that could change the children while c[i]
  // is still needed.
  auto c = childViewControllers();
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (&c[i]->tabBarItem() == &item) {
      show(static_cast<int>(i));
      if (delegate_) delegate_->didSelectViewController(*this, *c[i]);
      return;
    }
  }
}

}  // namespace ui
