// Readers of route replies: grouping of routes into main routes and their
// alternatives, the fare-position correction applied to every fresh reply,
// the best values over the main routes, and the error tables of the route
// and timetable requests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Base/Value.h"

class VTTrainDocManager {
 public:
  using RouteGroups = std::vector<base::Array>;

  // ---- Class operations over a whole document --------------------------
  // Groups: a main route followed by its alternatives ("sub"), in document order.
  static RouteGroups routeListForResult(const base::Value& document);
  // The routes whose suggestInfo.routeGroup equals the id, in document order.
  static base::Array routeListForResult(const base::Value& document, std::int64_t routeId);
  // Route subRouteId of group routeId; absent when either does not exist.
  static base::Value routeForResult(const base::Value& document, std::int64_t routeId, std::int64_t subRouteId);
  static int countOfMainRoute(const base::Value& document);
  // Moves every fare amount and charge list to the first leg of its group,
  // editing the document's nodes in place; answers a new top-level object
  // over them (absent for an absent document).
  static base::Value correctsFarePosition(const base::Value& document);
  // A new VTEffectiveRouteValues dictionary; absent for an absent document.
  static base::Value checkEffective(const base::Value& document, bool isCommuter);

  // ---- Error tables -------------------------------------------------------
  // Each maps a code to its message; nothing for code 0.
  static std::optional<std::string> errorMessageForTransit(std::int64_t code);
  static std::optional<std::string> errorMessageForTimetableDirection(std::int64_t code);
  static std::optional<std::string> errorMessageForTimetable(std::int64_t code);
  static std::optional<std::string> errorMessageForOntTrainTimetable(std::int64_t code);
  static std::optional<std::string> errorMessageForTrainTimetable(std::int64_t code);
  static std::optional<std::string> errorMessageForBusTimetableDirection(std::int64_t code);
  static std::optional<std::string> errorMessageForBusTimetable(std::int64_t code);
  static std::optional<std::string> errorMessageForOneBusTimetable(std::int64_t code);

  enum class ErrorTable {
    Transit, TimetableDirection, Timetable, OntTrainTimetable, TrainTimetable,
    BusTimetableDirection, BusTimetable, OneBusTimetable,
  };
  static std::optional<std::string> errorMessage(ErrorTable table, std::int64_t code);
  // The message for a status value as a reply carries it (trainDoc.~A.status).
  // A status that is absent or not a number is a failed reply, not a success:
  // it gives the table's default message, so the user never sees an empty
  // message. "0" gives nothing.
  static std::optional<std::string> errorMessageForStatus(ErrorTable table, const base::Value& status);
  // The same for a whole reply document.
  static std::optional<std::string> errorMessageForDocument(ErrorTable table, const base::Value& document);

  // ---- Reader object ------------------------------------------------------
  explicit VTTrainDocManager(const base::Value& document);  // initWithTrainDocDictionary
  int countOfMainRoute() const { return static_cast<int>(routeLists_.size()); }
  int countOfRouteIndex(std::size_t group) const;
  base::Array routeMainList() const;
  // The group at a position below countOfMainRoute(); empty otherwise.
  const base::Array& routeListAtId(std::size_t group) const;
  std::string stationFromNameForCondition() const;
  std::string stationToNameForCondition() const;
  // The correction is the class operation; the reader's is kept for callers that send it.
  void correctsFarePosition() {}
  const base::Value& trainDoc() const { return trainDoc_; }
  void setTrainDoc(const base::Value& trainDoc) { trainDoc_ = trainDoc; }
  const RouteGroups& routeLists() const { return routeLists_; }

 private:
  base::Value trainDoc_;
  RouteGroups routeLists_;
};
