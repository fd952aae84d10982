/*
 * Wraps a text field and an optional cancel button, and acts as the field's own delegate so that
 * its questions and events can be passed on with the search bar as the sender. Text changes take a
 * separate path, through a control target on the field. With no delegate set, beginning, ending
 * and changing text are all allowed.
 */
#include "UI/SearchBar.h"

#include "Base/Text.h"
#include "UI/GraphicsContext.h"

namespace ui {

namespace {
constexpr double kCancelWidth = 80;
constexpr double kFieldHeight = 28;
}  // namespace

SearchBar::SearchBar() : SearchBar(Rect(0, 0, 320, kDefaultHeight)) {}

SearchBar::SearchBar(const Rect& frame) : View(frame) {
  field_ = std::make_shared<TextField>();
  field_->setBorderStyle(TextBorderStyle::RoundedRect);
  field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
  field_->setReturnKeyType(ReturnKeyType::Search);
  field_->setFont(Font::systemFont(14));
  field_->setDelegate(this);
  // Every change the user makes, the clear button's included, reaches the delegate.
  field_->addTarget([this](Control&) {
    if (delegate_) delegate_->searchBarTextDidChange(*this, field_->text());
  }, ControlEventEditingChanged);
  addSubview(field_);
}

// The field is shared and can outlive the bar, so it must not keep this object as its delegate.
SearchBar::~SearchBar() { field_->setDelegate(nullptr); }

void SearchBar::setBackgroundImage(std::shared_ptr<Image> image) {
  backgroundImage_ = std::move(image);
  setNeedsDisplay();
}

void SearchBar::setShowsCancelButton(bool b, bool animated) {
  // A repeated true stops here; otherwise a second cancel button would be added over the first.
  if (b == showsCancel_) return;
  showsCancel_ = b;
  if (b) {
    cancel_ = Button::buttonWithType(ButtonType::System);
    cancel_->setTitle("キャンセル");
    cancel_->addTarget([this](Control&) {
      if (delegate_) delegate_->searchBarCancelButtonClicked(*this);
    }, ControlEventTouchUpInside);
    addSubview(cancel_);
  } else if (cancel_) {
    cancel_->removeFromSuperview();
    cancel_.reset();
  }
  setNeedsLayout();
  if (animated) {
    // Running the pending layout inside the animation block is what makes the frame changes
    // animate.
    View::animate(0.25, [this] { layoutIfNeeded(); });
  } else {
    layoutIfNeeded();
  }
}

void SearchBar::layoutSubviews() {
  Rect b = bounds();
  // At 320 by 44 the field is 320 - 8 - 8 = 304 wide without the button and 320 - 8 - 80 = 232
  // with it, and its top is (44 - 28) / 2 = 8. The max stops a very narrow bar from giving a
  // negative width.
  double right = showsCancel_ ? kCancelWidth : 8;
  field_->setFrame(Rect(8, std::round((b.height() - kFieldHeight) / 2), std::max(0.0, b.width() - 8 - right), kFieldHeight));
  if (cancel_) cancel_->setFrame(Rect(b.width() - kCancelWidth, 0, kCancelWidth, b.height()));
}

void SearchBar::drawRect(GraphicsContext& ctx, const Rect&) {
  if (backgroundImage_) {
    ctx.drawImageInRect(*backgroundImage_, bounds());
    return;
  }
  ctx.setFillColor(barTint_);
  ctx.fillRect(bounds());
}

bool SearchBar::textFieldShouldBeginEditing(TextField&) {
  return !delegate_ || delegate_->searchBarShouldBeginEditing(*this);
}
void SearchBar::textFieldDidBeginEditing(TextField&) {
  if (delegate_) delegate_->searchBarTextDidBeginEditing(*this);
}
bool SearchBar::textFieldShouldEndEditing(TextField&) {
  return !delegate_ || delegate_->searchBarShouldEndEditing(*this);
}
void SearchBar::textFieldDidEndEditing(TextField&) {
  if (delegate_) delegate_->searchBarTextDidEndEditing(*this);
}
bool SearchBar::textFieldShouldChangeCharactersInRange(TextField&, TextRange range, const std::string& replacement) {
  return !delegate_ || delegate_->searchBarShouldChangeTextInRange(*this, range, replacement);
}
bool SearchBar::textFieldShouldReturn(TextField&) {
  // The return key is first offered as text; a delegate that takes it (a
  // single hit chosen, say) answers false and the search button stays unpressed.
  TextRange end{base::text::utf16Length(field_->text()), 0};
  // The range is empty and sits at the end of the text, counted in UTF-16 units, so the delegate
  // sees the newline as an insertion there.
  if (delegate_ && !delegate_->searchBarShouldChangeTextInRange(*this, end, "\n")) return false;
  if (delegate_) delegate_->searchBarSearchButtonClicked(*this);
  return false;
}

}  // namespace ui
