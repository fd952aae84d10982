#include "Base/DateFormatter.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

#include <cctype>
#include <cmath>
#include <map>

#include "Base/Calendar.h"

namespace base {

namespace {

// "ja-JP" and "ja_JP" name the same locale.
icu::Locale makeLocale(const std::string& name) {
  std::string id = name;
  for (char& c : id) {
    if (c == '-') c = '_';
  }
  return icu::Locale::createCanonical(id.c_str());
}

}  // namespace

struct DateFormatter::Impl {
  icu::Locale locale;
  std::string fixedZone;    // "" = follow the device zone
  std::string appliedZone;  // the zone the formatter currently uses
  std::unique_ptr<icu::SimpleDateFormat> fmt;

  void build(const std::string& pattern) {
    UErrorCode status = U_ZERO_ERROR;
    fmt = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), locale, status);
    if (U_FAILURE(status)) {
      fmt.reset();
      return;
    }
    // Always the Gregorian calendar, whatever calendar the locale prefers.
    status = U_ZERO_ERROR;
    auto* cal = new icu::GregorianCalendar(locale, status);
    if (U_FAILURE(status)) {
      delete cal;
      fmt.reset();
      return;
    }
    cal->setFirstDayOfWeek(UCAL_SUNDAY);
    cal->setMinimalDaysInFirstWeek(1);
    fmt->adoptCalendar(cal);
    // Parsing is strict: no day 30 of February, no trailing text, no
    // loosely matched fields.
    fmt->setLenient(false);
    appliedZone.clear();
    applyZone();
  }

  void applyZone() {
    if (!fmt) return;
    std::string zone = fixedZone.empty() ? TimeZone::deviceId() : fixedZone;
    if (zone == appliedZone) return;
    fmt->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    appliedZone = zone;
  }
};

DateFormatter::DateFormatter(std::string pattern, std::string locale, std::string timeZoneId)
    : impl_(std::make_unique<Impl>()), pattern_(std::move(pattern)) {
  impl_->locale = makeLocale(locale);
  impl_->fixedZone = std::move(timeZoneId);
  impl_->build(pattern_);
}

DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

void DateFormatter::setPattern(const std::string& pattern) {
  if (pattern == pattern_ && impl_->fmt) return;
  pattern_ = pattern;
  if (impl_->fmt) {
    // Keeps the calendar, zone and strictness; much cheaper than a rebuild.
    impl_->fmt->applyPattern(icu::UnicodeString::fromUTF8(pattern_));
  } else {
    impl_->build(pattern_);
  }
}

std::string DateFormatter::format(Date d) const {
  if (!impl_ || !impl_->fmt) return {};
  impl_->applyZone();
  icu::UnicodeString out;
  impl_->fmt->format(std::floor(d.secondsSince1970() * 1000.0), out);
  std::string utf8;
  out.toUTF8String(utf8);
  return utf8;
}

std::optional<Date> DateFormatter::parse(const std::string& text) const {
  if (!impl_ || !impl_->fmt || text.empty()) return std::nullopt;
  impl_->applyZone();
  icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
  // The parser skips leading blanks on its own; a strict match must not.
  if (u_isUWhiteSpace(input.char32At(0)) && (pattern_.empty() || !std::isspace(static_cast<unsigned char>(pattern_[0])))) {
    return std::nullopt;
  }
  icu::ParsePosition pos(0);
  UDate ms = impl_->fmt->parse(input, pos);
  if (pos.getErrorIndex() >= 0 || pos.getIndex() != input.length()) return std::nullopt;
  return Date(ms / 1000.0);
}

namespace {

// The one-shot helpers run often with a handful of constant patterns: keep
// their formatters per thread (a few dozen at most).
DateFormatter& cachedFormatter(const std::string& pattern, const std::string& locale) {
  thread_local std::map<std::pair<std::string, std::string>, DateFormatter> cache;
  auto key = std::make_pair(pattern, locale);
  auto it = cache.find(key);
  if (it == cache.end()) {
    if (cache.size() >= 64) cache.clear();
    it = cache.emplace(key, DateFormatter(pattern, locale)).first;
  }
  return it->second;
}

}  // namespace

std::string formatDate(Date d, const std::string& pattern, const std::string& locale) {
  return cachedFormatter(pattern, locale).format(d);
}

std::optional<Date> parseDate(const std::string& text, const std::string& pattern, const std::string& locale) {
  return cachedFormatter(pattern, locale).parse(text);
}

}  // namespace base
