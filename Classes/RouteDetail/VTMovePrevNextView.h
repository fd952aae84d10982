// The previous and next train overlay: a picture of the result screen shrunk
// to half size between "前の列車を検索" and "次の列車を検索", with a copy of
// it beyond each. Pulling the stack down to the upper copy asks for the
// previous train, pushing it up to the lower copy for the next; a tap on the
// middle picture closes the overlay without asking. The overlay chooses where
// the stack rests itself (from where the finger lifts and how fast it moved)
// and hands the choice as a search mode, with the route's key, to its
// delegate, the route page, which runs the search.
#pragma once

#include <memory>
#include <string>

#include "Base/WeakPtr.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/View.h"

class VTMovePrevNextViewDelegate {
 public:
  virtual ~VTMovePrevNextViewDelegate() = default;
  // 1 the next and 2 the previous train, asked from the departure side; 3
  // the next and 4 the previous train, from the arrival side.
  virtual void reqestPrevNextSearch(int mode, const std::string& prevNextKey) = 0;
};

class VTMovePrevNextView : public ui::View, public ui::ScrollViewDelegate {
 public:
  static constexpr const char* kPrevTitle = "前の列車を検索";
  static constexpr const char* kNextTitle = "次の列車を検索";
  static constexpr double kAnimationDuration = 0.5;

  // The overlay over a picture of `resultView`, taken now (before the
  // overlay is added to it), as big as the window.
  explicit VTMovePrevNextView(ui::View& resultView);

  void setDelegate(std::weak_ptr<VTMovePrevNextViewDelegate> delegate) { delegate_ = std::move(delegate); }
  void setPrevNextKey(std::string key) { prevNextKey_ = std::move(key); }
  const std::string& prevNextKey() const { return prevNextKey_; }
  void setIsDeparture(bool isDeparture) { isDeparture_ = isDeparture; }
  bool isDeparture() const { return isDeparture_; }

  // The middle picture shrinks to half size, the copies slide in and the titles show.
  void startAnimation();
  // 0 the previous train, 1 nothing, 2 the next train: the chosen picture
  // comes back to full size, then the overlay fades away.
  void selectedIndex(int index);
  void pushClose();

  // Where the stack rests after a drag that ends at offset `offset` with
  // the vertical velocity given: the page (0 upper, 1 middle, 2 lower) from
  // the nearest page at or below the offset (more than half way on counts
  // for the next one), moved one page along a flick, held within the stack.
  static int restingPage(double offset, double velocity, double midPosition, double contentHeight);

  void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point* targetContentOffset) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  // ---- Inspection ----------------------------------------------------------------------------
  ui::ScrollView* mainScrollView() const { return mainScrollView_.get(); }
  ui::ImageView* currentImageView() const { return currentImageView_.get(); }
  ui::ImageView* prevImageView() const { return prevImageView_.get(); }
  ui::ImageView* nextImageView() const { return nextImageView_.get(); }
  ui::Label* prevLabel() const { return prevLabel_.get(); }
  ui::Label* nextLabel() const { return nextLabel_.get(); }
  double topPosition() const { return topPosition_; }
  double midPosition() const { return midPosition_; }
  double btmPosition() const { return btmPosition_; }
  double targetOffset() const { return target_; }

 private:
  // The stack has come to rest at `offset` after the overlay's own move or a
  // deceleration: an end asks for its train.
  void restedAt(double offset);

  std::weak_ptr<VTMovePrevNextViewDelegate> delegate_;
  std::string prevNextKey_;
  bool isDeparture_ = false;
  double contentHeight_ = 0;
  double topPosition_ = 0, midPosition_ = 0, btmPosition_ = 0;
  double target_ = 0;
  bool settling_ = false;
  bool closing_ = false;
  std::shared_ptr<ui::ScrollView> mainScrollView_;
  std::shared_ptr<ui::ImageView> currentImageView_, prevImageView_, nextImageView_;
  std::shared_ptr<ui::Label> prevLabel_, nextLabel_;
  base::WeakPtrFactory<VTMovePrevNextView> weakFactory_{this};
};
