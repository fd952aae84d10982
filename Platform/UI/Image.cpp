/*
 * Finds, builds and caches images. imageNamed tries the cache, then the installed provider, then
 * falls back to a placeholder. The built-in provider reads only a PNG's header, so its images have
 * a size but no pixels; the functions that build images fill RGBA buffers, four bytes per pixel,
 * row by row. Provider, cache, reported names and directory share one registry behind one mutex,
 * which must not be held while calling a function that locks it again. Changing the provider or
 * the directory empties the cache.
 */
#include "UI/Image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "Base/Log.h"
#include "BuildPaths.h"

namespace ui {

namespace {

// Reads a PNG's size from its header: enough for layout without decoding.
class HeaderImageProvider final : public ImageProvider {
 public:
  // Bundle art is drawn at twice the point size, whichever spelling its file has.
  std::shared_ptr<Image> loadNamed(const std::string& name) override {
    std::string stem = name;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) stem.resize(stem.size() - 3);
    // Two dots in a row refuse the name, so it cannot climb out of the image directory.
    if (stem.empty() || stem.find("..") != std::string::npos) return nullptr;
    // A file that is absent, too short or not a PNG lets the next spelling have its turn.
    for (const std::string& file : {stem + ".png", stem + "@2x.png", stem}) {
      std::ifstream in(imageDirectory() + "/" + file, std::ios::binary);
      if (!in) continue;
      // 24 bytes reach just past the height: 8 of signature, 8 of chunk length and type, then 4
      // each for width and height.
      std::vector<std::uint8_t> head(24);
      in.read(reinterpret_cast<char*>(head.data()), 24);
      if (in.gcount() != 24) continue;
      if (auto img = fromHeader(head, 2)) return img;
    }
    return nullptr;
  }
  // Raw bytes carry no naming convention, so one pixel counts as one point here.
  std::shared_ptr<Image> decode(const std::vector<std::uint8_t>& bytes) override { return fromHeader(bytes, 1); }

 private:
  static std::shared_ptr<Image> fromHeader(const std::vector<std::uint8_t>& b, double scale) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return nullptr;
    // PNG stores numbers with the high byte first: 0, 0, 1, 64 reads as 320.
    auto be32 = [&](std::size_t i) {
      return (std::uint32_t(b[i]) << 24) | (std::uint32_t(b[i + 1]) << 16) | (std::uint32_t(b[i + 2]) << 8) | b[i + 3];
    };
    auto w = static_cast<int>(be32(16)), h = static_cast<int>(be32(20));
    // Also catches sizes of 2^31 and more, which turn negative in the cast to int.
    if (w <= 0 || h <= 0) return nullptr;
    return std::make_shared<Image>(Size(w / scale, h / scale), scale, nullptr, w, h);
  }
};

// mu guards all the other fields. The cache holds placeholders as well as loaded images.
struct Registry {
  std::mutex mu;
  std::shared_ptr<ImageProvider> provider = std::make_shared<HeaderImageProvider>();
  std::map<std::string, std::shared_ptr<Image>> cache;
  std::set<std::string> reportedMissing;
  std::string directory;
};

Registry& registry() {
  // Built on first use, so it is ready even when called during another file's static
  // initialisation.
  static Registry r;
  return r;
}

// Coverage (0..1) of a pixel by a rounded rectangle, sampled 4 x 4.
double roundedCoverage(double px, double py, const Rect& r, double radius) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      double x = px + (sx + 0.5) / 4, y = py + (sy + 0.5) / 4;
      if (x < r.minX() || x > r.maxX() || y < r.minY() || y > r.maxY()) continue;
      // Clamps the sample to the rect shrunk by the radius; the distance to that point decides. In
      // a 40 x 40 rect with radius 10, (1, 1) clamps to (10, 10) and 162 > 100 leaves it out,
      // while (1, 20) clamps to (10, 20) and 81 keeps it in. The radius must not exceed half the
      // shorter side, or the clamp bounds cross.
      double cx = std::clamp(x, r.minX() + radius, r.maxX() - radius);
      double cy = std::clamp(y, r.minY() + radius, r.maxY() - radius);
      double dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy <= radius * radius) ++inside;
    }
  }
  return inside / 16.0;
}

