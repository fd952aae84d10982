// iCalendar (RFC 5545) writing and reading of the events we store: one
// VCALENDAR per calendar with its VEVENTs. Lines end with CRLF and are
// folded at 75 octets without splitting a UTF-8 character; text values
// escape backslash, semicolon, comma and newlines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Date.h"

namespace svc::ics {

struct Event {
  std::string uid;
  base::Date stamp;
  base::Date start, end;
  // Empty: DTSTART/DTEND in UTC ("...Z"); a zone id: local times with TZID.
  std::string timeZone;
  std::string summary, location, description;
};

struct Document {
  std::string calendarName;  // X-WR-CALNAME
  std::string calendarId;    // X-VT-CALENDAR-ID
  bool readOnly = false;     // X-VT-READ-ONLY
  std::vector<Event> events;
};

std::string escapeText(std::string_view s);
std::string unescapeText(std::string_view s);
// Folds one logical line into CRLF-terminated physical lines.
std::string foldLine(std::string_view line);

std::string write(const Document& doc);
// Tolerant: unknown properties and components are skipped, an event without
// a usable DTSTART is dropped; nothing when there is no VCALENDAR.
std::optional<Document> parse(std::string_view text);

}  // namespace svc::ics
