/*
 * Builds, shows and dismisses modal panels: alerts that fade in at the centre and sheets that
 * slide up from the bottom. One list of shared pointers holds the shown panels and keeps them
 * alive until their dismissal finishes. Presenting has the subclass build its panel from the
 * titles added so far, wires each button by its tag, and puts the view over the key window. A tap
 * informs the delegate and starts the dismissal, whose last step unlists the panel and makes the
 * newest remaining one modal.
 */
#include "UI/AlertView.h"

#include <algorithm>

#include "UI/Window.h"

namespace ui {

Window* currentKeyWindow();

namespace {

// Panels in the order they were presented, so back() is the newest. The list owns them: a caller
// may drop its own pointer right after showing.
std::vector<std::shared_ptr<ModalPanelView>>& shown() {
  static std::vector<std::shared_ptr<ModalPanelView>> s;
  return s;
}

const Color kActionBlue = Color::fromRGB255(0, 122, 255);
const Color kDestructiveRed = Color::fromRGB255(255, 59, 48);
constexpr double kButtonHeight = 44;

// The width is fixed and the height follows from the wrapped text; callers read it back from the
// frame to place what comes below.
std::shared_ptr<Label> makeLabel(const std::string& text, const Font& font, const Color& color, double width) {
  auto l = std::make_shared<Label>(Rect(0, 0, width, 0));
  l->setText(text);
  l->setFont(font);
  l->setTextColor(color);
  l->setTextAlignment(TextAlignment::Center);
  l->setNumberOfLines(0);
  l->setLineBreakMode(LineBreakMode::WordWrap);
  Size s = l->sizeThatFits(Size(width, 0));
  l->setFrame(Rect(0, 0, width, s.height));
  return l;
}

void addLine(View& on, const Rect& r) { on.layer().addSublayer(Layer::make(r, Color::white(0.8))); }

}  // namespace

// --- ModalPanelView ---

ModalPanelView::ModalPanelView() : View(Screen::mainScreen().bounds()) {}

// The index is the title's position, so the first button gets 0. Titles are only appended, which
// keeps earlier indices valid.
int ModalPanelView::addButtonWithTitle(const std::string& title) {
  titles_.push_back(title);
  return static_cast<int>(titles_.size()) - 1;
}

std::string ModalPanelView::buttonTitleAtIndex(int index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return titles_[static_cast<std::size_t>(index)];
}

Button* ModalPanelView::buttonAtIndex(int index) const {
  // Matched by tag, since buttons_ is in layout order: an alert with cancel 0 and others 1 and 2
  // holds the tags 1, 2, 0.
  for (auto& b : buttons_) {
    if (b->tag() == index) return b.get();
  }
  return nullptr;
}

std::vector<ModalPanelView*> ModalPanelView::visiblePanels() {
  std::vector<ModalPanelView*> out;
  for (auto& p : shown()) out.push_back(p.get());
  return out;
}

void ModalPanelView::dismissAll() {
  // A copy, because each dismissal erases its panel from shown() during the loop. A panel already
  // on its way out ignores the call, and one without a cancel button reports -1.
  auto all = shown();
  for (auto& p : all) p->dismissWithClickedButtonIndex(p->cancelButtonIndex(), false);
}

void ModalPanelView::discardAll() {
  auto all = std::move(shown());
  shown().clear();
  for (auto& p : all) {
    // Read before removal, since a view taken out of its superview no longer leads to the window
    // whose modal view must be cleared.
    Window* w = p->window();
    p->removeFromSuperview();
    // With this false, a present animation that completes later does not report didPresent.
    p->visible_ = false;
    p->dismissing_ = false;
    if (w && w->modalView() == p.get()) w->setModalView(nullptr);
  }
}

// Lets a panel be shown again: the old view goes, and buttons_ is emptied so that buildPanel does
// not add a second button for the same tag.
void ModalPanelView::clearPanel() {
  if (panel_) panel_->removeFromSuperview();
  buttons_.clear();
  panel_ = std::make_shared<View>();
  addSubview(panel_);
}

void ModalPanelView::present(bool slideUp) {
  // Showing twice has no effect, and neither does showing during the dismissal animation, as
  // visible_ stays true until that finishes.
  if (visible_) return;
  Window* w = currentKeyWindow();
  slideUp_ = slideUp;
  // The object must already be owned by a shared_ptr, as `make` arranges.
  auto self = std::static_pointer_cast<ModalPanelView>(shared_from_this());
  // Must come before buildPanel, which places the panel from bounds(). Without a window the main
  // screen's bounds from the constructor stay in use.
  if (w) setFrame(w->bounds());
  setBackgroundColor(Color::white(0, 0.4));
  buildPanel();
  for (auto& b : buttons_) {
    int index = b->tag();
    // Weak, because the panel owns its buttons: a strong pointer in the button's action would form
    // a cycle and the panel would never be freed.
    std::weak_ptr<ModalPanelView> weak = self;
    b->addTarget(
        [weak, index](Control&) {
          if (auto s = weak.lock()) s->tapButton(index);
        },
        ControlEventTouchUpInside);
  }
  // Set and listed before the delegate is told, so a handler that asks for the top alert or
  // visible panels finds this one.
  visible_ = true;
  shown().push_back(self);
  notifyWillPresent();
  if (w) {
    w->addOverlayView(self);
    w->setModalView(this);
    w->layoutIfNeeded();
  }
  auto done = [self](bool) {
    // A panel dismissed while still animating in never reports that it was presented.
    if (self->visible_ && !self->dismissing_) self->notifyDidPresent();
  };
  if (slideUp) {
    Rect target = panel_->frame();
    // Starts just below the bottom edge: with bounds 480 high and a target top of 300, the offset
    // is 180 and the top begins at 480.
    panel_->setFrame(target.offsetBy(0, bounds().height() - target.y()));
    setAlpha(0);
    View::animate(kActionSheetSlideDuration, 0, AnimationOptionCurveEaseOut, [&] {
      panel_->setFrame(target);
      setAlpha(1);
    }, done);
  } else {
    setAlpha(0);
    View::animate(kAlertFadeDuration, 0, AnimationOptionCurveEaseOut, [&] { setAlpha(1); }, done);
  }
}

bool ModalPanelView::tapButton(int index) {
  if (!visible_ || dismissing_ || index < 0 || index >= numberOfButtons()) return false;
  // The clicked handler may dismiss the panel itself, which can drop it from shown(); this pointer
  // keeps it alive. The dismissal below then finds it gone or going and does nothing.
  auto self = shared_from_this();
  notifyClicked(index);
  dismissWithClickedButtonIndex(index, true);
  return true;
}

bool ModalPanelView::tapButtonWithTitle(const std::string& title) {
  for (int i = 0; i < numberOfButtons(); ++i) {
    // With duplicate titles the first one takes the tap.
    if (titles_[static_cast<std::size_t>(i)] == title) return tapButton(i);
  }
  return false;
}

void ModalPanelView::dismissWithClickedButtonIndex(int index, bool animated) {
  if (!visible_ || dismissing_) return;
  // Set before the delegate hears of it, so a handler that dismisses again returns at the guard
  // above and the calls are not repeated.
  dismissing_ = true;
  auto self = std::static_pointer_cast<ModalPanelView>(shared_from_this());
  notifyWillDismiss(index);
  // Holds a strong pointer, so the panel outlives its removal from the list and can still make the
  // final call.
  auto finish = [self, index](bool) {
    Window* w = self->window();
    self->removeFromSuperview();
    self->visible_ = false;
    self->dismissing_ = false;
    std::erase(shown(), self);
    // Only the panel that is modal passes modality on. With A shown and then B, dismissing B makes
    // A modal, while dismissing A first leaves B modal.
    if (w && w->modalView() == self.get()) w->setModalView(shown().empty() ? nullptr : shown().back().get());
    // Last, when the list and the modal view are settled, so the delegate can present another
    // panel from here.
    self->notifyDidDismiss(index);
  };
  if (!animated) {
    finish(true);
    return;
  }
  if (slideUp_) {
    Rect away = panel_->frame().offsetBy(0, bounds().height() - panel_->frame().y());
    View::animate(kActionSheetSlideDuration, 0, AnimationOptionCurveEaseIn, [&] {
      panel_->setFrame(away);
      setAlpha(0);
    }, finish);
  } else {
    View::animate(kAlertFadeDuration, 0, AnimationOptionCurveEaseIn, [&] { setAlpha(0); }, finish);
  }
}

// --- AlertView ---

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate, std::string cancel,
                     std::vector<std::string> others)
    : title_(std::move(title)), message_(std::move(message)) {
  setDelegate(delegate);
  // The cancel button takes index 0 and the others follow from 1. An empty cancel title adds no
  // button, leaves cancelIndex_ at -1 and lets the others start at 0.
  if (!cancel.empty()) cancelIndex_ = addButtonWithTitle(cancel);
  for (auto& o : others) addButtonWithTitle(o);
}

