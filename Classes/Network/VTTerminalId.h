// The installation's terminal id: the local date and time of first use as
// yyyyMMddHHmmss followed by four random digits.
#pragma once

#include <cstdint>
#include <string>

#include "Base/Date.h"

struct VTTerminalId {
  // The id for a moment and a random value in 0..9999.
  static std::string make(base::Date now, std::uint32_t random);
  // A fresh id from the clock and a strong random source.
  static std::string generate();
};
