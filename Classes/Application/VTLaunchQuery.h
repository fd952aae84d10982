// The query of a launch URL ("velora://transfer?..."), read into the
// dictionary a route search starts from. Apart from the tab controller that
// applies it so that the reader can be tried alone (fuzz/fuzz_launchurl.cpp).
#pragma once

#include <cstddef>
#include <string_view>

#include "Base/Value.h"

namespace VTLaunchQuery {

// At most kMaxPairs pairs are read; a route-search query has fewer than twenty.
inline constexpr std::size_t kMaxPairs = 64;

// Values stay escaped for the screen; pieces without "=" carry no value and
// are skipped; a second "=" ends the value. Linear in the query's length.
base::Value dictionaryWithParameter(std::string_view query);

}  // namespace VTLaunchQuery