std::shared_ptr<AlertView> AlertView::make(std::string title, std::string message, AlertViewDelegate* delegate,
                                           std::string cancel, std::vector<std::string> others) {
  return std::make_shared<AlertView>(std::move(title), std::move(message), delegate, std::move(cancel),
                                     std::move(others));
}

int AlertView::firstOtherButtonIndex() const {
  for (int i = 0; i < numberOfButtons(); ++i) {
    if (i != cancelIndex_) return i;
  }
  return -1;
}

void AlertView::show() { present(false); }

AlertView* AlertView::topAlert() {
  // Newest first, passing over action sheets. An alert that is fading out still counts, as it
  // stays listed until the fade ends.
  for (auto it = shown().rbegin(); it != shown().rend(); ++it) {
    if (auto* a = dynamic_cast<AlertView*>(it->get())) return a;
  }
  return nullptr;
}

void AlertView::buildPanel() {
  clearPanel();
  const double width = 270, pad = 16;
  double y = 20;
  if (!title_.empty()) {
    auto t = makeLabel(title_, Font::boldSystemFont(17), Color::black(), width - 2 * pad);
    t->setFrame(Rect(pad, y, width - 2 * pad, t->frame().height()));
    panel_->addSubview(t);
    // `y` runs down the panel: a title 20 high puts the message at 20 + 20 + 4 = 44; without a
    // title the message starts at 20.
    y += t->frame().height() + 4;
  }
  if (!message_.empty()) {
    auto m = makeLabel(message_, Font::systemFont(13), Color::black(), width - 2 * pad);
    m->setFrame(Rect(pad, y, width - 2 * pad, m->frame().height()));
    panel_->addSubview(m);
    y += m->frame().height();
  }
  y += 20;
  double line = Screen::mainScreen().hairline();
  auto makeButton = [&](int index, const Rect& frame) {
    auto b = std::make_shared<Button>(frame);
    // The tag carries the button index that present and buttonAtIndex rely on, whatever order the
    // buttons are laid out in.
    b->setTag(index);
    b->setTitle(titles_[static_cast<std::size_t>(index)]);
    b->setTitleColor(kActionBlue);
    b->setTitleColor(kActionBlue.withAlpha(0.4), ControlStateHighlighted);
    b->titleLabel().setFont(index == cancelIndex_ ? Font::boldSystemFont(17) : Font::systemFont(17));
    buttons_.push_back(b);
    panel_->addSubview(b);
  };
  int n = numberOfButtons();
  if (n == 2) {
    // Two buttons share one row, the first on the left.
    addLine(*panel_, Rect(0, y, width, line));
    addLine(*panel_, Rect(width / 2, y, line, kButtonHeight));
    makeButton(0, Rect(0, y, width / 2, kButtonHeight));
    makeButton(1, Rect(width / 2, y, width / 2, kButtonHeight));
    y += kButtonHeight;
  } else {
    // Otherwise a stack, the cancel button at the bottom.
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
      if (i != cancelIndex_) order.push_back(i);
    }
    // The cancel index can be set from outside, so it is checked before makeButton uses it to look
    // up a title.
    if (cancelIndex_ >= 0 && cancelIndex_ < n) order.push_back(cancelIndex_);
    for (int i : order) {
      addLine(*panel_, Rect(0, y, width, line));
      makeButton(i, Rect(0, y, width, kButtonHeight));
      y += kButtonHeight;
    }
  }
  panel_->setBackgroundColor(Color::white(0.97));
  panel_->layer().setCornerRadius(12);
  panel_->setClipsToBounds(true);
  // By now `y` is the full height. In bounds of 320 by 480, a panel 160 high lands at x 25, y 160;
  // the flexible margins keep it centred when the backdrop changes size.
  panel_->setFrame(Rect((bounds().width() - width) / 2, (bounds().height() - y) / 2, width, y));
  panel_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin |
                              AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin);
}

