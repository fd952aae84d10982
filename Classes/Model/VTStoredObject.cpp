/*
 * Stores the value first, so the context and the subclass hook see it.
 */
#include "Model/VTStoredObject.h"

#include <utility>

#include "Model/VTCoreDataManager.h"

void VTStoredObject::setValue(const std::string& key, base::Value value) {
  values_.set(key, std::move(value));
  if (context_) context_->objectDidChange(*this);
  didChangeValueForKey(key);
}
