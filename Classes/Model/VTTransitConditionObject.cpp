/*
 * Turns a route-search condition into the values of a stored entry. The archive is the part read
 * back as a condition; title and subtitle are display texts derived from the same dictionary when
 * it is set, so changing the condition through this setter keeps all three in step.
 */
#include "Model/VTTransitConditionObject.h"

#include "Base/Archive.h"
#include "Model/VTStationRecord.h"
#include "Model/VTTransitCondition.h"

void VTTransitConditionObject::setDataDictonary(const base::Value& condition) {
  setValue("data", base::archive::encodeToData(condition));
  setValue("title", stringTitleForDictionary(condition));
  setValue("subtitle", stringSubTitleForDictionary(condition));
}

base::Value VTTransitConditionObject::dataDictionary() const { return archivedDictionary(data()); }

bool VTTransitConditionObject::isEqualCondition(const VTTransitConditionObject& other) const {
  return data().bytes() == other.data().bytes();
}

std::string VTTransitConditionObject::stringTitleForDictionary(const base::Value& condition) {
  const VTTransitCondition c(condition);
  return VTStationRecord(c.departure()).name() + " - " + VTStationRecord(c.arrival()).name();
}

std::string VTTransitConditionObject::stringSubTitleForDictionary(const base::Value& condition) {
  const base::Value& via = VTTransitCondition(condition).via();
  if (via.empty()) return "経由:なし";
  std::string out = "経由:";
  // The last name gets its comma too: stations A and B give "経由:A,B,".
  for (const auto& station : via.items()) out += VTStationRecord(station).name() + ",";
  return out;
}