void AlertView::notifyWillPresent() {
  // The delegate is looked up anew for each event, since it may be destroyed between two of them;
  // the alert then carries on without one.
  if (AlertViewDelegate* d = delegate()) d->willPresentAlertView(*this);
}
void AlertView::notifyDidPresent() {
  if (AlertViewDelegate* d = delegate()) d->didPresentAlertView(*this);
}
void AlertView::notifyClicked(int i) {
  if (AlertViewDelegate* d = delegate()) d->clickedButtonAtIndex(*this, i);
}
void AlertView::notifyWillDismiss(int i) {
  if (AlertViewDelegate* d = delegate()) d->willDismissWithButtonIndex(*this, i);
}
void AlertView::notifyDidDismiss(int i) {
  if (AlertViewDelegate* d = delegate()) d->didDismissWithButtonIndex(*this, i);
}

// --- ActionSheet ---

ActionSheet::ActionSheet(std::string title, ActionSheetDelegate* delegate, std::string cancel,
                         std::string destructive, std::vector<std::string> others)
    : title_(std::move(title)) {
  setDelegate(delegate);
  // With a destructive title, two others and a cancel title, the indices are 0, 1 and 2, and 3. An
  // empty title adds no button, so later indices move down.
  if (!destructive.empty()) destructiveIndex_ = addButtonWithTitle(destructive);
  for (auto& o : others) addButtonWithTitle(o);
  if (!cancel.empty()) cancelIndex_ = addButtonWithTitle(cancel);
}

