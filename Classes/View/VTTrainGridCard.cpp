/*
 * Arranges four linked scroll views in one card and keeps them aligned while one is dragged.
 * layOut must come first, as it creates the views; dress then adds pictures and bands and sets the
 * delegate. From then on willBeginDragging records the scroll view being dragged, and didScroll
 * copies its offset to the others along the axes they share. The static helpers serve the drawing
 * of columns and touch none of this state.
 */
#include "View/VTTrainGridCard.h"

#include "UI/Image.h"
#include "View/VTStyle.h"

VTTrainGridCard::~VTTrainGridCard() {
  // The pointers are null until layOut has run. The scroll views are shared with the view tree and
  // can outlive the card, so their delegate must not be left pointing at a screen that has gone.
  for (const auto& s : {stationScrollView, headerScrollView, footerScrollView, timeScrollView}) {
    if (s) s->setDelegate(nullptr);
  }
}

ui::TextStyle VTTrainGridCard::centred(const ui::Font& font, const ui::Color& color) {
  ui::TextStyle style;
  style.font = font;
  style.color = color;
  style.alignment = ui::TextAlignment::Center;
  style.lineBreakMode = ui::LineBreakMode::TruncateTail;
  return style;
}

ui::Color VTTrainGridCard::pattern(const char* name) { return ui::Color::patternImage(ui::Image::imageNamed(name)); }

void VTTrainGridCard::drawPattern(ui::GraphicsContext& ctx, const char* name, const ui::Rect& rect) {
  if (auto image = ui::Image::imageNamed(name)) ctx.drawTiledImage(*image, rect);
}

void VTTrainGridCard::layOut(std::shared_ptr<ui::View> content, double areaX, double stopWidth) {
  contentView = std::move(content);
  const ui::Rect card = contentView->frame();
  const double width = card.width();
  const double h = card.height();
  // At kLayoutHeight, 65 + 34 + 44 = 143, the middle is 44, room for two rows. The flexible
  // heights below let it take up the growth when the card is resized, while the header and footer
  // keep theirs.
  const double middle = h - kHeaderHeight - kFooterHeight;
  const double x = areaX;
  contentView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  contentView->setClipsToBounds(true);

  stationBackgroundView = std::make_shared<ui::ImageView>(ui::Rect(0, kHeaderHeight, stopWidth, middle));
  stationBackgroundView->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  contentView->addSubview(stationBackgroundView);

  stationScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, kHeaderHeight, stopWidth, middle));
  timeScrollView = std::make_shared<ui::ScrollView>(ui::Rect(x, kHeaderHeight, width - x, middle));
  headerScrollView = std::make_shared<ui::ScrollView>(ui::Rect(x, 0, width - x, kHeaderHeight));
  footerScrollView = std::make_shared<ui::ScrollView>(ui::Rect(x, h - kFooterHeight, width - x, kFooterHeight));
  stationScrollView->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  timeScrollView->setAutoresizingMask(ui::AutoresizingFlexibleHeight | ui::AutoresizingFlexibleWidth);
  headerScrollView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  footerScrollView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  // The stop column last: it lies over the time area where it is the wider.
  for (const auto& s : {timeScrollView, headerScrollView, footerScrollView, stationScrollView}) {
    s->setShowsHorizontalScrollIndicator(false);
    s->setShowsVerticalScrollIndicator(false);
    contentView->addSubview(s);
  }

  auto nameLabel = [](const ui::Rect& frame) {
    auto label = VTStyle::label(frame, VTFont::bold(14), VTColor::text());
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setUserInteractionEnabled(false);
    return label;
  };
  // Runs from 6 to areaX - 2, so a long name is cut before the columns begin: with areaX 100 it is
  // 92 wide and ends at 98.
  depLabel = nameLabel(ui::Rect(6, kDepLabelY, x - 8, kBandHeight));
  // In a card 143 high this is y 107, two points above the footer; dress adds the 2 back, so the
  // band starts at the footer's top edge, 109.
  arrLabel = nameLabel(ui::Rect(6, h - kFooterHeight - 2, x - 8, kBandHeight));
  arrLabel->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
  contentView->addSubview(depLabel);
  contentView->addSubview(arrLabel);
}

void VTTrainGridCard::dress(ui::View& root, ui::ScrollViewDelegate* delegate) {
  root.setBackgroundColor(ui::Color::fromRGB255(239, 240, 240));
  contentView->setBackgroundColor(pattern("bgd_a_02"));
  if (auto backing = ui::Image::imageNamed("oth_a_24")) {
    stationBackgroundView->setImage(backing->stretchableImage(0, 20));
  }

  // The strips and the stop column lie over the bands where they reach.
  const double width = root.bounds().width();
  auto departureBand = VTStyle::imageView(ui::Rect(0, depLabel->frame().y(), width, kBandHeight), "oth_a_23.png");
  departureBand->setUserInteractionEnabled(false);
  // Index 0 puts the band behind all that layOut added, and the second band goes just above it at
  // index 1; appending them would cover the names.
  contentView->insertSubview(departureBand, 0);
  auto arrivalBand = VTStyle::imageView(ui::Rect(0, arrLabel->frame().y() + 2, width, kBandHeight), "oth_a_23.png");
  arrivalBand->setUserInteractionEnabled(false);
  arrivalBand->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
  contentView->insertSubview(arrivalBand, 1);

  for (const auto& s : {timeScrollView, headerScrollView, footerScrollView}) {
    s->setBackgroundColor(ui::Color::fromRGB255(247, 247, 247));
  }
  for (const auto& s : {stationScrollView, headerScrollView, footerScrollView, timeScrollView}) {
    s->setDelegate(delegate);
  }
}

void VTTrainGridCard::didScroll(ui::ScrollView& scrollView) {
  // Null until the first drag, so scrolling set by code before then moves nothing else. The record
  // is not cleared when the finger lifts, so coasting after a drag still carries the others along.
  if (&scrollView != touchedScrollView_) return;
  const ui::Point o = scrollView.contentOffset();
  // The time area moves both ways: at (40, 66) the header and footer go to (40, 0) and the stop
  // column to (0, 66).
  if (&scrollView == timeScrollView.get()) {
    headerScrollView->setContentOffset(ui::Point(o.x, 0));
    footerScrollView->setContentOffset(ui::Point(o.x, 0));
    stationScrollView->setContentOffset(ui::Point(0, o.y));
  } else if (&scrollView == stationScrollView.get()) {
    // Only the height is shared with the stop column, so the time area keeps its own x; the header
    // and footer cases keep its y in the same way.
    timeScrollView->setContentOffset(ui::Point(timeScrollView->contentOffset().x, o.y));
  } else if (&scrollView == headerScrollView.get()) {
    timeScrollView->setContentOffset(ui::Point(o.x, timeScrollView->contentOffset().y));
    footerScrollView->setContentOffset(ui::Point(o.x, 0));
  } else if (&scrollView == footerScrollView.get()) {
    timeScrollView->setContentOffset(ui::Point(o.x, timeScrollView->contentOffset().y));
    headerScrollView->setContentOffset(ui::Point(o.x, 0));
  }
}
