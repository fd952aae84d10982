/*
 * Reads route replies in three steps: it gathers fares and charges on the leg that heads each run,
 * splits the routes into groups led by a main route, and takes the lowest values over those main
 * routes. The correction writes into the document's nodes, while the groups are plain pointers to
 * route nodes, so the document must outlive them. A separate part maps status codes to user
 * messages through one table per request. The reader object keeps a document together with its
 * groups and rebuilds them when trainDoc is replaced.
 */
#include "Model/VTTrainDocManager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "Model/VTEffectiveRouteValues.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDoc.h"

namespace {

using Doc = VTRouteDocument;

// A route counts as main unless its position says "sub", so a route with some other position
// starts a group of its own.
bool isSub(const base::Value& route) { return Doc::text(route["suggestInfo"]["position"]) == "sub"; }

// Routes up to the first entry that is not a node: a reply whose route list
// is damaged is read as far as it is sound.
template <typename Fn>
void forEachRoute(const base::Value& document, Fn fn) {
  const base::Value& routes = Doc::routes(document);
  if (!routes.isArray()) return;
  for (const auto& route : routes.items()) {
    if (!route.isDictionary()) return;
    // The callback gets the document's own node, not a copy; the grouping functions below store
    // its address.
    fn(route);
  }
}

// One tracker per fare kind or charge list: the group of the current run
// and the leg that heads the run. The head is found again by its leg's
// position each time: adding a node to a leg moves that leg's nodes.
struct Tracker {
  // The key of the node inside a leg that this tracker follows.
  const char* kind;
  // Empty means no run is open, so the next leg starts one.
  std::optional<std::string> group = std::nullopt;
  // An index into the route's legs; when set during a matching run, it names an earlier leg than
  // the one being read.
  std::optional<std::size_t> headLine = std::nullopt;
};

// The run a leg belongs to: the leg's own group id (the train it rides),
// not the group ids its fare nodes may carry, which a reply need not give.
// A leg without one is a run of its own.
std::optional<std::string> groupOf(const base::Value& line) {
  const base::Value& id = Doc::attr(line, "groupId");
  if (!id.isPresent()) return std::nullopt;
  return id.text();
}

// Gives null when the heading leg has no dictionary of this kind. The rules below then let the
// current leg take over as head.
base::Value* headOf(base::Array& lines, const Tracker& t) {
  if (!t.headLine) return nullptr;
  base::Value& head = lines[*t.headLine].child(t.kind);
  return head.isDictionary() ? &head : nullptr;
}

// The amount of a later leg of the run replaces the run head's amount.
void fareRule(base::Array& lines, std::size_t index, Tracker& t) {
  // This reference stays good while the head is looked up, because the head sits on an earlier leg
  // and adding a node there moves that other leg's nodes.
  base::Value& n = lines[index].child(t.kind);
  const std::optional<std::string> g = groupOf(lines[index]);
  // The test of g itself matters: two empty optionals compare equal, which would join legs that
  // have no group id.
  if (g && g == t.group) {
    if (n.isDictionary() && n.has(Doc::kText)) {
      if (base::Value* head = headOf(lines, t)) {
        // Amounts are replaced, not added. Three legs of one group with 200, 500 and 700 leave 700
        // on the first leg and no amount on the other two.
        head->set(Doc::kText, n.take(Doc::kText));
      } else {
        // The run began on a leg without this fare: moving the amount there
        // would drop it, so this leg heads the run instead.
        t.headLine = index;
      }
    }
  } else {
    // A new run starts here even when this leg has no amount; if it has a node of this kind, a
    // later leg's amount can still move into it.
    t.headLine = index;
    t.group = g;
  }
}

// Follows the same run logic as fareRule, but moves the whole charge list. The list of a later leg
// replaces the one on the head; the two are not joined.
void chargeRule(base::Array& lines, std::size_t index, Tracker& t) {
  base::Value& n = lines[index].child(t.kind);
  const std::optional<std::string> g = groupOf(lines[index]);
  if (g && g == t.group) {
    if (n.isDictionary() && n.has("chargeInfo")) {
      if (base::Value* head = headOf(lines, t)) {
        // The same entries move, not a copy: the charge choice written later
        // into the head must be seen by whoever reads the list.
        head->set("chargeInfo", n.take("chargeInfo"));
      } else {
        t.headLine = index;
      }
    }
  } else {
    t.headLine = index;
    // Without a group id this stays empty, so the following leg cannot match and heads its own
    // run.
    t.group = g;
  }
}

// A commuter IC node the engine left out, made from the attributes of its
// ticket twin, so that every leg carries both.
void ensureIcNode(base::Value& line, const char* icKind, const char* ticketKind) {
  // A node the reply did send is left as it is, with its own attributes and amount.
  if (line.has(icKind)) return;
  const base::Value& attributes = line[ticketKind][Doc::kAttributes];
  base::Value node = base::Value::dictionary();
  // The attributes are cloned so that a later change to one twin does not show in the other.
  // Missing attributes become an empty dictionary, and no amount is copied: the new node has a
  // place for one but holds none.
  node.set(Doc::kAttributes, attributes.isDictionary() ? attributes.clone() : base::Value::dictionary());
  line.set(icKind, std::move(node));
}

// Walks the legs once, in order, running each rule on each leg. Changes are made in place, and a
// leg that is not a dictionary ends the walk with the earlier legs already corrected.
void correctRoute(base::Value& route) {
  base::Value& linesValue = route.child("lineList").child("line");
  if (!linesValue.isArray()) return;
  base::Array& lines = linesValue.mutableItems();
  // The trackers are made afresh for each route, so a run cannot continue from one route into the
  // next even when group ids repeat.
  std::array<Tracker, 10> t = {{{"fare"},
                                {"basicFare"},
                                {"exceptCommuterFare"},
                                {"exceptCommuterBasicFare"},
                                {"fareIc"},
                                {"basicFareIc"},
                                {"exceptCommuterFareIc"},
                                {"exceptCommuterBasicFareIc"},
                                {"chargeInfoList"},
                                {"exceptChargeInfoList"}}};
  // These names index the array above by position, so both must keep the same order and length.
  enum { kFare, kBasicFare, kExceptFare, kExceptBasicFare, kFareIc, kBasicFareIc, kExceptFareIc, kExceptBasicFareIc,
         kCharge, kExceptCharge };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    base::Value& line = lines[i];
    if (!line.isDictionary()) return;
    fareRule(lines, i, t[kFare]);
    fareRule(lines, i, t[kBasicFare]);
    fareRule(lines, i, t[kExceptFare]);
    // Must come before the rule for this IC kind further down. If the leg heading a run lacked the
    // node, a later leg's amount would find no head and stay where it is.
    ensureIcNode(line, "exceptCommuterFareIc", "exceptCommuterFare");
    fareRule(lines, i, t[kExceptBasicFare]);
    ensureIcNode(line, "exceptCommuterBasicFareIc", "exceptCommuterBasicFare");
    fareRule(lines, i, t[kFareIc]);
    fareRule(lines, i, t[kBasicFareIc]);
    fareRule(lines, i, t[kExceptFareIc]);
    fareRule(lines, i, t[kExceptBasicFareIc]);
    chargeRule(lines, i, t[kCharge]);
    chargeRule(lines, i, t[kExceptCharge]);
    // Charges are never carried across a move between stations.
    if (Doc::text(line["railKind"]) == "移動") {
      // Done after the charge rules, so the move itself can still pass its list to the head. The
      // next leg then finds no open run and heads a new one, even with the same group id; fare
      // runs go on across the move.
      t[kCharge].group.reset();
      t[kExceptCharge].group.reset();
    }
  }
}

