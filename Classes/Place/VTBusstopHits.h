// The reading of a bus-stop search's reply (function code "502"): an array
// of bus stops (VTBusstopRecord), the last of which may be the "more" mark
// (an empty code: the gateway found more than it returned). The picker's
// list shows what this answers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Base/Value.h"

struct VTBusstopHits {
  // The reply's bus stops (each with a name and a code) and its final "more"
  // mark; other elements are left out. Absent when the body is not a JSON array.
  static base::Value read(std::string_view body);
  // Whether the last element is the "more" mark.
  static bool endsWithMore(const base::Value& hits);
  // The elements the list draws: all but a final "more" mark.
  static std::size_t shownCount(const base::Value& hits);
  // The header of the hits: "バス停名候補 %d件", or "%d件以上" after the
  // "more" mark.
  static std::string countTitle(const base::Value& hits);
};
