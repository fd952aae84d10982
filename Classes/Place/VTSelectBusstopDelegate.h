// What the bus-stop picker tells the screen that asked for a bus stop.
#pragma once

#include <optional>
#include <string>

#include "Base/Value.h"

class VTSelectBusstopDelegate {
 public:
  virtual ~VTSelectBusstopDelegate() = default;
  // A VTBusstopRecord as the gateway gave it, the receiver's to keep; the
  // identifier the caller gave the picker.
  virtual void selectBusstop(base::Value busstop, const std::optional<std::string>& identifier) = 0;
};
