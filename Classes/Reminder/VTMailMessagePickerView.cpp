/*
 * Runs the overlay for choosing a canned line and sends the route with it. The first layout builds
 * the panel below the lower edge and slides it up; done, close and a touch on the dimmed area all
 * end in pushCloseButton, which slides it down and removes the overlay. The flag closing_ is
 * shared by these paths, so sending and closing happen once. The manager and the presenting screen
 * are held weakly and checked just before sending.
 */
#include "Reminder/VTMailMessagePickerView.h"

#include "Reminder/VTMailToManager.h"
#include "UI/NavigationBar.h"
#include "UI/Window.h"
#include "View/VTAppShell.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

namespace {
constexpr double kBarHeight = 44;
}  // namespace

const std::vector<std::string>& VTMailMessagePickerView::cannedMessageList() {
  // The position in this list is the row on the wheel. "なし" has to stay first, because
  // pushDoneButton takes row 0 to mean no message.
  static const std::vector<std::string> list = {
      "なし",
      "この電車で着きます。",
      "もうすぐ着きます！",
      "すみません。少し遅れます。",
      "これから帰ります。",
      "これから向かいます。",
      "この電車に乗りましょう。",
      "このルートがおすすめです。",
  };
  return list;
}

VTMailMessagePickerView::VTMailMessagePickerView(ui::ViewController& controller, const base::Value& route,
                                                 const base::Value& condition)
    : controller_(controller.weak_from_this()), route_(route.clone()), condition_(condition.clone()) {
  VTAppShell* shell = VTAppShell::current();
  // Falls back to the screen's bounds when there is no shell or it has no window yet.
  setFrame(shell && shell->window() ? shell->window()->bounds() : ui::Screen::mainScreen().bounds());
  setBackgroundColor(ui::Color::clear());
}

int VTMailMessagePickerView::pickerViewNumberOfRowsInComponent(ui::PickerView&, int) {
  return static_cast<int>(cannedMessageList().size());
}

std::optional<std::string> VTMailMessagePickerView::pickerViewTitleForRow(ui::PickerView&, int row, int) {
  const auto& list = cannedMessageList();
  // A row outside the list gets an empty title instead of an access past the end.
  if (row < 0 || row >= static_cast<int>(list.size())) return std::string();
  return list[static_cast<std::size_t>(row)];
}

void VTMailMessagePickerView::layoutSubviews() {
  ui::View::layoutSubviews();
  // The panel is built once, on the first layout in the window, and slides up.
  if (contentView_ || closing_) return;
  const double height = bounds().height();
  messagePicker_ = std::make_shared<ui::PickerView>();
  // The wheel keeps its own size and only moves down below the bar. A wheel 216 high would give a
  // panel of 216 + 44 = 260.
  ui::Rect wheel = messagePicker_->frame();
  wheel.origin.y = kBarHeight;
  messagePicker_->setFrame(wheel);
  messagePicker_->setDataSource(this);
  messagePicker_->setDelegate(this);
  messagePicker_->setShowsSelectionIndicator(true);
  const double panelHeight = wheel.height() + kBarHeight;

  // Starts with its top at the overlay's lower edge, out of sight. In an overlay 568 high, a panel
  // of 260 slides from y 568 to 308.
  contentView_ = VTStyle::view(ui::Rect(0, height, 320, panelHeight), ui::Color::white().withAlpha(0.9));
  auto bar = std::make_shared<VTNavigationBar>(ui::Rect(0, 0, 320, kBarHeight));
  auto item = std::make_shared<ui::NavigationItem>("定型文");
  // The overlay owns the bar, so it outlives the buttons' actions.
  item->setLeftBarButtonItem(
      ui::BarButtonItem::withTitle("閉じる", ui::BarButtonItemStyle::Bordered, [this](auto&) { pushCloseButton(); }));
  item->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, [this](auto&) { pushDoneButton(); }));
  bar->setItems({item});
  contentView_->addSubview(bar);
  contentView_->addSubview(messagePicker_);
  addSubview(contentView_);

  ui::View::animate(kSlideDuration, [this, height, panelHeight] {
    setBackgroundColor(ui::Color::black().withAlpha(0.5));
    ui::Rect f = contentView_->frame();
    f.origin.y = height - panelHeight;
    contentView_->setFrame(f);
  });
}

void VTMailMessagePickerView::pushCloseButton() {
  // A second tap during the slide would otherwise start another animation and another removal.
  if (closing_) return;
  closing_ = true;
  // Kept alive by the animation until it has left the window.
  auto self = shared_from_this();
  // Null if no layout has built the panel yet; then only the background changes before the overlay
  // is removed.
  std::weak_ptr<ui::View> panel = contentView_;
  const double height = bounds().height();
  ui::View::animate(
      kSlideDuration,
      [self, panel, height] {
        self->setBackgroundColor(ui::Color::clear());
        if (auto p = panel.lock()) {
          ui::Rect f = p->frame();
          f.origin.y = height;
          f.size.width = 320;
          p->setFrame(f);
        }
      },
      [self](bool) { self->removeFromSuperview(); });
}

void VTMailMessagePickerView::pushDoneButton() {
  // pushCloseButton sets closing_ at the end of this method, so a second tap on done cannot send
  // the route again.
  if (closing_) return;
  const int row = messagePicker_ ? messagePicker_->selectedRowInComponent(0) : 0;
  auto manager = manager_.lock();
  auto controller = controller_.lock();
  // If the manager or the presenting screen is gone, nothing is sent, but the overlay still
  // closes.
  if (manager && controller) {
    const auto& list = cannedMessageList();
    std::optional<std::string> message;
    // Row 0 leaves message without a value, so "なし" itself is not sent. Row 3 gives
    // "すみません。少し遅れます。".
    if (row > 0 && row < static_cast<int>(list.size())) message = list[static_cast<std::size_t>(row)];
    // The type picks the channel; a value that is neither kTypeMail nor kTypeLine sends nothing.
    if (type_ == kTypeMail) manager->sendMailTo(*controller, route_, condition_, message);
    if (type_ == kTypeLine) manager->sendLineTo(*controller, route_, condition_, message);
  }
  pushCloseButton();
}

void VTMailMessagePickerView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
  // Only the dimmed area closes the overlay; touches on the panel stay there.
  for (const auto& touch : touches) {
    if (touch->view() == this) {
      pushCloseButton();
      // One such touch is enough, so the remaining touches are skipped and the base class is not
      // called.
      return;
    }
  }
  ui::View::touchesBegan(touches, event);
}
