// Text helpers: UTF-16 lengths and cuts (the system counts text length in
// UTF-16 units), localised comparison, number formatting, and the small
// toolkit for protocol text (ASCII case, split, trim).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base::text {

std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);
std::size_t utf16Length(std::string_view utf8);
// The first `units` UTF-16 units of the text; a cut that would split a
// surrogate pair stops before the pair.
std::string utf16Prefix(std::string_view utf8, std::size_t units);
// units [from, from+count) with the same rule at both ends.
std::string utf16Substring(std::string_view utf8, std::size_t from, std::size_t count);
// Removes the last UTF-16 unit (a whole surrogate pair when the text ends with one).
std::string dropLastUtf16Unit(std::string_view utf8);

// The platform's localised case-insensitive comparison: <0, 0, >0.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

// Integer with grouping separators of the locale ("ja_JP": 1,234,567; -5,000).
std::string formatGrouped(std::int64_t value, const std::string& locale = "ja_JP");

// Whole-string replace.
std::string replaceAll(std::string s, std::string_view from, std::string_view to);

// ASCII case, for protocol text (schemes, hosts, header names, HTML tags):
// A-Z folds, every other byte (UTF-8 included) stays.
std::string lower(std::string_view s);
std::string upper(std::string_view s);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// The pieces between separators, empty ones kept ("a,,b" gives a, "", b;
// "" gives one empty piece).
std::vector<std::string> split(std::string_view s, char separator);
// Without the leading and trailing blanks (space, tab, CR, LF).
std::string trim(std::string_view s);

}  // namespace base::text
