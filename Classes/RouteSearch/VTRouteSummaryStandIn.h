// STAND-IN helper of the hand-over stand-ins: one line naming a route node
// ("東京 09:00発 → 新宿 09:14着"). Delete it with the last stand-in.
#pragma once

#include <string>

#include "Base/Value.h"

struct VTRouteSummaryStandIn {
  static std::string describe(const base::Value& route);
};
