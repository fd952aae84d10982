// What the route page's actions compute from the route document, apart from
// the screens they open: the addresses of the travel and seat-reservation
// pages of a leg, the route's fares after a charge choice, and the codes of
// the lines an avoid-lines search hands over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Base/Value.h"

struct VTRoutePageActions {
  // Line functions that open a page in the browser.
  enum LinePage { kReserveAir = 2, kTravel = 3, kKeisei = 4, kTravelAir = 5 };

  // The address of a leg's page (ids 2 to 5 of the line functions); nothing
  // when the leg offers no such page: an air line of neither group, a
  // Skyliner name without a train number before "号", an end whose code is
  // not a decimal number. Every value is escaped for its place in the address.
  static std::optional<std::string> linePageURL(int functionId, const base::Value& line);
  // The Skyliner train number of a line name: the characters after the
  // leading seven ("スカイライナー") up to the first "号"; nothing without
  // "号" after them or when the number would be empty.
  static std::optional<std::string> skylinerTrainNumber(const std::string& lineName);

  // Writes the totals of `route` after the charge choice on `picked`, one of
  // `lines` (the route's legs): the route's charge and fares over the chosen
  // charges of every leg, and the picked leg's own fare, in both the plain
  // and the commuter-pass case, as decimal texts into the nodes that exist.
  static void recomputeCharges(base::Value& route, const std::vector<base::Value*>& lines, base::Value& picked);

  // The line codes of an avoid-lines text (four hexadecimal digits a line);
  // nothing for an empty text or one of another shape.
  static std::optional<std::vector<std::int64_t>> blockLineCodes(const std::string& text);
};
