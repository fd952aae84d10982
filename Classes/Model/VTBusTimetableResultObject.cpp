#include "Model/VTBusTimetableResultObject.h"

#include "Base/Archive.h"
#include "Model/VTResultDataObject.h"
#include "Model/VTRouteDocument.h"
#include "View/KeyValueString.h"

void VTBusTimetableResultObject::setParamsDictionary(const base::Value& request) {
  setValue("params", keyValueString(request));
}

base::Value VTBusTimetableResultObject::paramsDictionary() const { return dictionaryFromParams(params()); }

void VTBusTimetableResultObject::setResultDictionary(const base::Value& document) {
  if (auto r = result()) r->setData(base::archive::encode(document));
  setNamesWithResult(document);
}

base::Value VTBusTimetableResultObject::resultDictionary() const {
  auto r = result();
  if (!r) return base::Value::dictionary();
  const auto& b = r->data().bytes();
  base::Value v = base::archive::decode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  return v.isDictionary() ? v : base::Value::dictionary();
}

void VTBusTimetableResultObject::setNamesWithResult(const base::Value& document) {
  const base::Value& info = VTRouteDocument::trainDoc(document)["timetableListInfo"];
  setValue("busstopName", VTRouteDocument::text(info["stationFrom"]["name"]));
  setValue("lineName", VTRouteDocument::text(info["line"]["name"]));
  const base::Value& weeks = info["timetableDirectionWeekList"]["timetableDirectionWeek"];
  if (weeks.isArray() && !weeks.empty()) {
    setValue("directionName", VTRouteDocument::text(weeks[std::size_t{0}]["direction"]["name"]));
  }
}

bool VTBusTimetableResultObject::isEqualTransit(const VTBusTimetableResultObject& other) const {
  auto a = result(), b = other.result();
  return params() == other.params() && (a ? a->data() : base::Value()) == (b ? b->data() : base::Value());
}
