/*
 * Shows a stack of navigation items as a bar: the last item supplies the title and buttons, the
 * one before it the back button's title. A change to the shown item calls back into the bar
 * through onChange; the bar then picks its views afresh and asks for layout, which measures and
 * places them. Bar button items make their button on first use and restyle it when their look
 * changes. A navigation item's callback holds a plain pointer to the bar, so it is set while the
 * item is on top and cleared when it leaves the top or the bar is destroyed.
 */
#include "UI/NavigationBar.h"

#include <algorithm>

#include "UI/GraphicsContext.h"
#include "UI/StatusBar.h"

namespace ui {

namespace {
const char* systemTitle(BarButtonSystemItem item) {
  switch (item) {
    case BarButtonSystemItem::Done: return "完了";
    case BarButtonSystemItem::Cancel: return "キャンセル";
    case BarButtonSystemItem::Edit: return "編集";
    case BarButtonSystemItem::Save: return "保存";
    case BarButtonSystemItem::Add: return "+";
  }
  // Reached only by a value outside the five cases, such as one cast from an integer.
  return "";
}
constexpr double kSideMargin = 8;
constexpr double kItemGap = 6;
// Also the least width of an item's button, and the height given to a view whose frame has none.
constexpr double kItemHeight = 30;
}  // namespace

// --- BarButtonItem ---

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const std::string& title, BarButtonItemStyle style, Action action) {
  auto b = std::make_shared<BarButtonItem>();
  b->title_ = title;
  b->style_ = style;
  b->action_ = std::move(action);
  return b;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<Image> image, BarButtonItemStyle style, Action action) {
  auto b = std::make_shared<BarButtonItem>();
  b->image_ = std::move(image);
  b->style_ = style;
  b->action_ = std::move(action);
  return b;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
  auto b = std::make_shared<BarButtonItem>();
  // itemView() returns this view as it is and makes no button, so the title, style and tint have
  // no effect on it.
  b->customView_ = std::move(view);
  return b;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem item, Action action) {
  auto b = std::make_shared<BarButtonItem>();
  b->systemItem_ = item;
  b->title_ = systemTitle(item);
  // The Done style is what makes changed() pick the bold font.
  b->style_ = item == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered;
  b->action_ = std::move(action);
  return b;
}

// Copies the stored state into the button, if itemView() has made one; before that the setters
// only store values, and the first itemView() applies them together. onChange comes last, so the
// bar hears of the change when the button already has its new size.
void BarButtonItem::changed() {
  if (button_) {
    button_->setTitle(title_);
    button_->setImage(image_);
    button_->setEnabled(enabled_);
    // A colour set for the state itself, if any.
    auto ownColor = [this](unsigned state) -> std::optional<Color> {
      auto it = attributes_.find(state);
      return it == attributes_.end() ? std::nullopt : it->second.color;
    };
    const TextAttributes normal = titleTextAttributesForState(ControlStateNormal);
    // The first colour set wins: the normal state's attributes, then the item's own tint, then the
    // bar's.
    Color color = normal.color.value_or(tint_.value_or(barTint_));
    button_->setTitleColor(color);
    // ownColor leaves out the fallback to the normal state that titleTextAttributesForState()
    // makes. With that fallback a colour set for the normal state would win here too, and a
    // pressed title would not fade.
    button_->setTitleColor(ownColor(ControlStateHighlighted).value_or(color.withAlpha(0.3)), ControlStateHighlighted);
    button_->setTitleColor(ownColor(ControlStateDisabled).value_or(Color::white(0.5, 0.5)), ControlStateDisabled);
    for (unsigned state : {ControlStateNormal, ControlStateHighlighted, ControlStateDisabled}) {
      const TextAttributes a = titleTextAttributesForState(state);
      if (a.shadowColor) button_->setTitleShadowColor(*a.shadowColor, state);
    }
    if (normal.shadowOffset) button_->titleLabel().setShadowOffset(*normal.shadowOffset);
    for (auto& [state, img] : backgrounds_) button_->setBackgroundImage(img, state);
    // One font serves all the states, so it comes from the normal state's attributes.
    button_->titleLabel().setFont(normal.font.value_or(style_ == BarButtonItemStyle::Done ? Font::boldSystemFont(17)
                                                                                          : Font::systemFont(17)));
    Size s = button_->sizeThatFits(Size());
    // A background image needs room around the title: a content width of 40 gives a button of 60
    // with a background and 40 without, and a content width of 12 without one is raised to 30.
    double pad = backgrounds_.empty() ? 0 : 10;
    // The origin is kept because placing the button is the work of the bar's layoutSubviews().
    button_->setFrame(Rect(button_->frame().origin, Size(std::max(s.width + 2 * pad, kItemHeight), kItemHeight)));
  }
  // A custom view is disabled by no longer taking touches; its look is left to the view.
  if (customView_) customView_->setUserInteractionEnabled(enabled_);
  if (onChange) onChange();
}

