// STAND-IN for the search button of the route-search input, until the input
// lands: turns what the thin tab root holds (a URL query or a handed-over
// condition between two stations) into a condition and the journey keys of
// a departure-time search, for the result screen to complete and send.
// Delete this pair when the input lands; the input writes the journey keys.
#pragma once

#include "Base/Date.h"
#include "Base/Value.h"

struct VTTransitSearchStandIn {
  struct Search {
    base::Value condition;  // {SF, ST, SV}: station records
    base::Value params;     // SF, ST, SV1..3, DT, TM, SR, FC
  };
  // Absent ends, or ends that are not known stations, give no search.
  static bool fromQuery(const base::Value& query, base::Date now, Search& out);
  static bool fromCondition(const base::Value& condition, base::Date now, Search& out);
};
