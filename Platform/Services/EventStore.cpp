/*
 * Keeps calendars and their events as one file per calendar. Only the list of calendars stays in
 * memory, loaded on construction; events are read from the file when needed, and a change rewrites
 * the whole file. saveEvent and removeEvent follow one path: check access and calendar,
 * readEvents, change the list, writeCalendar, and only then update the caller's event. Calendars
 * are matched by identifier, which is also the file's name. Work on the list and the files is done
 * under one recursive mutex, because the locked methods call each other.
 */
#include "Services/EventStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

#include "Base/Digest.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Services/Ics.h"

namespace svc {

namespace {

std::atomic<bool> gAccessGranted{true};

// Upper-case hex digits sort in ASCII by their values, so identifiers compare as text the way
// their bytes do. The unsigned char keeps the index within 0 to 15 for bytes above 0x7F.
std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// A fresh identifier in the usual 8-4-4-4-12 form, ordered by when it was
// made (a version 7 UUID: milliseconds since 1970, a count for the ones made
// within one millisecond, then random bits; each one made by this process
// sorts after the one before). The calendars are read from the folder in the
// order of their names, so they come back in the order they were added, and
// the first one that can be written (where a new event goes) stays the same
// from one launch to the next.
std::string newIdentifier() {
  static std::mutex mutex;
  static std::uint64_t lastMs = 0;
  static std::uint32_t lastCount = 0;
  std::uint64_t ms = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
  std::uint32_t count;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // The count has 12 bits, so one millisecond gives 4096 identifiers, 0 to 0xFFF, and the next
    // one borrows the following millisecond. While the clock reads no later than lastMs, counting
    // goes on from lastMs, so the order holds.
    if (ms > lastMs) {
      lastCount = 0;
    } else if (++lastCount > 0xFFF) {  // this millisecond's count ran out: the next one
      ms = lastMs + 1;
      lastCount = 0;
    } else {  // the same millisecond, or the clock went back
      ms = lastMs;
    }
    lastMs = ms;
    count = lastCount;
  }
  std::string bytes = base::digest::secureRandomBytes(16);
  // Most significant byte first, so that a later time also sorts later as text.
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<char>(ms >> (8 * (5 - i)));
  // Version 7 in the high half, the count's top four bits below it: a count of 0x123 gives the
  // bytes 0x71 and 0x23, written "7123".
  bytes[6] = static_cast<char>(0x70 | (count >> 8));
  bytes[7] = static_cast<char>(count & 0xFF);
  // Keeps six random bits and sets the top two to 10, the UUID variant: 0xFF becomes 0xBF.
  bytes[8] = static_cast<char>((static_cast<unsigned char>(bytes[8]) & 0x3F) | 0x80);
  std::string h = hex(bytes);
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

// Limits a file's stem to letters, digits, "-" and "_", 64 at most. The 36 characters of
// newIdentifier fit; "a.b" does not.
bool safeIdentifier(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
  });
}

void fail(Error* error, int code, const char* message) {
  if (error) *error = Error{kEventStoreErrorDomain, code, message};
}

}  // namespace

EventRef Event::eventWithEventStore(EventStore&) { return std::make_shared<Event>(); }

EventStore::EventStore() : EventStore(base::Paths::library() + "/Calendars") {}

EventStore::EventStore(std::string folder) : folder_(std::move(folder)) { loadCalendars(); }

void EventStore::setAccessGranted(bool granted) { gAccessGranted = granted; }
bool EventStore::accessGranted() { return gAccessGranted; }

// The answer is fixed when the call is made; a later setAccessGranted does not change it. The
// detached thread holds only the completion and the answer, so it may outlive the store.
void EventStore::requestAccessToEntityType(EntityType, AccessCompletion completion) {
  bool granted = gAccessGranted;
  std::thread([completion = std::move(completion), granted] {
    if (!completion) return;
    if (granted) {
      completion(true, std::nullopt);
    } else {
      completion(false, Error{kEventStoreErrorDomain, kEventStoreErrorAccessDenied, "calendar access denied"});
    }
  }).detach();
}

bool EventStore::checkAccess(Error* error) const {
  if (gAccessGranted) return true;
  fail(error, kEventStoreErrorAccessDenied, "calendar access denied");
  return false;
}

