/*
 * Fetches the archive bytes from the context on first read, and keeps the parent as a weak pointer
 * plus its id, 0 for none.
 */
#include "Model/VTResultDataObject.h"

#include "Model/VTCoreDataManager.h"
#include "Model/VTManagedObject.h"

const base::Value& VTResultDataObject::data() const {
  if (!dataLoaded_ && context()) {
    // Set before loading, so a data() call during the load cannot start another.
    dataLoaded_ = true;
    context()->loadData(const_cast<VTResultDataObject&>(*this));
  }
  return valueForKey("data");
}

void VTResultDataObject::setData(const std::string& archive) {
  dataLoaded_ = true;
  setValue("data", base::Value::data(archive.data(), archive.size()));
}

void VTResultDataObject::setParent(const std::shared_ptr<VTManagedObject>& parent) {
  parent_ = parent;
  parentId_ = parent ? parent->objectId() : 0;
  if (context()) context()->objectDidChange(*this);
}