void BarButtonItem::setTitle(const std::string& t) { title_ = t; changed(); }
void BarButtonItem::setImage(std::shared_ptr<Image> i) { image_ = std::move(i); changed(); }
void BarButtonItem::setStyle(BarButtonItemStyle s) { style_ = s; changed(); }
void BarButtonItem::setEnabled(bool e) { enabled_ = e; changed(); }
void BarButtonItem::setTintColor(std::optional<Color> c) { tint_ = c; changed(); }
void BarButtonItem::setBarTint(const Color& c) {
  barTint_ = c;
  changed();
}
void BarButtonItem::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
  backgrounds_[state] = std::move(image);
  changed();
}
void BarButtonItem::setTitleTextAttributes(TextAttributes attributes, unsigned state) {
  attributes_[state] = std::move(attributes);
  changed();
}

// Starts from the normal state's attributes and lays the asked state's own over them field by
// field. With a font and red set for normal and only blue for highlighted, highlighted gives the
// normal font in blue.
TextAttributes BarButtonItem::titleTextAttributesForState(unsigned state) const {
  TextAttributes out;
  if (auto it = attributes_.find(ControlStateNormal); it != attributes_.end()) out = it->second;
  if (state == ControlStateNormal) return out;
  if (auto it = attributes_.find(state); it != attributes_.end()) {
    if (it->second.font) out.font = it->second.font;
    if (it->second.color) out.color = it->second.color;
    if (it->second.shadowColor) out.shadowColor = it->second.shadowColor;
    if (it->second.shadowOffset) out.shadowOffset = it->second.shadowOffset;
  }
  return out;
}

// Unlike the title attributes, this does not fall back to the normal state: a state with no image
// of its own gives nullptr.
std::shared_ptr<Image> BarButtonItem::backgroundImageForState(unsigned state) const {
  auto it = backgrounds_.find(state);
  return it == backgrounds_.end() ? nullptr : it->second;
}

void BarButtonItem::trigger() {
  if (!enabled_ || !action_) return;
  // Runs a copy, so the action may call setAction() on this item without destroying the function
  // that is running.
  auto a = action_;
  a(*this);
}

// Makes the button once and returns the same one afterwards. The bar relies on this: rebuild()
// compares views by pointer, and layoutSubviews() calls this again to reach the view it places.
std::shared_ptr<View> BarButtonItem::itemView() {
  if (customView_) return customView_;
  if (!button_) {
    button_ = std::make_shared<Button>(ButtonType::Custom);
    button_->addTarget([this](Control&) { trigger(); }, ControlEventTouchUpInside);
    // onChange is silenced while the new button gets its first styling, since that is no change to
    // the item and the caller is already asking for the view.
    auto keep = onChange;
    onChange = nullptr;
    changed();
    onChange = keep;
  }
  return button_;
}

// --- NavigationItem ---

