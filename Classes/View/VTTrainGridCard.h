// The card of a one-train grid (a route leg's trains, a station timetable's
// train or bus): the stop column on the left; right of it the header band
// (the times at the first stop), the time area and the footer band (the
// arrival at the last stop), each in a scroll view of its own; the first and
// the last stop's names on grey bands behind the header's and the footer's
// columns. The header and footer follow the time area sideways, the stop
// column follows it up and down. The screen that shows the card makes its
// content view (a subclass where touches need it), fills the four scroll
// views with its columns and sizes the card to them.
#pragma once

#include <memory>

#include "UI/Color.h"
#include "UI/Font.h"
#include "UI/GraphicsContext.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/View.h"

class VTTrainGridCard {
 public:
  // The rows and the two bands the columns share.
  static constexpr double kRowHeight = 22;
  static constexpr double kHeaderHeight = 65;
  static constexpr double kFooterHeight = 34;
  // The grey bands behind the first and the last stop's names, and where
  // the first one lies.
  static constexpr double kBandHeight = 29;
  static constexpr double kDepLabelY = 35;
  // Until the columns come: the two bands and two rows between them.
  static constexpr double kLayoutHeight = kHeaderHeight + kFooterHeight + 2 * kRowHeight;
  // How long the card takes to grow or shrink to its columns.
  static constexpr double kResizeAnimation = 0.5;

  VTTrainGridCard() = default;
  VTTrainGridCard(const VTTrainGridCard&) = delete;
  VTTrainGridCard& operator=(const VTTrainGridCard&) = delete;
  // The scroll views no longer report to the screen, which is going.
  ~VTTrainGridCard();

  // Lays the card's views into `content`, whose frame is the card
  // (kLayoutHeight high): the stop column `stopWidth` wide, the other areas
  // from `areaX` to the right edge. A stop column wider than `areaX` lies
  // over the time area.
  void layOut(std::shared_ptr<ui::View> content, double areaX, double stopWidth);
  // Once the screen's view has loaded: its backgrounds and pictures, the
  // bands behind the names across the root view, and the scroll views
  // reporting to `delegate`, the screen, which hands their scrolling to
  // willBeginDragging and didScroll.
  void dress(ui::View& root, ui::ScrollViewDelegate* delegate);

  // A drag moves the area under the finger; the others follow it, and only
  // it, so that their own moves do not come back.
  void willBeginDragging(ui::ScrollView& scrollView) { touchedScrollView_ = &scrollView; }
  void didScroll(ui::ScrollView& scrollView);

  // ---- What the drawn columns share ----
  // A text centred on one line, its tail cut where it does not fit.
  static ui::TextStyle centred(const ui::Font& font, const ui::Color& color);
  // A bundle image as a colour that tiles it.
  static ui::Color pattern(const char* name);
  // A bundle image tiled over `rect` (nothing where it is missing).
  static void drawPattern(ui::GraphicsContext& ctx, const char* name, const ui::Rect& rect);

  std::shared_ptr<ui::View> contentView;
  std::shared_ptr<ui::ImageView> stationBackgroundView;
  std::shared_ptr<ui::Label> depLabel;
  std::shared_ptr<ui::Label> arrLabel;
  std::shared_ptr<ui::ScrollView> stationScrollView;
  std::shared_ptr<ui::ScrollView> timeScrollView;
  std::shared_ptr<ui::ScrollView> headerScrollView;
  std::shared_ptr<ui::ScrollView> footerScrollView;

 private:
  ui::ScrollView* touchedScrollView_ = nullptr;
};