// For a commuter the lower of the two amounts counts: 500 against 320 gives 320, and 500 against
// 600 stays 500.
std::int64_t fareOf(const base::Value& route, bool isCommuter, bool ic) {
  const char* plainKey = ic ? "fareIc" : "fare";
  const char* exceptKey = ic ? "exceptCommuterFareIc" : "exceptCommuterFare";
  std::int64_t fare = Doc::integer(route[plainKey]);
  // Without an amount in the except-commuter node there is nothing to compare, so the ordinary
  // fare is answered.
  if (!isCommuter || !Doc::hasText(route[exceptKey])) return fare;
  std::int64_t except = Doc::integer(route[exceptKey]);
  return except < fare ? except : fare;
}

// Prints the arrival in the layout dateFromMinuteText parses, so the two must agree. The result is
// empty when the text does not read as a date.
std::optional<base::Date> arrivalOf(const base::Value& route) {
  const base::Value& a = route["arrivalTime"];
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04lld/%02lld/%02lld %02lld:%02lld",
                static_cast<long long>(Doc::integer(a["date"]["year"])),
                static_cast<long long>(Doc::integer(a["date"]["month"])),
                static_cast<long long>(Doc::integer(a["date"]["day"])),
                static_cast<long long>(Doc::integer(a["time"]["hour"])),
                static_cast<long long>(Doc::integer(a["time"]["min"])));
  return VTTrainDoc::dateFromMinuteText(buf);
}

