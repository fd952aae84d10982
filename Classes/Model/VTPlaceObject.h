// A place record (name, reading, code, address, position, distance, the
// move to it and its nearest stations as an archived array).
#pragma once

#include "Model/VTManagedObject.h"

class VTPlaceObject : public VTManagedObject {
 public:
  // Copies the place keys that the dictionary holds; "stations" is archived.
  void setPlaceDictionary(const base::Value& place);
  // Every attribute by name, stations as an array.
  base::Value placeDictionary() const;
  base::Value stationArray() const;
  void setStationArray(const base::Value& stations);
  void addStationObject(const base::Value& station);
};
