/*
 * Lets the user choose among a page's routes by their pictures. The constructor photographs the
 * route in view, then switches the page through the others and photographs each, putting those
 * into a paging scroll view at half size. startAnimation shrinks the full-size current picture and
 * moves it into the pager. Scrolling updates the page dots, comment and dimming, and a tap
 * switches the page, enlarges the tapped picture and removes the overlay. Throughout, selectViews_
 * is ordered by route index, and a picture's tag is that index plus one.
 */
#include "RouteDetail/VTSuggestSelectView.h"

#include "Common/VTSystemVersion.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "UI/Application.h"
#include "UI/GestureRecognizer.h"
#include "UI/Layer.h"
#include "UI/Window.h"
#include "View/ScreenImage.h"
#include "View/VTStyle.h"

namespace {

const ui::AffineTransform kHalfSize = ui::AffineTransform::makeScale(0.5, 0.5);

ui::Rect windowBounds() {
  if (ui::Window* window = ui::Application::shared().keyWindow()) return window->bounds();
  return ui::Screen::mainScreen().bounds();
}

// A picture of the screen that shows the page, as it is drawn now.
std::shared_ptr<ui::Image> shotOf(ui::View& view) {
  // A route switch may leave layout pending; it is settled first so that the picture shows the new
  // route in place.
  view.layoutIfNeeded();
  return ScreenImage::screenImage(view);
}

}  // namespace

// ---- A picture -----------------------------------------------------------------------------------

VTSuggestImageView::VTSuggestImageView(std::shared_ptr<ui::Image> image) : ui::ImageView(image) {
  layer().setShadowColor(ui::Color::black());
  layer().setShadowOffset(ui::Size(0, 1));
  layer().setShadowRadius(5);
  layer().setShadowOpacity(1);
  // The veil starts clear and takes its size from the bounds at construction. The half-size
  // transform scales it together with the picture.
  filterLayer_ = ui::Layer::make(bounds(), ui::Color::black().withAlpha(0));
  layer().addSublayer(filterLayer_);
}

void VTSuggestImageView::setFilterAlpha(double alpha) {
  filterAlpha_ = alpha;
  filterLayer_->setBackgroundColor(ui::Color::black().withAlpha(alpha));
}

// ---- The overlay ---------------------------------------------------------------------------------

std::shared_ptr<VTSuggestImageView> VTSuggestSelectView::picture() {
  // Prefers the parent screen's view, so the picture includes what surrounds the page; without a
  // parent the page's own view is taken.
  ui::ViewController* screen = routeViewController_->parentViewController();
  ui::View& shown = screen && screen->view() ? *screen->view() : *routeViewController_->view();
  return std::make_shared<VTSuggestImageView>(shotOf(shown));
}

void VTSuggestSelectView::addTap(VTSuggestImageView& view) {
  view.setUserInteractionEnabled(true);
  // The tag is copied into the handler here, so it has to be set before this call. A later change
  // of tag would not reach the tap.
  const int tag = view.tag();
  view.addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
      base::bindWeak(weakFactory_.weakPtr(), [this, tag](ui::GestureRecognizer&) { pushSelect(tag); })));
}

VTSuggestSelectView::VTSuggestSelectView(std::shared_ptr<VTTransitRouteViewController> page)
    : ui::View(windowBounds()), routeViewController_(std::move(page)) {
  const ui::Rect b = bounds();
  // For a window 320 wide, p is 220: a half-size picture of 160 with 30 points on each side.
  const double w = b.width(), h = b.height(), p = pageWidth(w);
  auto background = VTStyle::imageView(b, "prevnextBackground.png");
  background->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  background->setUserInteractionEnabled(false);
  addSubview(background);

  subRouteId_ = routeViewController_->subRouteId();
  routeCount_ = routeViewController_->subRouteCount();

  // A window of one page, half the screen high, where the full frame was
  // centred; the neighbours show beside it.
  mainScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, -20, w, h));
  mainScrollView_->setBounds(ui::Rect(0, 0, p, h / 2));
  // The height of 0 leaves no content to scroll vertically.
  mainScrollView_->setContentSize(ui::Size(p * static_cast<double>(routeCount_), 0));
  mainScrollView_->setShowsHorizontalScrollIndicator(false);
  mainScrollView_->setShowsVerticalScrollIndicator(false);
  mainScrollView_->setPagingEnabled(true);
  // The pager is one page wide, so clipping would hide the neighbouring pictures.
  mainScrollView_->setClipsToBounds(false);
  mainScrollView_->setContentOffset(ui::Point(p * static_cast<double>(subRouteId_), 0));
  // Set after the starting offset: scrollViewDidScroll uses pageControl_, which does not exist yet
  // at this point.
  mainScrollView_->setDelegate(this);

  titleLabel_ = VTStyle::label(ui::Rect(0, 20, 320, 18), VTFont::bold(18), ui::Color::white());
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  titleLabel_->setText(kTitle);
  titleLabel_->setUserInteractionEnabled(false);
  addSubview(titleLabel_);

  commentLabel_ = std::make_shared<VTLabel>(ui::Rect(0, 45, 320, 50));
  commentLabel_->setTextAlignment(ui::TextAlignment::Center);
  commentLabel_->setBackgroundColor(ui::Color::clear());
  commentLabel_->setTextColor(ui::Color::white(236.0 / 255.0));
  commentLabel_->setFont(VTFont::bold(12));
  commentLabel_->setNumberOfLines(3);
  commentLabel_->setContentEdgeInsets(ui::EdgeInsets(0, 16, 0, 16));
  commentLabel_->setIsMultiLineWithAlignmentLeft(true);
  commentLabel_->setText(routeViewController_->suggestCommetAtSubRouteId(subRouteId_, true));
  commentLabel_->setUserInteractionEnabled(false);
  addSubview(commentLabel_);

  if (VTSystemVersion::isAbove("7.0")) {
    for (ui::View* label : {static_cast<ui::View*>(titleLabel_.get()), static_cast<ui::View*>(commentLabel_.get())}) {
      ui::Rect f = label->frame();
      f.origin.y += 20;
      label->setFrame(f);
    }
  }

  pageControl_ = std::make_shared<ui::PageControl>(ui::Rect(0, 355, 320, 20));
  pageControl_->setNumberOfPages(static_cast<int>(routeCount_));
  pageControl_->setCurrentPage(static_cast<int>(subRouteId_));
  pageControl_->setUserInteractionEnabled(false);
  addSubview(pageControl_);
  addSubview(mainScrollView_);

  // The route shown now, at full size over the result screen.
  currentView_ = picture();
  currentView_->setTag(static_cast<int>(subRouteId_) + 1);
  addTap(*currentView_);

  // Every other route of the group: the page switched to it, its picture
  // taken at once, shrunk into its page of the pager and dimmed.
  for (std::int64_t i = 0; i < routeCount_; ++i) {
    if (i == subRouteId_) {
      selectViews_.push_back(currentView_);
      continue;
    }
    routeViewController_->setSubRouteId(i, false);
    auto shot = picture();
    addSubview(shot);
    shot->setTransform(kHalfSize);
    // The shrunken picture is still a child of the overlay here, so its frame can be converted
    // into the pager's coordinates. This keeps its vertical place; x is then set by route. With p
    // = 220, route 2 starts at 470 and ends at 630, inside its page from 440 to 660.
    ui::Rect f = convertRect(shot->frame(), mainScrollView_.get());
    f.origin.x = p * static_cast<double>(i) + 30;
    shot->setTag(static_cast<int>(i) + 1);
    mainScrollView_->addSubview(shot);
    shot->setFrame(f);
    addTap(*shot);
    shot->setFilterAlpha(kDimming);
    selectViews_.push_back(std::move(shot));
  }
  // Added last, so the full-size picture covers the pager until startAnimation shrinks it.
  addSubview(currentView_);
}