// -1 marks that nothing is kept yet, so the first value is taken whatever its size. Values 45, 30
// and 40 in turn leave 30, and a genuine 0 beats any positive value.
void keepSmaller(std::int64_t& kept, std::int64_t value) {
  if (kept == -1 || value < kept) kept = value;
}

}  // namespace

// The sequence main, sub, sub, main gives groups of 3 and 1 routes. Each group is created with its
// main route inside, so no group is empty, and later code calls front() without a check.
VTTrainDocManager::RouteGroups VTTrainDocManager::routeListForResult(const base::Value& document) {
  RouteGroups groups;
  forEachRoute(document, [&](const base::Value& route) {
    if (isSub(route)) {
      // An alternative that comes before the first main route has no group to join and is left
      // out.
      if (!groups.empty()) groups.back().push_back(&route);
    } else {
      groups.push_back(RouteGroup{&route});
    }
  });
  return groups;
}

// Here the id is compared with the value stored in each route, and main routes and alternatives
// are both taken. routeForResult below instead treats its routeId as a position.
VTTrainDocManager::RouteGroup VTTrainDocManager::routeListForResult(const base::Value& document,
                                                                   std::int64_t routeId) {
  RouteGroup out;
  forEachRoute(document, [&](const base::Value& route) {
    if (Doc::integer(route["suggestInfo"]["routeGroup"]) == routeId) out.push_back(&route);
  });
  return out;
}

// Both numbers are positions counted from 0: group 1, sub 0 is the main route of the second group.
// The answer refers to a node of the document, so it outlasts the local groups but not the
// document itself.
const base::Value& VTTrainDocManager::routeForResult(const base::Value& document, std::int64_t routeId,
                                                     std::int64_t subRouteId) {
  // Negative numbers are refused before the casts below turn them into unsigned values.
  if (document.isAbsent() || routeId < 0 || subRouteId < 0) return base::Value::absent();
  RouteGroups groups = routeListForResult(document);
  if (static_cast<std::size_t>(routeId) >= groups.size()) return base::Value::absent();
  const RouteGroup& group = groups[static_cast<std::size_t>(routeId)];
  if (static_cast<std::size_t>(subRouteId) >= group.size()) return base::Value::absent();
  return *group[static_cast<std::size_t>(subRouteId)];
}

// Matches the number of groups routeListForResult makes, since each main route opens exactly one
// and alternatives open none.
int VTTrainDocManager::countOfMainRoute(const base::Value& document) {
  int count = 0;
  forEachRoute(document, [&](const base::Value& route) {
    if (!isSub(route)) ++count;
  });
  return count;
}

base::Value VTTrainDocManager::correctsFarePosition(base::Value document) {
  if (document.isAbsent()) return base::Value();
  // Anything but an object is no reply: an empty one stands for it.
  if (!document.isDictionary()) return base::Value::dictionary();
  base::Value& routes = document.child("trainDoc").child("routeList").child("route");
  if (routes.isArray()) {
    for (auto& route : routes.mutableItems()) {
      // A damaged entry is passed over and the routes after it are still corrected, unlike in
      // forEachRoute, which stops at such an entry.
      if (route.isDictionary()) correctRoute(route);
    }
  }
  return document;
}

