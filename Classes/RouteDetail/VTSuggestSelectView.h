// The advice overlay of a route page: the window covered by a pager of
// half-size pictures of the result screen, one per route of the page's
// group (the main route and its alternatives), under the title
// "おまかせアドバイス" and the advice comment of the route in view; the
// neighbours show dimmed beside it. A tap on a picture switches the page to
// that route and the overlay goes. It sends no request.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/WeakPtr.h"
#include "UI/Controls.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "View/VTLabel.h"

class VTTransitRouteViewController;

// A picture with a shadow and a black veil over it.
class VTSuggestImageView : public ui::ImageView {
 public:
  explicit VTSuggestImageView(std::shared_ptr<ui::Image> image);
  double filterAlpha() const { return filterAlpha_; }
  void setFilterAlpha(double alpha);

 private:
  std::shared_ptr<ui::Layer> filterLayer_;
  double filterAlpha_ = 0;
};

class VTSuggestSelectView : public ui::View, public ui::ScrollViewDelegate {
 public:
  static constexpr const char* kTitle = "おまかせアドバイス";
  static constexpr double kAnimationDuration = 0.5;
  static constexpr double kDimming = 0.3;

  // Pictures the result screen that holds `page` once for every route of the
  // page's group (switching the page through them), over the window's bounds.
  explicit VTSuggestSelectView(std::shared_ptr<VTTransitRouteViewController> page);

  void startAnimation();
  // A tap on the picture of route tag - 1.
  void pushSelect(int tag);
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  // A touch on the overlay itself (its title, comment or backdrop) swipes the pager.
  ui::View* hitTest(ui::Point p, const ui::Event* event) override;

  // The page nearest to the offset: half way counts for the lower page.
  static int pageAt(double offset, double pageWidth);
  // The page width of a window `width` wide.
  static double pageWidth(double width) { return width / 2 + 60; }

  // ---- Inspection ----------------------------------------------------------------------------
  ui::ScrollView* mainScrollView() const { return mainScrollView_.get(); }
  ui::Label* titleLabel() const { return titleLabel_.get(); }
  VTLabel* commentLabel() const { return commentLabel_.get(); }
  ui::PageControl* pageControl() const { return pageControl_.get(); }
  const std::vector<std::shared_ptr<VTSuggestImageView>>& selectViews() const { return selectViews_; }
  VTSuggestImageView* currentView() const { return currentView_.get(); }

 private:
  std::shared_ptr<VTSuggestImageView> picture();
  void addTap(VTSuggestImageView& view);

  std::shared_ptr<VTTransitRouteViewController> routeViewController_;
  std::int64_t subRouteId_ = 0;
  std::int64_t routeCount_ = 0;
  bool chosen_ = false;
  std::shared_ptr<ui::ScrollView> mainScrollView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<VTLabel> commentLabel_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::shared_ptr<VTSuggestImageView> currentView_;
  std::vector<std::shared_ptr<VTSuggestImageView>> selectViews_;
  base::WeakPtrFactory<VTSuggestSelectView> weakFactory_{this};
};
