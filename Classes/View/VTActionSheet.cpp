/*
 * Builds a sheet of choice rows from an array value and runs it from slide-in to removal. The
 * constructor only stores the rows and prepares the title; show() creates the panel, one button
 * per row and the close button, which all share a single touch handler. Button tags carry the
 * meaning: 0 closes, and a row's tag is its index plus one. A touch goes through pushButton(),
 * which updates the selection and its radio marks, informs the delegate and then slides the panel
 * out. The selected index lives in the sheet, so it can be set before or after show().
 */
#include "View/VTActionSheet.h"

#include "Base/Check.h"
#include "UI/Application.h"
#include "UI/ImageView.h"
#include "UI/Window.h"
#include "View/VTStyle.h"

namespace {

// Can return null when the application has neither a delegate window nor a key window; callers
// test for that.
ui::Window* appWindow() {
  ui::Application& app = ui::Application::shared();
  if (app.delegate()) {
    if (ui::Window* w = app.delegate()->window()) return w;
  }
  return app.keyWindow();
}

// A bundle image, or a plain drawing of our own when the bundle lacks it.
std::shared_ptr<ui::Image> imageOr(const std::string& name, const std::function<std::shared_ptr<ui::Image>()>& fallback) {
  auto image = ui::Image::imageNamed(name);
  // A placeholder counts as a missing image, so the drawn fallback is used for it too.
  if (image && !image->isPlaceholder()) return image;
  auto drawn = fallback();
  // The drawing takes the bundle name, so code that looks at an image's name sees the same one
  // either way.
  drawn->setName(name);
  return drawn;
}

}  // namespace

VTActionSheet::VTActionSheet(const std::string& title, std::weak_ptr<VTActionSheetDelegate> delegate,
                             base::Value buttonObjects)
    : buttonTitleArray_(std::move(buttonObjects)), delegate_(std::move(delegate)) {
  ui::Rect bounds = ui::Screen::mainScreen().bounds();
  if (ui::Window* w = appWindow()) bounds = w->bounds();
  setFrame(bounds);
  setBackgroundColor(ui::Color::clear());
  titleLabel_ = VTStyle::label(ui::Rect(0, 13, kPanelWidth, 20), VTFont::system(16), ui::Color::white(),
                               ui::TextAlignment::Center);
  titleLabel_->setShadowColor(ui::Color::black().withAlpha(0.5));
  titleLabel_->setShadowOffset(ui::Size(0, -1));
  titleLabel_->setText(title);
}

std::shared_ptr<VTActionSheet> VTActionSheet::make(const std::string& title,
                                                   std::weak_ptr<VTActionSheetDelegate> delegate,
                                                   base::Value buttonObjects) {
  return std::make_shared<VTActionSheet>(title, std::move(delegate), std::move(buttonObjects));
}

int VTActionSheet::rowCount() const {
  // A value that is not an array counts as no rows, leaving a sheet with just the title and the
  // close button.
  return buttonTitleArray_.isArray() ? static_cast<int>(buttonTitleArray_.size()) : 0;
}

// Three rows give 55 x 4 + 59 = 279. The close button then spans y = 215 to 260, which leaves 19
// points below it.
double VTActionSheet::panelHeight() const { return kRowPitch * (rowCount() + 1) + 59; }

std::shared_ptr<ui::Image> VTActionSheet::radioImage(bool marked) const {
  const std::string name = marked ? "btn_a_34_1" : "btn_a_34_3";
  return imageOr(name, [marked] {
    // A radius of 15 on a 30-point square makes a full circle.
    return marked ? ui::Image::roundedRect(ui::Size(30, 30), 15, VTColor::systemBlue())
                  : ui::Image::strokedRoundedRect(ui::Size(30, 30), 15, ui::Color::white(0.6), 2);
  });
}

