// PNG images by name and from bytes, nine-slice drawing and the placeholder.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "Canvas.h"
#include "Render/PngImageProvider.h"
#include "UI/Image.h"

namespace {

struct Images : ::testing::Test {
  void SetUp() override { render::PngImageProvider::install(); }
};

TEST_F(Images, BundleImagesLoadByNameWithOrWithoutExtensionAtScaleTwo) {
  for (const char* name : {"tab_route", "tab_route.png", "tab_route@2x.png"}) {
    auto image = render::PngImageProvider().loadNamed(name);
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->size(), ui::Size(30, 30)) << name;
    EXPECT_EQ(image->scale(), 2);
    EXPECT_TRUE(image->hasPixels());
    EXPECT_EQ(image->name(), name);
  }
  render::PngImageProvider provider;
  EXPECT_FALSE(provider.loadNamed("no_such_image"));
  EXPECT_FALSE(provider.loadNamed(""));
  // Names never leave the image folder.
  EXPECT_FALSE(provider.loadNamed("../Images/tab_route.png"));
}

// PNG bytes of a 2 x 1 picture: opaque green, then red at half alpha.
std::vector<std::uint8_t> twoPixelPNG() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
  cairo_t* cr = cairo_create(s);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 1, 0, 1);
  cairo_rectangle(cr, 0, 0, 1, 1);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
  cairo_rectangle(cr, 1, 0, 1, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::vector<std::uint8_t> bytes;
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int n) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), data, data + n);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  cairo_surface_destroy(s);
  return bytes;
}

TEST_F(Images, DownloadedBytesDecodeToStraightAlphaAndGarbageDoesNot) {
  auto bytes = twoPixelPNG();
  auto image = ui::Image::imageWithData(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 2);
  EXPECT_EQ(image->scale(), 1);
  ui::Color half = image->pixelAt(1, 0);
  EXPECT_NEAR(half.r, 1, 0.01);  // not darkened by premultiplication
  EXPECT_NEAR(half.a, 0.5, 0.01);
  EXPECT_NEAR(image->pixelAt(0, 0).g, 1, 0.01);

  std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
  std::vector<std::uint8_t> garbage = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  for (const auto& bad : {truncated, garbage, std::vector<std::uint8_t>{}}) {
    EXPECT_FALSE(ui::Image::imageWithData(bad));
  }
}

// A chunk of a PNG with its CRC.
std::vector<std::uint8_t> pngChunk(const char* type, const std::vector<std::uint8_t>& data) {
  auto be = [](std::uint32_t v) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                     static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  };
  std::vector<std::uint8_t> out = be(static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  const auto crcBytes = be(static_cast<std::uint32_t>(crc));
  out.insert(out.end(), crcBytes.begin(), crcBytes.end());
  return out;
}

long peakMemoryKB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A downloaded image is outside input of any size it likes to claim: a PNG
// of a few dozen bytes whose text chunk claims 1.6 GB, or whose header
// claims a picture of 20,000 x 20,000 pixels, is refused without the
// decoder setting aside what they claim (the first once made the decoder
// zero 1.6 GB for a 142-byte banner). A real picture after them still loads.
TEST_F(Images, DownloadedBytesThatClaimMoreThanTheyHoldAreRefused) {
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto header = [](std::uint32_t w, std::uint32_t h) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(w >> 24), static_cast<std::uint8_t>(w >> 16),
                                     static_cast<std::uint8_t>(w >> 8),  static_cast<std::uint8_t>(w),
                                     static_cast<std::uint8_t>(h >> 24), static_cast<std::uint8_t>(h >> 16),
                                     static_cast<std::uint8_t>(h >> 8),  static_cast<std::uint8_t>(h),
                                     8, 6, 0, 0, 0};
  };
  auto png = [&](std::initializer_list<std::vector<std::uint8_t>> chunks) {
    std::vector<std::uint8_t> out = signature;
    for (const auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
  };
  // A text chunk whose length says 1.6 GB, followed by a few bytes only.
  std::vector<std::uint8_t> claimedText = {0x61, 0x0b, 0x00, 0x0e, 't', 'E', 'X', 't', 'C', 'o', 'm'};
  const std::vector<std::uint8_t> rows(2 * (1 + 2 * 4), 0);
  std::vector<std::uint8_t> idat(compressBound(static_cast<uLong>(rows.size())));
  uLongf idatSize = idat.size();
  ASSERT_EQ(compress(idat.data(), &idatSize, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
  idat.resize(idatSize);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"a chunk longer than the bytes", png({pngChunk("IHDR", header(2, 2)), claimedText})},
      {"a picture too large", png({pngChunk("IHDR", header(20000, 20000)), pngChunk("IDAT", idat), pngChunk("IEND", {})})},
  };
  for (const auto& c : cases) {
    const long before = peakMemoryKB();
    EXPECT_FALSE(ui::Image::imageWithData(c.bytes)) << c.what;
    EXPECT_LT(peakMemoryKB() - before, 256 * 1024) << c.what << ": the decoder set aside what the bytes claim";
  }
  const auto fine = ui::Image::imageWithData(png({pngChunk("IHDR", header(2, 2)), pngChunk("IDAT", idat), pngChunk("IEND", {})}));
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->pixelWidth(), 2);
}

