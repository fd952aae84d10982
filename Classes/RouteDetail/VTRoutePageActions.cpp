/*
 * Works out what the route page's actions need, in functions that keep no state between calls. The
 * address builder checks a leg's station codes first, then lets the function id choose the address
 * and its query; a piece that can't be read from the leg ends in nullopt, not in a partial
 * address. The fare update reads and writes the route document in place, and the code parser turns
 * a hexadecimal text into numbers. Apart from the fare update, a failure is reported as nullopt,
 * so callers must test the result before using it.
 */
#include "RouteDetail/VTRoutePageActions.h"

#include <cctype>
#include <cstdio>

#include "Base/Text.h"
#include "Base/Url.h"
#include "BuildSettings.h"
#include "Model/VTLineEntry.h"
#include "Model/VTRouteDocument.h"
#include "RouteDetail/VTAirLineGroups.h"

namespace {

constexpr const char* kTrainNumberEnd = "号";
// Counted in UTF-16 units, one for each of these katakana. In UTF-8 each takes three bytes, so a
// name has to be converted before this length can serve as an index into it.
constexpr std::size_t kSkylinerPrefixLength = 7;  // "スカイライナー"

bool isDecimal(const std::string& s) {
  if (s.empty()) return false;
  // std::isdigit is undefined for negative values other than EOF, so the bytes of a non-ASCII text
  // are read as unsigned char.
  for (unsigned char c : s) {
    if (!std::isdigit(c)) return false;
  }
  return true;
}

std::string format(const char* pattern, int a, int b = 0, int c = 0) {
  char buf[32];
  std::snprintf(buf, sizeof buf, pattern, a, b, c);
  return buf;
}

// Writes an amount into the text of a node that exists.
void writeAmount(base::Value& node, const char* key, std::int64_t amount) {
  if (!node.has(key)) return;
  node.child(key).set(VTRouteDocument::kText, std::to_string(amount));
}

std::int64_t amount(const base::Value& node, const char* key) { return VTRouteDocument::integer(node[key]); }

}  // namespace

// Searches and cuts in UTF-16, so positions count characters, not bytes. For "スカイライナー12号" the mark
// is at 9 and substr(7, 2) gives "12"; for "スカイライナー号" it is at 7 and the result is nullopt. The
// leading seven characters are skipped without being compared with any name.
std::optional<std::string> VTRoutePageActions::skylinerTrainNumber(const std::string& lineName) {
  const std::u16string name = base::text::toUtf16(lineName);
  const std::u16string end = base::text::toUtf16(kTrainNumberEnd);
  const std::size_t at = name.find(end);
  // A "号" among the leading characters leaves no number to read.
  if (at == std::u16string::npos || at <= kSkylinerPrefixLength) return std::nullopt;
  return base::text::fromUtf16(name.substr(kSkylinerPrefixLength, at - kSkylinerPrefixLength));
}

std::optional<std::string> VTRoutePageActions::linePageURL(int functionId, const base::Value& line) {
  using base::url::escapeComponent;
  const VTLineEntry leg(line);
  const std::string sf = leg.stationFrom().code();
  const std::string st = leg.stationTo().code();
  // The codes go into the address's path and query: only plain numbers.
  if (!isDecimal(sf) || !isDecimal(st)) return std::nullopt;
  const base::Value& from = line[VTLineEntry::kStationFrom];
  const int year = static_cast<int>(VTRouteDocument::integer(from["date"]["year"]));
  const int month = static_cast<int>(VTRouteDocument::integer(from["date"]["month"]));
  const int day = static_cast<int>(VTRouteDocument::integer(from["date"]["day"]));
  // Zero padding keeps month and day at two digits: 2024, 3 and 5 become "20240305".
  const std::string dt = format("%04d%02d%02d", year, month, day);
  const int hour = leg.stationFrom().hour();
  const int minute = leg.stationFrom().minute();
  const std::string referrer = escapeComponent(build::kTravelReferrer);

  switch (functionId) {
    case kReserveAir: {
      const auto prefix = leg.namePrefix();
      if (!prefix) return std::nullopt;
      const auto group = VTAirLineGroups::groupForPrefix(*prefix);
      if (!group) return std::nullopt;
      const int sy = *group == VTAirLineGroups::kJAL ? 3 : 2;
      // This address takes the hour alone: a departure at 9:05 gives tm=09, while the travel
      // addresses below give tm=0905.
      return std::string(build::kSeatReservationURL) + "?sy=" + std::to_string(sy) + "&sf=" + sf + "&st=" + st +
             "&dt=" + dt + "&tm=" + format("%02d", hour) + "&platform=ios";
    }
    case kTravel:
      return std::string(build::kTravelHotelTrainURL) + sf + "/" + st + "/?dt=" + dt +
             "&tm=" + format("%02d%02d", hour, minute) + "&kiseki=" + referrer;
    case kKeisei: {
      const auto rn = skylinerTrainNumber(leg.lineName());
      if (!rn) return std::nullopt;
      return std::string(build::kSeatReservationURL) + "?sy=4&sf=" + sf + "&st=" + st + "&dt=" + dt +
             "&rn=" + escapeComponent(*rn) + "&platform=ios";
    }
    case kTravelAir: {
      // A name shorter than three characters has no airline to name.
      const auto prefix = leg.namePrefix();
      if (!prefix) return std::nullopt;
      return std::string(build::kTravelHotelAirURL) + sf + "/" + st + "/?dt=" + dt +
             "&tm=" + format("%02d%02d", hour, minute) + "&kind=" + escapeComponent(*prefix) + "&kiseki=" + referrer;
    }
    default:
      return std::nullopt;
  }
}

