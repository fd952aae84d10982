// One exit of a station on the exit map: its pin is named after the exit.
#pragma once

#include <string>
#include <utility>

#include "RouteDetail/VTExitInfoRequest.h"
#include "UI/MapView.h"

class VTExitAnnotation : public ui::Annotation {
 public:
  explicit VTExitAnnotation(VTExitInfoRequest::Exit exitInfo) : exitInfo_(std::move(exitInfo)) {}

  const VTExitInfoRequest::Exit& exitInfo() const { return exitInfo_; }
  ui::LocationCoordinate2D coordinate() const override { return exitInfo_.coordinate; }
  std::string title() const override { return exitInfo_.name; }

 private:
  VTExitInfoRequest::Exit exitInfo_;
};
