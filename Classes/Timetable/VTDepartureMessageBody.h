// One departure of a station timetable as the departure detail, its wheel,
// the alarm sheet and the mail and LINE text read it: a train of
// timetableDataList.timetableData (stationTo.time, stationTo.stationName,
// kind, trainNote, trainTimetableKey), and the timetable's own texts.
#pragma once

#include <string>

#include "Base/Value.h"

struct VTTimetableDeparture {
  static int hour(const base::Value& train);
  static int minute(const base::Value& train);
  // Whether the train leaves at a time of the service day (VTServiceDay::isTime).
  static bool isServiceDayTime(const base::Value& train);
  // The hour as the timetable writes it, and the wheel's "%@:%02d".
  static std::string hourText(const base::Value& train);
  static std::string wheelTime(const base::Value& train);
  // "%02d:%02d" (the alarm sheet).
  static std::string twoDigitTime(const base::Value& train);
  // "%d:%02d" (the mail and LINE text).
  static std::string messageTime(const base::Value& train);
  static std::string kind(const base::Value& train);
  static std::string timetableKey(const base::Value& train);
  // The destination as shown: the train's own, or the direction's of the
  // timetable when it has none (absent or two blanks), with "行き" unless it
  // ends with it.
  static std::string boundFor(const base::Value& train, const base::Value& timetableInfo);
  // The train's own destination line of the text: "" without one.
  static std::string boundForLine(const base::Value& train);
};

struct VTDepartureMessageBody {
  // "時刻表[%@発]" with the time "%d:%02d".
  static std::string subject(const base::Value& train);
  // The text of the departure: station and line, direction, day, the first
  // train mark, time, kind, destination and the revision line.
  static std::string body(const base::Value& train, const std::string& stationName, const std::string& lineName,
                          const std::string& directionName, const std::string& dayLabel,
                          const std::string& revisionLine);
};