std::shared_ptr<ActionSheet> ActionSheet::make(std::string title, ActionSheetDelegate* delegate, std::string cancel,
                                               std::string destructive, std::vector<std::string> others) {
  return std::make_shared<ActionSheet>(std::move(title), delegate, std::move(cancel), std::move(destructive),
                                       std::move(others));
}

int ActionSheet::firstOtherButtonIndex() const {
  for (int i = 0; i < numberOfButtons(); ++i) {
    // Skips both special buttons wherever they are, as their indices can be changed after
    // construction.
    if (i != cancelIndex_ && i != destructiveIndex_) return i;
  }
  return -1;
}

void ActionSheet::showInView(View*) { present(true); }

ActionSheet* ActionSheet::topSheet() {
  for (auto it = shown().rbegin(); it != shown().rend(); ++it) {
    if (auto* a = dynamic_cast<ActionSheet*>(it->get())) return a;
  }
  return nullptr;
}

void ActionSheet::buildPanel() {
  clearPanel();
  const double margin = 8, width = bounds().width() - 2 * margin;
  double line = Screen::mainScreen().hairline();
  auto group = std::make_shared<View>();
  group->setBackgroundColor(Color::white(0.97));
  group->layer().setCornerRadius(4);
  group->setClipsToBounds(true);
  double y = 0;
  if (!title_.empty()) {
    auto t = makeLabel(title_, Font::systemFont(13), Color::white(0.56), width - 32);
    t->setFrame(Rect(16, 14, width - 32, t->frame().height()));
    group->addSubview(t);
    // The title has 14 above and 14 below, so one 16 high puts the first button at 44.
    y = t->frame().height() + 28;
  }
  auto makeButton = [&](int index, View& on, double top) {
    auto b = std::make_shared<Button>(Rect(0, top, width, kButtonHeight));
    b->setTag(index);
    b->setTitle(titles_[static_cast<std::size_t>(index)]);
    Color c = index == destructiveIndex_ ? kDestructiveRed : kActionBlue;
    b->setTitleColor(c);
    b->setTitleColor(c.withAlpha(0.4), ControlStateHighlighted);
    b->titleLabel().setFont(index == cancelIndex_ ? Font::boldSystemFont(20) : Font::systemFont(20));
    buttons_.push_back(b);
    on.addSubview(b);
  };
  for (int i = 0; i < numberOfButtons(); ++i) {
    if (i == cancelIndex_) continue;
    // Only a first button without a title above it starts at 0, and it needs no line along the
    // group's top edge.
    if (y > 0) addLine(*group, Rect(0, y, width, line));
    makeButton(i, *group, y);
    y += kButtonHeight;
  }
  // The group's height is known only after its rows are placed.
  group->setFrame(Rect(0, 0, width, y));
  panel_->addSubview(group);
  double total = y;
  if (cancelIndex_ >= 0) {
    auto cancel = std::make_shared<View>(Rect(0, y + margin, width, kButtonHeight));
    cancel->setBackgroundColor(Color::white());
    cancel->layer().setCornerRadius(4);
    cancel->setClipsToBounds(true);
    makeButton(cancelIndex_, *cancel, 0);
    panel_->addSubview(cancel);
    // Two rows give y 88, so the cancel button sits at 96 and the total is 140. In bounds 480 high
    // the panel's top is then 480 - 140 - 8 = 332.
    total = y + margin + kButtonHeight;
  }
  panel_->setFrame(Rect(margin, bounds().height() - total - margin, width, total));
  // Keeps the sheet at the bottom edge and stretches it when the backdrop changes size.
  panel_->setAutoresizingMask(AutoresizingFlexibleTopMargin | AutoresizingFlexibleWidth);
  // The cancel button's frame inside its own rounded view starts at 0.
  if (Button* b = buttonAtIndex(cancelIndex_)) b->setFrame(Rect(0, 0, width, kButtonHeight));
}

void ActionSheet::notifyWillPresent() {
  if (ActionSheetDelegate* d = delegate()) d->willPresentActionSheet(*this);
}
void ActionSheet::notifyDidPresent() {
  if (ActionSheetDelegate* d = delegate()) d->didPresentActionSheet(*this);
}
void ActionSheet::notifyClicked(int i) {
  if (ActionSheetDelegate* d = delegate()) d->clickedButtonAtIndex(*this, i);
}
void ActionSheet::notifyWillDismiss(int i) {
  if (ActionSheetDelegate* d = delegate()) d->willDismissWithButtonIndex(*this, i);
}
void ActionSheet::notifyDidDismiss(int i) {
  if (ActionSheetDelegate* d = delegate()) d->didDismissWithButtonIndex(*this, i);
}

}  // namespace ui
