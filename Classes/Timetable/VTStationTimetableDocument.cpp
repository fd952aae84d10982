/*
 * Turns a timetable reply into departures by day type and keeps replies as history or bookmarks.
 * load pairs each direction entry with a timetable, and makeTimetable filters its departures and
 * groups them by hour; day, directionName and revisionText then read that state. defaultWeek and
 * nextDeparture both count from the service day, so times after midnight stay with the evening
 * before. The loaded days and directions point into the reply given to load, which must therefore
 * outlive them until clear or the next load.
 */
#include "Timetable/VTStationTimetableDocument.h"

#include <cstdio>

#include "Common/AddFormatter.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTimetableResultObject.h"
#include "Model/VTTrainDoc.h"

namespace {
using Doc = VTRouteDocument;

const base::Value& timetables(const base::Value& result) { return Doc::trainDoc(result)["timetableList"]["timetable"]; }
const base::Value& directionWeeks(const base::Value& result) {
  return Doc::trainDoc(result)["timetableListInfo"]["timetableDirectionWeekList"]["timetableDirectionWeek"];
}

// Zero padding makes the text comparable with a "yyyyMMdd" date: year 2024, month 3, day 9 gives
// "20240309".
std::string dateText(const base::Value& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", static_cast<int>(Doc::integer(date["year"])),
                static_cast<int>(Doc::integer(date["month"])), static_cast<int>(Doc::integer(date["day"])));
  return text;
}

// Adds the pairs of a list whose elements hold both texts, up to the first that does not.
void addPairs(std::map<std::string, std::string>& map, const base::Value& list, const char* keyName) {
  for (const base::Value* item : Doc::nodes(list)) {
    if (!Doc::hasText((*item)[keyName]) || !Doc::hasText((*item)["longName"])) break;
    // emplace keeps the first long name for a key, so a later duplicate, even from another day
    // type's list, changes nothing.
    map.emplace(Doc::text((*item)[keyName]), Doc::text((*item)["longName"]));
  }
}
}  // namespace

// Puts the clock on the scale of the timetable day. With the day ending at 03:00, 01:30 reads as
// 130 and becomes 2530, while 03:00 stays 300.
int VTServiceDay::nowValue(base::Date now) {
  const int value = std::stoi(AddFormatter::stringWithFormat(now, "HHmm"));
  return value < kEndHour * 100 ? value + 2400 : value;
}

// Uses the same limit as nowValue; the two must change together, or the date and the time would
// belong to different days. At 01:30 on the 10th it gives the 9th.
base::Date VTServiceDay::serviceDate(base::Date now) {
  const int value = std::stoi(AddFormatter::stringWithFormat(now, "HHmm"));
  return value < kEndHour * 100 ? AddFormatter::dateByAddingDayInterval(now, -1) : now;
}

// The position in kTexts is cast to the type, so the texts must stay in the order of VTDayType.
// Only an exact match counts.
std::optional<VTDayType> VTDayTypes::fromText(const std::string& text) {
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    if (text == kTexts[i]) return static_cast<VTDayType>(i);
  }
  return std::nullopt;
}

// A value other than 0, 1 or 2 gives no type, which defaultWeek passes on to its caller.
std::optional<VTDayType> VTDayTypes::fromHolidayCheck(int value) {
  switch (value) {
    case 2: return VTDayType::Weekday;
    case 1: return VTDayType::Saturday;
    case 0: return VTDayType::Holiday;
    default: return std::nullopt;
  }
}

const base::Value& VTDayTimetable::timetableInfo() const {
  return timetable ? (*timetable)["timetableInfo"] : base::Value::absent();
}

// The nodes are cloned, so the value does not depend on the reply. It holds only departures that
// passed the filter, and its timetableDataList is an array of hour groups, unlike the reply's,
// which holds a timetableData list.
base::Value VTDayTimetable::toValue() const {
  base::Value list = base::Value::array();
  for (const auto& group : groups) {
    base::Value hour = base::Value::array();
    for (const Departure& departure : group) hour.append(departure.node->clone());
    list.append(std::move(hour));
  }
  return base::Value::dictionary({{"timetableInfo", timetableInfo().clone()}, {"timetableDataList", std::move(list)}});
}

