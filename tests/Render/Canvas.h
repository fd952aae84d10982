// A small drawing surface for render tests: points at scale 2, pixels read
// back as straight RGBA bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "Render/CairoGraphicsContext.h"
#include "UI/Geometry.h"

namespace rendertest {

// Drawing goes through a cairo context into an ARGB32 image surface, and tests then inspect single
// pixels or the bounding box of pixels that match a predicate. Both kinds of readback go through
// pixelOf, which returns unpremultiplied channels from 0 to 255. Callers give and receive
// positions in points, and the scale converts them to and from pixels.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// Pixel (px, py) of an ARGB32 surface, un-premultiplied.
inline Rgba pixelOf(cairo_surface_t* s, int px, int py) {
  // Pending drawing must reach the image memory before it is read directly.
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  if (px < 0 || py < 0 || px >= w || py >= h) return {};
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + py * cairo_image_surface_get_stride(s) + px * 4);
  Rgba c{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff),
         static_cast<int>(p >> 24)};
  if (c.a > 0 && c.a < 255) {
    // Integer division rounds down: a stored red of 64 at alpha 128 gives 127.
    c.r = c.r * 255 / c.a, c.g = c.g * 255 / c.a, c.b = c.b * 255 / c.a;
  }
  return c;
}

// The box (in points) of the pixels matching `ink`, empty when none match.
inline ui::Rect inkBox(cairo_surface_t* s, double scale, const std::function<bool(Rgba)>& ink) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!ink(pixelOf(s, x, y))) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  // x1 and y1 are inclusive, hence the + 1: columns 20 to 79 at scale 2 give x 10 and width 30.
  return ui::Rect(x0 / scale, y0 / scale, (x1 - x0 + 1) / scale, (y1 - y0 + 1) / scale);
}

// The alpha test keeps clear pixels, whose channels are all 0, from counting as dark.
inline bool isDark(Rgba c) { return c.a > 100 && c.r + c.g + c.b < 300; }

class Canvas {
 public:
  Canvas(double widthPoints, double heightPoints, double scale = 2) : scale_(scale) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(widthPoints * scale),
                                          static_cast<int>(heightPoints * scale));
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_scale(cr_, scale, scale);
    ctx_ = std::make_unique<render::CairoGraphicsContext>(cr_);
  }
  ~Canvas() {
    // The graphics context was built on cr_, so it goes first; left to member destruction, it
    // would outlive cr_.
    ctx_.reset();
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  render::CairoGraphicsContext& ctx() { return *ctx_; }
  cairo_surface_t* surface() { return surface_; }
  // The pixel under the point (x, y) in points.
  Rgba at(double x, double y) {
    return pixelOf(surface_, static_cast<int>(x * scale_), static_cast<int>(y * scale_));
  }
  ui::Rect ink(const std::function<bool(Rgba)>& pred = isDark) { return inkBox(surface_, scale_, pred); }

 private:
  double scale_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::unique_ptr<render::CairoGraphicsContext> ctx_;
};

}  // namespace rendertest
