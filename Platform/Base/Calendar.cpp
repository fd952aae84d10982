/*
 * Converts between instants and calendar fields with ICU, and writes a zone's rules as iCalendar
 * lines. An empty zone id means the device zone, which is resolved from the override, then TZ,
 * then Asia/Tokyo, under one mutex. The conversions borrow a calendar cached for the calling
 * thread, so they need no lock while using it, but each must set the calendar's time or fields
 * before reading from it.
 */
#include "Base/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>
#include <unicode/vtzone.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace base {

namespace {

std::mutex& overrideMutex() {
  static std::mutex m;
  return m;
}

// Empty means no override. Read and write it only while holding overrideMutex().
std::string& overrideId() {
  static std::string id;
  return id;
}

bool isKnownZone(const std::string& id) {
  if (id.empty()) return false;
  std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
  // ICU answers an unrecognised id with its "unknown" zone rather than null, so that result has to
  // be compared as well.
  return tz && *tz != icu::TimeZone::getUnknown();
}

// TZ may be "Asia/Tokyo", ":Asia/Tokyo" or a path into the zone database.
// Callers hold overrideMutex().
std::string zoneFromEnvironment() {
  static std::string lastEnv, lastZone;
  const char* env = std::getenv("TZ");
  if (!env || !*env) return {};
  // The last TZ text and its outcome are remembered, including an empty outcome for an unknown
  // zone, so ICU is asked again only when the variable changes.
  if (env == lastEnv) return lastZone;
  std::string tz(env);
  if (tz.front() == ':') tz.erase(0, 1);
  // The 9 is the length of "zoneinfo/": "/usr/share/zoneinfo/Asia/Tokyo" becomes "Asia/Tokyo".
  if (auto pos = tz.find("zoneinfo/"); pos != std::string::npos) tz.erase(0, pos + 9);
  lastEnv = env;
  lastZone = isKnownZone(tz) ? tz : std::string();
  return lastZone;
}

// Calendars are costly to make: each thread keeps one per zone.
icu::GregorianCalendar* calendarFor(const std::string& timeZoneId) {
  thread_local std::map<std::string, std::unique_ptr<icu::GregorianCalendar>> cache;
  // The device zone is resolved at each call and used as the cache key, so a changed override
  // picks another calendar and nothing has to be flushed.
  const std::string id = timeZoneId.empty() ? TimeZone::deviceId() : timeZoneId;
  auto& slot = cache[id];
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    auto cal = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)), status);
    // The slot stays null on failure, so the next call tries again.
    if (U_FAILURE(status)) return nullptr;
    cal->setFirstDayOfWeek(UCAL_SUNDAY);
    cal->setMinimalDaysInFirstWeek(1);
    // Lenient mode is what lets out-of-range fields roll over in dateFrom().
    cal->setLenient(true);
    slot = std::move(cal);
  }
  return slot.get();
}

// Floor keeps instants before 1970 in the right millisecond: -0.0005 s is -0.5 ms and becomes -1,
// where truncation would give 0.
UDate toUDate(Date d) { return std::floor(d.secondsSince1970() * 1000.0); }

}  // namespace

std::string TimeZone::deviceId() {
  std::lock_guard<std::mutex> lock(overrideMutex());
  if (!overrideId().empty()) return overrideId();
  std::string env = zoneFromEnvironment();
  return env.empty() ? std::string("Asia/Tokyo") : env;
}

void TimeZone::setDeviceId(const std::string& id) {
  std::lock_guard<std::mutex> lock(overrideMutex());
  overrideId() = id;
}

