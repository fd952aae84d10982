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
  const auto& b = valueForKey("stations").bytes();
  base::Value v = base::archive::decode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  return v.isArray() ? v : base::Value::array();
}

void VTPlaceObject::setStationArray(const base::Value& stations) {
  std::string archive = base::archive::encode(stations.isArray() ? stations : base::Value::array());
  setValue("stations", base::Value::data(archive.data(), archive.size()));
}

void VTPlaceObject::addStationObject(const base::Value& station) {
  base::Value stations = stationArray();
  stations.append(station.deepCopy());
  setStationArray(stations);
}
