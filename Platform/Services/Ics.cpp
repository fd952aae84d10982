/*
 * Turns a calendar document into iCalendar text and back. Writing sends each line through one
 * helper that folds and ends it, and defines time zones before the events that name them. Reading
 * first joins folded lines, then goes through them once, with the open document, the open event
 * and a nesting depth as its state. Free text is escaped on the way out and unescaped on the way
 * in, while UID passes unchanged both ways. An event keeps its zone id beside its instants, so
 * local times can be written again in the same zone.
 */
#include "Services/Ics.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "Base/Calendar.h"

namespace svc::ics {

namespace {

std::string utcText(base::Date d) {
  auto c = base::calendar::components(d, "UTC");
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

std::string localText(base::Date d, const std::string& zone) {
  auto c = base::calendar::components(d, zone);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

// "20260301T100000Z", "20260301T100000" (in zone, or floating in the device
// zone) or a date "20260301".
std::optional<base::Date> parseDateTime(std::string_view v, const std::string& zone) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  std::string t(v);
  bool utc = !t.empty() && t.back() == 'Z';
  if (t.size() == 8) {
    if (std::sscanf(t.c_str(), "%4d%2d%2d", &y, &mo, &d) != 3) return std::nullopt;
  } else if (t.size() == 15 || (t.size() == 16 && utc)) {
    if (t[8] != 'T' || std::sscanf(t.c_str(), "%4d%2d%2dT%2d%2d%2d", &y, &mo, &d, &h, &mi, &s) != 6)
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  // A closing Z wins over the zone passed in: "20260301T100000Z" is 10:00 UTC whatever TZID says.
  return base::calendar::dateFrom(y, mo, d, h, mi, s, utc ? "UTC" : zone);
}

struct Property {
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;
  std::string value;
  std::string param(const std::string& key) const {
    for (auto& [k, v] : params)
      if (k == key) return v;
    return "";
  }
};

std::string upper(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Names and parameter keys come back in upper case so that callers can compare them directly;
// values keep their case. The result is empty for a line with no name, no colon before the value,
// a parameter without "=" or an unclosed quote.
std::optional<Property> parseProperty(const std::string& line) {
  // NAME;PARAM=VALUE;PARAM="QUOTED":value
  std::size_t i = 0;
  Property p;
  while (i < line.size() && line[i] != ';' && line[i] != ':') ++i;
  if (i == 0 || i >= line.size()) return std::nullopt;
  p.name = upper(line.substr(0, i));
  while (i < line.size() && line[i] == ';') {
    ++i;
    std::size_t eq = line.find('=', i);
    if (eq == std::string::npos) return std::nullopt;
    std::string key = upper(line.substr(i, eq - i));
    i = eq + 1;
    std::string val;
    // A quoted value may hold ';' and ':', which would end a bare one: in TZID="A:B":2026 the
    // parameter is A:B and the property's value begins after the second colon.
    if (i < line.size() && line[i] == '"') {
      auto close = line.find('"', i + 1);
      if (close == std::string::npos) return std::nullopt;
      val = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      while (i < line.size() && line[i] != ';' && line[i] != ':') val += line[i++];
    }
    p.params.push_back({key, val});
  }
  if (i >= line.size() || line[i] != ':') return std::nullopt;
  p.value = line.substr(i + 1);
  return p;
}

}  // namespace

std::string escapeText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ';': out += "\\;"; break;
      case ',': out += "\\,"; break;
      // CRLF counts as one line break, so it comes back from unescapeText as a single LF.
      case '\r':
        if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        out += "\\n";
        break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescapeText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Each backslash is taken together with the character after it, in one pass: an escaped
    // backslash followed by n gives a backslash and an n, not a newline. A backslash at the very
    // end is kept.
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out += (n == 'n' || n == 'N') ? '\n' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string foldLine(std::string_view line) {
  std::string out;
  std::size_t limit = 75, count = 0;
  for (std::size_t i = 0; i < line.size();) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    // Length from the lead byte: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4; a byte that fits
    // none of these counts as 1, so the loop still moves on.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > line.size()) len = line.size() - i;
    // With 74 octets on the line a three-byte character would make 77, so the break comes before
    // it and the next line stands at 1 + 3 = 4.
    if (count + len > limit) {
      out += "\r\n ";
      count = 1;  // the leading blank counts toward the next line's octets
      limit = 75;
    }
    out.append(line.substr(i, len));
    count += len;
    i += len;
  }
  out += "\r\n";
  return out;
}

std::string write(const Document& doc) {
  std::string out;
  auto add = [&](const std::string& l) { out += foldLine(l); };
  add("BEGIN:VCALENDAR");
  add("VERSION:2.0");
  add("PRODID:-//VeloraTransit//Calendar Store//JA");
  add("CALSCALE:GREGORIAN");
  if (!doc.calendarName.empty()) add("X-WR-CALNAME:" + escapeText(doc.calendarName));
  if (!doc.calendarId.empty()) add("X-VT-CALENDAR-ID:" + escapeText(doc.calendarId));
  if (doc.readOnly) add("X-VT-READ-ONLY:TRUE");
  // Each zone the local times name is defined once, before the events, from
  // the earliest of its times on: other calendar programs need not know it.
  std::vector<std::pair<std::string, base::Date>> zones;
  for (const auto& e : doc.events) {
    if (e.timeZone.empty()) continue;
    auto known = std::find_if(zones.begin(), zones.end(), [&](const auto& z) { return z.first == e.timeZone; });
    if (known == zones.end()) {
      zones.emplace_back(e.timeZone, e.start);
    } else if (e.start < known->second) {
      known->second = e.start;
    }
  }
  for (const auto& [zone, from] : zones) {
    for (const std::string& line : base::calendar::vTimeZoneLines(zone, from)) add(line);
  }
  for (const auto& e : doc.events) {
    add("BEGIN:VEVENT");
    add("UID:" + e.uid);
    add("DTSTAMP:" + utcText(e.stamp));
    if (e.timeZone.empty()) {
      add("DTSTART:" + utcText(e.start));
      add("DTEND:" + utcText(e.end));
    } else {
      // The local time must be worked out in the zone that TZID names, as parse uses that zone to
      // get the instant back.
      add("DTSTART;TZID=" + e.timeZone + ":" + localText(e.start, e.timeZone));
      add("DTEND;TZID=" + e.timeZone + ":" + localText(e.end, e.timeZone));
    }
    add("SUMMARY:" + escapeText(e.summary));
    if (!e.location.empty()) add("LOCATION:" + escapeText(e.location));
    if (!e.description.empty()) add("DESCRIPTION:" + escapeText(e.description));
    add("END:VEVENT");
  }
  add("END:VCALENDAR");
  return out;
}

std::optional<Document> parse(std::string_view text) {
  // Unfold: a line starting with a blank or tab continues the previous one.
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto nl = text.find('\n', pos);
    std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Only the one leading blank is dropped; further blanks belong to the text. With no line
    // before it, such a line is kept as it is.
    if (!raw.empty() && (raw[0] == ' ' || raw[0] == '\t') && !lines.empty()) {
      lines.back().append(raw.substr(1));
    } else if (!raw.empty()) {
      lines.emplace_back(raw);
    }
  }
  // Both stay empty until their BEGIN is seen. An event reaches the document only at its END, so
  // one cut off by the end of the text is left out.
  std::optional<Document> doc;
  std::optional<Event> ev;
  bool startOk = false;
  int depth = 0;  // nesting inside an event (alarms and the like)
  for (const auto& line : lines) {
    auto p = parseProperty(line);
    if (!p) continue;
    std::string value = p->value;
    if (p->name == "BEGIN") {
      // A second VCALENDAR does not start a new document; its events join the first.
      if (upper(value) == "VCALENDAR" && !doc) {
        doc.emplace();
      } else if (upper(value) == "VEVENT" && doc && !ev) {
        ev.emplace();
        startOk = false;
        depth = 0;
      } else if (ev) {
        // Inside an event a further BEGIN is just counted, so the DESCRIPTION of an alarm cannot
        // overwrite the event's.
        ++depth;
      }
      continue;
    }
    if (p->name == "END") {
      if (ev && depth > 0) {
        --depth;
      } else if (ev && upper(value) == "VEVENT") {
        if (startOk && doc) {
          // DTEND may come before or after DTSTART, so the order is settled here: an end before
          // the start becomes the start.
          if (ev->end < ev->start) ev->end = ev->start;
          doc->events.push_back(*ev);
        }
        ev.reset();
      }
      continue;
    }
    if (!doc) continue;
    // Outside events only the calendar's own properties count. The lines of a VTIMEZONE also pass
    // here, so its DTSTART is not taken for an event's.
    if (!ev) {
      if (p->name == "X-WR-CALNAME") doc->calendarName = unescapeText(value);
      if (p->name == "X-VT-CALENDAR-ID") doc->calendarId = unescapeText(value);
      if (p->name == "X-VT-READ-ONLY") doc->readOnly = upper(value) == "TRUE";
      continue;
    }
    if (depth > 0) continue;
    const std::string zone = p->param("TZID");
    if (p->name == "UID") ev->uid = value;
    else if (p->name == "SUMMARY") ev->summary = unescapeText(value);
    else if (p->name == "LOCATION") ev->location = unescapeText(value);
    else if (p->name == "DESCRIPTION") ev->description = unescapeText(value);
    else if (p->name == "DTSTAMP") {
      if (auto d = parseDateTime(value, "UTC")) ev->stamp = *d;
    } else if (p->name == "DTSTART") {
      if (auto d = parseDateTime(value, zone)) {
        ev->start = *d;
        // Stored only with a readable start. Without TZID it stays empty, and write then gives the
        // times in UTC, floating ones included.
        ev->timeZone = zone;
        startOk = true;
        if (ev->end < ev->start) ev->end = ev->start;
      }
    } else if (p->name == "DTEND") {
      if (auto d = parseDateTime(value, zone)) ev->end = *d;
    }
  }
  return doc;
}

}  // namespace svc::ics
