// Further readers of route documents: dates of date and time nodes, leg
// groups and the searched station names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Base/Calendar.h"
#include "Base/Value.h"

struct VTTrainDoc {
  // Main routes each followed by their alternatives (as the manager's grouping).
  static std::vector<std::vector<const base::Value*>> routeLists(const base::Value& document);
  // The date of a node with date {year, month, day} and time {hour, min}; nothing when it does not read.
  static std::optional<base::Date> dateFromDateAndTimeDictionary(const base::Value& node);
  // "yyyy/MM/dd HH:mm" of the calendar year, Japanese locale, device zone; nothing when the text is no date.
  static std::optional<base::Date> dateFromMinuteText(const std::string& text);
  static base::DateComponents dateComponetsForDate(base::Date date);
  static std::string stringFromDate(base::Date date, const std::string& format);
  // hour and min of a dictionary holding plain values (not nodes).
  static std::pair<int, int> vtTimeFormTime(const base::Value& dictionary);
  // Whether leg i shares its group with the leg before / after it.
  static bool isPrevLineGroup(const base::Value& lines, std::size_t index);
  static bool isNextLineGroup(const base::Value& lines, std::size_t index);
  // A leg on foot: railKind "徒歩", or a move ("移動") whose lineName is "徒歩".
  static bool isWalk(const base::Value& line);
  // The route's transfers as the headers count them: the engine's count less
  // a walk from a place at the start and a walk to a place at the end, never
  // below 0.
  static std::int64_t countedTransfers(const base::Value& route);
  // A train's destination as a printed timetable reads it: the station with
  // "行き"; a text that ends in "行き" already, or that names a heading
  // ("品川・渋谷方面", a loop line's trains that run on), as it is; "" for "".
  static std::string boundForText(const std::string& destination);
  static std::string stationFromNameForCondition(const base::Value& document);
  static std::string stationToNameForCondition(const base::Value& document);
};
