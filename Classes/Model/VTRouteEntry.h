// VTRouteEntry: one route of a route document (an element of
// trainDoc.routeList.route): its advice and grouping, departure and arrival,
// travel time, transfers, fares and legs. VTRouteEntry reads a
// `const base::Value&`; VTMutableRouteEntry hands out its legs for writing.
// A view holds no data and lives no longer than its node; a missing entry
// reads as absent, empty or 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Base/Date.h"
#include "Base/Value.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDoc.h"

template <typename V>
class VTRouteEntryView {
  static_assert(std::is_same_v<std::remove_const_t<V>, base::Value>, "a route entry is a base::Value");

 public:
  static constexpr bool kWritable = !std::is_const_v<V>;

  static constexpr const char* kSuggestInfo = "suggestInfo";
  static constexpr const char* kDepartureTime = "departureTime";
  static constexpr const char* kArrivalTime = "arrivalTime";
  static constexpr const char* kTime = "time";
  static constexpr const char* kTransfer = "transfer";
  static constexpr const char* kFare = "fare";
  static constexpr const char* kFareIc = "fareIc";
  static constexpr const char* kExceptCommuterFare = "exceptCommuterFare";
  static constexpr const char* kExceptCommuterFareIc = "exceptCommuterFareIc";
  static constexpr const char* kPreviousNextTrainKey = "previousnextTrainKey";
  // suggestInfo.position of a route the engine offers as another way of
  // travelling altogether, and of an alternative of the main route before it.
  static constexpr const char* kPositionBottom = "bottom";
  static constexpr const char* kPositionSub = "sub";

  explicit VTRouteEntryView(V& route) : route_(&route) {}

  V& value() const { return *route_; }

  // ---- Advice and grouping -------------------------------------------------
  bool hasSuggestInfo() const { return route_->has(kSuggestInfo); }
  std::string position() const { return VTRouteDocument::text((*route_)[kSuggestInfo]["position"]); }
  bool isSuggestAll() const { return hasSuggestInfo() && position() == kPositionBottom; }
  bool hasGuide() const { return (*route_)[kSuggestInfo].has("guide"); }
  std::optional<std::string> commentLong() const { return guideText("commentLong"); }
  std::optional<std::string> commentShort() const { return guideText("commentShort"); }

  // ---- Times ----------------------------------------------------------------
  // The travel time's parts as the document writes them.
  std::string hourText() const { return VTRouteDocument::text((*route_)[kTime]["hour"]); }
  std::string minuteText() const { return VTRouteDocument::text((*route_)[kTime]["min"]); }
  // Year, month and day of the departure.
  int departureYear() const { return dateField(kDepartureTime, "year"); }
  int departureMonth() const { return dateField(kDepartureTime, "month"); }
  int departureDay() const { return dateField(kDepartureTime, "day"); }
  // The arrival's date and time joined and read in the device's zone.
  std::optional<base::Date> arrivalMoment() const {
    const base::Value& a = (*route_)[kArrivalTime];
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld/%02lld/%02lld %02lld:%02lld",
                  static_cast<long long>(VTRouteDocument::integer(a["date"]["year"])),
                  static_cast<long long>(VTRouteDocument::integer(a["date"]["month"])),
                  static_cast<long long>(VTRouteDocument::integer(a["date"]["day"])),
                  static_cast<long long>(VTRouteDocument::integer(a["time"]["hour"])),
                  static_cast<long long>(VTRouteDocument::integer(a["time"]["min"])));
    return VTTrainDoc::dateFromMinuteText(buf);
  }

  // ---- Transfers and fares ---------------------------------------------------
  // Transfers as the header counts them (walks to and from places left out).
  std::int64_t countedTransfers() const { return VTTrainDoc::countedTransfers(*route_); }
  // The route's total fare by the user's IC-card display and the commuter test.
  static const char* fareKey(bool ic, bool commuter) {
    if (commuter) return ic ? kExceptCommuterFareIc : kExceptCommuterFare;
    return ic ? kFareIc : kFare;
  }
  bool hasAmount(const char* key) const { return VTRouteDocument::hasText((*route_)[key]); }
  std::string amountText(const char* key) const { return VTRouteDocument::text((*route_)[key]); }
  std::int64_t amount(const char* key) const { return VTRouteDocument::integer((*route_)[key]); }
  std::optional<std::string> previousNextTrainKey() const {
    const base::Value& key = (*route_)[kPreviousNextTrainKey];
    if (!VTRouteDocument::hasText(key)) return std::nullopt;
    return VTRouteDocument::text(key);
  }

  // ---- Legs ------------------------------------------------------------------
  // The legs in travel order, as far as the list is sound.
  std::vector<V*> lines() const {
    if constexpr (kWritable) {
      return VTRouteDocument::mutableNodes(route_->child("lineList").child("line"));
    } else {
      return VTRouteDocument::nodes(VTRouteDocument::lines(*route_));
    }
  }

 private:
  std::optional<std::string> guideText(const char* key) const {
    const base::Value& node = (*route_)[kSuggestInfo]["guide"][key];
    if (!VTRouteDocument::hasText(node)) return std::nullopt;
    return VTRouteDocument::text(node);
  }
  int dateField(const char* moment, const char* field) const {
    return static_cast<int>(VTRouteDocument::integer((*route_)[moment]["date"][field]));
  }

  V* route_;
};

using VTRouteEntry = VTRouteEntryView<const base::Value>;
using VTMutableRouteEntry = VTRouteEntryView<base::Value>;
