/*
 * Draws a view through one process-wide snapshot function, with a flat fill of the view's
 * background colour when none is installed or it returns no image, and makes button backgrounds by
 * drawing a temporary view the same way.
 */
#include "View/ScreenImage.h"

#include "UI/Button.h"

namespace {
ScreenImage::Snapshotter& snapshotter() {
  static ScreenImage::Snapshotter s;
  return s;
}
}  // namespace

void ScreenImage::setSnapshotter(Snapshotter s) { snapshotter() = std::move(s); }
bool ScreenImage::hasSnapshotter() { return static_cast<bool>(snapshotter()); }

std::shared_ptr<ui::Image> ScreenImage::screenImage(ui::View& view) {
  // Pending layout is settled first, so the picture shows subviews where they belong.
  view.layoutIfNeeded();
  if (auto& s = snapshotter()) {
    if (auto image = s(view, kScale)) return image;
  }
  return ui::Image::imageWithColor(view.backgroundColor(), view.frame().size, kScale);
}

// Size and corner radius are read at the time of the call; a button resized afterwards keeps the
// old picture.
void BackgroundColorForState::setBackgroundColor(ui::Button& button, const ui::Color& color, unsigned state) {
  const ui::Size size = button.frame().size;
  auto plain = std::make_shared<ui::View>(ui::Rect(0, 0, size.width, size.height));
  plain->setBackgroundColor(color);
  plain->layer().setCornerRadius(button.layer().cornerRadius());
  button.setBackgroundImage(ScreenImage::screenImage(*plain), state);
}