// Works on a copy and leaves the caller's parameters alone. Values written with set replace what
// was there, while fill only adds a missing key: a given "DT" is kept, a given "FC" is not.
base::Value VTStationTimetableDocument::makeEngineParameter(const base::Value& params, bool isBus, base::Date now) {
  base::Value out = params.isDictionary() ? params.clone() : base::Value::dictionary();
  auto fill = [&out](const char* key, std::string value) {
    if (!out.has(key)) out.set(key, std::move(value));
  };
  out.set("FC", isBus ? "500" : "300");
  out.set("NF", isBus ? "1" : "0");
  out.set("DW", "-2");
  if (!isBus) {
    out.set("PN", "-1");
    out.set("AN", "-1");
  }
  fill("DT", AddFormatter::stringWithFormat(now, "yyyyMMdd"));
  if (!isBus) fill("TM", "-1");
  fill("SF", "");
  if (isBus) fill("LF", "");
  fill("D", "1");
  return out;
}

// This plain text is also what the boundFor filter is compared with, so filter entries must be
// written without the label's added ending. Only trains fall back to the direction's name.
std::string VTStationTimetableDocument::destinationText(const base::Value& departure, const base::Value& timetableInfo,
                                                        bool isBus) {
  const base::Value& to = departure["stationTo"];
  if (isBus) return Doc::text(to["name"]);
  const base::Value& name = to["stationName"];
  if (!Doc::hasText(name) || Doc::text(name) == "  ") return Doc::text(timetableInfo["direction"]["directionName"]);
  return Doc::text(name);
}

std::string VTStationTimetableDocument::boundForLabel(const std::string& destination) {
  return VTTrainDoc::boundForText(destination);
}

// The whole note must equal the constant; a note that merely contains it does not count.
bool VTStationTimetableDocument::isFirstTrain(const base::Value& departure) {
  return Doc::text(departure["trainNote"]) == kFirstTrainNote;
}

// No timetable gives nothing, whereas a timetable whose departures are all dropped gives a day
// with empty groups.
std::optional<VTDayTimetable> VTStationTimetableDocument::makeTimetable(const base::Value* timetable,
                                                                        const VTTimetableFilter& filter, bool isBus) {
  if (!timetable) return std::nullopt;
  VTDayTimetable day;
  day.timetable = timetable;
  const base::Value& info = (*timetable)["timetableInfo"];
  const auto departures = Doc::nodes((*timetable)["timetableDataList"]["timetableData"]);
  std::int64_t lastHour = -1;
  for (std::size_t i = 0; i < departures.size(); ++i) {
    const base::Value& departure = *departures[i];
    // boundFor and kindName hold what is to be dropped. With noFirstTrain set, departures without
    // the first-train note are dropped.
    if (filter.boundFor.count(destinationText(departure, info, isBus)) ||
        filter.kindName.count(Doc::text(departure["kind"])) || (filter.noFirstTrain && !isFirstTrain(departure))) {
      continue;
    }
    const std::int64_t hour = Doc::integer(departure["stationTo"]["time"]["hour"]);
    // Skipped before the grouping, so an invalid time neither opens a group nor ends the current
    // hour.
    if (!VTServiceDay::isTime(hour, Doc::integer(departure["stationTo"]["time"]["min"]))) continue;
    // A group is a run of equal hours in list order, without sorting: hours 5, 5, 6, 5 give three
    // groups. A group is never empty, because a departure is added right after it is opened.
    if (day.groups.empty() || hour != lastHour) day.groups.emplace_back();
    lastHour = hour;
    // The index counts in the unfiltered list: if the first two departures are dropped, the first
    // one kept has index 2.
    day.groups.back().push_back({&departure, static_cast<int>(i)});
  }
  return day;
}