// Each minimum is sought on its own, so the values may come from different routes: one of 30
// minutes for 500 and one of 45 minutes for 320 give time 30 and fare 320. Alternatives take no
// part. With no main route the four numbers stay -1.
base::Value VTTrainDocManager::checkEffective(const base::Value& document, bool isCommuter) {
  if (document.isAbsent()) return base::Value();
  std::int64_t minutes = -1, fare = -1, fareIc = -1, transfer = -1;
  std::optional<base::Date> arrival;
  for (const auto& group : routeListForResult(document)) {
    const base::Value& route = *group.front();
    keepSmaller(minutes, Doc::minutes(route["time"]["hour"], route["time"]["min"]));
    keepSmaller(fare, fareOf(route, isCommuter, false));
    keepSmaller(fareIc, fareOf(route, isCommuter, true));
    keepSmaller(transfer, VTTrainDoc::countedTransfers(route));
    // An arrival that does not read is skipped, so it neither wins nor clears an earlier find.
    if (auto a = arrivalOf(route); a && (!arrival || *a < *arrival)) arrival = a;
  }
  base::Value result = base::Value::dictionary();
  result.set(VTEffectiveRouteValues::kTime, minutes);
  result.set(VTEffectiveRouteValues::kFare, fare);
  result.set(VTEffectiveRouteValues::kFareIc, fareIc);
  result.set(VTEffectiveRouteValues::kTransfer, transfer);
  // The key is left out when no main route had a readable arrival, so readers must expect it to be
  // missing.
  if (arrival) result.set(VTEffectiveRouteValues::kArrival, *arrival);
  return result;
}

// ---- Error tables ----------------------------------------------------------

