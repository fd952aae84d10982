// The stops of one train ("315") or one bus ("515"): the request's pairs, the
// checks on the reply, and what the one-train and one-bus screens and their
// grid views derive from the reply (trainDoc.lineTimetable; texts under
// "~T", attributes under "~A"): the stop rows, the row of the departure the
// user came from, the coupling and splitting marks of a train's column and
// the text of the information alert.
//
// A train reply carries a stop's row number, its type and the type of a time
// as attributes; a bus reply carries them as child nodes. Every reader takes
// the form and tolerates missing or odd nodes (a missing row number is 0).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Base/Value.h"

struct VTTrainTimetableDocument {
  enum class Form { Train, Bus };

  static constexpr const char* kTrainRequestIdentifier = "TIMETABLE_REQUEST";
  static constexpr const char* kBusRequestIdentifier = "BUS_TIMETABLE_REQUEST";
  static constexpr const char* kRefusedMessage =
      "検索できませんでした。端末の日付が正しく設定されているかを確認してください。";
  static constexpr double kRefusedSeconds = 4.0;
  static constexpr double kErrorSeconds = 1.0;

  // The request: a copy of what the opener hands over (nothing: empty) with
  // the fixed keys set and the defaults filled where a key is absent. The
  // given dictionary is left as it was.
  static base::Value makeEngineParameter(const base::Value* given, Form form);

  // What to do with a reply body: success builds the grid; the other two
  // close the screen after a toast of `message` for `seconds` (no message:
  // no toast).
  struct ReplyCheck {
    enum class Outcome { Success, Refused, Failed } outcome = Outcome::Failed;
    std::optional<std::string> message;
    double seconds = 0;
  };
  // Reads the body into `result` (empty when it does not parse) and checks it.
  static ReplyCheck checkReply(const std::string& body, base::Value& result);

  // ---- Reading ------------------------------------------------------------------
  static const base::Value& lineTimetable(const base::Value& document);
  // trainDoc.lineTimetable.timetableLineInfoList.
  static const base::Value& lineInfoList(const base::Value& document);
  // The columns (timetableTrainData), one train or bus each, in reply order.
  static std::vector<const base::Value*> columns(const base::Value& document);
  // A column's own stops (timetableTrainStationInfo), in order.
  static std::vector<const base::Value*> columnStops(const base::Value& column);

  static std::int64_t rowNumber(const base::Value& stop, Form form);
  static std::string rowNumberText(const base::Value& stop, Form form);
  static std::string stopName(const base::Value& stop, Form form);
  // The type of a column stop ("skip") or of a time ("arrival", "departure").
  static std::string type(const base::Value& node, Form form);
  static bool isSkip(const base::Value& stop, Form form) { return type(stop, form) == "skip"; }

  struct Time {
    int hour = 0;
    int minute = 0;
    std::string text() const;  // "%02d:%02d"
    bool operator==(const Time&) const = default;
  };
  // Of a train stop: its last arrival, last departure and last platform text.
  struct StopTimes {
    std::optional<Time> arrival;
    std::optional<Time> departure;
    std::optional<std::string> platform;
  };
  static StopTimes stopTimes(const base::Value& stop);
  // Of a bus stop: its first time that is an arrival or a departure.
  static std::optional<Time> firstBusTime(const base::Value& stop);

  // The stop rows: the stops of every section in order, a stop whose row
  // number repeats that of the row added last making no new row.
  static std::vector<const base::Value*> stopRows(const base::Value& lineInfoList, Form form);

  // The row of the departure handed over (a station timetable's train:
  // stationTo.time.hour / min), found among the columns' departures; -1 when
  // there is no reply, no departure or no match. The bus also requires the
  // stop to be the bus stop asked for.
  static std::int64_t checkSelectGroupId(const base::Value& document, const base::Value* selectStation, Form form);

  // ---- Couplings (trains) ------------------------------------------------------------
  static constexpr const char* kCoupling = "連結";
  static constexpr const char* kSplitting = "切離";
  struct Annexation {
    std::string type;  // kCoupling or kSplitting
    std::string key;   // the coupled train's trainTimetableKey
    std::string msg;
    bool operator==(const Annexation&) const = default;
  };
  using AnnexationMap = std::map<std::int64_t, Annexation>;
  // The marks of one column against the stop rows.
  static AnnexationMap annexationData(const base::Value& column, const std::vector<const base::Value*>& rows);

  // The text of the "情報" alert; nothing without a reply.
  static std::optional<std::string> informationText(const base::Value& document, Form form);
};
