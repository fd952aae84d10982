// A picture of a view: its layer tree drawn into a non-opaque image of the
// view's frame size at the fixed scale 2 (not the screen's scale).
#pragma once

#include <functional>
#include <memory>

#include "UI/Image.h"
#include "UI/View.h"

struct ScreenImage {
  static constexpr double kScale = 2.0;
  static std::shared_ptr<ui::Image> screenImage(ui::View& view);

  // The drawing comes from the renderer, which the application's front end
  // installs. Without one, the picture is the view's background colour alone.
  using Snapshotter = std::function<std::shared_ptr<ui::Image>(ui::View& view, double scale)>;
  static void setSnapshotter(Snapshotter snapshotter);
  static bool hasSnapshotter();
};

// A plain colour (rounded like the button) as a button's background for a state.
namespace ui {
class Button;
}
struct BackgroundColorForState {
  static void setBackgroundColor(ui::Button& button, const ui::Color& color, unsigned state);
};