// Draws a filled shape when lineWidth is 0, otherwise an outline. It works in pixels at two per
// point.
std::shared_ptr<Image> rasterise(Size size, double radius, const Color& color, double lineWidth) {
  const double scale = 2;
  int w = std::max(1, static_cast<int>(std::lround(size.width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(size.height * scale)));
  Image::Pixels px(static_cast<std::size_t>(w) * h * 4, 0);
  Rect outer(0, 0, w, h);
  // Keeps the radius within the half side that roundedCoverage needs.
  double r = std::min(radius * scale, std::min(w, h) / 2.0);
  double lw = lineWidth * scale;
  Rect inner = outer.insetBy(lw, lw);
  double ri = std::max(0.0, r - lw);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double cov = roundedCoverage(x, y, outer, r);
      // An outline is the outer shape's coverage minus the inner one's. When the line is so thick
      // that no inner rect is left, nothing is subtracted and the shape is solid.
      if (lw > 0) cov = std::max(0.0, cov - (inner.isEmpty() || inner.width() < 0 ? 0 : roundedCoverage(x, y, inner, ri)));
      std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      px[i] = static_cast<std::uint8_t>(std::lround(color.r * 255));
      px[i + 1] = static_cast<std::uint8_t>(std::lround(color.g * 255));
      px[i + 2] = static_cast<std::uint8_t>(std::lround(color.b * 255));
      // Only alpha carries the coverage; the colour bytes are not multiplied by it. Half coverage
      // of an opaque colour gives 128.
      px[i + 3] = static_cast<std::uint8_t>(std::lround(color.a * cov * 255));
    }
  }
  return Image::imageWithPixels(w, h, scale, std::move(px));
}

}  // namespace

Image::Image(Size size, double scale, std::shared_ptr<const Pixels> pixels, int pixelWidth, int pixelHeight)
    : size_(size), scale_(scale), pixels_(std::move(pixels)), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight) {}

std::shared_ptr<Image> Image::imageNamed(const std::string& name) {
  // No name asks for no image, as on the phone: nothing to draw, nothing
  // missing (a row whose word has no picture shows none).
  if (name.empty()) return nullptr;
  Registry& reg = registry();
  std::shared_ptr<ImageProvider> provider;
  {
    std::lock_guard<std::mutex> lock(reg.mu);
    auto it = reg.cache.find(name);
    if (it != reg.cache.end()) return it->second;
    // Takes a share of the provider and lets go of the lock before loading: the built-in loadNamed
    // calls imageDirectory, which locks the same mutex. The share keeps the provider alive if
    // another replaces it meanwhile.
    provider = reg.provider;
  }
  std::shared_ptr<Image> img = provider->loadNamed(name);
  if (img) {
    img->setName(name);
  } else {
    img = placeholder(name);
    std::lock_guard<std::mutex> lock(reg.mu);
    // insert succeeds only the first time, so a missing name is logged once until the set is
    // cleared.
    if (reg.reportedMissing.insert(name).second) {
      base::Log::write("image missing: \"" + name + "\" (drawn as a placeholder)");
    }
  }
  std::lock_guard<std::mutex> lock(reg.mu);
  // Placeholders are stored too, so a missing file is not looked for on every call. If two threads
  // load the same name, the later store stays.
  reg.cache[name] = img;
  return img;
}

std::shared_ptr<Image> Image::imageWithData(const std::vector<std::uint8_t>& bytes) {
  // Not cached, and null when the built-in provider finds no valid PNG header.
  return imageProvider().decode(bytes);
}

std::shared_ptr<Image> Image::imageWithPixels(int pixelWidth, int pixelHeight, double scale, Pixels pixels) {
  // The buffer must match exactly: 40 x 40 pixels need 6400 bytes.
  if (pixelWidth <= 0 || pixelHeight <= 0 || scale <= 0 ||
      pixels.size() != static_cast<std::size_t>(pixelWidth) * pixelHeight * 4) {
    return nullptr;
  }
  return std::make_shared<Image>(Size(pixelWidth / scale, pixelHeight / scale), scale,
                                 std::make_shared<const Pixels>(std::move(pixels)), pixelWidth, pixelHeight);
}

