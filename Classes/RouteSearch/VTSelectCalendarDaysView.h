// The days of one month in the month calendar: as many rows of a week
// (Sunday first) as the month spans, each 34 points tall, with the days of
// the neighbouring months that fill the first and last week drawn grey.
// Touching a day selects it; dragging moves the selection with the finger.
#pragma once

#include <optional>

#include "Base/Date.h"
#include "UI/View.h"

class VTSelectCalendarView;

class VTSelectCalendarDaysView : public ui::View {
 public:
  static constexpr double kRowHeight = 34;
  // The first column's cells are this wide, the others kColumnWidth.
  static constexpr double kFirstColumnWidth = 44;
  static constexpr double kColumnWidth = 46;

  explicit VTSelectCalendarDaysView(const ui::Rect& frame);

  // Shows the date's month with that day selected, as of now.
  void refreshDate(base::Date date);
  base::Date currentDate() const { return currentDate_; }
  // Takes the date's month: the height of its weeks and the Sunday the grid starts on.
  void setCurrentDate(base::Date date);
  const std::optional<base::Date>& selectDate() const { return selectDate_; }
  void setSelectDate(std::optional<base::Date> date);
  base::Date startDate() const { return startDate_; }
  base::Date today() const { return today_; }
  VTSelectCalendarView* parentView() const { return parentView_; }
  void setParentView(VTSelectCalendarView* calendar) { parentView_ = calendar; }

  // A touch at a point of the grid (its own coordinates).
  void setSelectPoint(ui::Point p);
  // The column and row a point falls in.
  static int columnAt(double x);
  static int rowAt(double y);
  // The day shown in a cell.
  base::Date dateAt(int column, int row) const;
  int numberOfRows() const;

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override {}

 private:
  void touchAt(const ui::TouchSet& touches);

  base::Date currentDate_;
  std::optional<base::Date> selectDate_;
  base::Date startDate_;
  base::Date today_;
  VTSelectCalendarView* parentView_ = nullptr;
};