void NavigationItem::changed() {
  // The bar sets this for its top item only; an edit to an item lower in the stack is stored and
  // shows when the bar next rebuilds.
  if (onChange) onChange();
}
void NavigationItem::setTitle(const std::string& t) { title_ = t; changed(); }
void NavigationItem::setTitleView(std::shared_ptr<View> v) { titleView_ = std::move(v); changed(); }
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  // A null item leaves this side empty.
  left_.clear();
  if (item) left_.push_back(std::move(item));
  changed();
}
void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  right_.clear();
  if (item) right_.push_back(std::move(item));
  changed();
}
void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
  left_ = std::move(items);
  changed();
}
void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
  right_ = std::move(items);
  changed();
}
void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) { back_ = std::move(item); changed(); }
void NavigationItem::setHidesBackButton(bool b, bool) { hidesBackButton_ = b; changed(); }

// --- NavigationBar ---

NavigationBar::NavigationBar() : NavigationBar(Rect(0, 0, 320, kHeight)) {}

// The title label and back button are made once and reused for each top item; rebuild() decides
// whether they are in the bar.
NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::fromRGB255(247, 247, 247));
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setFont(Font::boldSystemFont(17));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  backButton_ = std::make_shared<Button>(ButtonType::Custom);
  backButton_->setTag(-1);
  backButton_->addTarget(
      [this](Control&) {
        // The bar does not pop its own item on a tap. The delegate does, so that the screens and
        // the bar change together.
        if (delegate_) delegate_->navigationBarDidTapBack(*this);
      },
      ControlEventTouchUpInside);
}

NavigationBar::~NavigationBar() {
  // Items are shared and can outlive the bar, so the callbacks of those still in the stack, which
  // point to it, are cleared.
  for (auto& i : items_) {
    i->onChange = nullptr;
    for (auto& b : i->leftBarButtonItems()) b->onChange = nullptr;
    for (auto& b : i->rightBarButtonItems()) b->onChange = nullptr;
  }
}

// Takes null so that callers can pass topItem() without asking whether the stack is empty.
void NavigationBar::watch(NavigationItem* item) {
  if (!item) return;
  item->onChange = [this] { rebuild(); };
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool) {
  // Cleared before the new top is watched: an item in both the old and new lists would otherwise
  // lose the callback it was just given.
  for (auto& i : items_) i->onChange = nullptr;
  items_ = std::move(items);
  watch(topItem());
  rebuild();
}

void NavigationBar::pushNavigationItem(std::shared_ptr<NavigationItem> item, bool) {
  if (!item) return;
  // Only the top item may rebuild the bar, so the old top is let go before the new one covers it.
  if (topItem()) topItem()->onChange = nullptr;
  items_.push_back(std::move(item));
  watch(topItem());
  rebuild();
}

std::shared_ptr<NavigationItem> NavigationBar::popNavigationItem(bool) {
  if (items_.empty()) return nullptr;
  auto top = items_.back();
  // The popped item goes back to the caller and must no longer call into this bar.
  top->onChange = nullptr;
  items_.pop_back();
  watch(topItem());
  rebuild();
  return top;
}

// A rebuild is needed because the tint is handed on to each shown button item and to the back
// button.
void NavigationBar::setTintColor(const Color& c) { tint_ = c; rebuild(); }
void NavigationBar::setBarTintColor(std::optional<Color> c) {
  barTint_ = c;
  if (c) setBackgroundColor(*c);
}
void NavigationBar::setTitleTextAttributes(TitleTextAttributes a) { titleAttributes_ = std::move(a); rebuild(); }
// Changes only what drawRect() paints, so a redraw is enough.
void NavigationBar::setBackgroundImage(std::shared_ptr<Image> image) { background_ = std::move(image); setNeedsDisplay(); }
void NavigationBar::setShadowImage(std::shared_ptr<Image> image) { shadow_ = std::move(image); setNeedsDisplay(); }

