// base::SharedValue: one tree held by several owners.
//
// A Value has one owner. Where the system hands over "the same dictionary"
// and means it (one holder writes, the others must see the write), both
// holders keep a SharedValue instead, so the sharing shows in the types.
// Copying a SharedValue shares the tree; the tree itself is copied only by
// clone(). A holder that must not keep the tree alive keeps weak().
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "Base/Value.h"

namespace base {

class SharedValue {
 public:
  using Weak = std::weak_ptr<Value>;

  // A new tree, absent until written.
  SharedValue() : tree_(std::make_shared<Value>()) {}
  explicit SharedValue(Value tree) : tree_(std::make_shared<Value>(std::move(tree))) {}

  // The shared tree. Writes through a const handle reach every holder, as
  // with any shared pointer: the handle is const, not the tree.
  Value& operator*() const { return *tree_; }
  Value* operator->() const { return tree_.get(); }
  Value& value() const { return *tree_; }

  bool isSameAs(const SharedValue& other) const { return tree_ == other.tree_; }
  // A reference that does not keep the tree alive.
  Weak weak() const { return tree_; }
  // The tree of a weak reference while some holder keeps it.
  static std::optional<SharedValue> lock(const Weak& weak) {
    if (auto tree = weak.lock()) return SharedValue(std::move(tree));
    return std::nullopt;
  }

  // An independent copy of the tree.
  Value clone() const { return tree_->clone(); }

 private:
  explicit SharedValue(std::shared_ptr<Value> tree) : tree_(std::move(tree)) {}
  std::shared_ptr<Value> tree_;
};

}  // namespace base