// Drops everything that points into the reply. The names and the two maps own their text and stay
// until load replaces them.
void VTStationTimetableDocument::clear() {
  for (auto& day : days_) day.reset();
  directions_.fill(nullptr);
}

void VTStationTimetableDocument::load(const base::Value& result, const VTTimetableFilter& filter) {
  const base::Value& info = Doc::trainDoc(result)["timetableListInfo"];
  stationName_ = Doc::text(isBus_ ? info["stationFrom"]["name"] : info["station"]["stationName"]);
  lineName_ = Doc::text(isBus_ ? info["line"]["name"] : info["line"]["lineName"]);
  clear();
  boundForMap_.clear();
  signRemarkMap_.clear();
  const auto days = Doc::nodes(timetables(result));
  for (const base::Value* entry : Doc::nodes(directionWeeks(result))) {
    const std::string pattern = Doc::text((*entry)["weekPattern"]);
    const base::Value* match = nullptr;
    for (const base::Value* timetable : days) {
      // There is no break, so the last timetable with the pattern is taken.
      if (Doc::text((*timetable)["timetableInfo"]["weekPattern"]) == pattern) match = timetable;
    }
    const auto type = VTDayTypes::fromText(pattern);
    if (!type) continue;
    const int i = static_cast<int>(*type);
    // Without a match the day stays empty but the direction is still set, so directionName can
    // answer where day returns null.
    days_[i] = makeTimetable(match, filter, isBus_);
    directions_[i] = entry;
    if (isBus_ && match) {
      addPairs(boundForMap_, (*match)["boundForList"]["boundFor"], "shortName");
      addPairs(signRemarkMap_, (*match)["signRemarkList"]["signRemark"], "code");
    }
  }
}

// Prefers the type of a timetable generated for the service date and asks checkHoliday only when
// there is none. At 01:00 on a Sunday the date compared is Saturday's.
std::optional<VTDayType> VTStationTimetableDocument::defaultWeek(
    const base::Value& result, base::Date now, const std::function<int(base::Date)>& checkHoliday) const {
  const base::Date serviceDate = VTServiceDay::serviceDate(now);
  const std::string serviceText = AddFormatter::stringWithFormat(serviceDate, "yyyyMMdd");
  const base::Value& weeks = directionWeeks(result);
  const base::Value& list = timetables(result);
  std::optional<VTDayType> today;
  bool matched = false;
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    // Entries are paired by position here, not by weekPattern as in load, so both lists must run
    // in the same order.
    const base::Value& genDate = list[i]["timetableInfo"]["genDate"];
    if (!genDate.isDictionary() || dateText(genDate) != serviceText) continue;
    matched = true;
    if (auto type = VTDayTypes::fromText(Doc::text(weeks[i]["weekPattern"]))) today = type;
  }
  // A match whose pattern is unknown still ends here, giving no type instead of asking
  // checkHoliday.
  if (matched) return today;
  return VTDayTypes::fromHolidayCheck(checkHoliday(serviceDate));
}

// {0, 0} stands for the first departure but also for no day, no groups and no train left, so a
// caller must check that the groups are not empty before indexing with it.
std::pair<int, int> VTStationTimetableDocument::nextDeparture(const VTDayTimetable* day, base::Date now) {
  if (!day) return {0, 0};
  const int current = VTServiceDay::nowValue(now);
  for (std::size_t g = 0; g < day->groups.size(); ++g) {
    for (std::size_t r = 0; r < day->groups[g].size(); ++r) {
      const base::Value& time = (*day->groups[g][r].node)["stationTo"]["time"];
      const std::int64_t hour = Doc::integer(time["hour"]);
      const std::int64_t minute = Doc::integer(time["min"]);
      // A time that is no time of the service day is never the next one.
      if (!VTServiceDay::isTime(hour, minute)) continue;
      const int value = VTServiceDay::timeValue(static_cast<int>(hour), static_cast<int>(minute));
      // The first hit in list order is taken, which is the next train only if the list runs by
      // time. At 00:20 the current value is 2420, and a train leaving in that same minute still
      // counts.
      if (value >= current) return {static_cast<int>(g), static_cast<int>(r)};
    }
  }
  return {0, 0};
}

