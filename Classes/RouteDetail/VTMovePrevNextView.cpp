/*
 * Lets the user pull a stack of three pictures to choose the previous or next train, or tap the
 * middle one to close. The constructor lays out the stack and startAnimation shrinks it into view.
 * When a drag ends, scrollViewWillEndDragging fixes target_, and the callbacks after it move the
 * stack there or let a bounce at an end finish. Each of these paths leads to restedAt, which
 * passes an end on to selectedIndex. That method runs once per overlay: it tells the delegate the
 * search mode, then fades and removes the view.
 */
#include "RouteDetail/VTMovePrevNextView.h"

#include <algorithm>
#include <cmath>

#include "UI/Application.h"
#include "UI/GestureRecognizer.h"
#include "UI/Window.h"
#include "View/ScreenImage.h"
#include "View/VTStyle.h"

namespace {

// Half size about the centre, moved up (negative) or down by `dy` points on screen.
ui::AffineTransform halfSize(double dy = 0) { return ui::AffineTransform{0.5, 0, 0, 0.5, 0, dy}; }

// Falls back to the screen's size while the application has no key window.
ui::Rect windowBounds() {
  if (ui::Window* window = ui::Application::shared().keyWindow()) return window->bounds();
  return ui::Screen::mainScreen().bounds();
}

}  // namespace

VTMovePrevNextView::VTMovePrevNextView(ui::View& resultView) : ui::View(windowBounds()) {
  const ui::Rect b = bounds();
  auto background = VTStyle::imageView(b, "prevnextBackground.png");
  background->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  addSubview(background);

  const double h = b.height();
  // The three resting offsets are evenly spaced. For a window 480 high the content is 1104, and
  // the offsets are 0, 312 and 624.
  contentHeight_ = h * 2.3;
  topPosition_ = 0;
  midPosition_ = contentHeight_ / 2 - h / 2;
  btmPosition_ = contentHeight_ - h;
  target_ = midPosition_;

  mainScrollView_ = std::make_shared<ui::ScrollView>(b);
  // A content width of 0 leaves nothing to scroll sideways.
  mainScrollView_->setContentSize(ui::Size(0, contentHeight_));
  mainScrollView_->setContentOffset(ui::Point(0, midPosition_));
  mainScrollView_->setShowsHorizontalScrollIndicator(false);
  mainScrollView_->setShowsVerticalScrollIndicator(false);
  mainScrollView_->setPagingEnabled(false);
  mainScrollView_->setDelegate(this);
  addSubview(mainScrollView_);

  // One picture of the result screen serves all three image views.
  const auto shot = ScreenImage::screenImage(resultView);
  const ui::Size size = resultView.frame().size;
  auto picture = [&](double y) {
    auto view = std::make_shared<ui::ImageView>(ui::Rect(0, y, size.width, size.height));
    view->setImage(shot);
    return view;
  };
  currentImageView_ = picture(midPosition_);
  currentImageView_->setUserInteractionEnabled(true);
  base::WeakPtr<VTMovePrevNextView> weak = weakFactory_.weakPtr();
  currentImageView_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
      base::bindWeak(weak, [this](ui::GestureRecognizer&) { pushClose(); })));
  prevImageView_ = picture(topPosition_);
  // The extra 100 points hide the copy until startAnimation. With window and picture 480 high, the
  // half-size copy spans 120 to 360 and would show its last 48 points below offset 312; moved up
  // it ends at 260, out of sight. The lower copy mirrors this.
  prevImageView_->setTransform(halfSize(-100));
  nextImageView_ = picture(btmPosition_);
  nextImageView_->setTransform(halfSize(100));

  auto title = [](const ui::Rect& frame, const char* text) {
    auto label = VTStyle::label(frame, VTFont::bold(18), ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    label->setAlpha(0);
    return label;
  };
  prevLabel_ = title(ui::Rect(0, midPosition_ + 65, 320, 18), kPrevTitle);
  nextLabel_ = title(ui::Rect(0, midPosition_ + size.height - 81, 320, 18), kNextTitle);
  for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{prevLabel_, nextLabel_, prevImageView_,
                                                                        currentImageView_, nextImageView_}) {
    mainScrollView_->addSubview(v);
  }
}

void VTMovePrevNextView::startAnimation() {
  // Touches are off while the pictures move, so no drag or tap can choose a train before the stack
  // is in place.
  mainScrollView_->setUserInteractionEnabled(false);
  base::WeakPtr<VTMovePrevNextView> weak = weakFactory_.weakPtr();
  ui::View::animate(
      kAnimationDuration,
      [this] {
        currentImageView_->setTransform(halfSize());
        prevImageView_->setTransform(halfSize());
        nextImageView_->setTransform(halfSize());
        prevLabel_->setAlpha(1);
        nextLabel_->setAlpha(1);
      },
      [weak](bool) {
        // The overlay may be gone when the animation ends, so the completion holds it only weakly.
        if (weak) weak->mainScrollView_->setUserInteractionEnabled(true);
      });
}

