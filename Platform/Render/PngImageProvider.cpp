/*
 * Turns PNG files and downloaded PNG bytes into ui::Image objects holding straight RGBA, and turns
 * such images back into premultiplied cairo surfaces for drawing. Both loading paths end in
 * imageFromSurface, which copies the pixels out row by row and leaves the surface for its caller
 * to destroy. The way back, surfaceForImage, keeps each built surface in a mutex-guarded map keyed
 * by the pixel buffer's address, with a weak pointer that tells whether that buffer still lives.
 */
#include "Render/PngImageProvider.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <mutex>
#include <unistd.h>

#include "Base/Log.h"

namespace render {

namespace {

bool fileExists(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

bool endsWith(const std::string& s, const char* suffix) {
  std::size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

struct ByteReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset = 0;
};

// Cairo expects the full `length` or an error, so a short remainder is refused whole. `offset`
// stays at or below `size`, which keeps the subtraction from wrapping.
cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
  auto* r = static_cast<ByteReader*>(closure);
  if (r->size - r->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, r->data + r->offset, length);
  r->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Downloaded bytes are outside input: the decoder sets aside what a chunk's
// length or the header's picture claims before it reads a byte of it (and
// zeroes it), so bytes that claim more than they hold, or a picture larger
// than any the app shows (a banner is 640 x 100 pixels), are refused here.
constexpr std::uint64_t kMaxDownloadedPixels = 4096 * 4096;

// Walks the chunks after the signature, which the caller has already matched. A chunk is 4 bytes
// of length, 4 of type, the data and 4 of checksum, hence the 12: a 13-byte IHDR at offset 8 puts
// the next chunk at 33. Without an IHDR the answer is false.
bool claimsFit(const std::vector<std::uint8_t>& png) {
  static constexpr std::size_t kSignatureSize = 8;
  bool header = false;
  for (std::size_t at = kSignatureSize; at < png.size();) {
    if (png.size() - at < 12) return false;
    const std::uint64_t length = be32(&png[at]);
    // The check above leaves at least 12 bytes, so this cannot wrap; adding to `length` is avoided
    // for the same reason.
    if (length > png.size() - at - 12) return false;
    if (std::memcmp(&png[at + 4], "IHDR", 4) == 0) {
      if (length < 8) return false;
      const std::uint64_t width = be32(&png[at + 8]), height = be32(&png[at + 12]);
      // Two 32-bit factors cannot overflow a 64-bit product.
      if (width * height > kMaxDownloadedPixels) return false;
      header = true;
    }
    if (std::memcmp(&png[at + 4], "IEND", 4) == 0) break;
    at += 12 + length;
  }
  return header;
}

}  // namespace

void straightRgbaFromCairo(const std::uint8_t* words, std::uint8_t* out, std::size_t count, bool opaque) {
  // RGB24 leaves the top byte undefined, so it is forced to 255 before alpha is read from it.
  const std::uint32_t forcedAlpha = opaque ? 0xff000000u : 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The whole word is read before its bytes are written: `out` may be `words`.
    std::uint32_t p;
    std::memcpy(&p, words + 4 * i, sizeof p);
    p |= forcedAlpha;
    const std::uint32_t a = p >> 24;
    if constexpr (std::endian::native == std::endian::little) {
      if (a == 0 || a == 255) {
        // Nothing to undo: red and blue trade places, read as R, G, B, A bytes.
        const std::uint32_t rgba = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        // For example 0xff112233 becomes 0xff332211, stored in little-endian order as 11 22 33 ff.
        std::memcpy(out + 4 * i, &rgba, sizeof rgba);
        continue;
      }
    }
    std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (a != 0 && a != 255) {  // undo premultiplication
      // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. The cap
      // matters when a colour value exceeds its alpha, which would otherwise not fit a byte.
      r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
      g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
      b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
    }
    out[4 * i + 0] = static_cast<std::uint8_t>(r);
    out[4 * i + 1] = static_cast<std::uint8_t>(g);
    out[4 * i + 2] = static_cast<std::uint8_t>(b);
    out[4 * i + 3] = static_cast<std::uint8_t>(a);
  }
}

std::shared_ptr<ui::Image> imageFromSurface(cairo_surface_t* surface, double scale) {
  // Cairo reports failure through a non-null error surface, so callers may pass a create call's
  // result here unchecked.
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface);
  int h = cairo_image_surface_get_height(surface);
  if (w <= 0 || h <= 0) return nullptr;
  const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  ui::Image::Pixels pixels(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Source rows are `stride` bytes apart and may be padded; the image's rows are packed at w *
    // 4.
    straightRgbaFromCairo(data + static_cast<std::size_t>(y) * stride,
                          pixels.data() + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w), opaque);
  }
  return ui::Image::imageWithPixels(w, h, scale, std::move(pixels));
}