// A 20 x 20 point picture: red 5-point corners, green edges, blue middle.
std::shared_ptr<ui::Image> capsPicture() {
  const int n = 40;  // pixels at scale 2
  ui::Image::Pixels px(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      bool edgeX = x < 10 || x >= 30, edgeY = y < 10 || y >= 30;
      std::uint8_t* p = &px[(y * n + x) * 4];
      p[0] = edgeX && edgeY ? 255 : 0;
      p[1] = edgeX != edgeY ? 255 : 0;
      p[2] = !edgeX && !edgeY ? 255 : 0;
      p[3] = 255;
    }
  }
  return ui::Image::imageWithPixels(n, n, 2, std::move(px));
}

// cairo's premultiplied native words as straight RGBA bytes: opaque and
// clear pixels as they are, partly covered ones divided back by their
// alpha, an RGB surface's unused byte read as opaque; written over the
// words themselves or into another buffer alike.
TEST_F(Images, CairoWordsBecomeStraightRgbaBytes) {
  struct Case {
    std::uint32_t word;
    bool opaque;
    std::uint8_t r, g, b, a;
  } cases[] = {
      {0xff102030u, false, 0x10, 0x20, 0x30, 0xff},  // opaque
      {0x00000000u, false, 0, 0, 0, 0},              // clear
      {0x80402010u, false, 0x80, 0x40, 0x20, 0x80},  // half covered: 0x40 * 255 / 128, rounded
      {0x01010101u, false, 0xff, 0xff, 0xff, 0x01},  // a trace of white
      {0x7f7f0000u, false, 0xff, 0, 0, 0x7f},        // half red
      {0x12345678u, true, 0x34, 0x56, 0x78, 0xff},   // RGB: the top byte is not alpha
      {0x00abcdefu, true, 0xab, 0xcd, 0xef, 0xff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.word << (c.opaque ? " rgb" : " argb"));
    std::uint8_t words[4];
    std::memcpy(words, &c.word, 4);
    std::uint8_t apart[4] = {};
    render::straightRgbaFromCairo(words, apart, 1, c.opaque);
    render::straightRgbaFromCairo(words, words, 1, c.opaque);
    for (const std::uint8_t* out : {static_cast<const std::uint8_t*>(apart), static_cast<const std::uint8_t*>(words)}) {
      EXPECT_EQ(out[0], c.r);
      EXPECT_EQ(out[1], c.g);
      EXPECT_EQ(out[2], c.b);
      EXPECT_EQ(out[3], c.a);
    }
  }
}