std::string EventStore::pathForCalendar(const std::string& identifier) const {
  return folder_ + "/" + identifier + ".ics";
}

// A missing folder gives no entries rather than an exception, and addCalendar then makes the
// folder and a first calendar. That needs a folder without a single .ics file: one holding only
// unreadable ones gets no new calendar. addCalendar locks the mutex again, so it has to be
// recursive.
void EventStore::loadCalendars() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  calendars_.clear();
  std::error_code ec;
  std::vector<std::string> files;
  for (auto& entry : std::filesystem::directory_iterator(folder_, ec))
    if (entry.path().extension() == ".ics") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::string stem = std::filesystem::path(path).stem().string();
    if (!safeIdentifier(stem)) continue;
    auto text = base::files::read(path);
    auto doc = text ? ics::parse(*text) : std::nullopt;
    if (!doc) continue;  // unreadable files are left alone, not overwritten
    // The identifier comes from the file name, not from the calendar id inside the document, so
    // pathForCalendar leads back to this file.
    calendars_.push_back(std::make_shared<CalendarInfo>(stem, doc->calendarName.empty() ? stem : doc->calendarName,
                                                        !doc->readOnly));
  }
  // A device always has a calendar to write into.
  if (calendars_.empty() && files.empty()) addCalendar("カレンダー", true);
}

std::vector<CalendarRef> EventStore::calendarsForEntityType(EntityType type) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (type != EntityType::Event) return {};
  return calendars_;
}

CalendarRef EventStore::calendarWithIdentifier(const std::string& identifier) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (const auto& c : calendars_)
    if (c->calendarIdentifier() == identifier) return c;
  return nullptr;
}

CalendarRef EventStore::defaultCalendarForNewEvents() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (const auto& c : calendars_)
    if (c->allowsContentModifications()) return c;
  return nullptr;
}

CalendarRef EventStore::addCalendar(const std::string& title, bool allowsContentModifications) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto cal = std::make_shared<CalendarInfo>(newIdentifier(), title, allowsContentModifications);
  base::files::createDirectories(folder_);
  // Written before it is listed: if the file cannot be written, no calendar is added and the
  // caller gets null.
  if (!writeCalendar(*cal, {})) return nullptr;
  calendars_.push_back(cal);
  return cal;
}

// A CalendarRef held elsewhere outlives this, but its identifier is no longer found, so saving an
// event with it ends in kEventStoreErrorNoCalendar.
bool EventStore::removeCalendar(const std::string& identifier) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto it = std::find_if(calendars_.begin(), calendars_.end(),
                         [&](const CalendarRef& c) { return c->calendarIdentifier() == identifier; });
  if (it == calendars_.end()) return false;
  base::files::remove(pathForCalendar(identifier));
  calendars_.erase(it);
  return true;
}

// Makes new Event objects at each call, so changing one has no effect on the file until saveEvent.
// The stable sort leaves events with equal starts in file order.
std::vector<EventRef> EventStore::readEvents(const CalendarInfo& cal) const {
  std::vector<EventRef> out;
  auto text = base::files::read(pathForCalendar(cal.calendarIdentifier()));
  auto doc = text ? ics::parse(*text) : std::nullopt;
  if (!doc) return out;
  auto ref = calendarWithIdentifier(cal.calendarIdentifier());
  for (const auto& e : doc->events) {
    auto ev = std::make_shared<Event>();
    ev->identifier_ = e.uid;
    ev->title_ = e.summary;
    ev->location_ = e.location;
    ev->notes_ = e.description;
    ev->start_ = e.start;
    ev->end_ = e.end;
    ev->stamp_ = e.stamp;
    ev->timeZone_ = e.timeZone;
    ev->calendar_ = ref;
    out.push_back(ev);
  }
  std::stable_sort(out.begin(), out.end(), [](const EventRef& a, const EventRef& b) { return a->start_ < b->start_; });
  return out;
}

