// The calendar store: calendars and their events, kept as one iCalendar
// file per calendar under Library/Calendars. Access is asked for once and
// answered on a worker thread, like the device's own store. A store may be
// used from the thread of that answer: every operation is locked.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Base/Date.h"
#include "Services/Error.h"

namespace svc {

enum class EntityType { Event, Reminder };
enum class Span { ThisEvent, FutureEvents };

inline constexpr const char* kEventStoreErrorDomain = "EKErrorDomain";
enum EventStoreErrorCode : int {
  kEventStoreErrorAccessDenied = 1,
  kEventStoreErrorNoCalendar = 2,
  kEventStoreErrorCalendarReadOnly = 3,
  kEventStoreErrorDatesInverted = 4,
  kEventStoreErrorWriteFailed = 5,
  kEventStoreErrorNoSuchEvent = 6,
};

class CalendarInfo {
 public:
  CalendarInfo(std::string identifier, std::string title, bool allowsContentModifications)
      : identifier_(std::move(identifier)), title_(std::move(title)), writable_(allowsContentModifications) {}
  const std::string& calendarIdentifier() const { return identifier_; }
  const std::string& title() const { return title_; }
  bool allowsContentModifications() const { return writable_; }

 private:
  std::string identifier_, title_;
  bool writable_;
};
using CalendarRef = std::shared_ptr<const CalendarInfo>;

class EventStore;

class Event {
 public:
  // A new event belonging to no calendar yet.
  static std::shared_ptr<Event> eventWithEventStore(EventStore& store);

  const std::string& title() const { return title_; }
  void setTitle(std::string s) { title_ = std::move(s); }
  const std::string& location() const { return location_; }
  void setLocation(std::string s) { location_ = std::move(s); }
  base::Date startDate() const { return start_; }
  void setStartDate(base::Date d) { start_ = d; }
  base::Date endDate() const { return end_; }
  void setEndDate(base::Date d) { end_ = d; }
  const std::string& notes() const { return notes_; }
  void setNotes(std::string s) { notes_ = std::move(s); }
  const CalendarRef& calendar() const { return calendar_; }
  void setCalendar(CalendarRef c) { calendar_ = std::move(c); }
  // Zone of the local times written; empty writes UTC.
  const std::string& timeZone() const { return timeZone_; }
  void setTimeZone(std::string z) { timeZone_ = std::move(z); }
  // Empty until saved.
  const std::string& eventIdentifier() const { return identifier_; }

 private:
  friend class EventStore;
  std::string title_, location_, notes_, timeZone_, identifier_;
  base::Date start_, end_, stamp_;
  CalendarRef calendar_;
};
using EventRef = std::shared_ptr<Event>;

class EventStore {
 public:
  using AccessCompletion = std::function<void(bool granted, const std::optional<Error>& error)>;

  // The app's store (Library/Calendars).
  EventStore();
  explicit EventStore(std::string folder);

  // What the user answers when asked (a device setting); default granted.
  static void setAccessGranted(bool granted);
  static bool accessGranted();

  // The completion runs on a worker thread, never on the caller's.
  void requestAccessToEntityType(EntityType type, AccessCompletion completion);

  std::vector<CalendarRef> calendarsForEntityType(EntityType type) const;
  CalendarRef calendarWithIdentifier(const std::string& identifier) const;
  // The first writable calendar, or none when there is none.
  CalendarRef defaultCalendarForNewEvents() const;

  // Adds a calendar (the device's settings and tests); writes its file.
  CalendarRef addCalendar(const std::string& title, bool allowsContentModifications = true);
  // Removes a calendar and its file.
  bool removeCalendar(const std::string& identifier);

  // Writes the event into its calendar's file (new, or replacing the event
  // with the same identifier). Fails without access, without a calendar, for
  // a read-only calendar or an end before the start.
  bool saveEvent(Event& event, Span span, Error* error = nullptr);
  bool removeEvent(Event& event, Span span, Error* error = nullptr);
  // Events of a calendar as stored, oldest start first.
  std::vector<EventRef> eventsInCalendar(const std::string& identifier) const;

  const std::string& folder() const { return folder_; }
  std::string pathForCalendar(const std::string& identifier) const;

 private:
  void loadCalendars();
  bool writeCalendar(const CalendarInfo& cal, const std::vector<EventRef>& events) const;
  std::vector<EventRef> readEvents(const CalendarInfo& cal) const;
  bool checkAccess(Error* error) const;

  std::string folder_;
  mutable std::recursive_mutex mutex_;
  std::vector<CalendarRef> calendars_;
};

}  // namespace svc
