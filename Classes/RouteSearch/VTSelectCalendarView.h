// The month calendar of the date picker: a header with the year and month
// and two arrows, and below it the grid of one month's weeks, Sunday first.
// Touching a day selects it, a grey day of a neighbouring month also turns
// to that month, and the arrows turn the month; a turn slides the
// neighbouring grid into place in 0.3 seconds and fits the calendar's height
// to the new number of weeks. Every new selected day goes to the delegate.
// All day steps are calendar days of the device zone.
#pragma once

#include <memory>

#include "Base/Date.h"
#include "RouteSearch/VTSelectCalendarDaysView.h"
#include "RouteSearch/VTSelectCalendarHeaderView.h"
#include "UI/View.h"

class VTSelectCalendarViewDelegate {
 public:
  virtual ~VTSelectCalendarViewDelegate() = default;
  // The newly selected day, at the time of day of the date it came from.
  virtual void didChangeDate(base::Date date) = 0;
};

class VTSelectCalendarView : public ui::View {
 public:
  static constexpr double kTurnDuration = 0.3;

  explicit VTSelectCalendarView(const ui::Rect& frame);

  // Shows the date's month with that date selected (builds the views the first time).
  void createViewDate(base::Date date);
  base::Date selectDate() const { return selectDate_; }
  base::Date currentDate() const { return currentDate_; }
  VTSelectCalendarViewDelegate* delegate() const { return delegate_; }
  void setDelegate(VTSelectCalendarViewDelegate* delegate) { delegate_ = delegate; }
  // Stores the selection and tells the delegate.
  void changeSelectDay(base::Date date);
  // A turn asked for while another runs is dropped.
  void showNextMonth();
  void showPrevMonth();
  // Header height plus the height of the grid shown; origin and width kept.
  void refreshHeight();

  VTSelectCalendarHeaderView* headerView() const { return headerView_.get(); }
  ui::View* daysPanel() const { return daysPanel_.get(); }
  VTSelectCalendarDaysView* currentView() const { return currentView_.get(); }
  VTSelectCalendarDaysView* prevView() const { return prevView_.get(); }
  VTSelectCalendarDaysView* nextView() const { return nextView_.get(); }

 private:
  void showMonth(bool next);
  // The grids change roles after a turn; the one left over shows the month after (before) the new one.
  void finishTurn(bool next);
  // Places the neighbours so that each shares a week with the current grid
  // unless its month ends on a Saturday (starts on a Sunday), and puts the
  // current grid above them.
  void placeGrids();

  base::Date selectDate_;
  base::Date currentDate_;
  std::shared_ptr<VTSelectCalendarHeaderView> headerView_;
  std::shared_ptr<ui::View> daysPanel_;
  std::shared_ptr<VTSelectCalendarDaysView> currentView_, prevView_, nextView_;
  VTSelectCalendarViewDelegate* delegate_ = nullptr;
  double shownGridHeight_ = 0;
};