// Must carry each field that readEvents takes: the calendar's other events are read and written
// back at each save, and a field left out here would be lost from them.
bool EventStore::writeCalendar(const CalendarInfo& cal, const std::vector<EventRef>& events) const {
  ics::Document doc;
  doc.calendarName = cal.title();
  doc.calendarId = cal.calendarIdentifier();
  doc.readOnly = !cal.allowsContentModifications();
  for (const auto& e : events) {
    ics::Event ie;
    ie.uid = e->identifier_;
    ie.stamp = e->stamp_;
    ie.start = e->start_;
    ie.end = e->end_;
    ie.timeZone = e->timeZone_;
    ie.summary = e->title_;
    ie.location = e->location_;
    ie.description = e->notes_;
    doc.events.push_back(ie);
  }
  return base::files::writeAtomically(pathForCalendar(cal.calendarIdentifier()), ics::write(doc));
}

std::vector<EventRef> EventStore::eventsInCalendar(const std::string& identifier) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto cal = calendarWithIdentifier(identifier);
  return cal ? readEvents(*cal) : std::vector<EventRef>{};
}

bool EventStore::saveEvent(Event& event, Span, Error* error) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!checkAccess(error)) return false;
  // Looked up again by identifier, as the event may hold a calendar that has since been removed or
  // came from another store.
  auto cal = event.calendar_ ? calendarWithIdentifier(event.calendar_->calendarIdentifier()) : nullptr;
  if (!cal) {
    fail(error, kEventStoreErrorNoCalendar, "the event has no calendar");
    return false;
  }
  if (!cal->allowsContentModifications()) {
    fail(error, kEventStoreErrorCalendarReadOnly, "the calendar is read-only");
    return false;
  }
  if (event.end_ < event.start_) {
    fail(error, kEventStoreErrorDatesInverted, "the event ends before it starts");
    return false;
  }
  // An event moved to another calendar leaves the old one.
  if (!event.identifier_.empty()) {
    for (const auto& other : calendars_) {
      if (other->calendarIdentifier() == cal->calendarIdentifier()) continue;
      auto events = readEvents(*other);
      auto n = events.size();
      std::erase_if(events, [&](const EventRef& e) { return e->identifier_ == event.identifier_; });
      if (events.size() != n) writeCalendar(*other, events);
    }
  }
  // The work is done on a copy: if the write fails, the caller's new event still has no identifier
  // and can be saved again as new.
  Event stored = event;
  if (stored.identifier_.empty()) stored.identifier_ = newIdentifier() + "@velora.local";
  stored.stamp_ = base::Date::now();
  stored.calendar_ = cal;
  auto events = readEvents(*cal);
  auto it = std::find_if(events.begin(), events.end(), [&](const EventRef& e) { return e->identifier_ == stored.identifier_; });
  if (it != events.end()) {
    **it = stored;
  } else {
    events.push_back(std::make_shared<Event>(stored));
  }
  if (!writeCalendar(*cal, events)) {
    fail(error, kEventStoreErrorWriteFailed, "the calendar file could not be written");
    return false;
  }
  event.identifier_ = stored.identifier_;
  event.stamp_ = stored.stamp_;
  event.calendar_ = cal;
  return true;
}

bool EventStore::removeEvent(Event& event, Span, Error* error) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!checkAccess(error)) return false;
  auto cal = event.calendar_ ? calendarWithIdentifier(event.calendar_->calendarIdentifier()) : nullptr;
  if (!cal || event.identifier_.empty()) {
    fail(error, kEventStoreErrorNoSuchEvent, "the event is not stored");
    return false;
  }
  if (!cal->allowsContentModifications()) {
    fail(error, kEventStoreErrorCalendarReadOnly, "the calendar is read-only");
    return false;
  }
  // Only the calendar now set on the event is searched: after a setCalendar that was not saved,
  // the event is not found there and the call fails.
  auto events = readEvents(*cal);
  auto n = events.size();
  std::erase_if(events, [&](const EventRef& e) { return e->identifier_ == event.identifier_; });
  if (events.size() == n) {
    fail(error, kEventStoreErrorNoSuchEvent, "the event is not stored");
    return false;
  }
  if (!writeCalendar(*cal, events)) {
    fail(error, kEventStoreErrorWriteFailed, "the calendar file could not be written");
    return false;
  }
  // Makes the event new again: a later saveEvent stores it under a fresh identifier.
  event.identifier_.clear();
  return true;
}

}  // namespace svc
