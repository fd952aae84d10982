/*
 * Puts a route into the calendar by way of the platform's event editor. showEditViewController
 * reads all it needs from the route, asks the store for access, and in the answer builds an event
 * and opens the editor on the main thread. From then on the editor calls the manager back: for the
 * calendar to preset, and for the outcome, where the manager itself saves the event. The calendar
 * of a saved event is kept in the user defaults, which links one entry to the next.
 */
#include "Reminder/VTScheduleManager.h"

#include <cstdio>
#include <memory>

#include "Base/Calendar.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Common/AddFormatter.h"
#include "Model/VTLineEntry.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTRouteEntry.h"
#include "Reminder/VTRouteMessageBody.h"
#include "UI/AlertView.h"

namespace {

using Doc = VTRouteDocument;

// What the event is made of, read on the main thread before the store answers.
struct EventValues {
  std::string location, notes;
  base::Date start, end;
};

}  // namespace

VTScheduleManager& VTScheduleManager::sharedManager() {
  return base::sharedManager<VTScheduleManager>([] { return new VTScheduleManager(); });
}

// Writes the node as text and parses it again, so the printed order must match the pattern: 1
// April 2024, 8:05 becomes "2024/04/01 08:05:00". The document has no seconds, hence the fixed 00.
// With each node using its own date, an arrival at 0:20 after a departure at 23:50 falls on the
// next day.
std::optional<base::Date> VTScheduleManager::makeDateForJSON(const base::Value& node) {
  char text[96];
  std::snprintf(text, sizeof text, "%04lld/%02lld/%02lld %02lld:%02lld:00",
                static_cast<long long>(Doc::integer(node["date"]["year"])),
                static_cast<long long>(Doc::integer(node["date"]["month"])),
                static_cast<long long>(Doc::integer(node["date"]["day"])),
                static_cast<long long>(Doc::integer(node["time"]["hour"])),
                static_cast<long long>(Doc::integer(node["time"]["min"])));
  return AddFormatter::dateWithFormat("yyyy/MM/dd HH:mm:ss", text);
}

// The names come from the legs, not from the search. A route without legs gives the bare
// separator, because front and back need at least one element.
std::string VTScheduleManager::makeLocation(const base::Value& route) {
  const auto legs = VTRouteEntry(route).lines();
  if (legs.empty()) return " - ";
  return VTLineEntry(*legs.front()).stationFrom().name() + " - " + VTLineEntry(*legs.back()).stationTo().name();
}

void VTScheduleManager::showEditViewController(ui::ViewController& presenter, const base::Value& route) {
  const std::optional<base::Date> start = makeDateForJSON(route["departureTime"]);
  const std::optional<base::Date> end = makeDateForJSON(route["arrivalTime"]);
  // Without both instants no event can be made, so the store is not even asked for access.
  if (!start || !end) return;
  // The answer may come after this call has returned, when the route reference may no longer be
  // valid. The values are therefore copied now and shared with the callback as constants.
  auto values = std::make_shared<const EventValues>(
      EventValues{makeLocation(route), VTRouteMessageBody::makeCalendarNotes(route), *start, *end});
  // The callback holds the store as well, which keeps it alive until the answer arrives.
  auto store = std::make_shared<svc::EventStore>();
  // Held weakly so that waiting for the user's answer does not keep a closed screen alive.
  std::weak_ptr<ui::ViewController> weakPresenter = presenter.weak_from_this();
  std::weak_ptr<VTScheduleManager> weakManager = base::sharedManagerPointer<VTScheduleManager>(
      [] { return new VTScheduleManager(); });
  // The answer comes on a thread of the store's; only store work happens
  // there, the screens are handed to the main thread.
  store->requestAccessToEntityType(
      svc::EntityType::Event, [store, values, weakPresenter, weakManager](bool granted, const std::optional<svc::Error>&) {
        if (!granted) {
          // Alerts belong to the main thread, and this code runs on the store's.
          base::RunLoop::main().post([] {
            ui::AlertView::make("エラー", "プライバシー設定でカレンダーへのアクセスを許可してください。", nullptr, "OK")
                ->show();
          });
          return;
        }
        // The event belongs to this store, so the same store must go to the editor and do the
        // saving.
        svc::EventRef event = svc::Event::eventWithEventStore(*store);
        event->setTitle(kEventTitle);
        event->setLocation(values->location);
        event->setStartDate(values->start);
        event->setEndDate(values->end);
        event->setNotes(values->notes);
        event->setTimeZone(base::TimeZone::deviceId());
        if (!store->defaultCalendarForNewEvents()) return;
        // Store and event are captured by value to survive the hop between threads. The presenter
        // and manager are locked only on arrival, as the screen may have gone in the meantime;
        // then no editor opens.
        base::RunLoop::main().post([store, event, weakPresenter, weakManager] {
          auto presenter = weakPresenter.lock();
          auto manager = weakManager.lock();
          if (!presenter || !manager) return;
          auto editor = std::make_shared<svc::EventEditViewController>();
          editor->setEventStore(store);
          editor->setEditViewDelegate(manager.get());
          editor->setEvent(event);
          presenter->presentViewController(editor, true);
        });
      });
}

