// Images: a size in points, a scale, and RGBA pixels once decoded. Named
// images come from the process-wide ImageProvider (the renderer decodes PNGs
// from Resources/Images); without one, named images keep their size from the
// file header and carry no pixels, which is all headless layout needs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UI/Color.h"
#include "UI/Geometry.h"

namespace ui {

enum class ImageRenderingMode { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };
enum class ImageResizingMode { Tile = 0, Stretch = 1 };

class Image {
 public:
  // Straight (not premultiplied) RGBA, 4 bytes per pixel, rows top to bottom.
  using Pixels = std::vector<std::uint8_t>;

  Image() = default;
  Image(Size size, double scale, std::shared_ptr<const Pixels> pixels, int pixelWidth, int pixelHeight);

  // A named image from the bundle: "btn_a_01_1.png" or "btn_a_01_1". Cached by
  // name. A missing image gives a visible placeholder (logged once); an
  // empty name gives none (null).
  static std::shared_ptr<Image> imageNamed(const std::string& name);
  // An image decoded from bytes (a downloaded PNG); null when they do not decode.
  static std::shared_ptr<Image> imageWithData(const std::vector<std::uint8_t>& bytes);
  // Pixels made in code, pixelWidth x pixelHeight at `scale`.
  static std::shared_ptr<Image> imageWithPixels(int pixelWidth, int pixelHeight, double scale, Pixels pixels);
  // A size-only image that fills itself with one colour.
  static std::shared_ptr<Image> imageWithColor(const Color& color, Size size = Size(1, 1), double scale = 2);
  // A rounded square (or rectangle) filled with a colour, or stroked with a
  // line of `lineWidth` points when lineWidth > 0; scale 2.
  static std::shared_ptr<Image> roundedRect(Size size, double cornerRadius, const Color& fill);
  static std::shared_ptr<Image> strokedRoundedRect(Size size, double cornerRadius, const Color& stroke, double lineWidth);
  // The placeholder drawn for a missing image.
  static std::shared_ptr<Image> placeholder(const std::string& name);
  // Empties the named-image cache (tests switching providers).
  static void clearCache();

  Size size() const { return size_; }
  double scale() const { return scale_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  bool hasPixels() const { return pixels_ != nullptr; }
  const std::shared_ptr<const Pixels>& pixels() const { return pixels_; }
  // RGBA of the pixel (transparent outside or when there are no pixels).
  Color pixelAt(int px, int py) const;

  // Parts kept unstretched at each edge when the image is drawn larger.
  const EdgeInsets& capInsets() const { return capInsets_; }
  ImageResizingMode resizingMode() const { return resizingMode_; }
  bool isResizable() const { return !capInsets_.isZero(); }
  // Left cap and top cap; the right and bottom caps are what remains beyond
  // one stretched point (0 cap: that direction stretches whole).
  std::shared_ptr<Image> stretchableImage(double leftCapWidth, double topCapHeight) const;
  std::shared_ptr<Image> resizableImage(EdgeInsets capInsets, ImageResizingMode mode = ImageResizingMode::Tile) const;
  double leftCapWidth() const { return capInsets_.left; }
  double topCapHeight() const { return capInsets_.top; }

  ImageRenderingMode renderingMode() const { return renderingMode_; }
  std::shared_ptr<Image> imageWithRenderingMode(ImageRenderingMode mode) const;

  // The bundle name it was loaded by (empty for images made in code).
  const std::string& name() const { return name_; }
  bool isPlaceholder() const { return placeholder_; }
  void setName(std::string name) { name_ = std::move(name); }

 private:
  Size size_;
  double scale_ = 1;
  std::shared_ptr<const Pixels> pixels_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  EdgeInsets capInsets_;
  ImageResizingMode resizingMode_ = ImageResizingMode::Tile;
  ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
  std::string name_;
  bool placeholder_ = false;
};

// Loads images for Image::imageNamed / imageWithData. The renderer installs
// one that decodes PNGs; answers null for a missing name or undecodable bytes.
class ImageProvider {
 public:
  virtual ~ImageProvider() = default;
  // `name` as the caller gave it ("x.png" or "x"); the provider tries both
  // spellings and the @2x file.
  virtual std::shared_ptr<Image> loadNamed(const std::string& name) = 0;
  virtual std::shared_ptr<Image> decode(const std::vector<std::uint8_t>& bytes) = 0;
};

// The process-wide provider: a header-reading one (sizes, no pixels) from
// Resources/Images until another is installed. Installing clears the cache.
ImageProvider& imageProvider();
void setImageProvider(std::shared_ptr<ImageProvider> provider);

// The folder named images come from (build::kResourceDir + "/Images" unless set).
std::string imageDirectory();
void setImageDirectory(const std::string& dir);

}  // namespace ui