std::shared_ptr<Image> Image::imageWithColor(const Color& color, Size size, double scale) {
  // Even an empty size gives one pixel, since imageWithPixels refuses zero.
  int w = std::max(1, static_cast<int>(std::lround(size.width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(size.height * scale)));
  Pixels px(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<std::uint8_t>(std::lround(color.r * 255));
    px[i + 1] = static_cast<std::uint8_t>(std::lround(color.g * 255));
    px[i + 2] = static_cast<std::uint8_t>(std::lround(color.b * 255));
    px[i + 3] = static_cast<std::uint8_t>(std::lround(color.a * 255));
  }
  return imageWithPixels(w, h, scale, std::move(px));
}

std::shared_ptr<Image> Image::roundedRect(Size size, double cornerRadius, const Color& fill) {
  return rasterise(size, cornerRadius, fill, 0);
}

std::shared_ptr<Image> Image::strokedRoundedRect(Size size, double cornerRadius, const Color& stroke,
                                                 double lineWidth) {
  // Half a point is one pixel in rasterise. The minimum also keeps a width of 0 from being taken
  // as a fill.
  return rasterise(size, cornerRadius, stroke, std::max(lineWidth, 0.5));
}

std::shared_ptr<Image> Image::placeholder(const std::string& name) {
  // Magenta and grey squares with a dark cross: impossible to mistake for art.
  const int w = 40, h = 40;
  Pixels px(w * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Both diagonals, each three pixels wide across a row, over squares of 8 pixels.
      bool cross = std::abs(x - y) <= 1 || std::abs(x - (w - 1 - y)) <= 1;
      bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      std::uint8_t r = cross ? 40 : magenta ? 255 : 160, g = cross ? 40 : magenta ? 0 : 160,
                   b = cross ? 40 : magenta ? 255 : 160;
      px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    }
  }
  auto img = imageWithPixels(w, h, 2, std::move(px));
  img->name_ = name;
  img->placeholder_ = true;
  return img;
}

void Image::clearCache() {
  Registry& reg = registry();
  std::lock_guard<std::mutex> lock(reg.mu);
  // Images that callers still hold live on; only the next imageNamed loads afresh.
  reg.cache.clear();
  reg.reportedMissing.clear();
}

Color Image::pixelAt(int px, int py) const {
  // An image known only by its header has no pixels and reads as clear everywhere.
  if (!pixels_ || px < 0 || py < 0 || px >= pixelWidth_ || py >= pixelHeight_) return Color::clear();
  std::size_t i = (static_cast<std::size_t>(py) * pixelWidth_ + px) * 4;
  const Pixels& p = *pixels_;
  return Color(p[i] / 255.0, p[i + 1] / 255.0, p[i + 2] / 255.0, p[i + 3] / 255.0);
}

std::shared_ptr<Image> Image::stretchableImage(double leftCapWidth, double topCapHeight) const {
  EdgeInsets caps(topCapHeight, leftCapWidth, 0, 0);
  // Leaves one point between the caps to stretch: width 30 with a left cap of 10 gives a right cap
  // of 19. A cap of 0 sets no caps on that axis.
  if (leftCapWidth > 0) caps.right = std::max(0.0, size_.width - leftCapWidth - 1);
  if (topCapHeight > 0) caps.bottom = std::max(0.0, size_.height - topCapHeight - 1);
  return resizableImage(caps, ImageResizingMode::Stretch);
}

std::shared_ptr<Image> Image::resizableImage(EdgeInsets capInsets, ImageResizingMode mode) const {
  // Changes a copy, because the original may be shared through the cache. The pixel buffer is
  // shared, not duplicated.
  auto img = std::make_shared<Image>(*this);
  img->capInsets_ = capInsets;
  img->resizingMode_ = mode;
  return img;
}

std::shared_ptr<Image> Image::imageWithRenderingMode(ImageRenderingMode mode) const {
  auto img = std::make_shared<Image>(*this);
  img->renderingMode_ = mode;
  return img;
}

ImageProvider& imageProvider() {
  Registry& reg = registry();
  std::lock_guard<std::mutex> lock(reg.mu);
  // The lock ends on return, so the reference holds only while this provider stays installed or
  // someone else owns it.
  return *reg.provider;
}

void setImageProvider(std::shared_ptr<ImageProvider> provider) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> lock(reg.mu);
  reg.provider = provider ? std::move(provider) : std::make_shared<HeaderImageProvider>();
  // Cleared by hand because clearCache would lock the mutex already held here. Old entries came
  // from the previous provider.
  reg.cache.clear();
  reg.reportedMissing.clear();
}

std::string imageDirectory() {
  Registry& reg = registry();
  std::lock_guard<std::mutex> lock(reg.mu);
  return reg.directory.empty() ? std::string(build::kResourceDir) + "/Images" : reg.directory;
}

void setImageDirectory(const std::string& dir) {
  Registry& reg = registry();
  {
    // The inner scope releases the lock before clearCache takes it again.
    std::lock_guard<std::mutex> lock(reg.mu);
    reg.directory = dir;
  }
  Image::clearCache();
}

}  // namespace ui
