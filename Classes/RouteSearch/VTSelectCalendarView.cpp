/*
 * Turns months by sliding a clipped panel that holds three day grids: the current one at y 0, the
 * previous month's above it and the next month's below. createViewDate builds and fills them and
 * has to run before refreshHeight or placeGrids, which use the views unchecked. showMonth settles
 * the selection, then animates the panel's bounds origin to the neighbour; finishTurn rotates the
 * grids and sets the origin back to 0. The panel's interaction flag doubles as the lock between
 * those two.
 */
#include "RouteSearch/VTSelectCalendarView.h"

#include "Common/AddFormatter.h"

namespace {

// Holds year and month, so May 2024 ("202405") and May 2025 ("202505") count as different months.
std::string monthKey(base::Date d) { return AddFormatter::stringWithFormat(d, "yyyyMM"); }

}  // namespace

VTSelectCalendarView::VTSelectCalendarView(const ui::Rect& frame) : ui::View(frame) {}

void VTSelectCalendarView::createViewDate(base::Date date) {
  selectDate_ = date;
  currentDate_ = date;
  setClipsToBounds(true);
  if (!headerView_) {
    headerView_ = std::make_shared<VTSelectCalendarHeaderView>(date);
    headerView_->setCalendarView(this);
    addSubview(headerView_);
  }
  headerView_->setCurrentDate(date);
  if (!daysPanel_) {
    daysPanel_ = std::make_shared<ui::View>(
        ui::Rect(0, headerView_->frame().height(), bounds().width(), 7 * VTSelectCalendarDaysView::kRowHeight));
    daysPanel_->setBackgroundColor(ui::Color::clear());
    daysPanel_->setClipsToBounds(true);
    // Only the bottom margin gives way, so the panel keeps its size and top while a turn changes
    // the calendar's height.
    daysPanel_->setAutoresizingMask(ui::AutoresizingFlexibleBottomMargin);
  }
  if (!currentView_) {
    currentView_ = std::make_shared<VTSelectCalendarDaysView>(bounds());
    prevView_ = std::make_shared<VTSelectCalendarDaysView>(bounds());
    nextView_ = std::make_shared<VTSelectCalendarDaysView>(bounds());
  }
  currentView_->refreshDate(date);
  prevView_->refreshDate(AddFormatter::dateByAddingMonthInterval(date, -1));
  nextView_->refreshDate(AddFormatter::dateByAddingMonthInterval(date, 1));
  prevView_->setSelectDate(std::nullopt);
  nextView_->setSelectDate(std::nullopt);
  for (auto* grid : {currentView_.get(), prevView_.get(), nextView_.get()}) grid->setParentView(this);
  placeGrids();
  addSubview(daysPanel_);
  // refreshHeight reads this value, so it is set first.
  shownGridHeight_ = currentView_->frame().height();
  refreshHeight();
}

void VTSelectCalendarView::placeGrids() {
  const double row = VTSelectCalendarDaysView::kRowHeight;
  const base::Date prevLast = AddFormatter::dateOfLastDayInMonth(prevView_->currentDate());
  const bool prevEndsOnSaturday = AddFormatter::componets(prevLast).weekday == 7;
  ui::Rect f = prevView_->frame();
  // A previous month of 5 rows ending on a Tuesday gets y = -4 rows, so its last week covers row 0
  // of the current grid; ending on a Saturday it gets -5 rows and just touches it.
  f.origin.y = (prevEndsOnSaturday ? 0 : row) - f.height();
  prevView_->setFrame(f);
  daysPanel_->addSubview(prevView_);

  const base::Date nextFirst = AddFormatter::dateOfFirstDayInMonth(nextView_->currentDate());
  const bool nextStartsOnSunday = AddFormatter::componets(nextFirst).weekday == 1;
  f = nextView_->frame();
  f.origin.y = currentView_->frame().height() - (nextStartsOnSunday ? 0 : row);
  nextView_->setFrame(f);
  daysPanel_->addSubview(nextView_);

  f = currentView_->frame();
  f.origin.y = 0;
  currentView_->setFrame(f);
  daysPanel_->addSubview(currentView_);
}

void VTSelectCalendarView::changeSelectDay(base::Date date) {
  selectDate_ = date;
  if (delegate_) delegate_->didChangeDate(date);
}

void VTSelectCalendarView::refreshHeight() {
  ui::Rect f = frame();
  // Uses the stored height because during a slide currentView_ is still the outgoing grid.
  f.size.height = headerView_->frame().height() + shownGridHeight_;
  setFrame(f);
}

void VTSelectCalendarView::showNextMonth() { showMonth(true); }
void VTSelectCalendarView::showPrevMonth() { showMonth(false); }

void VTSelectCalendarView::showMonth(bool next) {
  // Also drops a turn asked for before createViewDate has built the panel.
  if (!daysPanel_ || !daysPanel_->isUserInteractionEnabled()) return;
  daysPanel_->setUserInteractionEnabled(false);
  VTSelectCalendarDaysView& target = next ? *nextView_ : *prevView_;
  currentDate_ = target.currentDate();
  if (currentView_->selectDate()) selectDate_ = *currentView_->selectDate();
  headerView_->setCurrentDate(currentDate_);
  // A day already selected in the target month, such as a touched grey day, is kept. Otherwise the
  // target grid's own date becomes the selection, and the delegate hears of it before the slide
  // starts.
  if (monthKey(selectDate_) == monthKey(currentDate_)) {
    target.setSelectDate(selectDate_);
  } else {
    target.setSelectDate(currentDate_);
    changeSelectDay(currentDate_);
  }
  currentView_->setSelectDate(target.selectDate());

  const double targetY = target.frame().y();
  const double targetHeight = target.frame().height();
  ui::View::animate(
      kTurnDuration,
      [&] {
        ui::Rect b = daysPanel_->bounds();
        // Moving the bounds origin shifts the three grids together and leaves their frames alone.
        b.origin.y = targetY;
        daysPanel_->setBounds(b);
        shownGridHeight_ = targetHeight;
        refreshHeight();
      },
      [weak = weak_from_this(), next](bool) {
        auto self = std::static_pointer_cast<VTSelectCalendarView>(weak.lock());
        if (self) self->finishTurn(next);
      });
}

void VTSelectCalendarView::finishTurn(bool next) {
  for (auto* grid : {currentView_.get(), prevView_.get(), nextView_.get()}) grid->removeFromSuperview();
  // With February, March and April loaded, a turn forward leaves March and April in their grids
  // and refills only February's, with May.
  if (next) {
    std::swap(prevView_, currentView_);  // prev = old current, current = old prev
    std::swap(currentView_, nextView_);  // current = old next, next = old prev
    nextView_->refreshDate(AddFormatter::dateByAddingMonthInterval(currentDate_, 1));
  } else {
    std::swap(nextView_, currentView_);  // next = old current, current = old next
    std::swap(currentView_, prevView_);  // current = old prev, prev = old next
    prevView_->refreshDate(AddFormatter::dateByAddingMonthInterval(currentDate_, -1));
  }
  // The outgoing grid was given a selection in showMonth and is a neighbour now.
  prevView_->setSelectDate(std::nullopt);
  nextView_->setSelectDate(std::nullopt);
  placeGrids();
  ui::Rect b = daysPanel_->bounds();
  b.origin.y = 0;
  daysPanel_->setBounds(b);
  for (auto* grid : {currentView_.get(), prevView_.get(), nextView_.get()}) grid->setParentView(this);
  // Releases the lock taken in showMonth; without this every later turn would be dropped.
  daysPanel_->setUserInteractionEnabled(true);
}
