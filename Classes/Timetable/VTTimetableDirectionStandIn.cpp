/*
 * Shows the name of the station record handed over. setStationData works before or after loadView:
 * earlier, the record waits in station_ until the label is built; later, the existing label is
 * updated.
 */
#include "Timetable/VTTimetableDirectionStandIn.h"

#include "Model/VTStationRecord.h"
#include "View/VTStyle.h"

VTTimetableDirectionStandIn::VTTimetableDirectionStandIn() { navigationItem().setTitle("方面選択"); }

void VTTimetableDirectionStandIn::loadView() {
  auto root = VTStyle::view(ui::Rect(0, 0, 320, 460), VTColor::groupedBackground());
  nameLabel_ = VTStyle::label(ui::Rect(16, 40, 288, 30), VTFont::hiraKaku(17), VTColor::text(),
                              ui::TextAlignment::Center);
  nameLabel_->setText(VTStationRecord(station_).name());
  root->addSubview(nameLabel_);
  setView(root);
}

void VTTimetableDirectionStandIn::setStationData(base::Value station) {
  station_ = std::move(station);
  // The label is null until loadView has run.
  if (nameLabel_) nameLabel_->setText(VTStationRecord(station_).name());
}
