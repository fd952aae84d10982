// The operation guide: pages from GuideInfo, the page shown as the scroll
// passes half a page, paging with the page control, the background passing
// touches to the pages, and the guide list re-arming a guide.
#include <memory>

#include "Base/UserDefaults.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTGuideViewController.h"
#include "PersonalTestSupport.h"

namespace {

class Guide : public PersonalTest {
 protected:
  // Makes the guide for a key the window's root, not a presented screen, and settles so that its
  // pages are laid out before a test reads them.
  std::shared_ptr<VTGuideViewController> guide(const std::string& key) {
    auto g = std::make_shared<VTGuideViewController>(key);
    window->setRootViewController(g);
    settle();
    return g;
  }
};

TEST_F(Guide, PagesComeFromTheGuideInfo) {
  auto g = guide(VTGuideFunction::kTimetable);
  EXPECT_EQ(g->modalTransitionStyle(), ui::ModalTransitionStyle::FlipHorizontal);
  EXPECT_EQ(g->titleLabel()->text(), "電車時刻表の使い方");
  EXPECT_EQ(g->pageLabel()->text(), "駅を選ぶ");
  EXPECT_EQ(g->pageControl()->numberOfPages(), 3);
  ui::ScrollView& pages = *g->scrollView();
  // Three pages of 260 points each.
  EXPECT_EQ(pages.contentSize().width, 780);
  ASSERT_EQ(pages.subviews().size() >= 3, true);
  int pictures = 0;
  for (const auto& v : pages.subviews()) {
    auto* image = dynamic_cast<ui::ImageView*>(v.get());
    // The scroll view may hold other views, so only images whose name starts with "guide_" count
    // as pages.
    if (!image || !image->image() || image->image()->name().rfind("guide_", 0) != 0) continue;
    // Each picture sits 16 points inside its 260-point page (16 + 228 + 16), so they start at 16,
    // 276 and 536. The running count also gives the expected name, so the pictures must come in
    // page order.
    EXPECT_EQ(image->frame(), ui::Rect(16 + 260 * pictures, 0, 228, 374));
    EXPECT_EQ(image->image()->name(), "guide_02_0" + std::to_string(pictures + 1));
    ++pictures;
  }
  EXPECT_EQ(pictures, 3);
}

TEST_F(Guide, PageChangesWhenTheScrollPassesHalfAPage) {
  auto g = guide(VTGuideFunction::kTimetable);
  ui::ScrollView& pages = *g->scrollView();
  // The page turns half a page before its start: page 1 starts at 260 and shows from 130, page 2
  // starts at 520 and shows from 390. At 700 the same sum, (700 + 130) / 260, would give 3, so the
  // result has to stop at the last index, 2.
  const std::pair<double, int> cases[] = {{129, 0}, {130, 1}, {389, 1}, {390, 2}, {700, 2}};
  for (const auto& [offset, page] : cases) {
    pages.setContentOffset(ui::Point(offset, 0));
    // Calling the callback by hand means the check does not depend on the scroll view telling its
    // delegate about the new offset.
    g->scrollViewDidScroll(pages);
    EXPECT_EQ(g->pageControl()->currentPage(), page) << offset;
    EXPECT_EQ(g->pageLabel()->text(), g->titles()[static_cast<std::size_t>(page)]);
  }
  pages.setContentOffset(ui::Point(900, 0));  // beyond the last page
  g->scrollViewDidScroll(pages);
  EXPECT_EQ(g->pageControl()->currentPage(), 2);
}

TEST_F(Guide, PageControlScrollsWithoutTheScrollTakingOver) {
  auto g = guide(VTGuideFunction::kTransit);
  g->pageControl()->setCurrentPage(2);
  g->pageControlDidChanged(*g->pageControl());
  // The label changes at once, before the scroll has had time to run.
  EXPECT_EQ(g->pageLabel()->text(), "経路を見比べる");
  settle();
  // Page 2 starts at 2 * 260. On the way there the scroll can pass offsets that belong to pages 0
  // and 1, and these must not set the page control back.
  EXPECT_EQ(g->scrollView()->contentOffset().x, 520);
  EXPECT_EQ(g->pageControl()->currentPage(), 2);
}

TEST_F(Guide, BackgroundPassesTouchesToThePages) {
  auto g = guide(VTGuideFunction::kTraffic);
  // Beside the 260-point strip, on the background itself.
  ui::View* hit = window->hitTest(ui::Point(10, 300), nullptr);
  // The background hands the touch on, so a drag begun beside the strip still moves the pages.
  EXPECT_EQ(hit, g->scrollView());
}

TEST_F(Guide, AnUnknownKeyShowsNoPage) {
  auto g = guide("VTGuideFunctionSomethingElse");
  EXPECT_EQ(g->pageControl()->numberOfPages(), 0);
  EXPECT_EQ(g->scrollView()->contentSize().width, 0);
  // Nothing presented this guide, so there is nothing to return to. The call only has to get
  // through without harm.
  g->pushCloseButton();
}

TEST_F(Guide, ATopScreenShowsItsGuideOnceWhileItsFlagIsOn) {
  auto top = std::make_shared<ui::ViewController>();
  window->setRootViewController(top);
  settle();
  // The flag is stored under the guide's own key.
  base::UserDefaults::standard().set(VTGuideFunction::kBusTimetable, base::Value(true));
  EXPECT_TRUE(VTGuideViewController::presentGuideIfNeeded(*top, VTGuideFunction::kBusTimetable));
  settle();
  auto* shown = dynamic_cast<VTGuideViewController*>(top->presentedViewController());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->function(), VTGuideFunction::kBusTimetable);
  // The flag goes off when the guide is shown, not when it is closed.
  EXPECT_FALSE(base::UserDefaults::standard().boolean(VTGuideFunction::kBusTimetable));
  shown->pushCloseButton();
  // Lets the dismissal finish, so that the refusal below comes from the flag and not from a guide
  // still on screen.
  settle();
  EXPECT_FALSE(VTGuideViewController::presentGuideIfNeeded(*top, VTGuideFunction::kBusTimetable));
}

}  // namespace
