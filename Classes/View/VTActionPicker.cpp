/*
 * Puts a wheel picker and its bar into a panel that slides over the window, and stands between the
 * picker and the outside objects that supply its content. The constructor prepares the wheel and
 * makes this object its data source and delegate; show() then builds the bar and the sliding
 * content view and adds everything to the window. Questions from the wheel are forwarded through
 * weak pointers, with an empty answer once their target has gone. Both bar buttons end in
 * pushCloseButton(), which slides the content out and removes the panel from the window.
 */
#include "View/VTActionPicker.h"

#include "UI/Application.h"
#include "UI/NavigationBar.h"
#include "UI/Window.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

namespace {

// The delegate's window is preferred and the key window is the fallback; the result can still be
// null, so callers test it.
ui::Window* appWindow() {
  ui::Application& app = ui::Application::shared();
  if (app.delegate()) {
    if (ui::Window* w = app.delegate()->window()) return w;
  }
  return app.keyWindow();
}

}  // namespace

VTActionPicker::VTActionPicker(std::string title, std::weak_ptr<VTActionPickerDelegate> delegate,
                               std::weak_ptr<ui::PickerViewDataSource> dataSource)
    : title_(std::move(title)), delegate_(std::move(delegate)), dataSource_(std::move(dataSource)) {
  // The screen's bounds serve only until a window is known; show() takes the window's bounds
  // again.
  ui::Rect bounds = ui::Screen::mainScreen().bounds();
  if (ui::Window* w = appWindow()) bounds = w->bounds();
  setFrame(bounds);
  setBackgroundColor(ui::Color::clear());
  pickerView_ = std::make_shared<ui::PickerView>();
  // The wheel keeps its own height and is only moved below the 44-point bar and set to the panel's
  // width.
  ui::Rect f = pickerView_->frame();
  f.origin = ui::Point(0, kBarHeight);
  f.size.width = kWidth;
  pickerView_->setFrame(f);
  pickerView_->setDataSource(this);
  pickerView_->setDelegate(this);
  pickerView_->setShowsSelectionIndicator(true);
}

std::shared_ptr<VTActionPicker> VTActionPicker::make(std::string title, std::weak_ptr<VTActionPickerDelegate> delegate,
                                                     std::weak_ptr<ui::PickerViewDataSource> dataSource) {
  return std::make_shared<VTActionPicker>(std::move(title), std::move(delegate), std::move(dataSource));
}

void VTActionPicker::show() {
  // The content starts with its top at the panel's bottom edge, out of sight. A wheel 216 high
  // gives a content height of 216 + 44 = 260.
  const double height = pickerView_->frame().height() + kBarHeight;
  contentView_ = VTStyle::view(ui::Rect(0, bounds().height(), kWidth, height), VTColor::systemBlue());
  navigationBar_ = VTStyle::navigationBar(kWidth, title_, 0);
  // The panel owns the bar and the bar owns these handlers, so a strong reference to the panel
  // here would form a cycle that never frees it.
  auto weak = weakFactory_.weakPtr();
  navigationBar_->topItem()->setLeftBarButtonItem(
      VTStyle::barButton("閉じる", base::bindWeak(weak, [this](ui::BarButtonItem&) { pushCloseButton(); })));
  navigationBar_->topItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Done, base::bindWeak(weak, [this](ui::BarButtonItem&) { pushDoneButton(); })));
  contentView_->addSubview(navigationBar_);
  contentView_->addSubview(pickerView_);
  addSubview(contentView_);
  if (ui::Window* window = appWindow()) {
    setFrame(window->bounds());
    // shared_from_this() needs a panel already owned by a shared_ptr, which is what make()
    // returns.
    window->addSubview(shared_from_this());
  }
  // Read after the frame has taken the window's bounds, so the slide ends at the window's bottom:
  // in a window 480 high, content 260 high stops at y = 220.
  const double panelHeight = bounds().height();
  ui::View::animate(kSlideDuration, [this, panelHeight, height] {
    setBackgroundColor(ui::Color::black().withAlpha(0.5));
    ui::Rect f = contentView_->frame();
    f.origin.y = panelHeight - height;
    contentView_->setFrame(f);
  });
}

void VTActionPicker::pushCloseButton() {
  // The window holds the panel until it has slid away; the slide keeps it alive to its end.
  auto self = std::static_pointer_cast<VTActionPicker>(shared_from_this());
  const double panelHeight = bounds().height();
  ui::View::animate(
      kSlideDuration,
      [self, panelHeight] {
        self->setBackgroundColor(ui::Color::clear());
        // There is no content view before show(); closing then only clears the background and
        // removes the panel.
        if (self->contentView_) {
          ui::Rect f = self->contentView_->frame();
          f.origin.y = panelHeight;
          self->contentView_->setFrame(f);
        }
      },
      [self](bool) { self->removeFromSuperview(); });
}

void VTActionPicker::pushDoneButton() {
  // The delegate hears first, while the wheel is still in place and its selection can be read; a
  // delegate that has gone does not stop the panel from closing.
  if (auto d = delegate_.lock()) d->pickerViewDidFinished(*pickerView_);
  pushCloseButton();
}

int VTActionPicker::numberOfComponentsInPickerView(ui::PickerView& p) {
  auto d = dataSource_.lock();
  // Zero components is what leaves the wheel empty once the data source has gone.
  return d ? d->numberOfComponentsInPickerView(p) : 0;
}

int VTActionPicker::pickerViewNumberOfRowsInComponent(ui::PickerView& p, int component) {
  auto d = dataSource_.lock();
  return d ? d->pickerViewNumberOfRowsInComponent(p, component) : 0;
}

std::optional<std::string> VTActionPicker::pickerViewTitleForRow(ui::PickerView& p, int row, int component) {
  auto d = delegate_.lock();
  // The locked pointer keeps the delegate alive for the length of the call, here and in the other
  // forwards.
  return d ? d->pickerViewTitleForRow(p, row, component) : std::nullopt;
}

std::shared_ptr<ui::View> VTActionPicker::pickerViewViewForRow(ui::PickerView& p, int row, int component,
                                                               std::shared_ptr<ui::View> reusingView) {
  auto d = delegate_.lock();
  return d ? d->pickerViewViewForRow(p, row, component, std::move(reusingView)) : nullptr;
}

double VTActionPicker::pickerViewRowHeightForComponent(ui::PickerView& p, int component) {
  auto d = delegate_.lock();
  return d ? d->pickerViewRowHeightForComponent(p, component) : 0;
}

double VTActionPicker::pickerViewWidthForComponent(ui::PickerView& p, int component) {
  auto d = delegate_.lock();
  return d ? d->pickerViewWidthForComponent(p, component) : 0;
}

void VTActionPicker::pickerViewDidSelectRow(ui::PickerView& p, int row, int component) {
  if (auto d = delegate_.lock()) d->pickerViewDidSelectRow(p, row, component);
}
