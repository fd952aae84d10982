#include "Model/VTTransitConditionObject.h"

#include "Base/Archive.h"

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
  return condition["SF"]["name"].text() + " - " + condition["ST"]["name"].text();
}

std::string VTTransitConditionObject::stringSubTitleForDictionary(const base::Value& condition) {
  const base::Value& via = condition["SV"];
  if (via.empty()) return "経由:なし";
  std::string out = "経由:";
  for (const auto& station : via.items()) out += station["name"].text() + ",";
  return out;
}
