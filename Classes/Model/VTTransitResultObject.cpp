/*
 * Packs a route search into a stored entry and unpacks it again: request, condition and reply
 * document. The title and the date in the subtitle come from the condition inside the reply, while
 * the request decides how the subtitle ends. Storing a result therefore needs its request as well
 * and renews both texts; storing a condition alone leaves them as they were.
 */
#include "Model/VTTransitResultObject.h"

#include <cstdio>

#include "Base/Archive.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTRouteSearchRequest.h"


void VTTransitResultObject::setParamsDictionary(const base::Value& request) { storeParams(request); }

base::Value VTTransitResultObject::paramsDictionary() const { return storedParams(); }

void VTTransitResultObject::setResultDictionary(const base::Value& document, const base::Value& request) {
  storeResultDocument(document);
  setTitleAndSubTitleWithResult(document, request);
}

base::Value VTTransitResultObject::resultDictionary() const { return storedResultDocument(); }

void VTTransitResultObject::setConditionDictionary(const base::Value& condition) {
  setValue("condition", base::archive::encodeToData(condition));
}

base::Value VTTransitResultObject::conditionDictionary() const { return archivedDictionary(valueForKey("condition")); }

void VTTransitResultObject::setTitleAndSubTitleWithResult(const base::Value& document, const base::Value& request) {
  setValue("title", titleForResult(document));
  setValue("subtitle", subtitleForResult(document, request));
}

bool VTTransitResultObject::isEqualTransit(const VTTransitResultObject& other) const {
  // The archived conditions are compared first; request and reply are looked at only when those
  // match.
  return valueForKey("condition") == other.valueForKey("condition") && hasSameParamsAndResult(other);
}

std::string VTTransitResultObject::titleForResult(const base::Value& document) {
  const base::Value& condition = VTRouteDocument::trainDoc(document)["condition"];
  return VTRouteDocument::text(condition["stationFrom"]["stationName"]) + " - " +
         VTRouteDocument::text(condition["stationTo"]["stationName"]);
}

std::string VTTransitResultObject::subtitleForResult(const base::Value& document, const base::Value& request) {
  const base::Value& condition = VTRouteDocument::trainDoc(document)["condition"];
  char buf[64];
  // Zero padding keeps the width even: year 2024, month 5, day 3 become "2024.05.03 ", with the
  // blank that parts the date from the ending.
  std::snprintf(buf, sizeof buf, "%04lld.%02lld.%02lld ",
                static_cast<long long>(VTRouteDocument::integer(condition["date"]["year"])),
                static_cast<long long>(VTRouteDocument::integer(condition["date"]["month"])),
                static_cast<long long>(VTRouteDocument::integer(condition["date"]["day"])));
  // Copied out here because buf is used again for the time below.
  std::string out = buf;
  const VTRouteSearchRequest params(request);
  const std::string sr = params.searchType();
  // Tested before the search type, so a last-train request ends this way whatever type it carries.
  if (params.isLastTrain()) return out + "終電";
  if (sr == VTRouteSearchRequest::kSearchFirstTrain) return out + "始発";
  if (sr == VTRouteSearchRequest::kSearchByDeparture || sr == VTRouteSearchRequest::kSearchByArrival) {
    // Hour 9 and minute 5 give "09:05", so a search by arrival ends in "09:05着".
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(VTRouteDocument::integer(condition["time"]["hour"])),
                  static_cast<long long>(VTRouteDocument::integer(condition["time"]["min"])));
    return out + buf + (sr == VTRouteSearchRequest::kSearchByDeparture ? "発" : "着");
  }
  // A search type matching none of the cases leaves just the date and its trailing blank.
  return out;
}