void VTMovePrevNextView::pushClose() { selectedIndex(1); }

void VTMovePrevNextView::selectedIndex(int index) {
  // The first choice wins: a tap and a late scroll callback cannot both start a search or remove
  // the overlay twice.
  if (closing_) return;
  closing_ = true;
  mainScrollView_->setUserInteractionEnabled(false);
  ui::ImageView* chosen = index == 0 ? prevImageView_.get() : index == 2 ? nextImageView_.get() : currentImageView_.get();
  // The overlay keeps itself until it has gone: its superview may let go of it first.
  auto self = sharedView();
  ui::View::animate(
      kAnimationDuration,
      [this, chosen] {
        for (ui::ImageView* v : {prevImageView_.get(), currentImageView_.get(), nextImageView_.get()}) {
          if (v == chosen) {
            v->setTransform(ui::AffineTransform::identity());
          } else {
            v->setAlpha(0);
          }
        }
        prevLabel_->setAlpha(0);
        nextLabel_->setAlpha(0);
      },
      [this, self, index](bool) {
        setBackgroundColor(ui::Color::clear());
        if (index == 0 || index == 2) {
          // 4 and 3 by arrival, 2 and 1 by departure.
          const int mode = (index == 0 ? 4 : 3) - (isDeparture_ ? 2 : 0);
          // The key and the direction are read only now, after the first animation. If the
          // delegate has gone, no search is asked for and the overlay still fades out.
          if (auto delegate = delegate_.lock()) delegate->reqestPrevNextSearch(mode, prevNextKey_);
        }
        ui::View::animate(
            kAnimationDuration, [this] { setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
      });
}

// ---- Where the stack rests ------------------------------------------------------------------

int VTMovePrevNextView::restingPage(double offset, double velocity, double midPosition, double contentHeight) {
  const long m = static_cast<long>(midPosition);
  // Guards the remainder below against a zero divisor, as when the window has no height.
  if (m <= 0) return 0;
  int page = static_cast<int>(offset / midPosition);
  // With midPosition 312, an offset of 200 gives page 0 and a remainder of 200, over 156, so page
  // 1. A downward-scrolling flick (velocity above 0) makes it 2, an opposite one 0.
  if (static_cast<double>(static_cast<long>(offset) % m) > midPosition / 2) ++page;
  if (velocity > 0) ++page;
  if (velocity < 0) --page;
  // With the constructor's proportions this is 2.3 / 0.65 - 1, about 2.54, so the last page is 2.
  const int last = static_cast<int>(contentHeight / midPosition - 1);
  return std::clamp(page, 0, std::max(last, 0));
}

void VTMovePrevNextView::scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point*) {
  // Page 2 lands on btmPosition_, as that is twice midPosition_. The platform's proposed target is
  // left alone; the callbacks that follow do the move.
  target_ = restingPage(scrollView.contentOffset().y, velocity.y, midPosition_, contentHeight_) * midPosition_;
}

void VTMovePrevNextView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
  // With a deceleration to come, scrollViewWillBeginDecelerating takes over the move.
  if (willDecelerate) return;
  // Already at the target, the rest is reported directly instead of relying on a move of no
  // distance to report its end.
  if (std::fabs(scrollView.contentOffset().y - target_) < 0.5) {
    restedAt(target_);
    return;
  }
  scrollView.setContentOffset(ui::Point(0, target_), true);
}

void VTMovePrevNextView::scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) {
  const double o = scrollView.contentOffset().y;
  // At or past an end target_ is not used: let go at -30, the stack bounces back to 0 and
  // scrollViewDidEndDecelerating reports that offset.
  if (!(topPosition_ < o && o < btmPosition_)) {
    // A bounce at an end: the platform brings the stack back to that end.
    settling_ = false;
    return;
  }
  settling_ = true;
  // The overlay's own move replaces the deceleration that starts right
  // after this call (which then ends, with the flag set, without effect).
  base::post(weakFactory_.weakPtr(), [this] {
    if (std::fabs(mainScrollView_->contentOffset().y - target_) < 0.5) {
      restedAt(target_);
    } else {
      mainScrollView_->setContentOffset(ui::Point(0, target_), true);
    }
  });
}

void VTMovePrevNextView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { restedAt(target_); }

void VTMovePrevNextView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // A deceleration replaced by the overlay's own move may stop anywhere, so its offset must not
  // count as a choice.
  if (settling_) return;
  restedAt(scrollView.contentOffset().y);
}

// A rest at the middle matches neither end, so the overlay stays open for another drag or a tap.
void VTMovePrevNextView::restedAt(double offset) {
  // Offsets the platform computes land within rounding of the positions.
  constexpr double kSame = 0.5;
  if (std::fabs(offset - topPosition_) < kSame) {
    selectedIndex(0);
  } else if (std::fabs(offset - btmPosition_) < kSame) {
    selectedIndex(2);
  }
}