BarPosition NavigationBar::barPosition() { return delegate_ ? delegate_->positionForBar(*this) : BarPosition::Top; }

std::string NavigationBar::backButtonTitle() const {
  NavigationItem* back = backItem();
  // With fewer than two items there is nothing to go back to.
  if (!back) return {};
  // An empty title on the back button item counts as none, so the back item's own title is used,
  // and the fixed word comes last.
  if (back->backBarButtonItem() && !back->backBarButtonItem()->title().empty()) return back->backBarButtonItem()->title();
  return back->title().empty() ? "戻る" : back->title();
}

void NavigationBar::rebuild() {
  // The views the top item shows now. One that it showed before and still
  // shows stays in the bar rather than going out and back, so that a finger
  // on it keeps its touch when the item changes its title or buttons.
  NavigationItem* top = topItem();
  std::vector<std::shared_ptr<View>> buttons;
  const auto take = [&](const std::vector<std::shared_ptr<BarButtonItem>>& items) {
    for (auto& item : items) {
      // A changed button item keeps its view, so new positions are enough. Replacing the items
      // themselves goes through the navigation item's callback and a full rebuild.
      item->onChange = [this] { setNeedsLayout(); };
      // Set before itemView(), so a button made there starts with the bar's colour.
      item->setBarTint(tint_);
      buttons.push_back(item->itemView());
    }
  };
  if (top) take(top->leftBarButtonItems());
  // Worked out between the two calls to take(), while buttons holds only the left items: a left
  // item replaces the back button, a right one does not.
  const bool showsBack = top && buttons.empty() && backItem() && !top->hidesBackButton();
  if (top) take(top->rightBarButtonItems());
  const std::shared_ptr<View> titleView = top ? top->titleView() : nullptr;
  std::vector<std::shared_ptr<View>> views = buttons;
  if (titleView) views.push_back(titleView);
  for (auto& v : itemViews_) {
    // The superview test leaves alone a view that has since moved to another parent.
    if (v->superview() == this && std::find(views.begin(), views.end(), v) == views.end()) v->removeFromSuperview();
  }
  if (!top || titleView) titleLabel_->removeFromSuperview();
  if (!showsBack) backButton_->removeFromSuperview();
  // Remembered so that the next rebuild knows which views to take out.
  itemViews_ = std::move(views);
  // An empty stack stops here, after the old views have been removed.
  if (!top) return;
  // Added (or moved to the front) in the order they overlap: the buttons,
  // the back button, the title.
  for (auto& b : buttons) addSubview(b);
  if (showsBack) {
    backButton_->setTitle(backButtonTitle());
    backButton_->setTitleColor(tint_);
    backButton_->setTitleColor(tint_.withAlpha(0.3), ControlStateHighlighted);
    backButton_->titleLabel().setFont(Font::systemFont(17));
    addSubview(backButton_);
  }
  if (titleView) {
    addSubview(titleView);
  } else {
    titleLabel_->setText(top->title());
    titleLabel_->setFont(titleAttributes_.font.value_or(Font::boldSystemFont(17)));
    titleLabel_->setTextColor(titleAttributes_.color.value_or(Color::black()));
    titleLabel_->setShadowColor(titleAttributes_.shadowColor);
    if (titleAttributes_.shadowOffset) titleLabel_->setShadowOffset(*titleAttributes_.shadowOffset);
    addSubview(titleLabel_);
  }
  setNeedsLayout();
  noteChange();
}

