#include "Model/VTTimetableResultObject.h"

#include "Base/Archive.h"
#include "Model/VTResultDataObject.h"
#include "Model/VTRouteDocument.h"
#include "View/KeyValueString.h"

void VTTimetableResultObject::setParamsDictionary(const base::Value& request) {
  setValue("params", keyValueString(request));
}

base::Value VTTimetableResultObject::paramsDictionary() const { return dictionaryFromParams(params()); }

void VTTimetableResultObject::setResultDictionary(const base::Value& document) {
  if (auto r = result()) r->setData(base::archive::encode(document));
  setNamesWithResult(document);
}

base::Value VTTimetableResultObject::resultDictionary() const {
  auto r = result();
  if (!r) return base::Value::dictionary();
  const auto& b = r->data().bytes();
  base::Value v = base::archive::decode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  return v.isDictionary() ? v : base::Value::dictionary();
}

void VTTimetableResultObject::setNamesWithResult(const base::Value& document) {
  const base::Value& info = VTRouteDocument::trainDoc(document)["timetableListInfo"];
  setValue("stationName", VTRouteDocument::text(info["station"]["stationName"]));
  setValue("lineName", VTRouteDocument::text(info["line"]["lineName"]));
  const base::Value& weeks = info["timetableDirectionWeekList"]["timetableDirectionWeek"];
  if (weeks.isArray() && !weeks.empty()) {
    setValue("directionName", VTRouteDocument::text(weeks[std::size_t{0}]["directionName"]));
  }
}

bool VTTimetableResultObject::isEqualTransit(const VTTimetableResultObject& other) const {
  auto a = result(), b = other.result();
  return params() == other.params() && (a ? a->data() : base::Value()) == (b ? b->data() : base::Value());
}
