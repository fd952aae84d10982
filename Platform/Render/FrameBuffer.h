// A reusable picture of a fixed pixel size: the window's frame and the
// benchmark's target. Drawing happens in points at `scale` pixels per point.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "UI/Color.h"
#include "UI/View.h"

typedef struct _cairo_surface cairo_surface_t;

namespace render {

class CairoGraphicsContext;

class FrameBuffer {
 public:
  FrameBuffer(int pixelWidth, int pixelHeight, double scale);
  ~FrameBuffer();
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;

  // Paints every pixel with one colour.
  void fill(const ui::Color& color);
  // Paints the background, draws the view tree with its box at the origin,
  // then lets `overlay` draw on top (in points).
  void draw(ui::View& root, const ui::Color& background,
            const std::function<void(CairoGraphicsContext&)>& overlay = {});

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  double scale() const { return scale_; }
  // 32-bit native-endian ARGB rows (premultiplied), `stride` bytes apart.
  const std::uint8_t* data() const;
  int stride() const;
  cairo_surface_t* surface() const { return surface_; }
  bool writePNG(const std::string& path) const;

 private:
  int width_, height_;
  double scale_;
  cairo_surface_t* surface_;
};

}  // namespace render