// Works inward from both edges: left and right mark the free space still between the items, and
// each placed view moves its mark by its width and the gap. In a bar 320 wide they start at 8 and
// 312; a left item 50 wide sits at 8 and moves left to 64.
void NavigationBar::layoutSubviews() {
  NavigationItem* top = topItem();
  if (!top) return;
  double h = bounds().height();
  double left = kSideMargin, right = bounds().width() - kSideMargin;
  auto place = [&](View& v, bool fromLeft) {
    Rect f = v.frame();
    // A view without a height gets the standard one, and none is taller than the bar. In a bar 44
    // high, an item of 30 is placed at y 7.
    double w = f.width(), vh = std::min(f.height() > 0 ? f.height() : kItemHeight, h);
    if (fromLeft) {
      v.setFrame(Rect(left, (h - vh) / 2, w, vh));
      left += w + kItemGap;
    } else {
      v.setFrame(Rect(right - w, (h - vh) / 2, w, vh));
      right -= w + kItemGap;
    }
  };
  // rebuild() adds the back button only when it should show, so its parent tells whether it needs
  // room.
  if (backButton_->superview() == this) {
    Size s = backButton_->sizeThatFits(Size());
    // Capped at a third of the bar, so that a long title leaves room for the rest. place() then
    // keeps this width and sets the position.
    backButton_->setFrame(Rect(0, 0, std::min(s.width + 8, bounds().width() / 3), kItemHeight));
    place(*backButton_, true);
  }
  for (auto& item : top->leftBarButtonItems()) place(*item->itemView(), true);
  // The first right item ends up nearest the edge, with later ones further in.
  for (auto& item : top->rightBarButtonItems()) place(*item->itemView(), false);
  // The title is centred in the bar when it fits between the items, else in the room left.
  double room = std::max(0.0, right - left);
  if (top->titleView()) {
    View& tv = *top->titleView();
    double w = std::min(tv.frame().width(), room), th = std::min(tv.frame().height(), h);
    // In a bar 320 wide a title view of 100 is centred at x 110; if the left items reach 130, it
    // starts at 130 instead. When the items overlap, say left 200 and right 180, the width is 0
    // and the upper bound is raised to 200, since std::clamp needs it no lower than the lower one.
    double x = std::clamp((bounds().width() - w) / 2, left, std::max(left, right - w));
    tv.setFrame(Rect(x, (h - th) / 2, w, th));
  } else {
    Size s = titleLabel_->sizeThatFits(Size());
    double w = std::min(s.width, room);
    double x = std::clamp((bounds().width() - w) / 2, left, std::max(left, right - w));
    titleLabel_->setFrame(Rect(x, 0, w, h));
  }
}

EdgeInsets NavigationBar::drawingOutsets() {
  return barPosition() == BarPosition::TopAttached ? EdgeInsets(StatusBar::kHeight, 0, 0, 0) : EdgeInsets();
}

void NavigationBar::drawRect(GraphicsContext& ctx, const Rect&) {
  const double under = drawingOutsets().top;
  // The bar's bounds stretched upward by the outset: with 20 above a bar 44 high, it runs from y
  // -20 for 64.
  const Rect back(bounds().x(), bounds().y() - under, bounds().width(), bounds().height() + under);
  if (background_) {
    // The image covers the strip above the bar as well, so no separate fill is needed.
    ctx.drawImageInRect(*background_, back, 1.0);
  } else if (under > 0) {
    // The renderer filled the bar's own bounds with its colour; the strip
    // above them is the bar's to fill.
    ctx.setFillColor(presentationBackgroundColor());
    ctx.fillRect(Rect(back.x(), back.y(), back.width(), under));
  }
  Rect line(0, bounds().height(), bounds().width(), Screen::mainScreen().hairline());
  if (shadow_) {
    // The shadow image hangs below the bar's bottom edge at its own height.
    ctx.drawImageInRect(*shadow_, Rect(0, bounds().height(), bounds().width(), shadow_->size().height), 1.0);
  } else if (!background_) {
    ctx.setFillColor(Color::white(0, 0.3));
    // Drawn only with neither a shadow nor a background image. The line starts at the bottom edge
    // and is shifted up by its thickness to lie inside the bar: 0.5 thick in a bar 44 high, it is
    // at y 43.5.
    ctx.fillRect(line.offsetBy(0, -line.height()));
  }
}

}  // namespace ui
