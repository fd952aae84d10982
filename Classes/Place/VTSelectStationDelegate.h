// What a screen that asks for a station (or a place) hears back: the chosen
// record and the identifier it gave when it opened the station picker.
// Screens that restore a stored station call the same operation directly.
#pragma once

#include <optional>
#include <string>

#include "Base/Value.h"

class VTSelectStationDelegate {
 public:
  virtual ~VTSelectStationDelegate() = default;
  // A VTStationRecord or VTPlaceRecord, the receiver's to keep; the identifier
  // the caller gave the picker (none for callers that gave none).
  virtual void selectStation(base::Value station, const std::optional<std::string>& identifier) = 0;
};
