// The head of the month calendar: the year and month between two arrows that
// turn the month, and the names of the weekdays from Sunday.
#pragma once

#include <memory>

#include "Base/Date.h"
#include "UI/Button.h"
#include "UI/View.h"

class VTSelectCalendarView;

class VTSelectCalendarHeaderView : public ui::View {
 public:
  static constexpr double kHeight = 66;

  explicit VTSelectCalendarHeaderView(base::Date date);

  base::Date currentDate() const { return currentDate_; }
  // Stores the month and redraws the title.
  void setCurrentDate(base::Date date);
  VTSelectCalendarView* calendarView() const { return calendarView_; }
  void setCalendarView(VTSelectCalendarView* calendar) { calendarView_ = calendar; }
  ui::Button* leftButton() const { return leftButton_.get(); }
  ui::Button* rightButton() const { return rightButton_.get(); }

  void pushPrevNextMonth(ui::Control& sender);
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  std::shared_ptr<ui::Button> makeArrow(const ui::Rect& frame, const char* normal, const char* highlighted);

  base::Date currentDate_;
  VTSelectCalendarView* calendarView_ = nullptr;
  std::shared_ptr<ui::Button> leftButton_, rightButton_;
};