void VTSuggestSelectView::startAnimation() {
  // The current picture is outside the pager until the animation ends; a swipe meanwhile would
  // move the other pictures without it.
  mainScrollView_->setUserInteractionEnabled(false);
  base::WeakPtr<VTSuggestSelectView> weak = weakFactory_.weakPtr();
  ui::View::animate(
      kAnimationDuration, [this] { currentView_->setTransform(kHalfSize); },
      base::bindWeak(weak, [this](bool) {
        // The frame is converted before the change of parent and set again after it, so the
        // picture does not jump on screen.
        const ui::Rect f = convertRect(currentView_->frame(), mainScrollView_.get());
        mainScrollView_->addSubview(currentView_);
        currentView_->setFrame(f);
        mainScrollView_->setUserInteractionEnabled(true);
      }));
}

// Rounds to a page from the whole part and the remainder. With a width of 220, offset 330 leaves
// 110, not more than half, and stays on page 1; offset 331 leaves 111 and gives page 2. A width
// below 1 returns 0, which avoids dividing by zero.
int VTSuggestSelectView::pageAt(double offset, double pageWidth) {
  const long w = static_cast<long>(pageWidth);
  if (w <= 0) return 0;
  int page = static_cast<int>(offset / pageWidth);
  if (static_cast<double>(static_cast<long>(offset) % w) > pageWidth / 2) ++page;
  return page;
}

void VTSuggestSelectView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const int page = pageAt(scrollView.contentOffset().x, scrollView.bounds().width());
  // Overscrolling can give a page outside the group, and most scroll steps stay on the same page;
  // neither should touch the comment or the veils.
  if (page < 0 || page >= routeCount_ || page == pageControl_->currentPage()) return;
  pageControl_->setCurrentPage(page);
  commentLabel_->setText(routeViewController_->suggestCommetAtSubRouteId(page, true));
  for (std::size_t i = 0; i < selectViews_.size(); ++i) {
    selectViews_[i]->setFilterAlpha(static_cast<int>(i) == page ? 0 : kDimming);
  }
}

void VTSuggestSelectView::pushSelect(int tag) {
  const std::int64_t i = tag - 1;
  // chosen_ is never reset, so a second tap during the closing animation has no effect.
  if (chosen_ || i < 0 || i >= routeCount_) return;
  chosen_ = true;
  routeViewController_->setSubRouteId(i, true);
  VTSuggestImageView* tapped = selectViews_[static_cast<std::size_t>(i)].get();
  // The overlay keeps itself until it has gone.
  auto self = sharedView();
  ui::View::animate(
      kAnimationDuration,
      [this, tapped] {
        for (const auto& v : selectViews_) {
          if (v.get() == tapped) {
            // Identity undoes the half-size transform, so the tapped picture grows to full size
            // while the others fade.
            v->setTransform(ui::AffineTransform::identity());
          } else {
            v->setAlpha(0);
          }
        }
      },
      [self](bool) {
        self->setAlpha(0);
        self->removeFromSuperview();
      });
}

// The pager's own bounds are one page wide and half the window high. Handing it the touches that
// end on the overlay lets a swipe start outside them; hits on other views, and a miss, pass
// through unchanged.
ui::View* VTSuggestSelectView::hitTest(ui::Point p, const ui::Event* event) {
  ui::View* hit = ui::View::hitTest(p, event);
  return hit == this ? mainScrollView_.get() : hit;
}
