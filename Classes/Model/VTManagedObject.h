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

  // A stored archive read back as a dictionary (empty when missing or unreadable).
  static base::Value archivedDictionary(const base::Value& data);

 protected:
  // The request parameters as the `params` attribute, in their stored form
  // (storedKeyValueString), and back.
  void storeParams(const base::Value& request);
  base::Value storedParams() const;
  // The reply document, archived in the result data object.
  void storeResultDocument(const base::Value& document);
  base::Value storedResultDocument() const;
  // Same request text and the same archived reply.
  bool hasSameParamsAndResult(const VTManagedObject& other) const;

  void didChangeValueForKey(const std::string& key) override;

 private:
  friend class VTCoreDataManager;
  mutable std::shared_ptr<VTResultDataObject> result_;
  std::int64_t resultId_ = 0;
};