void VTRoutePageActions::recomputeCharges(base::Value& route, const std::vector<base::Value*>& lines,
                                          base::Value& picked) {
  // Both arrays are indexed by the bool `except` of the loop: false is 0, true is 1.
  std::int64_t sum[2] = {0, 0};      // plain, commuter-pass case
  std::int64_t pickedCharge[2] = {0, 0};
  for (bool except : {false, true}) {
    for (const base::Value* m : lines) {
      for (const base::Value* e : VTLineEntry(*m).charges(except)) {
        if (!VTLineEntry::isChosenCharge(*e)) continue;
        const std::int64_t c = VTRouteDocument::integer((*e)[VTLineEntry::kCharge]);
        sum[except] = VTRouteDocument::sum(sum[except], c);
        // Compares addresses, not contents, so `picked` must be the very object one of `lines`
        // points to. An equal copy would leave its charge at 0.
        if (m == &picked) pickedCharge[except] = c;
      }
    }
  }
  // The basic fares are inputs that the writes below leave alone. Totals are rebuilt from them, so
  // a repeated call does not add a charge twice: a basic fare of 1000 with chosen charges of 500
  // and 200 gives 1700 each time.
  const std::int64_t basicFare = amount(route, "basicFare");
  const std::int64_t basicFareIc = amount(route, "basicFareIc");
  const std::int64_t exceptBasicFare = amount(route, "exceptCommuterBasicFare");
  const std::int64_t exceptBasicFareIc = amount(route, "exceptCommuterBasicFareIc");
  const std::int64_t lineBasicFare = amount(picked, "basicFare");
  const std::int64_t lineExceptBasicFare = amount(picked, "exceptCommuterBasicFare");

  writeAmount(route, "charge", sum[0]);
  writeAmount(route, "fare", VTRouteDocument::sum(sum[0], basicFare));
  writeAmount(route, "fareIc", VTRouteDocument::sum(sum[0], basicFareIc));
  writeAmount(picked, "fare", VTRouteDocument::sum(lineBasicFare, pickedCharge[0]));
  writeAmount(route, "exceptCommuterCharge", sum[1]);
  writeAmount(route, "exceptCommuterFare", VTRouteDocument::sum(sum[1], exceptBasicFare));
  writeAmount(route, "exceptCommuterFareIc", VTRouteDocument::sum(sum[1], exceptBasicFareIc));
  writeAmount(picked, "exceptCommuterFare", VTRouteDocument::sum(lineExceptBasicFare, pickedCharge[1]));
}

// Reads groups of four digits, most significant first: "001A00FF" gives 26 and 255. One bad
// character rejects the whole text, so a caller never gets a partial list.
std::optional<std::vector<std::int64_t>> VTRoutePageActions::blockLineCodes(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<std::int64_t> codes;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::int64_t code = 0;
    for (std::size_t j = i; j < i + 4; ++j) {
      const unsigned char c = static_cast<unsigned char>(text[j]);
      if (!std::isxdigit(c)) return std::nullopt;
      // Upper and lower case count the same: after "001", either 'A' or 'a' gives 1 * 16 + 10 =
      // 26.
      code = code * 16 + (std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    codes.push_back(code);
  }
  return codes;
}
