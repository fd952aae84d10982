// What the editor of one nearest station of a place hands back to the place
// editor: the edited (or new) entry, or the wish to delete it. The
// identifier is the place editor's row that opened the nearest-station
// editor, handed back unchanged.
#pragma once

#include "Base/Value.h"
#include "UI/TableView.h"

class VTPlaceNearEditDelegate {
 public:
  virtual ~VTPlaceNearEditDelegate() = default;
  // A VTNearStationRecord.
  virtual void editingNearStation(base::Value station, const ui::IndexPath& identifier) = 0;
  virtual void deleteNearStationWithidentifier(const ui::IndexPath& identifier) = 0;
};
