// Date formatting and strict parsing with ICU patterns ("yyyyMMdd", "HHmm",
// "yyyy/MM/dd HH:mm:ss", "EEE, dd MMM yyyy HH:mm:ss ZZZ" in en_US ...).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Date.h"

namespace base {

class DateFormatter {
 public:
  // Locale as "ja_JP" or "ja-JP" (default), time zone id ("" = device zone).
  explicit DateFormatter(std::string pattern, std::string locale = "ja_JP", std::string timeZoneId = "");
  ~DateFormatter();
  DateFormatter(DateFormatter&&) noexcept;
  DateFormatter& operator=(DateFormatter&&) noexcept;

  void setPattern(const std::string& pattern);
  const std::string& pattern() const { return pattern_; }

  std::string format(Date d) const;
  // Strict: the whole text must match the pattern and name a real date
  // ("20150230" with "yyyyMMdd" gives nothing).
  std::optional<Date> parse(const std::string& text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string pattern_;
};

// One-shot helpers.
std::string formatDate(Date d, const std::string& pattern, const std::string& locale = "ja_JP");
std::optional<Date> parseDate(const std::string& text, const std::string& pattern, const std::string& locale = "ja_JP");

}  // namespace base
