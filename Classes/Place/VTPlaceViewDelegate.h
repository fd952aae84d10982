// What the place editor tells the screen that opened it on a saved place
// when the user finishes: the edited place beside the place as it was given,
// and the caller's own identifier, handed back unchanged.
#pragma once

#include <any>

#include "Base/Value.h"

class VTPlaceViewDelegate {
 public:
  virtual ~VTPlaceViewDelegate() = default;
  virtual void editedPlace(base::Value place, const base::Value& oldPlace, const std::any& identifier) {}
};
