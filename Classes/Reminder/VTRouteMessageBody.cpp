/*
 * Turns a route entry into plain text, in a full form for messages and a reduced one for calendar
 * notes. Both forms come from build, where the calendar flag drops details; make then adds the
 * footer. build writes a heading with date, end stations and total fare, then walks the legs in
 * order, comparing each with its neighbours to choose its marker and to leave out the times
 * between legs of one through train. The display settings are read once at the start, so the whole
 * text follows the same ones.
 */
#include "Reminder/VTRouteMessageBody.h"

#include <cstdio>
#include <vector>

#include "BuildSettings.h"
#include "Common/Money.h"
#include "Model/VTLineEntry.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTRouteEntry.h"
#include "Model/VTTrainDoc.h"

namespace {

using Doc = VTRouteDocument;

// The bar that opens every line of a leg's block after its marker line.
constexpr const char* kBar = " ｜ ";

// Pads to at least two digits and never cuts: 5 gives "05", 12 gives "12". The cast fits %lld on
// platforms where int64_t is a plain long.
std::string twoDigits(std::int64_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(n));
  return buf;
}

std::string hourMinute(const base::Value& time) {
  return twoDigits(Doc::integer(time["hour"])) + ":" + twoDigits(Doc::integer(time["min"]));
}

std::string yen(const std::string& text) { return Money::moneyValue(text) + "円"; }

// The leg's name: a move shows its kind of moving ("徒歩") instead.
std::string legName(const VTLineEntry& leg) {
  return leg.lineName() == VTLineEntry::kMove ? leg.railKind() : leg.lineName();
}

// "(08:00発 7番ホーム)": "#" marks an estimated time; the platform when known.
std::string timeLine(const VTStationPoint& at, const char* suffix, bool calendar) {
  std::string line = std::string(kBar) + "(" + (at.isEstimate() && !calendar ? "#" : "") + at.timeText() + suffix;
  if (auto platform = at.platformName(); platform && !calendar) line += " " + *platform + "番ホーム";
  return line + ")\n";
}

// The order of the tests decides. The first leg has no previous one and must leave before legs[i -
// 1] is read; a through train is recognised before moves are looked at. Walk, train, the same
// train running on, walk gives [出発], [乗車], [直通], [下車]; two different trains in a row give [乗換].
std::string marker(const std::vector<const base::Value*>& legs, std::size_t i) {
  if (i == 0) return "[出発]";
  const VTLineEntry previous(*legs[i - 1]);
  const VTLineEntry leg(*legs[i]);
  if (leg.isSameTrain(previous.value())) return "[直通]";
  if (previous.isMove() && !leg.isMove()) return "[乗車]";
  if (leg.isMove() && !previous.isMove()) return "[下車]";
  return "[乗換]";
}

}  // namespace

// The leading line feed makes an empty line only after a text that ends with a line feed itself,
// as the route and timetable texts do.
std::string VTRouteMessageBody::footer() { return std::string("\nベロラ 乗換案内\n") + build::kShortLink + "\n"; }

std::string VTRouteMessageBody::make(const base::Value& route, const std::optional<std::string>& firstLine) {
  return build(route, firstLine, false) + footer();
}

std::string VTRouteMessageBody::makeCalendarNotes(const base::Value& route) { return build(route, std::nullopt, true); }