// The pointer leads into days_ and is valid only until the next load or clear.
const VTDayTimetable* VTStationTimetableDocument::day(VTDayType type) const {
  const auto& day = days_[static_cast<int>(type)];
  return day ? &*day : nullptr;
}

std::string VTStationTimetableDocument::directionName(VTDayType type) const {
  const base::Value* entry = direction(type);
  if (!entry) return "";
  return Doc::text(isBus_ ? (*entry)["direction"]["name"] : (*entry)["directionName"]);
}

std::string VTStationTimetableDocument::revisionText(VTDayType type) const {
  const VTDayTimetable* shown = day(type);
  if (!shown) return "";
  const base::Value& date = shown->timetableInfo()["revisionDate"];
  char text[64];
  std::snprintf(text, sizeof text, "%04d年%02d月%02d日 現在", static_cast<int>(Doc::integer(date["year"])),
                static_cast<int>(Doc::integer(date["month"])), static_cast<int>(Doc::integer(date["day"])));
  return text;
}

namespace {
const char* bookmarkEntity(const VTTimetableKind& kind) {
  return kind.isBus ? "BusTimetableResultBookmark" : "TimetableResultBookmark";
}

// The record's own class decides which setters run; a record of neither class stays unchanged.
void fill(VTStoredObject& record, const base::Value& params, const base::Value& result) {
  if (auto* train = dynamic_cast<VTTimetableResultObject*>(&record)) {
    train->setParamsDictionary(params);
    train->setResultDictionary(result);
  } else if (auto* bus = dynamic_cast<VTBusTimetableResultObject*>(&record)) {
    bus->setParamsDictionary(params);
    bus->setResultDictionary(result);
  }
}
}  // namespace

// The parameters go in as given, whereas the bookmark functions strip the date first.
bool VTStationTimetableStore::recordHistory(const VTTimetableKind& kind, const base::Value& params,
                                            const base::Value& result) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  return kind.isBus ? data.recordBusTimetableResultHistory(params, result)
                    : data.recordTimetableResultHistory(params, result);
}

// Refreshes an existing bookmark and never creates one; false means there was none. Without the
// date in the key, the same request made on another day finds the same record.
bool VTStationTimetableStore::updateBookmark(const VTTimetableKind& kind, const base::Value& params,
                                             const base::Value& result) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  const base::Value key = VTMyDataManager::paramsWithoutDate(params);
  auto saved = data.arrayForEntityhNmae(bookmarkEntity(kind), true, VTPredicate::paramsEquals(key));
  if (saved.empty()) return false;
  fill(*saved.front(), key, result);
  data.saveContext();
  return true;
}

std::string VTStationTimetableStore::save(const VTTimetableKind& kind, const base::Value& params,
                                          const base::Value& result) {
  // An empty reply is refused first, so it cannot overwrite a stored timetable.
  if (timetables(result).empty()) return kNothingToSave;
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  const base::Value key = VTMyDataManager::paramsWithoutDate(params);
  auto saved = data.arrayForEntityhNmae(bookmarkEntity(kind), true, VTPredicate::paramsEquals(key));
  const bool appending =
      kind.isBus ? data.isAppendingBusTimetableResultBookmark() : data.isAppendingTimetableResultBookmark();
  // The limit applies to new records only: a request that is already saved can be overwritten even
  // when no more can be added.
  if (saved.empty() && !appending) return kFull;
  std::shared_ptr<VTStoredObject> record = saved.empty() ? nullptr : saved.front();
  if (!record) {
    if (kind.isBus) {
      record = data.insertNewForBusTimetableResultBookmark();
    } else {
      record = data.insertNewForTimetableResultBookmark();
    }
  }
  fill(*record, key, result);
  data.saveContext();
  // saved still holds the search result from before the insertion, so its being empty tells a new
  // record from an overwritten one.
  return saved.empty() ? kSaved : kOverwritten;
}
