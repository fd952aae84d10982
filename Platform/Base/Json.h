// JSON in and out of base::Value.
#pragma once

#include <string>
#include <string_view>

#include "Base/Value.h"

namespace base::json {

// Parses a JSON text. Bytes that are not JSON (or are empty) give an absent
// Value; never throws. Integers that fit int64 become Integer, others Real.
Value parse(std::string_view bytes);

// Writes a Value as JSON. Dates are written as seconds since 1970 (a number),
// data as base64 text, absent as null.
std::string write(const Value& v, bool pretty = false);

}  // namespace base::json
