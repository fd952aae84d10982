// The previous and next train overlay: where the stack rests after a drag
// (a table of offsets and velocities), its pictures and titles, and what a
// choice hands to the route page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RouteDetail/VTMovePrevNextView.h"
#include "RouteDetail/VTSuggestSelectView.h"
#include "RouteDetailTestSupport.h"

namespace {

TEST(MovePrevNextRestingTest, WhereTheStackRestsAfterADrag) {
  // The reference screen 480 high: content 1104, the middle at 312, the lower copy at 624.
  const double m = 312, c = 1104;
  struct Case {
    double offset, velocity;
    int page;
  } cases[] = {
      {312, 0, 1},       // lifted at rest in the middle
      {312, 0.01, 2},    // however short a flick up the stack, the next train
      {312, -0.01, 0},   // and down, the previous one
      {469, 0, 2},       // more than half way to the lower copy
      {468, 0, 1},       // exactly half way stays
      {155, 0, 0},       // more than half way to the upper copy
      {156, 0, 0},       // exactly half way counts for the lower page
      {157, 0, 1},
      {-40, 0, 0},       // past the upper end
      {-40, -2, 0},
      {700, 2, 2},       // past the lower end, flicked on: held at the last copy
      {624, 0, 2},
      {0, 0.5, 1},       // from the upper copy flicked back
      {500, -0.3, 1},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(VTMovePrevNextView::restingPage(k.offset, k.velocity, m, c), k.page) << k.offset << " " << k.velocity;
  }
}

struct Asked : VTMovePrevNextViewDelegate {
  void reqestPrevNextSearch(int mode, const std::string& key) override { asked.push_back(std::to_string(mode) + key); }
  std::vector<std::string> asked;
};

class MovePrevNextViewTest : public rd::RouteDetailTest {
 protected:
  std::shared_ptr<VTMovePrevNextView> open(bool isDeparture, bool start = true) {
    result = std::make_shared<ui::View>(window->bounds());
    window->addSubview(result);
    auto overlay = std::make_shared<VTMovePrevNextView>(*result);
    overlay->setDelegate(page);
    overlay->setPrevNextKey("K");
    overlay->setIsDeparture(isDeparture);
    result->addSubview(overlay);
    if (start) overlay->startAnimation();
    return overlay;
  }
  std::shared_ptr<ui::View> result;
  std::shared_ptr<Asked> page = std::make_shared<Asked>();
};

TEST_F(MovePrevNextViewTest, ThePicturesAndTitlesOpenAroundTheMiddle) {
  auto overlay = open(true, false);
  const double h = 568;
  EXPECT_EQ(overlay->frame(), window->bounds());
  EXPECT_DOUBLE_EQ(overlay->midPosition(), h * 2.3 / 2 - h / 2);
  EXPECT_DOUBLE_EQ(overlay->btmPosition(), h * 2.3 - h);
  EXPECT_EQ(overlay->mainScrollView()->contentOffset().y, overlay->midPosition());
  // The copies wait half size beyond the edges, 100 points off their frames' centres.
  EXPECT_EQ(overlay->prevImageView()->frame().y(), h / 4 - 100);
  EXPECT_EQ(overlay->prevLabel()->frame(), ui::Rect(0, overlay->midPosition() + 65, 320, 18));
  EXPECT_EQ(overlay->nextLabel()->frame(), ui::Rect(0, overlay->midPosition() + h - 81, 320, 18));
  EXPECT_EQ(overlay->prevLabel()->text(), "前の列車を検索");
  EXPECT_EQ(overlay->nextLabel()->text(), "次の列車を検索");
  EXPECT_EQ(overlay->prevLabel()->alpha(), 0);
  overlay->startAnimation();
  EXPECT_FALSE(overlay->mainScrollView()->isUserInteractionEnabled());
  advance(0.6);
  EXPECT_TRUE(overlay->mainScrollView()->isUserInteractionEnabled());
  EXPECT_EQ(overlay->currentImageView()->transform(), (ui::AffineTransform{0.5, 0, 0, 0.5, 0, 0}));
  EXPECT_EQ(overlay->prevImageView()->frame().y(), h / 4);
  EXPECT_EQ(overlay->nextImageView()->frame().y(), overlay->btmPosition() + h / 4);
  EXPECT_EQ(overlay->prevLabel()->alpha(), 1);
}

TEST_F(MovePrevNextViewTest, AChoiceAsksForItsTrainThenTheOverlayGoes) {
  struct Case {
    bool isDeparture;
    int index;
    std::vector<std::string> asked;
  } cases[] = {
      {true, 0, {"2K"}}, {true, 2, {"1K"}}, {false, 0, {"4K"}}, {false, 2, {"3K"}}, {true, 1, {}},
  };
  for (const auto& c : cases) {
    page->asked.clear();
    auto overlay = open(c.isDeparture);
    advance(0.6);
    overlay->selectedIndex(c.index);
    EXPECT_FALSE(overlay->mainScrollView()->isUserInteractionEnabled());
    advance(0.4);
    EXPECT_TRUE(page->asked.empty());
    advance(0.2);
    EXPECT_EQ(page->asked, c.asked) << c.index;
    EXPECT_EQ(overlay->superview(), result.get());
    advance(0.6);
    EXPECT_EQ(overlay->superview(), nullptr);
    result->removeFromSuperview();
  }
  // The route page gone: the choice is dropped.
  auto overlay = open(true);
  page.reset();
  overlay->selectedIndex(0);
  advance(1.2);
  EXPECT_EQ(overlay->superview(), nullptr);
}

TEST(SuggestSelectPagingTest, ThePageNearestTheOffsetHalfWayCountingForTheLower) {
  const double p = VTSuggestSelectView::pageWidth(320);
  EXPECT_EQ(p, 220);
  struct Case {
    double offset;
    int page;
  } cases[] = {{0, 0}, {109, 0}, {110, 0}, {111, 1}, {220, 1}, {330, 1}, {331, 2}, {-30, 0}};
  for (const auto& c : cases) EXPECT_EQ(VTSuggestSelectView::pageAt(c.offset, p), c.page) << c.offset;
}

}  // namespace
