/*
 * Answers a GET for a banner with a PNG built in memory on each request, so no image file is
 * needed. The route maps the size text to points, bannerPng doubles them to pixels and supplies a
 * colour function, and rgbPng samples that function row by row, deflates the rows with zlib and
 * wraps them in PNG chunks.
 */
#include "AdRoutes.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gateway {

namespace {

// Appends the most significant byte first, as PNG requires, whatever the host's byte order: 640
// becomes 00 00 02 80.
void put32(std::string& out, std::uint32_t v) {
  out += static_cast<char>((v >> 24) & 0xFF);
  out += static_cast<char>((v >> 16) & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
  out += static_cast<char>(v & 0xFF);
}

// The length counts the data alone, while the CRC covers type and data, hence the joined body.
void chunk(std::string& png, const char* type, const std::string& data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  put32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string rgbPng(int w, int h, const PixelFunction& pixel) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(h) * (1 + w * 3));
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < w; ++x) {
      for (unsigned char c : pixel(x, y)) raw += static_cast<char>(c);
    }
  }
  // size goes in as the buffer's capacity and comes back as the compressed length, so IDAT must
  // take size bytes, not packed.size(). A zlib failure yields an empty string.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<Bytef> packed(size);
  if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9) != Z_OK)
    return {};
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  put32(ihdr, static_cast<std::uint32_t>(w));
  put32(ihdr, static_cast<std::uint32_t>(h));
  ihdr += '\x08';  // bit depth
  ihdr += '\x02';  // RGB
  // Compression method, filter method and no interlacing, completing IHDR's 13 bytes.
  ihdr += std::string(3, '\0');
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), size));
  chunk(png, "IEND", "");
  return png;
}

std::string bannerPng(int width, int height) {
  const int w = width * 2, h = height * 2;
  return rgbPng(w, h, [w, h](int x, int y) -> std::array<unsigned char, 3> {
    // Two pixels make a one-point frame at scale 2.
    bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
    // A pale panel with a darker band through the middle and a frame.
    bool band = y > h * 2 / 5 && y < h * 3 / 5 && x > w / 8 && x < w * 7 / 8;
    if (border) return {150, 150, 160};
    if (band) return {200, 214, 232};
    return {236, 240, 244};
  });
}

void addAdRoutes(LocalGateway& gateway) {
  gateway.addRoute("GET", "/ads/banner", [](const Request& request) {
    std::string size = request.param("size");
    int w = 0, h = 0;
    if (size == "320x50") {
      w = 320, h = 50;
    } else if (size == "300x250") {
      w = 300, h = 250;
    } else {
      return Response::ng(404);
    }
    Response r;
    r.contentType = "image/png";
    r.body = bannerPng(w, h);
    return r;
  });
}

}  // namespace gateway
