/*
 * Shows an event as a form and writes the form back into the store. setEvent picks a calendar if
 * the event has none and fills the rows; add parses the rows, copies them into the same event
 * object and saves it. The delegate, if set, is told of a cancel, a save, a refused save and a
 * deletion. Without an event or a store, add and deleteEvent do nothing and answer false.
 */
#include "Services/EventEditViewController.h"

#include "Base/DateFormatter.h"
#include "UI/NavigationBar.h"

namespace svc {

namespace {

constexpr const char* kDatePattern = "yyyy/MM/dd HH:mm";

// The form's screen: its rows stacked under the navigation bar.
class EventFormController : public ui::ViewController {
 public:
  explicit EventFormController(std::vector<std::shared_ptr<FormField>> rows) : rows_(std::move(rows)) {}
  void viewDidLoad() override {
    for (auto& r : rows_) view()->addSubview(r);
  }

 private:
  std::vector<std::shared_ptr<FormField>> rows_;
};

}  // namespace

EventEditViewController::EventEditViewController() {
  double y = 64;
  // Each row starts one point below the last: with the default height the tops are 64, 109, 154,
  // 199 and 244, and the notes begin at 289.
  auto row = [&](const char* caption, double height = 44, bool multiline = false) {
    auto f = std::make_shared<FormField>(ui::Rect(0, y, 320, height), caption, multiline);
    y += height + 1;
    return f;
  };
  title_ = row("タイトル");
  location_ = row("場所");
  start_ = row("開始");
  end_ = row("終了");
  calendar_ = row("カレンダー");
  calendar_->setEditable(false);
  notes_ = row("メモ", 200, true);
  form_ = std::make_shared<EventFormController>(
      std::vector<std::shared_ptr<FormField>>{title_, location_, start_, end_, calendar_, notes_});
  form_->navigationItem().setTitle("新規イベント");
  form_->navigationItem().setLeftBarButtonItem(
      ui::BarButtonItem::withTitle("キャンセル", ui::BarButtonItemStyle::Plain, [this](ui::BarButtonItem&) { cancel(); }));
  form_->navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withTitle("追加", ui::BarButtonItemStyle::Done, [this](ui::BarButtonItem&) { add(); }));
  pushViewController(form_, false);
}

// The calendar is chosen before the rows are filled, so that its title shows in the form.
void EventEditViewController::setEvent(EventRef event) {
  event_ = std::move(event);
  presetCalendar();
  fill();
}

// The delegate's choice comes before the store's default, and a calendar already set is kept. add
// calls this again, for an event that was set before the store or the delegate could supply one.
void EventEditViewController::presetCalendar() {
  if (!event_ || event_->calendar()) return;
  CalendarRef preset = delegate_ ? delegate_->eventEditViewControllerDefaultCalendarForNewEvents(*this) : nullptr;
  if (!preset && store_) preset = store_->defaultCalendarForNewEvents();
  event_->setCalendar(preset);
}

void EventEditViewController::fill() {
  if (!event_) return;
  title_->setText(event_->title());
  location_->setText(event_->location());
  start_->setText(base::formatDate(event_->startDate(), kDatePattern));
  end_->setText(base::formatDate(event_->endDate(), kDatePattern));
  calendar_->setText(event_->calendar() ? event_->calendar()->title() : "");
  notes_->setText(event_->notes());
}

std::vector<CalendarRef> EventEditViewController::selectableCalendars() const {
  std::vector<CalendarRef> out;
  if (!store_) return out;
  for (auto& c : store_->calendarsForEntityType(EntityType::Event))
    if (c->allowsContentModifications()) out.push_back(c);
  return out;
}

// The choice goes into the event at once, not when add runs. Read-only calendars are turned down
// here, as saveEvent would refuse them later.
void EventEditViewController::chooseCalendar(CalendarRef calendar) {
  if (!event_ || !calendar || !calendar->allowsContentModifications()) return;
  event_->setCalendar(calendar);
  calendar_->setText(calendar->title());
}

void EventEditViewController::cancel() {
  if (delegate_) delegate_->eventEditViewController(*this, EventEditViewAction::canceled);
}

bool EventEditViewController::add() {
  if (!event_ || !store_) return false;
  auto start = base::parseDate(start_->text(), kDatePattern);
  auto end = base::parseDate(end_->text(), kDatePattern);
  // Checked before the event is touched, so rejected dates leave it unchanged. An end equal to the
  // start passes.
  if (!start || !end || *end < *start) return false;
  // Minutes the user did not touch keep their seconds.
  if (base::formatDate(event_->startDate(), kDatePattern) != start_->text()) event_->setStartDate(*start);
  if (base::formatDate(event_->endDate(), kDatePattern) != end_->text()) event_->setEndDate(*end);
  event_->setTitle(title_->text());
  event_->setLocation(location_->text());
  event_->setNotes(notes_->text());
  presetCalendar();
  Error error;
  if (!store_->saveEvent(*event_, Span::ThisEvent, &error)) {
    if (delegate_) delegate_->eventEditViewControllerDidFailToSave(*this, error);
    return false;
  }
  if (delegate_) delegate_->eventEditViewController(*this, EventEditViewAction::saved);
  return true;
}

// A second call after a deletion answers false, since removeEvent clears the identifier. When the
// store refuses, the delegate is not told; only the result shows it.
bool EventEditViewController::deleteEvent() {
  if (!event_ || !store_ || event_->eventIdentifier().empty()) return false;
  if (!store_->removeEvent(*event_, Span::ThisEvent)) return false;
  if (delegate_) delegate_->eventEditViewController(*this, EventEditViewAction::deleted);
  return true;
}

}  // namespace svc
