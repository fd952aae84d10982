#include "Model/VTPlaceObject.h"

#include "Base/Archive.h"

namespace {
constexpr const char* kPlaceKeys[] = {"name",     "ruby",     "code",     "address",  "latitude",
                                      "longitude", "distance", "moveName", "moveTime", "moveFare"};
}

void VTPlaceObject::setPlaceDictionary(const base::Value& place) {
  for (const char* key : kPlaceKeys) {
    if (place.has(key)) setValue(key, place[key].deepCopy());
  }
  if (place["stations"].isArray()) setStationArray(place["stations"]);
}

base::Value VTPlaceObject::placeDictionary() const {
  base::Value out = base::Value::dictionary();
  for (const char* key : kPlaceKeys) {
    if (valueForKey(key).isPresent()) out.set(key, valueForKey(key).deepCopy());
  }
  out.set("stations", stationArray());
  if (valueForKey("update").isPresent()) out.set("update", valueForKey("update"));
  out.set("position", position());
  return out;
}

base::Value VTPlaceObject::stationArray() const {
  base::Value v = base::archive::decodeData(valueForKey("stations"));
  return v.isArray() ? v : base::Value::array();
}

void VTPlaceObject::setStationArray(const base::Value& stations) {
  setValue("stations", base::archive::encodeToData(stations.isArray() ? stations : base::Value::array()));
}

void VTPlaceObject::addStationObject(const base::Value& station) {
  base::Value stations = stationArray();
  stations.append(station.deepCopy());
  setStationArray(stations);
}