namespace calendar {

DateComponents components(Date d, const std::string& timeZoneId) {
  DateComponents c;
  auto* cal = calendarFor(timeZoneId);
  if (!cal) return c;
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(toUDate(d), status);
  c.year = cal->get(UCAL_EXTENDED_YEAR, status);
  c.month = cal->get(UCAL_MONTH, status) + 1;
  c.day = cal->get(UCAL_DAY_OF_MONTH, status);
  c.hour = cal->get(UCAL_HOUR_OF_DAY, status);
  c.minute = cal->get(UCAL_MINUTE, status);
  c.second = cal->get(UCAL_SECOND, status);
  c.weekday = cal->get(UCAL_DAY_OF_WEEK, status);
  c.weekOfMonth = cal->get(UCAL_WEEK_OF_MONTH, status);
  // ICU calls do nothing once status holds a failure, so one test here covers the whole run of
  // reads. A failure gives all zeros.
  if (U_FAILURE(status)) return DateComponents{};
  return c;
}

Date dateFrom(int year, int month, int day, int hour, int minute, int second, const std::string& timeZoneId) {
  auto* cal = calendarFor(timeZoneId);
  if (!cal) return Date();
  // The calendar still holds the fields of its previous use; without clearing, they could mix with
  // the ones set below.
  cal->clear();
  cal->set(UCAL_EXTENDED_YEAR, year);
  // ICU counts months from 0. Month 13 is passed as 12, which rolls over to January of the next
  // year.
  cal->set(UCAL_MONTH, month - 1);
  cal->set(UCAL_DAY_OF_MONTH, day);
  cal->set(UCAL_HOUR_OF_DAY, hour);
  cal->set(UCAL_MINUTE, minute);
  cal->set(UCAL_SECOND, second);
  cal->set(UCAL_MILLISECOND, 0);
  UErrorCode status = U_ZERO_ERROR;
  UDate ms = cal->getTime(status);
  if (U_FAILURE(status)) return Date();
  return Date(ms / 1000.0);
}

Date startOfDay(Date d, const std::string& timeZoneId) {
  DateComponents c = components(d, timeZoneId);
  return dateFrom(c.year, c.month, c.day, 0, 0, 0, timeZoneId);
}

int daysInMonth(int year, int month) {
  // The length of a month does not depend on the zone, so a fixed one avoids resolving the
  // device's.
  auto* cal = calendarFor("UTC");
  if (!cal) return 0;
  cal->clear();
  cal->set(UCAL_EXTENDED_YEAR, year);
  cal->set(UCAL_MONTH, month - 1);
  cal->set(UCAL_DAY_OF_MONTH, 1);
  UErrorCode status = U_ZERO_ERROR;
  int n = cal->getActualMaximum(UCAL_DAY_OF_MONTH, status);
  return U_FAILURE(status) ? 0 : n;
}

std::vector<std::string> vTimeZoneLines(const std::string& timeZoneId, Date at) {
  if (!isKnownZone(timeZoneId)) return {};
  const icu::UnicodeString id = icu::UnicodeString::fromUTF8(timeZoneId);
  std::unique_ptr<icu::VTimeZone> zone(icu::VTimeZone::createVTimeZoneByID(id));
  if (!zone) return {};
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString written;
  // The rules around `at` with their yearly recurrences: a zone without
  // daylight saving gives one standard observance from 1970 on.
  zone->writeSimple(toUDate(at), written, status);
  if (U_FAILURE(status)) return {};
  std::unique_ptr<icu::TimeZoneNames> names(icu::TimeZoneNames::createInstance(icu::Locale("ja_JP"), status));
  auto shortName = [&](UTimeZoneNameType type) {
    icu::UnicodeString name;
    if (names) names->getDisplayName(id, type, toUDate(at), name);
    std::string out;
    name.toUTF8String(out);
    return out;
  };
  std::string text;
  written.toUTF8String(text);
  std::vector<std::string> lines;
  bool daylight = false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.rfind("X-", 0) == 0) continue;  // the library's own notes
    // The flag follows the block being read, because a TZNAME line does not itself tell whether it
    // names standard or daylight time.
    if (line == "BEGIN:DAYLIGHT") daylight = true;
    if (line == "BEGIN:STANDARD") daylight = false;
    if (line.rfind("TZNAME:", 0) == 0) {
      const std::string name = shortName(daylight ? UTZNM_SHORT_DAYLIGHT : UTZNM_SHORT_STANDARD);
      if (name.empty()) continue;  // TZNAME is optional; "(STD)" would tell nothing
      line = "TZNAME:" + name;
    }
    // "+090000" is valid, but whole minutes read as "+0900" everywhere.
    for (const char* key : {"TZOFFSETFROM:", "TZOFFSETTO:"}) {
      // For "TZOFFSETFROM:+090000", k is 13 and the size 20; the "00" at 18 is cut, leaving
      // "+0900". Offsets with non-zero seconds stay whole.
      const std::size_t k = std::string(key).size();
      if (line.rfind(key, 0) == 0 && line.size() == k + 7 && line.compare(k + 5, 2, "00") == 0) line.resize(k + 5);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace calendar

}  // namespace base
