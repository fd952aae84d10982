// A stored route-search condition (history or saved list): the keyed archive
// of the condition dictionary (SF, ST, SV) with its title and subtitle.
#pragma once

#include <string>

#include "Model/VTManagedObject.h"

class VTTransitConditionObject : public VTManagedObject {
 public:
  std::string title() const { return std::string(valueForKey("title").string()); }
  std::string subtitle() const { return std::string(valueForKey("subtitle").string()); }
  // The archive bytes.
  const base::Value& data() const { return valueForKey("data"); }

  void setDataDictonary(const base::Value& condition);
  base::Value dataDictionary() const;
  // Equal conditions have equal archives.
  bool isEqualCondition(const VTTransitConditionObject& other) const;

  // "<from> - <to>"
  static std::string stringTitleForDictionary(const base::Value& condition);
  // "経由:" and each via station's name followed by ",", or "経由:なし".
  static std::string stringSubTitleForDictionary(const base::Value& condition);
};
