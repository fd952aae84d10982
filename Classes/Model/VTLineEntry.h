// VTLineEntry: one leg of a route document (an element of a route's
// lineList.line): its line, kind of transport, train, colour, ends, fares,
// charges, notices and links. VTLineEntry reads a `const base::Value&`;
// VTMutableLineEntry also writes the charge choice into the document, which
// every page, text and stored result then sees. A view holds no data and
// lives no longer than its node; a missing entry reads as absent, empty or 0.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Base/Text.h"
#include "Base/Value.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTStationPoint.h"
#include "Model/VTTrainDoc.h"

template <typename V>
class VTLineEntryView {
  static_assert(std::is_same_v<std::remove_const_t<V>, base::Value>, "a line entry is a base::Value");

 public:
  static constexpr bool kWritable = !std::is_const_v<V>;

  static constexpr const char* kGroupId = "groupId";  // attribute: the train
  static constexpr const char* kLineName = "lineName";
  static constexpr const char* kRailKind = "railKind";
  static constexpr const char* kRailKindNote = "railKindNote";
  static constexpr const char* kKind = "kind";
  static constexpr const char* kBoundFor = "boundFor";
  static constexpr const char* kSectionPalette = "sectionPalette";
  static constexpr const char* kStationFrom = "stationFrom";
  static constexpr const char* kStationTo = "stationTo";
  static constexpr const char* kChargeInfoList = "chargeInfoList";
  static constexpr const char* kExceptChargeInfoList = "exceptChargeInfoList";
  static constexpr const char* kChargeInfo = "chargeInfo";
  static constexpr const char* kChargeType = "chargeType";
  static constexpr const char* kCharge = "charge";
  static constexpr const char* kDefault = "default";  // attribute of a charge: "true" on the chosen one

  // Texts of railKind, lineName and railKindNote.
  static constexpr const char* kWalk = "徒歩";
  static constexpr const char* kMove = "移動";
  static constexpr const char* kAir = "飛行機";
  static constexpr const char* kBus = "バス";
  static constexpr const char* kTaxi = "タクシー";
  static constexpr const char* kShinkansen = "新幹線";
  static constexpr const char* kSkyliner = "スカイライナー";

  explicit VTLineEntryView(V& line) : line_(&line) {}

  V& value() const { return *line_; }
  bool isNode() const { return line_->isDictionary(); }

  // ---- The train -------------------------------------------------------
  bool hasGroupId() const { return VTRouteDocument::attr(*line_, kGroupId).isPresent(); }
  std::string groupId() const { return VTRouteDocument::attrText(*line_, kGroupId); }
  // Two legs are one train (the second runs on under another line name)
  // when both have a group id and the two are equal.
  bool isSameTrain(const base::Value& other) const {
    const base::Value& mine = VTRouteDocument::attr(*line_, kGroupId);
    const base::Value& theirs = VTRouteDocument::attr(other, kGroupId);
    return mine.isPresent() && theirs.isPresent() && mine.text() == theirs.text();
  }

  // ---- The line and its kind ---------------------------------------------
  std::string lineName() const { return text(kLineName); }
  std::string railKind() const { return text(kRailKind); }
  std::string railKindNote() const { return text(kRailKindNote); }
  std::string kind() const { return text(kKind); }
  std::string boundFor() const { return text(kBoundFor); }
  bool hasLineName() const { return VTRouteDocument::hasText((*line_)[kLineName]); }
  // The palette id of the line colour; nothing when the line has none (grey).
  std::optional<std::string> sectionPalette() const {
    const base::Value& p = (*line_)[kSectionPalette];
    if (!p.isPresent()) return std::nullopt;
    return VTRouteDocument::text(p);
  }
  // On foot: railKind "徒歩", or a move named "徒歩".
  bool isWalk() const { return VTTrainDoc::isWalk(*line_); }
  // Named "徒歩" (what ends a run of one train in the station rows).
  bool isNamedWalk() const { return lineName() == kWalk; }
  // A move between stations: named or of the kind "移動".
  bool isMove() const { return lineName() == kMove || railKind() == kMove; }
  bool isAir() const { return railKind() == kAir; }
  bool isShinkansen() const { return railKindNote() == kShinkansen; }
  bool isSkyliner() const { return lineName().find(kSkyliner) != std::string::npos; }
  bool isBusOrTaxi() const {
    const std::string k = railKind();
    if (k == kBus || k == kTaxi) return true;
    const std::string n = lineName();
    return k == kMove && (n == kBus || n == kTaxi);
  }
  // The first three characters of the line name (an airline's prefix on air
  // lines); nothing for a shorter name.
  std::optional<std::string> namePrefix() const;

  // ---- Ends --------------------------------------------------------------
  VTStationPoint stationFrom() const { return VTStationPoint((*line_)[kStationFrom]); }
  VTStationPoint stationTo() const { return VTStationPoint((*line_)[kStationTo]); }

  // ---- Fares (yen) ---------------------------------------------------------
  // The fare of the leg's fare section without charges, by the user's IC-card
  // display and the route's commuter test.
  static const char* basicFareKey(bool ic, bool commuter) {
    if (commuter) return ic ? "exceptCommuterBasicFareIc" : "exceptCommuterBasicFare";
    return ic ? "basicFareIc" : "basicFare";
  }
  // The text of a fare entry; nothing when the leg has none.
  std::optional<std::string> amountText(const char* key) const {
    const base::Value& node = (*line_)[key];
    if (!VTRouteDocument::hasText(node)) return std::nullopt;
    return VTRouteDocument::text(node);
  }

