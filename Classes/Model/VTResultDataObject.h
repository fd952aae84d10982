// The stored reply document of a result-list entry. The document bytes are
// read from the store only when first asked for, so listing entries does not
// load every stored reply.
#pragma once

#include <memory>
#include <string>

#include "Model/VTStoredObject.h"

class VTManagedObject;

class VTResultDataObject : public VTStoredObject {
 public:
  // The keyed archive of the document.
  const base::Value& data() const;
  void setData(const std::string& archive);
  // The list entry whose result this is.
  std::shared_ptr<VTManagedObject> parent() const { return parent_.lock(); }
  void setParent(const std::shared_ptr<VTManagedObject>& parent);
  std::int64_t parentId() const { return parentId_; }

 private:
  friend class VTCoreDataManager;
  std::weak_ptr<VTManagedObject> parent_;
  std::int64_t parentId_ = 0;
  mutable bool dataLoaded_ = true;
};