// A first line is written whenever one is given, whatever the calendar flag; makeCalendarNotes
// passes none.
std::string VTRouteMessageBody::build(const base::Value& route, const std::optional<std::string>& firstLine,
                                      bool calendar) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  const bool commuterSetting = data.isCommuterSetting();
  const bool ic = data.isShowFareIc();
  const VTRouteEntry entry(route);
  const std::vector<const base::Value*> legs = entry.lines();

  std::string text;
  if (firstLine) text += *firstLine + "\n\n";

  char date[64];
  std::snprintf(date, sizeof date, "%04lld/%02lld/%02lld\n",
                static_cast<long long>(Doc::integer(route["departureTime"]["date"]["year"])),
                static_cast<long long>(Doc::integer(route["departureTime"]["date"]["month"])),
                static_cast<long long>(Doc::integer(route["departureTime"]["date"]["day"])));
  text += date;
  // front and back must not be called on an empty list. A route without legs keeps its heading
  // with empty station names, and the loop below writes nothing.
  const std::string from = legs.empty() ? std::string() : VTLineEntry(*legs.front()).stationFrom().name();
  const std::string to = legs.empty() ? std::string() : VTLineEntry(*legs.back()).stationTo().name();
  text += hourMinute(route["departureTime"]["time"]) + "発 " + from + "\n";
  text += hourMinute(route["arrivalTime"]["time"]) + "着 " + to + "\n";

  // The total: less the commuter pass only when the pass makes it cheaper.
  const bool commuter = commuterSetting && entry.hasAmount(VTRouteEntry::kExceptCommuterFare) &&
                        entry.amount(VTRouteEntry::kExceptCommuterFare) < entry.amount(VTRouteEntry::kFare);
  text += "乗換" + Doc::text(route[VTRouteEntry::kTransfer]) + "回";
  // The fare's key depends on both the card setting and the pass. With a fare of 500 and 200 left
  // after the pass, the pass counts and the note 定期券利用 follows; with 500 and 500 it does not.
  text += " " + Money::moneyValue(entry.amountText(VTRouteEntry::fareKey(ic, commuter))) +
          (commuter ? "円(定期券利用)\n" : "円\n");
  text += ic ? "※ICカードを利用した運賃です\n" : "※切符を利用した運賃です\n";
  text += "\n";

  for (std::size_t i = 0; i < legs.size(); ++i) {
    const VTLineEntry leg(*legs[i]);
    // The index tests come first, so the neighbours are read only where they exist. At a through
    // join, this leg's arrival line and the next leg's departure line are both left out, since the
    // passenger stays seated.
    const bool throughFromPrevious = i > 0 && leg.isSameTrain(*legs[i - 1]);
    const bool throughToNext = i + 1 < legs.size() && leg.isSameTrain(*legs[i + 1]);

    text += marker(legs, i) + " " + leg.stationFrom().name();
    // Decided for each leg apart from the total, so a leg may show its reduced fare while the
    // total shows the full one, or the other way round. The presence test comes first, so an
    // absent amount never enters the comparison.
    const bool legCommuter = commuterSetting && leg.amountText("exceptCommuterBasicFare") &&
                             Doc::integer((*legs[i])["exceptCommuterBasicFare"]) < Doc::integer((*legs[i])["basicFare"]);
    // A leg without an amount under the chosen key gets no bracket at all, not a zero.
    if (auto fare = leg.amountText(VTLineEntry::basicFareKey(ic, legCommuter))) text += " [" + yen(*fare) + "]";
    text += "\n";

    if (!throughFromPrevious) text += timeLine(leg.stationFrom(), "発", calendar);

    text += kBar + legName(leg);
    for (const base::Value* charge : leg.charges(commuterSetting)) {
      // The leg may list charges that are not chosen; those are skipped, and the chosen ones get a
      // bracket each after the line's name.
      if (!VTLineEntry::isChosenCharge(*charge)) continue;
      text += " [" + VTLineEntry::chargeType(*charge) + yen(VTLineEntry::chargeAmount(*charge)) + "]";
    }
    text += "\n";

    // Either part may be absent. With neither, no bar line is written, which avoids an empty one.
    std::string kindAndBound;
    if (Doc::hasText((*legs[i])[VTLineEntry::kKind])) kindAndBound += leg.kind() + " ";
    if (Doc::hasText((*legs[i])[VTLineEntry::kBoundFor])) kindAndBound += VTTrainDoc::boundForText(leg.boundFor());
    if (!kindAndBound.empty() && !calendar) text += kBar + kindAndBound + "\n";

    if (!throughToNext) text += timeLine(leg.stationTo(), "着", calendar);
    // The last leg also names its end station, as no following marker line would. A single leg
    // from A to B thus opens with "[出発] A" and closes with "[到着] B".
    if (i + 1 == legs.size()) text += "[到着] " + leg.stationTo().name() + "\n";
  }

  return text;
}
