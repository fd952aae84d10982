#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Base/Log.h"
#include "UI/GraphicsContext.h"
#include "UI/Image.h"
#include "UI/ImageView.h"

using namespace ui;

namespace {

// A PNG header is all the headless provider reads: signature and IHDR size.
void writePngHeader(const std::filesystem::path& path, std::uint32_t w, std::uint32_t h) {
  std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {w, h}) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>((v >> s) & 0xFF));
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::vector<std::string>& logged() {
  static std::vector<std::string> lines;
  return lines;
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("vt-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setImageProvider(nullptr);
    setImageDirectory(dir.string());
    logged().clear();
    base::Log::setSink([](const std::string& l) { logged().push_back(l); });
    base::Log::setEnabled(true);
  }
  void TearDown() override {
    base::Log::setEnabled(false);
    base::Log::setSink(nullptr);
    setImageDirectory("");
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

}  // namespace

TEST_F(ImageTest, NamedImagesWithOrWithoutExtensionAtScaleTwo) {
  writePngHeader(dir / "btn_a_01_1.png", 30, 60);
  for (const char* name : {"btn_a_01_1.png", "btn_a_01_1"}) {
    auto img = Image::imageNamed(name);
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->isPlaceholder()) << name;
    EXPECT_EQ(img->size(), Size(15, 30)) << name;
    EXPECT_EQ(img->name(), name);
  }
  EXPECT_EQ(Image::imageNamed("btn_a_01_1"), Image::imageNamed("btn_a_01_1"));  // cached
}

TEST_F(ImageTest, MissingImageIsAVisiblePlaceholderLoggedOnce) {
  auto a = Image::imageNamed("nothing.png");
  auto b = Image::imageNamed("nothing.png");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isPlaceholder());
  EXPECT_TRUE(a->hasPixels());
  EXPECT_GT(a->size().width, 0);
  EXPECT_EQ(std::count_if(logged().begin(), logged().end(),
                          [](const std::string& l) { return l.find("nothing.png") != std::string::npos; }),
            1);
  // Paths that leave the image folder are never read.
  std::ofstream(dir.parent_path() / "outside.png") << "x";
  EXPECT_TRUE(Image::imageNamed("../outside")->isPlaceholder());
  std::filesystem::remove(dir.parent_path() / "outside.png");
}

// An empty name is no image: an image view given it draws nothing, where a
// missing name draws the placeholder; neither the log nor the cache hears of it.
TEST_F(ImageTest, AnEmptyNameGivesNoImage) {
  EXPECT_EQ(Image::imageNamed(""), nullptr);
  EXPECT_EQ(Image::imageNamed(""), nullptr);
  EXPECT_TRUE(logged().empty());
  struct Case {
    const char* name;
    std::size_t drawn;
  };
  for (const Case& c : {Case{"", 0}, Case{"nothing.png", 1}}) {
    SCOPED_TRACE(c.name);
    ImageView view(Rect(0, 0, 20, 20));
    view.setImage(Image::imageNamed(c.name));
    RecordingGraphicsContext ctx;
    view.drawRect(ctx, view.bounds());
    EXPECT_EQ(ctx.images().size(), c.drawn);
  }
}

TEST_F(ImageTest, CapsOfStretchableAndResizableImages) {
  auto img = Image::imageWithColor(Color::red(), Size(15, 30));
  auto s = img->stretchableImage(7, 7);
  EXPECT_EQ(s->capInsets(), EdgeInsets(7, 7, 22, 7));  // one point in the middle stretches
  EXPECT_TRUE(s->isResizable());
  EXPECT_EQ(img->stretchableImage(0, 0)->capInsets(), EdgeInsets());
  auto r = img->resizableImage(EdgeInsets(5, 10, 5, 10));
  EXPECT_EQ(r->capInsets(), EdgeInsets(5, 10, 5, 10));
  EXPECT_EQ(r->pixels(), img->pixels());  // the pixels are shared, not copied
  EXPECT_FALSE(img->isResizable());
}

TEST_F(ImageTest, ImagesMadeInCode) {
  auto divider = Image::imageWithColor(Color::white(0.8), Size(1, 10));
  EXPECT_EQ(divider->size(), Size(1, 10));
  EXPECT_EQ(divider->pixelWidth(), 2);
  auto square = Image::roundedRect(Size(20, 20), 5, Color::blue());
  EXPECT_EQ(square->pixelAt(20, 20), Color::blue());  // the middle is filled
  EXPECT_EQ(square->pixelAt(0, 0).a, 0);  // the rounded corner is not
  auto ring = Image::strokedRoundedRect(Size(20, 20), 5, Color::red(), 1);
  EXPECT_EQ(ring->pixelAt(20, 20).a, 0);  // hollow
  EXPECT_GT(ring->pixelAt(20, 0).a, 0.9);  // the top edge is drawn
  EXPECT_EQ(Image::imageWithPixels(2, 2, 2, Image::Pixels(3)), nullptr);  // wrong buffer size
  EXPECT_EQ(Image::imageWithData({1, 2, 3}), nullptr);
}
