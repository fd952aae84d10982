// A stored route result: the request parameters as text, the condition and
// the reply document (in its data object), with title and subtitle.
#pragma once

#include <string>

#include "Model/VTManagedObject.h"

class VTTransitResultObject : public VTManagedObject {
 public:
  std::string title() const { return std::string(valueForKey("title").string()); }
  std::string subtitle() const { return std::string(valueForKey("subtitle").string()); }
  std::string params() const { return std::string(valueForKey("params").string()); }

  // params = the stored form of the request (storedKeyValueString).
  void setParamsDictionary(const base::Value& request);
  base::Value paramsDictionary() const;
  // Stores the document in the result object, then the title and subtitle.
  void setResultDictionary(const base::Value& document, const base::Value& request);
  base::Value resultDictionary() const;
  void setConditionDictionary(const base::Value& condition);
  base::Value conditionDictionary() const;
  void setTitleAndSubTitleWithResult(const base::Value& document, const base::Value& request);
  bool isEqualTransit(const VTTransitResultObject& other) const;

  // "<from> - <to>" of the document's condition.
  static std::string titleForResult(const base::Value& document);
  // "yyyy.MM.dd " and "終電", "始発", "HH:mm発" or "HH:mm着" by the request.
  static std::string subtitleForResult(const base::Value& document, const base::Value& request);
};
