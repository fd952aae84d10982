// Colours: RGBA components between 0 and 1, or a pattern that tiles an image.
#pragma once

#include <memory>

namespace ui {

class Image;

class Color {
 public:
  double r = 0, g = 0, b = 0, a = 0;

  Color() = default;  // clear
  Color(double red, double green, double blue, double alpha = 1.0) : r(red), g(green), b(blue), a(alpha) {}

  // Components out of 255 (alpha 0..1), as screens write them.
  static Color fromRGB255(double red, double green, double blue, double alpha = 1.0) {
    return Color(red / 255.0, green / 255.0, blue / 255.0, alpha);
  }
  // A grey level between 0 and 1.
  static Color white(double level, double alpha = 1.0) { return Color(level, level, level, alpha); }
  // A colour that tiles the image (a view background of repeated art).
  static Color patternImage(std::shared_ptr<const Image> image);

  static Color clear() { return Color(0, 0, 0, 0); }
  static Color black() { return Color(0, 0, 0, 1); }
  static Color white() { return Color(1, 1, 1, 1); }
  static Color darkGray() { return white(1.0 / 3.0); }
  static Color lightGray() { return white(2.0 / 3.0); }
  static Color gray() { return white(0.5); }
  static Color red() { return Color(1, 0, 0); }
  static Color green() { return Color(0, 1, 0); }
  static Color blue() { return Color(0, 0, 1); }
  static Color yellow() { return Color(1, 1, 0); }
  static Color orange() { return Color(1, 0.5, 0); }

  Color withAlpha(double alpha) const {
    Color c = *this;
    c.a = alpha;
    return c;
  }
  // Components moved a fraction t (0..1) of the way to `to`; a pattern jumps at the end.
  Color interpolated(const Color& to, double t) const;

  bool isPattern() const { return pattern_ != nullptr; }
  const std::shared_ptr<const Image>& pattern() const { return pattern_; }
  bool isClear() const { return a == 0 && !pattern_; }

  bool operator==(const Color& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a && pattern_ == o.pattern_;
  }

 private:
  std::shared_ptr<const Image> pattern_;
};

}  // namespace ui