void VTActionSheet::show() {
  ui::Window* window = appWindow();
  if (window) {
    // The frame must match the window before bounds() is read below, because the panel's start and
    // end positions both come from it.
    setFrame(window->bounds());
    window->addSubview(shared_from_this());
  }
  const double height = panelHeight();
  contentView_ = VTStyle::view(ui::Rect(0, bounds().height(), kPanelWidth, height), ui::Color::clear());
  auto background = std::make_shared<ui::ImageView>(contentView_->bounds());
  background->setImage(imageOr("bgd_a_01", [] { return ui::Image::imageWithColor(ui::Color::fromRGB255(38, 42, 48)); }));
  background->setContentMode(ui::ContentMode::ScaleToFill);
  background->setAlpha(0.9);
  contentView_->addSubview(background);
  contentView_->addSubview(titleLabel_);

  // Bound weakly because the sheet owns the panel, whose buttons hold this handler; a strong
  // reference would keep the sheet alive for good.
  auto onPush = base::bindWeak(weakFactory_.weakPtr(),
                               [this](ui::Control& sender) { pushButton(base::downcast<ui::Button>(sender)); });
  // Made once before the loop and shared by all the rows.
  const auto rowNormal = imageOr("btn_a_35_1", [] {
    // The 6-point corners lie inside the 9-point caps, so stretching the 20-point image to 278 x
    // 45 does not distort them.
    return ui::Image::roundedRect(ui::Size(20, 20), 6, ui::Color::white(0.97))->stretchableImage(9, 9);
  });
  const auto rowPressed = imageOr("btn_a_35_2", [] {
    return ui::Image::roundedRect(ui::Size(20, 20), 6, VTColor::systemBlue())->stretchableImage(9, 9);
  });
  // Rows are built only here; an array set after show() does not change buttons already on the
  // panel.
  for (int i = 0; i < rowCount(); ++i) {
    const base::Value& row = buttonTitleArray_[static_cast<std::size_t>(i)];
    // Row 2 sits at y = 44 + 55 x 2 = 154 and gets tag 3.
    auto button = std::make_shared<ui::Button>(ui::Rect(21, 44 + kRowPitch * i, 278, 45));
    button->setBackgroundImage(rowNormal, ui::ControlStateNormal);
    button->setBackgroundImage(rowPressed, ui::ControlStateHighlighted);
    // Starting at 1 keeps tag 0 free for the close button.
    button->setTag(i + 1);
    auto mark = std::make_shared<ui::ImageView>(ui::Rect(11, 7, 30, 30));
    mark->setTag(kRadioTag);
    mark->setImage(radioImage(i == selectIndex_));
    mark->setHighlightedImage(imageOr("btn_a_34_2", [] {
      return ui::Image::roundedRect(ui::Size(30, 30), 15, ui::Color::white());
    }));
    // The mark and both labels lie on top of the button, so they must not take touches meant for
    // it.
    mark->setUserInteractionEnabled(false);
    button->addSubview(mark);
    auto title = VTStyle::label(ui::Rect(47, 7, 140, 30), VTFont::bold(18), ui::Color::black());
    title->setHighlightedTextColor(ui::Color::white());
    title->setText(std::string(row["title"].string()));
    title->setUserInteractionEnabled(false);
    button->addSubview(title);
    auto subtitle =
        VTStyle::label(ui::Rect(190, 7, 70, 30), VTFont::system(16), ui::Color::black(), ui::TextAlignment::Right);
    subtitle->setText(std::string(row["subtitle"].string()));
    subtitle->setUserInteractionEnabled(false);
    button->addSubview(subtitle);
    button->addTarget(onPush, ui::ControlEventTouchUpInside);
    contentView_->addSubview(button);
  }
  // Placed where the next row would start, plus 6 points of extra space.
  auto close = std::make_shared<ui::Button>(ui::Rect(21, 44 + kRowPitch * rowCount() + 6, 278, 45));
  close->setBackgroundImage(imageOr("btn_a_36_1", [] {
    return ui::Image::roundedRect(ui::Size(20, 20), 6, ui::Color::fromRGB255(120, 126, 134))->stretchableImage(9, 9);
  }), ui::ControlStateNormal);
  close->setTitle("閉じる");
  close->setTitleColor(ui::Color::white());
  close->titleLabel().setFont(VTFont::bold(18));
  close->setTitleShadowColor(ui::Color::black().withAlpha(0.4));
  close->titleLabel().setShadowOffset(ui::Size(0, -1));
  close->setTag(0);
  close->addTarget(onPush, ui::ControlEventTouchUpInside);
  contentView_->addSubview(close);
  addSubview(contentView_);

  const double sheetHeight = bounds().height();
  // The animations run at once, inside this call.
  ui::View::animate(kSlideDuration, [this, sheetHeight, height] {
    setBackgroundColor(ui::Color::black().withAlpha(0.5));
    ui::Rect f = contentView_->frame();
    f.origin.y = sheetHeight - height;
    contentView_->setFrame(f);
  });
}

void VTActionSheet::setSelectIndex(int index) {
  // Choosing the marked row again needs no redraw; pushButton() still informs the delegate.
  if (index == selectIndex_) return;
  selectIndex_ = index;
  refreshMarks();
}

void VTActionSheet::refreshMarks() {
  // Before show() there are no marks to update; show() draws them from the stored index.
  if (!contentView_) return;
  for (const auto& sub : contentView_->subviews()) {
    // Skips the close button by its tag and anything that is not a button, such as the background
    // and the title.
    if (sub->tag() == 0 || !dynamic_cast<ui::Button*>(sub.get())) continue;
    if (auto* mark = dynamic_cast<ui::ImageView*>(sub->viewWithTag(kRadioTag))) {
      // Every row is redrawn, which clears the old mark and sets the new one in the same pass.
      mark->setImage(radioImage(sub->tag() == selectIndex_ + 1));
    }
  }
}

void VTActionSheet::pushButton(ui::Button& button) {
  // Keeps the sheet alive through the delegate call and the slide out.
  auto self = std::static_pointer_cast<VTActionSheet>(shared_from_this());
  if (button.tag() != 0) {
    setSelectIndex(button.tag() - 1);
    // Runs before the slide and after the selection is stored, so the delegate can already read
    // the new index from the sheet. Tag 3 is reported as index 2.
    if (auto d = delegate_.lock()) d->actionSheet(nullptr, selectIndex_);
  }
  std::weak_ptr<ui::View> weakPanel = contentView_;
  const double sheetHeight = bounds().height();
  ui::View::animate(
      kSlideDuration,
      [self, weakPanel, sheetHeight] {
        self->setBackgroundColor(ui::Color::clear());
        if (auto panel = weakPanel.lock()) {
          ui::Rect f = panel->frame();
          f.origin.y = sheetHeight;
          panel->setFrame(f);
        }
      },
      [self](bool) { self->removeFromSuperview(); });
}
