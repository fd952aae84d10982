#include "Model/VTTransitResultObject.h"

#include <cstdio>

#include "Base/Archive.h"
#include "Model/VTResultDataObject.h"
#include "Model/VTRouteDocument.h"
#include "View/KeyValueString.h"

namespace {

base::Value decodeDictionary(const base::Value& bytes) {
  const auto& b = bytes.bytes();
  base::Value v = base::archive::decode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  return v.isDictionary() ? v : base::Value::dictionary();
}

}  // namespace

void VTTransitResultObject::setParamsDictionary(const base::Value& request) {
  setValue("params", keyValueString(request));
}

base::Value VTTransitResultObject::paramsDictionary() const { return dictionaryFromParams(params()); }

void VTTransitResultObject::setResultDictionary(const base::Value& document, const base::Value& request) {
  if (auto r = result()) r->setData(base::archive::encode(document));
  setTitleAndSubTitleWithResult(document, request);
}

base::Value VTTransitResultObject::resultDictionary() const {
  auto r = result();
  return r ? decodeDictionary(r->data()) : base::Value::dictionary();
}

void VTTransitResultObject::setConditionDictionary(const base::Value& condition) {
  std::string archive = base::archive::encode(condition);
  setValue("condition", base::Value::data(archive.data(), archive.size()));
}

base::Value VTTransitResultObject::conditionDictionary() const { return decodeDictionary(valueForKey("condition")); }

void VTTransitResultObject::setTitleAndSubTitleWithResult(const base::Value& document, const base::Value& request) {
  setValue("title", titleForResult(document));
  setValue("subtitle", subtitleForResult(document, request));
}

bool VTTransitResultObject::isEqualTransit(const VTTransitResultObject& other) const {
  auto a = result(), b = other.result();
  return params() == other.params() && valueForKey("condition") == other.valueForKey("condition") &&
         (a ? a->data() : base::Value()) == (b ? b->data() : base::Value());
}

std::string VTTransitResultObject::titleForResult(const base::Value& document) {
  const base::Value& condition = VTRouteDocument::trainDoc(document)["condition"];
  return VTRouteDocument::text(condition["stationFrom"]["stationName"]) + " - " +
         VTRouteDocument::text(condition["stationTo"]["stationName"]);
}

std::string VTTransitResultObject::subtitleForResult(const base::Value& document, const base::Value& request) {
  const base::Value& condition = VTRouteDocument::trainDoc(document)["condition"];
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld.%02lld.%02lld ",
                static_cast<long long>(VTRouteDocument::integer(condition["date"]["year"])),
                static_cast<long long>(VTRouteDocument::integer(condition["date"]["month"])),
                static_cast<long long>(VTRouteDocument::integer(condition["date"]["day"])));
  std::string out = buf;
  const std::string sr = request["SR"].text();
  if (request["FC"].text() == "200") return out + "終電";
  if (sr == "3") return out + "始発";
  if (sr == "0" || sr == "1") {
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(VTRouteDocument::integer(condition["time"]["hour"])),
                  static_cast<long long>(VTRouteDocument::integer(condition["time"]["min"])));
    return out + buf + (sr == "0" ? "発" : "着");
  }
  return out;
}
