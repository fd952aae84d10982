// The data side of a station (bus-stop) timetable: the request pairs, the
// reading of the reply into three day types grouped by hour and thinned by
// the filter, today's day type on the service day, the next departure, and
// what is stored of a shown timetable (history, saved list). Plain values
// in, plain values out: the list screen draws what this answers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Base/Date.h"
#include "Base/Value.h"
#include "Timetable/VTTimetableKind.h"

// The timetable day runs from 03:00 to 03:00: the hours 0, 1 and 2 belong to
// the evening before and count as 24, 25 and 26.
struct VTServiceDay {
  static constexpr int kEndHour = 3;
  // The latest hour a reply may give a departure (a day and its night after).
  static constexpr int kLastHour = 47;
  // Whether a departure's hour and minute are a time of the service day as
  // replies write it (hours 0 to kLastHour, minutes 0 to 59). A departure at
  // any other time is none: no row, wheel, count-down or hand-over shows it.
  static bool isTime(std::int64_t hour, std::int64_t minute) {
    return hour >= 0 && hour <= kLastHour && minute >= 0 && minute <= 59;
  }
  // A time of the service day as HHMM (0:10 reads 2410).
  static int timeValue(int hour, int minute) { return (hour < kEndHour ? 2400 : 0) + hour * 100 + minute; }
  // Now as HHMM of its service day (01:30 reads 2530).
  static int nowValue(base::Date now);
  // The date of the service day now falls in: the day before until 03:00.
  static base::Date serviceDate(base::Date now);
};

// The three day types, in the order of the list's segments.
enum class VTDayType : int { Weekday = 0, Saturday = 1, Holiday = 2 };
struct VTDayTypes {
  static constexpr std::array<const char*, 3> kTexts = {"平日", "土曜", "休日"};
  // The day type of a reply's text ("平日", "土曜", "休日"); none for another.
  static std::optional<VTDayType> fromText(const std::string& text);
  // The day type of VTSQLiteManager::checkHoliday's answer (2, 1, 0).
  static std::optional<VTDayType> fromHolidayCheck(int value);
};

// What the list's filter hides: destinations and kinds by their texts and,
// when set, every train that does not start at the station.
struct VTTimetableFilter {
  std::set<std::string> boundFor;
  std::set<std::string> kindName;
  bool noFirstTrain = false;
  bool isActive() const { return noFirstTrain || !boundFor.empty() || !kindName.empty(); }
  bool operator==(const VTTimetableFilter&) const = default;
};

// One day type as the list shows it: the reply's timetable node and its
// departures (the reply's own nodes) grouped by hour, with each one's
// place in the day's unfiltered list.
struct VTDayTimetable {
  struct Departure {
    const base::Value* node;
    int index;  // in timetableDataList.timetableData of the day
  };
  const base::Value* timetable = nullptr;
  std::vector<std::vector<Departure>> groups;

  const base::Value& timetableInfo() const;
  // {timetableInfo, timetableDataList: [[departure...] per hour]}, copied,
  // for the mail of the day.
  base::Value toValue() const;
};

class VTStationTimetableDocument {
 public:
  static constexpr const char* kFirstTrainNote = "始発";

  // The completed request pairs (train "300", bus "500"); today is the
  // default date. The given pairs are not changed.
  static base::Value makeEngineParameter(const base::Value& params, bool isBus, base::Date now);

  // The destination text of a departure: its station (bus: its mark), or
  // the timetable's direction name when a train names none ("  " counts as none).
  static std::string destinationText(const base::Value& departure, const base::Value& timetableInfo, bool isBus);
  // The destination as a row shows it (VTTrainDoc::boundForText).
  static std::string boundForLabel(const std::string& destination);
  static bool isFirstTrain(const base::Value& departure);

  // One day grouped by hour in the reply's order (a run of one hour is one
  // group), without what the filter hides and without departures whose time
  // is none of the service day; none for no timetable.
  static std::optional<VTDayTimetable> makeTimetable(const base::Value* timetable, const VTTimetableFilter& filter,
                                                     bool isBus);

  explicit VTStationTimetableDocument(bool isBus) : isBus_(isBus) {}

  // Splits a reply into the three day types with the filter; the reply must
  // outlive what this answers until the next load.
  void load(const base::Value& result, const VTTimetableFilter& filter);
  void clear();

  // Today's day type on the service day of now: a timetable whose genDate is
  // that date names it, else the calendar (checkHoliday: 2, 1, 0). None when
  // neither says.
  std::optional<VTDayType> defaultWeek(const base::Value& result, base::Date now,
                                       const std::function<int(base::Date)>& checkHoliday) const;
  // The group and row of the first departure at or after now on the
  // service day; (0, 0) when none remains.
  static std::pair<int, int> nextDeparture(const VTDayTimetable* day, base::Date now);

  const VTDayTimetable* day(VTDayType type) const;
  const base::Value* direction(VTDayType type) const { return directions_[static_cast<int>(type)]; }
  const std::string& stationName() const { return stationName_; }
  const std::string& lineName() const { return lineName_; }
  // The direction text of a day type's entry ("" without one).
  std::string directionName(VTDayType type) const;
  // "yyyy年MM月dd日 現在" of the day's revision date; "" without a timetable.
  std::string revisionText(VTDayType type) const;

  // Bus: destination mark -> full name, sign code -> legend (the first day type that names one wins).
  const std::map<std::string, std::string>& boundForMap() const { return boundForMap_; }
  const std::map<std::string, std::string>& signRemarkMap() const { return signRemarkMap_; }

 private:
  bool isBus_;
  std::array<std::optional<VTDayTimetable>, 3> days_;
  std::array<const base::Value*, 3> directions_{};
  std::string stationName_;
  std::string lineName_;
  std::map<std::string, std::string> boundForMap_;
  std::map<std::string, std::string> signRemarkMap_;
};

// What is stored of a shown timetable: the history, the saved list and the
// silent update of a saved timetable, keyed by the request pairs without DT.
struct VTStationTimetableStore {
  static constexpr const char* kNothingToSave = "保存できません";
  static constexpr const char* kFull = "保存件数が上限に達しています";
  static constexpr const char* kOverwritten = "保存されていた時刻表を上書きしました";
  static constexpr const char* kSaved = "時刻表を保存しました";
  static constexpr const char* kUpdated = "保存されていた時刻表を更新しました";

  static bool recordHistory(const VTTimetableKind& kind, const base::Value& params, const base::Value& result);
  // The saved timetable of the same pairs takes the reply; false when none is saved.
  static bool updateBookmark(const VTTimetableKind& kind, const base::Value& params, const base::Value& result);
  // Saves (or overwrites) and answers the toast to show.
  static std::string save(const VTTimetableKind& kind, const base::Value& params, const base::Value& result);
};
