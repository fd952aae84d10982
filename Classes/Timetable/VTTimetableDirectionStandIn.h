// Stand-in of the line and direction screen until it lands: it shows the
// station (or bus stop) the top screen handed over.
#pragma once

#include "Base/Value.h"
#include "UI/Label.h"
#include "UI/ViewController.h"

class VTTimetableDirectionStandIn : public ui::ViewController {
 public:
  static constexpr const char* kSceneId = "VTTimetableDirectionViewController";

  VTTimetableDirectionStandIn();
  void loadView() override;
  // setStationData on the train tab, setBusstopData on the bus tab.
  void setStationData(base::Value station);
  const base::Value& stationData() const { return station_; }

 private:
  base::Value station_;
  std::shared_ptr<ui::Label> nameLabel_;
};
