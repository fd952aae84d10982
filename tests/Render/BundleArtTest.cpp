// The application's art: every name of the art table (Tools/art/images.tsv)
// loads from Resources/Images at its size in points, takes the caps the
// screens give it, and is a real picture, never the placeholder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "ArtTable.h"
#include "Base/Bundle.h"
#include "BuildPaths.h"
#include "Render/PngImageProvider.h"
#include "UI/Image.h"

namespace {

art::ArtTable bundleTable() { return art::readArtTable(std::string(build::kSourceDir) + "/Tools/art/images.tsv"); }

struct BundleArt : ::testing::Test {
  void SetUp() override {
    ui::setImageDirectory(std::string(build::kResourceDir) + "/Images");
    render::PngImageProvider::install();
    table = bundleTable();
    ASSERT_TRUE(table.ok()) << table.error;
  }
  void TearDown() override { ui::setImageDirectory(""); }
  art::ArtTable table;
};

bool hasInk(const ui::Image& image) {
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      if (image.pixelAt(x, y).a > 0.05) return true;
    }
  }
  return false;
}

TEST_F(BundleArt, EveryNameLoadsAtItsSizeWithItsCaps) {
  for (const art::ArtEntry& e : table.entries) {
    SCOPED_TRACE(e.name);
    for (const std::string& spelling : {e.name, e.name + ".png"}) {
      auto image = ui::Image::imageNamed(spelling);
      ASSERT_TRUE(image);
      ASSERT_FALSE(image->isPlaceholder()) << spelling;
      EXPECT_EQ(image->size(), ui::Size(e.width, e.height)) << spelling;
    }
    auto image = ui::Image::imageNamed(e.name);
    EXPECT_EQ(image->scale(), 2);
    ASSERT_TRUE(image->hasPixels());
    EXPECT_TRUE(hasInk(*image)) << "nothing drawn";
    for (const art::Caps& c : e.caps) {
      std::shared_ptr<ui::Image> capped;
      if (c.form == art::Caps::Form::Stretch) {
        // One point past each cap is what stretches, so both caps lie inside.
        EXPECT_LT(c.left, e.width);
        EXPECT_LT(c.top, e.height);
        capped = image->stretchableImage(c.left, c.top);
        EXPECT_EQ(capped->leftCapWidth(), c.left);
        EXPECT_EQ(capped->topCapHeight(), c.top);
      } else {
        EXPECT_LE(c.left + c.right, e.width);
        EXPECT_LE(c.top + c.bottom, e.height);
        capped = image->resizableImage(ui::EdgeInsets(c.top, c.left, c.bottom, c.right));
        EXPECT_EQ(capped->capInsets(), ui::EdgeInsets(c.top, c.left, c.bottom, c.right));
      }
      EXPECT_EQ(capped->size(), image->size());
      EXPECT_EQ(capped->pixels(), image->pixels());
    }
  }
}

// The states of one control ("_1", "_2", "_on" ...) are different pictures.
TEST_F(BundleArt, StatesOfOneControlDiffer) {
  std::map<std::string, std::vector<std::string>> byStem;
  for (const art::ArtEntry& e : table.entries) {
    std::string stem = e.name;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_on") == 0) {
      stem.resize(stem.size() - 3);
    } else if (stem.size() > 2 && stem[stem.size() - 2] == '_' && std::isdigit(static_cast<unsigned char>(stem.back())) &&
               stem.compare(0, 6, "guide_") != 0) {
      stem.resize(stem.size() - 2);
    }
    byStem[stem].push_back(e.name);
  }
  for (const auto& [stem, names] : byStem) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      for (std::size_t k = i + 1; k < names.size(); ++k) {
        auto a = ui::Image::imageNamed(names[i])->pixels(), b = ui::Image::imageNamed(names[k])->pixels();
        ASSERT_TRUE(a && b) << names[i] << ", " << names[k];
        EXPECT_NE(*a, *b) << names[i] << " and " << names[k] << " are the same picture";
      }
    }
  }
}

// Nothing in the image folder escapes the table, so every image has its size
// and role written down and is drawn by the art tool.
TEST_F(BundleArt, EveryBundleImageIsInTheTable) {
  std::set<std::string> listed;
  for (const art::ArtEntry& e : table.entries) listed.insert(e.name);
  for (const auto& file : std::filesystem::directory_iterator(std::string(build::kResourceDir) + "/Images")) {
    if (file.path().extension() != ".png") continue;
    EXPECT_TRUE(listed.count(file.path().stem().string())) << file.path().filename();
  }
}

