// A stored bus stop timetable: its names, the request parameters as
// text and the reply document (in its data object).
#pragma once

#include <string>

#include "Model/VTManagedObject.h"

class VTBusTimetableResultObject : public VTManagedObject {
 public:
  std::string busstopName() const { return std::string(valueForKey("busstopName").string()); }
  std::string directionName() const { return std::string(valueForKey("directionName").string()); }
  std::string lineName() const { return std::string(valueForKey("lineName").string()); }
  std::string params() const { return std::string(valueForKey("params").string()); }

  void setParamsDictionary(const base::Value& request);
  base::Value paramsDictionary() const;
  // Stores the document in the result object, then the names.
  void setResultDictionary(const base::Value& document);
  base::Value resultDictionary() const;
  void setNamesWithResult(const base::Value& document);
  bool isEqualTransit(const VTBusTimetableResultObject& other) const;
};