namespace {

// Shared by the tables: errorMessage gives it for code 200 before looking into one.
constexpr const char* kBusy = "システムが混雑しています。しばらくしてもう一度お試しください。";
constexpr const char* kNoResult = "結果が取得できませんでした。";

struct Message {
  std::int64_t code;
  const char* text;
};

// The initializer_list does not own its entries; their array lives as long as the object it was
// initialised with. That is why the tables are function statics, filled straight from braces. A
// Table copied elsewhere would still point at the original's array.
struct Table {
  std::initializer_list<Message> messages;
  const char* fallback;
};

const Table& tableFor(VTTrainDocManager::ErrorTable t) {
  using E = VTTrainDocManager::ErrorTable;
  static const Table transit{{{1, "出発駅が見つかりませんでした。"},
                              {2, "到着駅が見つかりませんでした。"},
                              {3, "経路が求まりませんでした。"},
                              {7, "指定された経由駅では経路が求まりませんでした。"}},
                             kNoResult};
  static const Table timetableDirection{{{1, "指定された駅の時刻表はサポートされていません。"}},
                                        "路線・方面情報が取得できませんでした。"};
  // With no entries of its own, this table answers its fallback for codes other than 0 and 200.
  static const Table timetable{{}, "時刻表が取得できませんでした。"};
  static const Table ontTrain{{{1, "指定された駅が見つかりませんでした。"}, {3, "指定した列車が見つかりませんでした。"}},
                              kNoResult};
  static const Table train{{{3, "指定された時刻表が見つかりませんでした。"}}, kNoResult};
  static const Table busDirection{{{1, "指定されたバス停の時刻表はサポートされていません。"}},
                                  "系統・方面情報が取得できませんでした。"};
  static const Table bus{{{3, "指定された時刻表は現在サポートされていません。"}}, "バス時刻表が取得できませんでした。"};
  static const Table oneBus{{{1, "指定された運行経路は現在サポートされていません。"},
                             {3, "指定された運行経路は現在サポートされていません。"}},
                            kNoResult};
  switch (t) {
    case E::Transit: return transit;
    case E::TimetableDirection: return timetableDirection;
    case E::Timetable: return timetable;
    case E::OntTrainTimetable: return ontTrain;
    case E::TrainTimetable: return train;
    case E::BusTimetableDirection: return busDirection;
    case E::BusTimetable: return bus;
    case E::OneBusTimetable: return oneBus;
  }
  // Reached just for a value outside the enumerators. The switch has no default label, so a
  // compiler can warn when a new enumerator lacks a case.
  return transit;
}

// A status is a number when, after blanks, it has an optional sign and a digit.
bool isReadableCode(const base::Value& status) {
  // Numbers need no inspection; text is tested below by its beginning alone. " -3" and "12abc"
  // pass, while "", "+" and "abc" do not.
  if (status.isInteger() || status.isReal()) return true;
  if (!status.isString()) return false;
  const std::string_view s = status.string();
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

}  // namespace

// Codes 0 and 200 are settled before the table is searched, so an entry for either would have no
// effect. For Transit, 7 gives the message about the via stations and 5, which is not listed,
// gives kNoResult.
std::optional<std::string> VTTrainDocManager::errorMessage(ErrorTable table, std::int64_t code) {
  if (code == 0) return std::nullopt;
  if (code == 200) return std::string(kBusy);
  const Table& t = tableFor(table);
  for (const auto& m : t.messages) {
    if (m.code == code) return std::string(m.text);
  }
  return std::string(t.fallback);
}

std::optional<std::string> VTTrainDocManager::errorMessageForStatus(ErrorTable table, const base::Value& status) {
  // Tested before intValue so that a status which is no number cannot be taken for code 0, which
  // means no error to the caller.
  if (!isReadableCode(status)) return std::string(tableFor(table).fallback);
  return errorMessage(table, status.intValue());
}

std::optional<std::string> VTTrainDocManager::errorMessageForDocument(ErrorTable table, const base::Value& document) {
  return errorMessageForStatus(table, Doc::status(document));
}

// This and the wrappers after it fix the table and leave the rest to errorMessage, so a rule for
// codes belongs there.
std::optional<std::string> VTTrainDocManager::errorMessageForTransit(std::int64_t code) {
  return errorMessage(ErrorTable::Transit, code);
}
std::optional<std::string> VTTrainDocManager::errorMessageForTimetableDirection(std::int64_t code) {
  return errorMessage(ErrorTable::TimetableDirection, code);
}
std::optional<std::string> VTTrainDocManager::errorMessageForTimetable(std::int64_t code) {
  return errorMessage(ErrorTable::Timetable, code);
}
std::optional<std::string> VTTrainDocManager::errorMessageForOntTrainTimetable(std::int64_t code) {
  return errorMessage(ErrorTable::OntTrainTimetable, code);
}
std::optional<std::string> VTTrainDocManager::errorMessageForTrainTimetable(std::int64_t code) {
  return errorMessage(ErrorTable::TrainTimetable, code);
}
std::optional<std::string> VTTrainDocManager::errorMessageForBusTimetableDirection(std::int64_t code) {
  return errorMessage(ErrorTable::BusTimetableDirection, code);
}
std::optional<std::string> VTTrainDocManager::errorMessageForBusTimetable(std::int64_t code) {
  return errorMessage(ErrorTable::BusTimetable, code);
}
std::optional<std::string> VTTrainDocManager::errorMessageForOneBusTimetable(std::int64_t code) {
  return errorMessage(ErrorTable::OneBusTimetable, code);
}

// ---- Reader object -----------------------------------------------------------

VTTrainDocManager::VTTrainDocManager(base::Value document)
    : document_(std::move(document)), routeLists_(routeListForResult(document_)) {}

void VTTrainDocManager::setTrainDoc(base::Value trainDoc) {
  document_.set("trainDoc", std::move(trainDoc));
  // The old groups point into the trainDoc just replaced, so they must be rebuilt at once. Callers
  // holding groups fetched earlier need to fetch them again.
  routeLists_ = routeListForResult(document_);
}

// Counts the main route too: one with two alternatives gives 3. A position past the end gives 0.
int VTTrainDocManager::countOfRouteIndex(std::size_t group) const {
  return group < routeLists_.size() ? static_cast<int>(routeLists_[group].size()) : 0;
}

VTTrainDocManager::RouteGroup VTTrainDocManager::routeMainList() const {
  RouteGroup mains;
  // front() relies on the grouping never leaving a group empty.
  for (const auto& g : routeLists_) mains.push_back(g.front());
  return mains;
}

const VTTrainDocManager::RouteGroup& VTTrainDocManager::routeListAtId(std::size_t group) const {
  // A static, because the function returns a reference that has to stay good after the call.
  static const RouteGroup empty;
  return group < routeLists_.size() ? routeLists_[group] : empty;
}

std::string VTTrainDocManager::stationFromNameForCondition() const {
  // Read from the kept document at each call, so the name follows a setTrainDoc.
  return Doc::text(trainDoc()["condition"]["stationFrom"]["stationName"]);
}

std::string VTTrainDocManager::stationToNameForCondition() const {
  return Doc::text(trainDoc()["condition"]["stationTo"]["stationName"]);
}
