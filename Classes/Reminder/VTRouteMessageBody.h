// VTRouteMessageBody: the plain text of one found route as the user sends it
// by mail or LINE: the date, departure and arrival, transfers and fare, one
// block of lines per leg (stations, times, platforms, line, charges, kind and
// destination) and the footer that names the service with its short link.
// Built from the route entry alone plus the commuter-pass and IC-card display
// switches; it sends nothing and changes nothing.
#pragma once

#include <optional>
#include <string>

#include "Base/Value.h"

struct VTRouteMessageBody {
  // The text of the route entry, opened by the first line and an empty line
  // when one is given. Every line ends with a line feed.
  static std::string make(const base::Value& route, const std::optional<std::string>& firstLine);
  // The reduced text of a calendar entry's notes: no first line, time lines
  // without estimate marks or platforms, no kind and destination, no footer.
  static std::string makeCalendarNotes(const base::Value& route);
  // The footer every mail and LINE text ends with: an empty line, the
  // service's name and its short link.
  static std::string footer();

 private:
  static std::string build(const base::Value& route, const std::optional<std::string>& firstLine, bool calendar);
};
