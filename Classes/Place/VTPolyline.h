// A map line that knows its place in a list (tag): the map selection draws
// the line to the nearest station apart from the lines to the next three.
#pragma once

#include <cstddef>
#include <memory>

#include "UI/MapView.h"

class VTPolyline : public ui::Polyline {
 public:
  static std::shared_ptr<VTPolyline> polylineWithCoordinates(const ui::LocationCoordinate2D* coords,
                                                             std::size_t count) {
    auto line = std::make_shared<VTPolyline>();
    line->coords_.assign(coords, coords + count);
    return line;
  }

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 private:
  int tag_ = 0;
};
