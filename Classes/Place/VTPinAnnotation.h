// The pin the place editor puts on its place: a coordinate and no title.
#pragma once

#include "UI/MapView.h"

class VTPinAnnotation : public ui::Annotation {
 public:
  explicit VTPinAnnotation(ui::LocationCoordinate2D coordinate) : coordinate_(coordinate) {}
  ui::LocationCoordinate2D coordinate() const override { return coordinate_; }

 private:
  ui::LocationCoordinate2D coordinate_;
};
