/*
 * Sets the bar up through initialization from both constructors: the bar becomes its own delegate
 * if it has none, and up to and including 7.0 it gets a rendered background image and a bottom
 * border. backgroundGray later swaps that image for a dark one.
 */
#include "View/VTNavigationBar.h"

#include "Common/VTSystemVersion.h"
#include "View/ScreenImage.h"
#include "View/VTStyle.h"
#include "View/border.h"

namespace {

std::shared_ptr<ui::Image> barImage(const ui::Color& fill, const ui::Color* line, double barHeight) {
  auto plain = VTStyle::view(ui::Rect(0, 0, 10, 44), fill);
  // With barHeight 44 the line covers 43.5 to 44, the last half point of the image; a null line
  // leaves the plain fill.
  if (line) plain->addSubview(VTStyle::line(ui::Rect(0, barHeight - 0.5, 10, 0.5), *line));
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
  const ui::Color line = VTColor::lightBarLine();
  setBackgroundImage(barImage(VTColor::lightBar(), &line, bounds().height()));
  border::setBottomBorderColor(*this, VTColor::separator(), 1);
}

void VTNavigationBar::backgroundGray(bool gray) {
  if (!gray || !VTSystemVersion::isUpTo("7.0")) return;
  // Only the image changes here; the border set in initialization stays.
  setBackgroundImage(barImage(VTColor::darkBar(), nullptr, bounds().height()));
}