std::shared_ptr<ui::Image> PngImageProvider::loadNamed(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return nullptr;
  std::string folder = folder_.empty() ? ui::imageDirectory() : folder_;
  std::string stem = endsWith(name, ".png") ? name.substr(0, name.size() - 4) : name;
  if (endsWith(stem, "@2x")) stem.resize(stem.size() - 3);
  for (const std::string& candidate : {stem + ".png", stem + "@2x.png", stem}) {
    std::string path = folder + "/" + candidate;
    if (!fileExists(path)) continue;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    auto image = imageFromSurface(surface, 2.0);
    cairo_surface_destroy(surface);
    if (image) {
      image->setName(name);
      return image;
    }
    base::Log::write("image: cannot decode " + path);
  }
  return nullptr;
}

std::shared_ptr<ui::Image> PngImageProvider::decode(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The order matters: the size check guards the comparison, and claimsFit starts past the
  // signature.
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
      !claimsFit(bytes)) {
    return nullptr;
  }
  ByteReader reader{bytes.data(), bytes.size()};
  // Cairo reads the whole stream during this call, so the reader can live on the stack and borrow
  // the bytes.
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
  auto image = imageFromSurface(surface, 1.0);
  cairo_surface_destroy(surface);
  return image;
}

void PngImageProvider::install() { ui::setImageProvider(std::make_shared<PngImageProvider>()); }

namespace {

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// The cache owns one reference of each surface, so whatever is left in it
// is freed with it at exit.
struct CachedSurface {
  // Weak, so the cache does not keep an image's pixels in memory.
  std::weak_ptr<const ui::Image::Pixels> pixels;
  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface;
};

std::mutex gSurfaceMutex;
std::map<const ui::Image::Pixels*, CachedSurface> gSurfaces;

cairo_surface_t* makeSurface(const ui::Image& image) {
  int w = image.pixelWidth(), h = image.pixelHeight();
  const ui::Image::Pixels& px = *image.pixels();
  if (w <= 0 || h <= 0 || px.size() < static_cast<std::size_t>(w) * h * 4) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    const std::uint8_t* in = px.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      std::uint32_t r = in[4 * x], g = in[4 * x + 1], b = in[4 * x + 2], a = in[4 * x + 3];
      // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 leaves
      // the value unchanged and alpha 0 clears it.
      r = (r * a + 127) / 255;
      g = (g * a + 127) / 255;
      b = (b * a + 127) / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Cairo must be told that the pixels were written behind its back.
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

cairo_surface_t* surfaceForImage(const ui::Image& image) {
  const auto& pixels = image.pixels();
  if (!pixels) return nullptr;
  // Held while the surface is built too, so two threads asking for one image do not both build it.
  std::lock_guard<std::mutex> lock(gSurfaceMutex);
  auto it = gSurfaces.find(pixels.get());
  if (it != gSurfaces.end()) {
    // A hit returns the surface as first built, so a buffer's contents must not change after that.
    if (!it->second.pixels.expired()) return cairo_surface_reference(it->second.surface.get());
    gSurfaces.erase(it);  // the buffer's address was reused
  }
  // Drop entries whose images are gone before the cache grows.
  if (gSurfaces.size() > 256) {
    // Live entries stay, so the map can still exceed 256.
    for (auto e = gSurfaces.begin(); e != gSurfaces.end();) {
      if (e->second.pixels.expired()) {
        e = gSurfaces.erase(e);
      } else {
        ++e;
      }
    }
  }
  cairo_surface_t* s = makeSurface(image);
  if (!s) return nullptr;
  gSurfaces[pixels.get()] = CachedSurface{pixels, std::unique_ptr<cairo_surface_t, SurfaceRelease>(s)};
  // The map keeps the first reference and the caller gets a second, so dropping the entry later
  // does not free a surface still in use.
  return cairo_surface_reference(s);
}

}  // namespace render
