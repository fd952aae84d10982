// The base of the list records: a position in its list and the time of its
// last change, kept up to date on every change of another attribute.
#pragma once

#include <memory>

#include "Base/Date.h"
#include "Model/VTStoredObject.h"

class VTResultDataObject;

class VTManagedObject : public VTStoredObject {
 public:
  std::int64_t position() const { return valueForKey("position").intValue(); }
  void setPosition(std::int64_t position) { setValue("position", position); }
  base::Date update() const { return valueForKey("update").date(); }
  void setUpdate(base::Date date) { setValue("update", date); }

  // The data object holding the reply document (result lists only).
  std::shared_ptr<VTResultDataObject> result() const;
  void setResult(const std::shared_ptr<VTResultDataObject>& result);

  // Splits "k=v&k2=v2" back into a dictionary (at the first "=" of each
  // piece; a piece without "=" gives an empty value).
  static base::Value dictionaryFromParams(const std::string& params);

 protected:
  void didChangeValueForKey(const std::string& key) override;

 private:
  friend class VTCoreDataManager;
  mutable std::shared_ptr<VTResultDataObject> result_;
  std::int64_t resultId_ = 0;
};
