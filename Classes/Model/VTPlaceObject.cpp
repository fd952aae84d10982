#include "Model/VTPlaceObject.h"

#include "Base/Archive.h"

namespace {
constexpr const char* kPlaceKeys[] = {"name",     "ruby",     "code",     "address",  "latitude",
                                      "longitude", "distance", "moveName", "moveTime", "moveFare"};
}

void VTPlaceObject::setPlaceDictionary(const base::Value& place) {
  for (const char* key : kPlaceKeys) {
    if (place.has(key)) setValue(key, place[key].clone());
  }
  if (place["stations"].isArray()) setStationArray(place["stations"]);
}

base::Value VTPlaceObject::placeDictionary() const {
  base::Value out = base::Value::dictionary();
  for (const char* key : kPlaceKeys) {
    if (valueForKey(key).isPresent()) out.set(key, valueForKey(key).clone());
  }
  out.set("stations", stationArray());
  if (valueForKey("update").isPresent()) out.set("update", valueForKey("update").clone());
  out.set("position", position());
  return out;
}

base::Value VTPlaceObject::stationArray() const {
  base::Value v = base::archive::decodeData(valueForKey("stations"));
  if (!v.isArray()) return base::Value::array();
  return v;
}

void VTPlaceObject::setStationArray(const base::Value& stations) {
  static const base::Value kNoStations = base::Value::array();
  setValue("stations", base::archive::encodeToData(stations.isArray() ? stations : kNoStations));
}

void VTPlaceObject::addStationObject(const base::Value& station) {
  base::Value stations = stationArray();
  stations.append(station.clone());
  setStationArray(stations);
}