  // ---- Charges -------------------------------------------------------------
  // The charge choices of the leg, for the commuter-pass case or not, as far
  // as the list is sound.
  std::vector<V*> charges(bool except) const {
    V& list = node(node(*line_, except ? kExceptChargeInfoList : kChargeInfoList), kChargeInfo);
    if constexpr (kWritable) {
      return VTRouteDocument::mutableNodes(list);
    } else {
      return VTRouteDocument::nodes(list);
    }
  }
  bool hasCharges(bool except) const { return !charges(except).empty(); }
  static bool isChosenCharge(const base::Value& charge) {
    return VTRouteDocument::attrText(charge, kDefault) == "true";
  }
  static std::string chargeType(const base::Value& charge) { return VTRouteDocument::text(charge[kChargeType]); }
  static std::string chargeAmount(const base::Value& charge) { return VTRouteDocument::text(charge[kCharge]); }
  // The first chosen charge of the list.
  const base::Value* chosenCharge(bool except) const {
    for (const base::Value* c : charges(except)) {
      if (isChosenCharge(*c)) return c;
    }
    return nullptr;
  }
  // Marks the charge at `index` of the list the user was shown (the
  // commuter-pass list or not) as the chosen one. In the other list, which
  // holds the same charges though not always in the same order, it marks the
  // entry that is as many entries of the same type in: one entry only, also
  // where a type stands twice or entries have no type at all; lists in one
  // order are marked at the same position. A list without such an entry
  // keeps its marks. Answers whether the index lies within the shown list.
  bool chooseCharge(bool shownExcept, std::size_t index) const
    requires kWritable
  {
    const auto shown = charges(shownExcept);
    if (index >= shown.size()) return false;
    const std::string type = chargeType(*shown[index]);
    std::size_t nth = 0;
    for (std::size_t i = 0; i < index; ++i) nth += chargeType(*shown[i]) == type ? 1 : 0;
    mark(shown, index);
    const auto other = charges(!shownExcept);
    std::size_t seen = 0;
    for (std::size_t i = 0; i < other.size(); ++i) {
      if (chargeType(*other[i]) != type) continue;
      if (seen++ == nth) {
        mark(other, i);
        break;
      }
    }
    return true;
  }

  // ---- Notices, links and service status -----------------------------------
  // The notices of the line: (type, text) in document order.
  std::vector<std::pair<std::string, std::string>> lineMessages() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const base::Value* m : VTRouteDocument::nodes((*line_)["lineMsgList"]["lineMsg"])) {
      out.emplace_back(VTRouteDocument::attrText(*m, "type"), VTRouteDocument::text(*m));
    }
    return out;
  }
  // The key of the leg's train in the timetables; nothing without one.
  std::optional<std::string> timetableLinkKey() const {
    const base::Value& key = VTRouteDocument::attr((*line_)["extTimetableLink"], "key");
    if (!key.isPresent()) return std::nullopt;
    return key.text();
  }
  bool hasTrainFormation() const { return (*line_)["transferPositionInfo"]["trainFormationInfo"].isPresent(); }
  // Minutes to change at the leg's first station: the last entry of type
  // "real"; 0 without one (also without the list).
  int changeMinutes() const {
    int minutes = 0;
    for (const base::Value* c : VTRouteDocument::nodes((*line_)["changeTimeList"]["changeTime"])) {
      if (VTRouteDocument::attrText(*c, "type") != "real") continue;
      minutes = static_cast<int>(std::clamp<std::int64_t>(VTRouteDocument::minutes((*c)["hour"], (*c)["min"]),
                                                          std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    }
    return minutes;
  }
  bool hasTrafficInfo() const { return line_->has("trafficInfo"); }
  bool hasBlockLineStatus() const { return line_->has("blockLineStatus"); }

 private:
  std::string text(const char* key) const { return VTRouteDocument::text((*line_)[key]); }
  // "true" on the entry at `chosen`, "false" on every other one.
  static void mark(const std::vector<V*>& list, std::size_t chosen)
    requires kWritable
  {
    for (std::size_t i = 0; i < list.size(); ++i) {
      base::Value& attributes = list[i]->child(VTRouteDocument::kAttributes);
      if (!attributes.isDictionary()) list[i]->set(VTRouteDocument::kAttributes, base::Value::dictionary());
      list[i]->child(VTRouteDocument::kAttributes).set(kDefault, i == chosen ? "true" : "false");
    }
  }
  // A child for reading, mutable in the writable view.
  static V& node(V& parent, const char* key) {
    if constexpr (kWritable) {
      return parent.child(key);
    } else {
      return parent[key];
    }
  }

  V* line_;
};

template <typename V>
std::optional<std::string> VTLineEntryView<V>::namePrefix() const {
  const std::string name = lineName();
  if (base::text::utf16Length(name) < 3) return std::nullopt;
  return base::text::utf16Prefix(name, 3);
}

using VTLineEntry = VTLineEntryView<const base::Value>;
using VTMutableLineEntry = VTLineEntryView<base::Value>;
