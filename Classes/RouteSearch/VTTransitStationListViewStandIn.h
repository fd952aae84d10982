// STAND-IN for the landscape station strip of route detail
// (VTTransitStationListView), until it lands: the stations of the route in
// one line of text. When the real strip lands, delete this pair and include
// its header in VTTransitResultController.cpp.
#pragma once

#include <memory>

#include "Base/Value.h"
#include "UI/Label.h"
#include "UI/View.h"

class VTTransitStationListView : public ui::View {
 public:
  explicit VTTransitStationListView(const ui::Rect& frame);

  // A route node of the document (referred to, not owned); null clears the strip.
  void setRoute(const base::Value* route);
  const base::Value* route() const { return route_; }
  void stop() {}

 private:
  const base::Value* route_ = nullptr;
  std::shared_ptr<ui::Label> label_;
};
