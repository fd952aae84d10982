#include "Model/VTTransitConditionObject.h"

#include "Base/Archive.h"

void VTTransitConditionObject::setDataDictonary(const base::Value& condition) {
  std::string archive = base::archive::encode(condition);
  setValue("data", base::Value::data(archive.data(), archive.size()));
  setValue("title", stringTitleForDictionary(condition));
  setValue("subtitle", stringSubTitleForDictionary(condition));
}

base::Value VTTransitConditionObject::dataDictionary() const {
  const auto& b = data().bytes();
  base::Value v = base::archive::decode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  return v.isDictionary() ? v : base::Value::dictionary();
}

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
