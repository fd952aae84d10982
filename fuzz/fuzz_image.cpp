// Any bytes as a downloaded image (an ad banner's creative, a report's
// poster icon) through the platform's image loader, as the screens load
// them: ui::Image::imageWithData with the renderer's PNG decoder. Nothing
// crashes or runs out of memory; an image that loads has pixels for every
// point of its size, and the renderer makes the surface it draws it from,
// of the same size, holding the same pixels. A server that sends a hostile
// image writes right checksums: each chunk's CRC is set right before the
// image is loaded, so that the fuzzer's changes reach the decoder instead of
// stopping at the first checksum.
#include <cairo.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "Base/Log.h"
#include "Render/PngImageProvider.h"
#include "UI/Image.h"

namespace {

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The chunks after the signature, each with its CRC made right, as far as
// the chunks' lengths lead.
void setChecksums(std::vector<std::uint8_t>& png) {
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = be32(&png[at]);
    if (length > png.size() - at - 12) break;
    const std::uint32_t crc =
        static_cast<std::uint32_t>(crc32(0, &png[at + 4], static_cast<uInt>(length + 4)));
    std::uint8_t* out = &png[at + 8 + length];
    out[0] = static_cast<std::uint8_t>(crc >> 24);
    out[1] = static_cast<std::uint8_t>(crc >> 16);
    out[2] = static_cast<std::uint8_t>(crc >> 8);
    out[3] = static_cast<std::uint8_t>(crc);
    at += length + 12;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = [] {
    base::Log::setEnabled(false);
    render::PngImageProvider::install();
    return true;
  }();
  (void)installed;

  std::vector<std::uint8_t> bytes(data, data + size);
  setChecksums(bytes);
  const auto image = ui::Image::imageWithData(bytes);
  if (!image) return 0;
  const int w = image->pixelWidth(), h = image->pixelHeight();
  check(w > 0 && h > 0, "a loaded image has pixels");
  check(image->hasPixels() && image->pixels()->size() == static_cast<std::size_t>(w) * h * 4,
        "every pixel of the image is held");
  check(image->size().width * image->scale() == w && image->size().height * image->scale() == h,
        "the size in points is the pixels at the scale");

  cairo_surface_t* surface = render::surfaceForImage(*image);
  check(surface != nullptr && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS, "the image can be drawn");
  check(cairo_image_surface_get_width(surface) == w && cairo_image_surface_get_height(surface) == h,
        "the drawn surface has the image's size");
  // The corners come back as they were (opaque ones exactly: premultiplying
  // changes nothing there).
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* drawn = cairo_image_surface_get_data(surface);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w - 1, h - 1}}) {
    const std::uint8_t* in = image->pixels()->data() + (static_cast<std::size_t>(y) * w + x) * 4;
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(drawn + static_cast<std::size_t>(y) * stride + x * 4);
    check((pixel >> 24) == in[3], "the drawn alpha is the image's");
    if (in[3] == 255) {
      check(((pixel >> 16) & 0xff) == in[0] && ((pixel >> 8) & 0xff) == in[1] && (pixel & 0xff) == in[2],
            "an opaque pixel is drawn as it is");
    }
  }
  cairo_surface_destroy(surface);
  return 0;
}
