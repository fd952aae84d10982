/*
 * Stamps a list record's time of change and links it to the data object that holds its archived
 * reply. The link is kept as an id and looked up through the context on first use; the document
 * methods reach the reply through result().
 */
#include "Model/VTManagedObject.h"

#include "Base/Archive.h"
#include "Common/KeyValueString.h"
#include "Model/VTCoreDataManager.h"
#include "Model/VTResultDataObject.h"

void VTManagedObject::didChangeValueForKey(const std::string& key) {
  // Reordering a list or stamping the time is no change of the entry itself.
  if (key == "update" || key == "position") return;
  setValue("update", base::Date::now());
}

std::shared_ptr<VTResultDataObject> VTManagedObject::result() const {
  // Id 0 means no result. A lookup that finds nothing is not remembered and is made again on the
  // next call.
  if (!result_ && resultId_ != 0 && context()) {
    result_ = std::dynamic_pointer_cast<VTResultDataObject>(
        context()->objectWithId(VTCoreDataManager::dataEntityForList(entityName()), resultId_));
  }
  return result_;
}

void VTManagedObject::setResult(const std::shared_ptr<VTResultDataObject>& result) {
  result_ = result;
  resultId_ = result ? result->objectId() : 0;
  if (result) result->setParent(std::static_pointer_cast<VTManagedObject>(shared_from_this()));
  // The link is not set through setValue, so the context is told of the change here.
  if (context()) context()->objectDidChange(*this);
}

base::Value VTManagedObject::archivedDictionary(const base::Value& data) {
  base::Value v = base::archive::decodeData(data);
  if (!v.isDictionary()) return base::Value::dictionary();
  return v;
}

void VTManagedObject::storeParams(const base::Value& request) { setValue("params", storedKeyValueString(request)); }

base::Value VTManagedObject::storedParams() const {
  return dictionaryFromStoredKeyValueString(valueForKey("params").string());
}

void VTManagedObject::storeResultDocument(const base::Value& document) {
  // Without a result object the document is dropped, so setResult has to come first.
  if (auto r = result()) r->setData(base::archive::encode(document));
}

base::Value VTManagedObject::storedResultDocument() const {
  auto r = result();
  return r ? archivedDictionary(r->data()) : base::Value::dictionary();
}

bool VTManagedObject::hasSameParamsAndResult(const VTManagedObject& other) const {
  auto a = result(), b = other.result();
  // A missing result compares as an absent value, which keeps a null pointer from being read.
  return valueForKey("params") == other.valueForKey("params") &&
         (a ? a->data() : base::Value::absent()) == (b ? b->data() : base::Value::absent());
}
