// Text helpers: UTF-16 lengths and cuts (the system counts text length in
// UTF-16 units), localised comparison, number formatting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>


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

}  // namespace base::text