TEST_F(Images, NineSliceKeepsTheCornersAndStretchesTheMiddle) {
  auto plain = capsPicture();
  auto caps = plain->resizableImage(ui::EdgeInsets(5, 5, 5, 5), ui::ImageResizingMode::Stretch);
  auto stretchable = plain->stretchableImage(5, 5);  // right/bottom caps: what remains past one point
  auto tiled = plain->resizableImage(ui::EdgeInsets(5, 5, 5, 5), ui::ImageResizingMode::Tile);
  struct Point {
    double x, y;
    char withCaps;  // 'r' red, 'g' green, 'b' blue
  };
  const Point probes[] = {{2, 2, 'r'},  {97, 57, 'r'}, {97, 2, 'r'}, {2, 57, 'r'},
                          {8, 2, 'g'},  {2, 8, 'g'},   {50, 2, 'g'}, {97, 30, 'g'},
                          {50, 30, 'b'}, {8, 8, 'b'}};
  auto colour = [](rendertest::Rgba c) { return c.r > 200 ? 'r' : c.g > 200 ? 'g' : c.b > 200 ? 'b' : '?'; };
  for (const auto& image : {caps, stretchable, tiled}) {
    rendertest::Canvas canvas(100, 60);
    canvas.ctx().drawImageInRect(*image, ui::Rect(0, 0, 100, 60));
    for (const Point& p : probes) {
      EXPECT_EQ(colour(canvas.at(p.x, p.y)), p.withCaps) << p.x << "," << p.y;
    }
  }
  // Without caps the whole picture stretches: the corner grows.
  rendertest::Canvas whole(100, 60);
  whole.ctx().drawImageInRect(*plain, ui::Rect(0, 0, 100, 60));
  EXPECT_EQ(colour(whole.at(8, 2)), 'r');
  EXPECT_EQ(colour(whole.at(2, 8)), 'r');
}

TEST_F(Images, ACapsImageSmallerThanItsCapsShrinksTheCapsTogether) {
  auto caps = capsPicture()->resizableImage(ui::EdgeInsets(5, 5, 5, 5), ui::ImageResizingMode::Stretch);
  rendertest::Canvas canvas(20, 20);
  canvas.ctx().drawImageInRect(*caps, ui::Rect(0, 0, 6, 6));
  EXPECT_GT(canvas.at(1, 1).r, 200);
  EXPECT_GT(canvas.at(5, 5).r, 200);
  EXPECT_EQ(canvas.at(8, 8).r, 255);  // nothing drawn outside: the white page
  EXPECT_EQ(canvas.at(8, 8).g, 255);
}

TEST_F(Images, AMissingImageDrawsAVisiblePlaceholder) {
  ui::Image::clearCache();
  auto missing = ui::Image::imageNamed("surely_not_in_the_bundle.png");
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->isPlaceholder());
  rendertest::Canvas canvas(60, 60);
  canvas.ctx().drawImageInRect(*missing, ui::Rect(10, 10, 40, 40));
  auto magenta = [](rendertest::Rgba c) { return c.r > 200 && c.g < 60 && c.b > 200; };
  ui::Rect box = canvas.ink(magenta);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_TRUE(ui::Rect(10, 10, 40, 40).contains(box));
  EXPECT_GT(box.width(), 30);
  EXPECT_EQ(canvas.at(5, 5).g, 255);  // outside the rect: untouched
}

TEST_F(Images, PatternColoursTileTheImage) {
  auto tile = ui::Image::imageWithPixels(2, 2, 2, ui::Image::Pixels{255, 0, 0, 255, 0, 0, 255, 255,  //
                                                                    0, 0, 255, 255, 255, 0, 0, 255});
  ASSERT_TRUE(tile);
  rendertest::Canvas canvas(10, 10);
  canvas.ctx().setFillColor(ui::Color::patternImage(tile));
  canvas.ctx().fillRect(ui::Rect(0, 0, 10, 10));
  // One-point tiles: red and blue alternate in both directions.
  EXPECT_GT(canvas.at(0.25, 0.25).r, 200);
  EXPECT_GT(canvas.at(0.75, 0.25).b, 200);
  EXPECT_GT(canvas.at(5.25, 5.25).r, 200);
  EXPECT_GT(canvas.at(5.25, 5.75).b, 200);
}

}  // namespace
