// Decodes PNG images for ui::Image: bundle images by name from the image
// folder, and downloaded bytes. Bundle art is drawn at @2x, so every bundle
// image has scale 2 whatever its file name; downloaded images have scale 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UI/Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace render {

class PngImageProvider final : public ui::ImageProvider {
 public:
  // Images come from `folder`; empty: ui::imageDirectory() at each load.
  explicit PngImageProvider(std::string folder = {}) : folder_(std::move(folder)) {}

  std::shared_ptr<ui::Image> loadNamed(const std::string& name) override;
  std::shared_ptr<ui::Image> decode(const std::vector<std::uint8_t>& bytes) override;

  // Installs a PngImageProvider as the process-wide provider.
  static void install();

 private:
  std::string folder_;
};

// An image from a cairo ARGB32 surface (premultiplied) at `scale`; null for
// a surface that failed.
std::shared_ptr<ui::Image> imageFromSurface(cairo_surface_t* surface, double scale);
// `count` pixels of cairo's 32-bit native words (premultiplied ARGB, or RGB
// with the top byte unused when `opaque`) as straight RGBA bytes; `out` may
// be `words` itself.
void straightRgbaFromCairo(const std::uint8_t* words, std::uint8_t* out, std::size_t count, bool opaque);

// A cairo surface holding the image's pixels (premultiplied), cached per pixel
// buffer; the caller releases it with cairo_surface_destroy. Null for an
// image without pixels.
cairo_surface_t* surfaceForImage(const ui::Image& image);

}  // namespace render
