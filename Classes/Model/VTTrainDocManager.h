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
  // Groups are views of the document's own route nodes, so that what a
  // screen writes into a route (a charge choice) is in the document. They
  // stay valid while the document lives and its route list keeps its shape.
  using RouteGroup = std::vector<const base::Value*>;
  using RouteGroups = std::vector<RouteGroup>;

  // ---- Class operations over a whole document --------------------------
  // Groups: a main route followed by its alternatives ("sub"), in document order.
  static RouteGroups routeListForResult(const base::Value& document);
  // The routes whose suggestInfo.routeGroup equals the id, in document order.
  static RouteGroup routeListForResult(const base::Value& document, std::int64_t routeId);
  // Route subRouteId of group routeId: the document's node; absent when
  // either does not exist.
  static const base::Value& routeForResult(const base::Value& document, std::int64_t routeId,
                                           std::int64_t subRouteId);
  static int countOfMainRoute(const base::Value& document);
  // Moves every fare amount and charge list to the first leg of its group,
  // in the document's own nodes, and answers the document (a caller that
  // keeps the uncorrected reply passes a clone()).
  static base::Value correctsFarePosition(base::Value document);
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
  // The reader keeps the document; its groups are views of it.
  explicit VTTrainDocManager(base::Value document);  // initWithTrainDocDictionary
  VTTrainDocManager(const VTTrainDocManager&) = delete;
  VTTrainDocManager& operator=(const VTTrainDocManager&) = delete;
  int countOfMainRoute() const { return static_cast<int>(routeLists_.size()); }
  int countOfRouteIndex(std::size_t group) const;
  RouteGroup routeMainList() const;
  // The group at a position below countOfMainRoute(); empty otherwise.
  const RouteGroup& routeListAtId(std::size_t group) const;
  std::string stationFromNameForCondition() const;
  std::string stationToNameForCondition() const;
  // The correction is the class operation; the reader's is kept for callers that send it.
  void correctsFarePosition() {}
  const base::Value& document() const { return document_; }
  const base::Value& trainDoc() const { return document_["trainDoc"]; }
  // Replaces the document's trainDoc; the groups are read again from it.
  void setTrainDoc(base::Value trainDoc);
  const RouteGroups& routeLists() const { return routeLists_; }

 private:
  base::Value document_;
  RouteGroups routeLists_;
};