// Picks the preset in three steps: the remembered calendar if it still exists and can be written,
// else the first writable one, else the first of the list. Null is returned when the editor has no
// store or the store has no calendars.
svc::CalendarRef VTScheduleManager::eventEditViewControllerDefaultCalendarForNewEvents(
    svc::EventEditViewController& controller) {
  const auto& store = controller.eventStore();
  if (!store) return nullptr;
  const std::string remembered = base::UserDefaults::standard().string(kDefaultCalendarIdentifier);
  // A remembered calendar that has become read-only would refuse every
  // entry from now on: the first writable one is offered instead.
  if (!remembered.empty()) {
    // The remembered calendar may have been removed since, so the result is tested for null before
    // it is asked about changes.
    auto calendar = store->calendarWithIdentifier(remembered);
    if (calendar && calendar->allowsContentModifications()) return calendar;
  }
  const auto calendars = store->calendarsForEntityType(svc::EntityType::Event);
  for (const auto& calendar : calendars) {
    if (calendar->allowsContentModifications()) return calendar;
  }
  // With no writable calendar, the first one is still offered, so the editor has a preset as long
  // as any calendar exists.
  return calendars.empty() ? nullptr : calendars.front();
}

void VTScheduleManager::eventEditViewController(svc::EventEditViewController& controller,
                                                svc::EventEditViewAction action) {
  if (action == svc::EventEditViewAction::deleted) return;
  if (action == svc::EventEditViewAction::canceled) {
    // Cancelling closes the editor without an alert, as nothing was attempted.
    controller.dismissViewController(true);
    return;
  }
  // Added only when the store kept it; only then is its calendar remembered.
  const auto& store = controller.eventStore();
  const auto& event = controller.event();
  // The pointers are tested before the save, so a missing store or event counts as not saved and
  // ends in the error alert. ThisEvent limits the save to this single occurrence.
  const bool saved = store && event && store->saveEvent(*event, svc::Span::ThisEvent);
  if (saved && event->calendar()) {
    // Read back by eventEditViewControllerDefaultCalendarForNewEvents at the next entry. It
    // follows the user's choice in the editor, since the event carries the calendar picked there.
    base::UserDefaults::standard().set(kDefaultCalendarIdentifier, base::Value(event->calendar()->calendarIdentifier()));
  }
  finishAdding(controller, saved);
}

// Ends like a refused save and leaves the remembered calendar as it was.
void VTScheduleManager::eventEditViewControllerDidFailToSave(svc::EventEditViewController& controller,
                                                             const svc::Error&) {
  finishAdding(controller, false);
}

void VTScheduleManager::finishAdding(svc::EventEditViewController& controller, bool added) {
  // The alert waits for the end of the dismissal, so it does not appear over a screen that is just
  // closing. The flag is captured by value because the completion can run after this function has
  // returned.
  controller.dismissViewController(true, [added] {
    if (added) {
      ui::AlertView::make("", "予定表に追加しました", nullptr, "OK")->show();
    } else {
      ui::AlertView::make("エラー", "予定表に追加できませんでした", nullptr, "OK")->show();
    }
  });
}
