/*
 * Moves a place between a dictionary and stored attributes. The listed keys are copied one by one
 * in both directions, while the stations are kept as a single encoded archive, so adding one
 * station decodes, extends and rewrites the whole list.
 */
#include "Model/VTPlaceObject.h"

#include "Base/Archive.h"
#include "Model/VTNearStationRecord.h"
#include "Model/VTPlaceRecord.h"

namespace {
// The keys of a place record and of the way to a nearest station, kept as attributes.
constexpr const char* kPlaceKeys[] = {VTPlaceRecord::kName,          VTPlaceRecord::kRuby,
                                      VTPlaceRecord::kCode,          VTPlaceRecord::kAddress,
                                      VTPlaceRecord::kLatitude,      VTPlaceRecord::kLongitude,
                                      VTNearStationRecord::kDistance, VTNearStationRecord::kMoveName,
                                      VTNearStationRecord::kMoveTime, VTNearStationRecord::kMoveFare};
}

void VTPlaceObject::setPlaceDictionary(const base::Value& place) {
  for (const char* key : kPlaceKeys) {
    // A key the dictionary lacks keeps its stored value, so a partial dictionary updates only what
    // it holds.
    if (place.has(key)) setValue(key, place[key].clone());
  }
  if (place["stations"].isArray()) setStationArray(place["stations"]);
}

base::Value VTPlaceObject::placeDictionary() const {
  base::Value out = base::Value::dictionary();
  for (const char* key : kPlaceKeys) {
    if (valueForKey(key).isPresent()) out.set(key, valueForKey(key).clone());
  }
  // Set even without stored stations, so the key then holds an empty array.
  out.set("stations", stationArray());
  if (valueForKey("update").isPresent()) out.set("update", valueForKey("update").clone());
  out.set("position", position());
  return out;
}

base::Value VTPlaceObject::stationArray() const {
  base::Value v = base::archive::decodeData(valueForKey("stations"));
  // Anything that does not decode to an array reads as empty, which lets addStationObject start
  // from a place without stations.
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
