// A map annotation that is only a point: a coordinate that can be moved, no
// title and no subtitle. No screen makes one yet.
#pragma once

#include "UI/MapView.h"

class VTPointAnnotation : public ui::Annotation {
 public:
  ui::LocationCoordinate2D coordinate() const override { return coordinate_; }
  void setCoordinate(ui::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }

 private:
  ui::LocationCoordinate2D coordinate_;
};