// The guide pages of the bundle's guide list are the guide pictures: one
// page title per picture "guide_FF_PP", the same title the picture shows.
TEST_F(BundleArt, GuidePagesHaveTheirPictures) {
  base::Value guide = base::Bundle::mainBundle().propertyListForResource("GuideInfo");
  const char* sections[] = {"Transit", "Timetable", "BusTimetable", "Traffic"};
  std::size_t pictures = 0;
  for (const art::ArtEntry& e : table.entries) pictures += e.kind == "guide";
  std::size_t pages = 0;
  for (int f = 1; f <= 4; ++f) {
    const base::Value& titles = guide.at({"root", sections[f - 1], "pageTitles"});
    ASSERT_GT(titles.size(), 0u) << sections[f - 1];
    for (std::size_t p = 0; p < titles.size(); ++p) {
      char name[48];
      std::snprintf(name, sizeof name, "guide_%02d_%02zu", f, p + 1);
      auto row = std::find_if(table.entries.begin(), table.entries.end(), [&](auto& e) { return e.name == name; });
      ASSERT_NE(row, table.entries.end()) << name;
      EXPECT_EQ(titles[p].string(), row->role) << name;
      ++pages;
    }
  }
  EXPECT_EQ(pages, pictures);
}

// The time area of a station row carries the time label (68 points wide from
// its left edge), whose unit mark ends near that width for a time of four
// digits: the previous/next marks keep to the strip right of it, so the mark
// and "発"/"着" never meet. Left of it each pixel row is the plain ground, one
// colour across.
TEST_F(BundleArt, TheTimeAreaKeepsItsMarksRightOfTheTimeLabel) {
  constexpr double kTimeLabelWidth = 68;
  for (const char* name : {"btn_a_92_1", "btn_a_92_2"}) {
    SCOPED_TRACE(name);
    auto image = ui::Image::imageNamed(name);
    ASSERT_TRUE(image && image->hasPixels());
    const int plainColumns = static_cast<int>(kTimeLabelWidth * image->scale());
    ASSERT_LT(plainColumns, image->pixelWidth());
    int marked = 0;
    for (int y = 0; y < image->pixelHeight(); ++y) {
      const ui::Color ground = image->pixelAt(0, y);
      for (int x = 1; x < plainColumns; ++x) {
        const ui::Color c = image->pixelAt(x, y);
        if (std::abs(c.r - ground.r) + std::abs(c.g - ground.g) + std::abs(c.b - ground.b) > 0.02) ++marked;
      }
    }
    EXPECT_EQ(marked, 0) << "pixels of the marks inside the time label's width";
  }
}

TEST(ArtTable, RejectsMalformedRowsWithTheirLine) {
  const std::string header = "name\twidth\theight\tkind\tcaps\tframe\trole\n";
  struct Case {
    const char* row;
    const char* error;
  };
  const Case cases[] = {
      {"a\t10\t10\ticon\t-\t-\tx\na\t10\t10\ticon\t-\t-\ty\n", "line 3: duplicate name a"},
      {"a\t0\t10\ticon\t-\t-\tx\n", "line 2: a: bad size"},
      {"a\tinf\t10\ticon\t-\t-\tx\n", "line 2: a: bad size"},
      {"a\t10\t10\tsticker\t-\t-\tx\n", "line 2: a: unknown kind sticker"},
      {"a\t10\t10\tbutton\tstretch 4\t-\tx\n", "line 2: a: bad caps \"stretch 4\""},
      {"a\t10\t10\tbutton\tinsets 1 2 3 x\t-\tx\n", "line 2: a: bad caps \"insets 1 2 3 x\""},
      {"a\t10\t10\tpattern\t-\t20by10\tx\n", "line 2: a: bad frame 20by10"},
      {"a\t10\t10\ticon\t-\n", "line 2: expected 7 tab-separated columns, found 5"},
  };
  for (const Case& c : cases) {
    art::ArtTable t = art::parseArtTable(header + c.row);
    EXPECT_FALSE(t.ok()) << c.row;
    EXPECT_TRUE(t.entries.empty());
    EXPECT_EQ(t.error, c.error);
  }
  art::ArtTable good =
      art::parseArtTable("# comment\n" + header + "b\t30\t20\tbutton\tstretch 7 7;insets 1 2 3 4\t100x20\tkit\n");
  ASSERT_TRUE(good.ok()) << good.error;
  ASSERT_EQ(good.entries.size(), 1u);
  const art::ArtEntry& b = good.entries[0];
  EXPECT_EQ(b.caps.size(), 2u);
  EXPECT_EQ(b.caps[1].form, art::Caps::Form::Insets);
  EXPECT_EQ(b.caps[1].right, 4);
  ASSERT_TRUE(b.frame);
  EXPECT_EQ(b.frame->first, 100);
  EXPECT_EQ(b.line, 3);
}

}  // namespace
