/*
 * Builds image-tiling colours and blends colours component by component.
 */
#include "UI/Color.h"

#include <algorithm>

namespace ui {

Color Color::patternImage(std::shared_ptr<const Image> image) {
  Color c(1, 1, 1, 1);
  c.pattern_ = std::move(image);
  return c;
}

Color Color::interpolated(const Color& to, double t) const {
  // Images can't be mixed, so t = 0.99 still gives the start colour.
  if (pattern_ || to.pattern_) return t >= 1 ? to : *this;
  auto mix = [t](double x, double y) { return x + (y - x) * t; };
  return Color(mix(r, to.r), mix(g, to.g), mix(b, to.b), mix(a, to.a));
}

}  // namespace ui
