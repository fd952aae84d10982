// The timetable data against the rules of the timetables and tariffs it is
// written from, checked over every row the engine loads.
#include <gtest/gtest.h>

#include <string>

#include "EngineSupport.h"

namespace {

using namespace enginetest;
using gateway::engine::Network;

// JR East's 山手線内 and 電車特定区間 tables sell the ticket at the IC fare
// rounded up to 10 yen, so the IC fare is never the dearer one.
TEST(TimetableDataTest, JrTicketsAreTheIcFareRoundedUpToTenYen) {
  const Network& n = engine().network();
  const auto& jr = n.fareSystems.at("jr");
  int checked = 0;
  for (const auto& table : jr.tables) {
    if (table.area != "yamanote" && table.area != "tokyo") continue;
    for (const auto& band : table.bands) {
      SCOPED_TRACE(table.area + " up to " + std::to_string(band.km) + " km");
      EXPECT_EQ(band.ticket, (band.ic + 9) / 10 * 10) << "IC " << band.ic;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 5 + 16) << "the two tables' bands";
}

}  // namespace
