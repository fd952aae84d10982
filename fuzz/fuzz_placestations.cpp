// Any bytes as the stored station list of a place record (the archived
// "stations" attribute of VTPlaceObject): nothing crashes; the list always
// reads as an array (empty when the bytes are no archived array); what is
// written back reads the same; a station added stands last, the others as
// they were; and the place's dictionary carries the same list into a new
// record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "Base/Archive.h"
#include "Model/VTPlaceObject.h"

namespace {
// Compared as archives: equal trees give equal bytes (and a NaN equals itself).
bool same(const base::Value& a, const base::Value& b) { return base::archive::encode(a) == base::archive::encode(b); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto place = std::make_shared<VTPlaceObject>();
  place->setValue("stations", base::Value::data(data, size));
  const base::Value stations = place->stationArray();
  check(stations.isArray(), "the stations read as an array");
  const base::Value stored = base::archive::decodeData(base::Value::data(data, size));
  check(!stored.isArray() || same(stations, stored), "a stored array reads as it is");

  place->setStationArray(stations);
  check(same(place->stationArray(), stations), "what is written back reads the same");

  const base::Value station = base::Value::dictionary({{"name", "東京"}, {"code", "22828"}, {"distance", "350"}});
  place->addStationObject(station);
  const base::Value added = place->stationArray();
  check(added.size() == stations.size() + 1 && same(added[stations.size()], station), "an added station stands last");
  for (std::size_t i = 0; i < stations.size(); ++i) check(same(added[i], stations[i]), "the others stay");

  auto copy = std::make_shared<VTPlaceObject>();
  copy->setPlaceDictionary(place->placeDictionary());
  check(same(copy->stationArray(), added), "the dictionary carries the stations");
  return 0;
}
