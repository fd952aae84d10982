// The event editor: a modal screen over an event of a calendar store with
// its title, location, start, end, calendar and notes, and the buttons
// "キャンセル" and "追加". "追加" saves the event into the store and tells
// the delegate that it was saved or that the store refused it; "キャンセル"
// only tells it. The delegate dismisses the editor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/EventStore.h"
#include "Services/FormField.h"
#include "UI/NavigationController.h"

namespace svc {

// The platform's numbers.
enum class EventEditViewAction : int { canceled = 0, saved = 1, deleted = 2 };

class EventEditViewController;

class EventEditViewDelegate {
 public:
  virtual ~EventEditViewDelegate() = default;
  virtual void eventEditViewController(EventEditViewController& controller, EventEditViewAction action) = 0;
  // "追加" could not store the event (its calendar is read-only or gone, the
  // calendar's file cannot be written, access was withdrawn); the editor
  // stays as it was until the delegate dismisses it.
  virtual void eventEditViewControllerDidFailToSave(EventEditViewController& controller, const Error& error) = 0;
  // The calendar preset for a new event; none lets the store choose.
  virtual CalendarRef eventEditViewControllerDefaultCalendarForNewEvents(EventEditViewController& controller) {
    return nullptr;
  }
};

class EventEditViewController : public ui::NavigationController {
 public:
  EventEditViewController();

  const std::shared_ptr<EventStore>& eventStore() const { return store_; }
  void setEventStore(std::shared_ptr<EventStore> store) { store_ = std::move(store); }
  EventEditViewDelegate* editViewDelegate() const { return delegate_; }
  void setEditViewDelegate(EventEditViewDelegate* d) { delegate_ = d; }
  // The event shown; a new event without a calendar gets the delegate's
  // preset calendar (or the store's default) when it is set.
  const EventRef& event() const { return event_; }
  void setEvent(EventRef event);

  FormField& titleField() { return *title_; }
  FormField& locationField() { return *location_; }
  FormField& startField() { return *start_; }  // "yyyy/MM/dd HH:mm"
  FormField& endField() { return *end_; }
  FormField& calendarField() { return *calendar_; }
  FormField& notesField() { return *notes_; }
  // The calendars the user may choose from (writable ones), and the choice.
  std::vector<CalendarRef> selectableCalendars() const;
  void chooseCalendar(CalendarRef calendar);

  // The buttons.
  void cancel();
  // Copies the form into the event and saves it; dates that do not read, or
  // an end before the start, keep the editor open and answer false. A save
  // the store refuses answers false and is told to the delegate.
  bool add();
  // Removes a stored event ("イベントを削除"); nothing for a new one.
  bool deleteEvent();

 private:
  void fill();
  void presetCalendar();

  std::shared_ptr<EventStore> store_;
  EventEditViewDelegate* delegate_ = nullptr;
  EventRef event_;
  std::shared_ptr<ui::ViewController> form_;
  std::shared_ptr<FormField> title_, location_, start_, end_, calendar_, notes_;
};

}  // namespace svc
