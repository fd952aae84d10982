#include "View/VTNavigationBar.h"

#include "Common/VTSystemVersion.h"
#include "View/ScreenImage.h"
#include "View/border.h"

namespace {

std::shared_ptr<ui::Image> barImage(const ui::Color& fill, const ui::Color* line, double barHeight) {
  auto plain = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 44));
  plain->setBackgroundColor(fill);
  if (line) {
    auto lineView = std::make_shared<ui::View>(ui::Rect(0, barHeight - 0.5, 10, 0.5));
    lineView->setBackgroundColor(*line);
    plain->addSubview(lineView);
  }
  return ScreenImage::screenImage(*plain);
}

}  // namespace

VTNavigationBar::VTNavigationBar() : ui::NavigationBar(ui::Rect(0, 0, 320, ui::NavigationBar::kHeight)) {
  initialization();
}

VTNavigationBar::VTNavigationBar(const ui::Rect& frame) : ui::NavigationBar(frame) { initialization(); }

void VTNavigationBar::initialization() {
  // The bar answers the position question itself unless a controller takes over.
  if (!delegate()) setDelegate(this);
  if (!VTSystemVersion::isUpTo("7.0")) return;
  setClipsToBounds(true);
  const ui::Color line = ui::Color::fromRGB255(175, 175, 175);
  setBackgroundImage(barImage(ui::Color::fromRGB255(247, 247, 247), &line, bounds().height()));
  border::setBottomBorderColor(*this, ui::Color::white(0.8), 1);
}

void VTNavigationBar::backgroundGray(bool gray) {
  if (!gray || !VTSystemVersion::isUpTo("7.0")) return;
  setBackgroundImage(barImage(ui::Color::fromRGB255(53, 56, 57), nullptr, bounds().height()));
}
