// One row of the alarm screen: the kind of point, the station, its time and
// the lead time, as four labels found by their tags (1 to 4).
#pragma once

#include <string>

#include "Base/Value.h"
#include "UI/TableViewCell.h"

class VTAlarmTableViewCell : public ui::TableViewCell {
 public:
  enum Tag { kTagKind = 1, kTagStation = 2, kTagTime = 3, kTagLead = 4 };

  VTAlarmTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  // Active rows in the text greys and the lead time in blue; inactive rows
  // (no alarm possible any more) all in light grey.
  void setSelection(bool active);
  // The texts of one alarm point.
  void setAlarmView(const base::Value& point);

  ui::Label* label(Tag tag) const;
};
