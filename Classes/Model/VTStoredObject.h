// A record of the object store: its entity, its row id and its attribute
// values, bound to the store context that made or fetched it. Changes stay
// pending in the context until it saves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Base/Value.h"

class VTCoreDataManager;

class VTStoredObject : public std::enable_shared_from_this<VTStoredObject> {
 public:
  virtual ~VTStoredObject() = default;

  const std::string& entityName() const { return entity_; }
  std::int64_t objectId() const { return id_; }
  // Inserted since the last save / deleted from the context (or dropped by a
  // failed save).
  bool isInserted() const { return inserted_; }
  bool isDeleted() const { return deleted_; }

  const base::Value& valueForKey(std::string_view key) const { return values_[key]; }
  // Sets an attribute and tells the context; subclasses keep derived
  // attributes in didChangeValueForKey.
  void setValue(const std::string& key, base::Value value);

 protected:
  virtual void didChangeValueForKey(const std::string& /*key*/) {}
  VTCoreDataManager* context() const { return context_; }

 private:
  friend class VTCoreDataManager;
  std::string entity_;
  std::int64_t id_ = 0;
  base::Value values_ = base::Value::dictionary();
  VTCoreDataManager* context_ = nullptr;
  bool inserted_ = false;
  bool deleted_ = false;
  bool changed_ = false;
};
