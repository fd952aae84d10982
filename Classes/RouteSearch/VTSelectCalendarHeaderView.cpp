/*
 * Draws the year and month as one centred title above the weekday names, and passes arrow taps on
 * to the calendar. A tap does not change the header's own month: the title follows only when
 * setCurrentDate() is called.
 */
#include "RouteSearch/VTSelectCalendarHeaderView.h"

#include "Common/AddFormatter.h"
#include "RouteSearch/VTSelectCalendarView.h"
#include "UI/GraphicsContext.h"
#include "UI/Image.h"
#include "UI/TextMetrics.h"
#include "View/VTStyle.h"

VTSelectCalendarHeaderView::VTSelectCalendarHeaderView(base::Date date)
    : ui::View(ui::Rect(0, 0, 320, kHeight)), currentDate_(date) {
  setBackgroundColor(ui::Color::fromRGB255(69, 71, 74));
  leftButton_ = makeArrow(ui::Rect(8, 10, 36, 29), "btn_a_41_1", "btn_a_41_2");
  rightButton_ = makeArrow(ui::Rect(276, 10, 36, 29), "btn_a_42_1", "btn_a_42_2");
}

std::shared_ptr<ui::Button> VTSelectCalendarHeaderView::makeArrow(const ui::Rect& frame, const char* normal,
                                                                  const char* highlighted) {
  auto button = std::make_shared<ui::Button>(frame);
  button->setBackgroundImage(ui::Image::imageNamed(normal));
  button->setBackgroundImage(ui::Image::imageNamed(highlighted), ui::ControlStateHighlighted);
  // The handler holds a plain this pointer, so the button must not be tapped after the header is
  // gone.
  button->addTarget([this](ui::Control& sender) { pushPrevNextMonth(sender); }, ui::ControlEventTouchUpInside);
  addSubview(button);
  return button;
}

void VTSelectCalendarHeaderView::setCurrentDate(base::Date date) {
  currentDate_ = date;
  setNeedsDisplay();
}

void VTSelectCalendarHeaderView::pushPrevNextMonth(ui::Control& sender) {
  // Taps do nothing until setCalendarView() has supplied a calendar.
  if (!calendarView_) return;
  // Any sender other than the left arrow counts as a request for the next month.
  if (&sender == leftButton_.get()) {
    calendarView_->showPrevMonth();
  } else {
    calendarView_->showNextMonth();
  }
}

void VTSelectCalendarHeaderView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::TextMetrics& metrics = ui::textMetrics();
  const ui::Font numberFont = VTFont::light(23);
  const ui::Font unitFont = VTFont::bold(16);
  const std::string year = AddFormatter::stringWithFormat(currentDate_, "yyyy");
  const std::string month = AddFormatter::stringWithFormat(currentDate_, "M");
  struct Piece {
    std::string text;
    ui::Font font;
    double y;
  } pieces[] = {{year, numberFont, 10}, {"年", unitFont, 15}, {month, numberFont, 10}, {"月", unitFont, 15}};
  // The 6 is the three gaps of 2 points between the four pieces, matching the step in the drawing
  // loop. Changing one without the other puts the title off centre.
  double total = 6;
  for (const auto& p : pieces) total += metrics.lineWidth(p.text, p.font);
  double x = bounds().width() / 2 - total / 2;
  for (const auto& p : pieces) {
    const double w = metrics.lineWidth(p.text, p.font);
    ui::TextStyle style;
    style.font = p.font;
    style.color = ui::Color::white();
    // The extra point of width is less than the 2-point gap, so neighbouring pieces do not
    // overlap.
    ctx.drawText(p.text, ui::Rect(x, p.y, w + 1, metrics.lineHeight(p.font)), style);
    x += w + 2;
  }

  static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
  ui::TextStyle dayStyle;
  dayStyle.font = ui::Font::systemFont(9);
  dayStyle.color = ui::Color::white();
  dayStyle.alignment = ui::TextAlignment::Center;
  dayStyle.lineBreakMode = ui::LineBreakMode::TruncateTail;
  for (int i = 0; i < 7; ++i) {
    // The edges follow the day grid's columns: 44 points for Sunday, then 46 each. Monday starts
    // at 46 - 2 = 44, and Saturday runs from 274 to 320.
    const ui::Rect r = i == 0 ? ui::Rect(0, 50, 44, 10) : ui::Rect(46 * i - 2, 50, 46, 10);
    ctx.drawText(kWeekdays[i], r, dayStyle);
  }
}
