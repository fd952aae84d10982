// The ground of the typed records that pass between screens (VTStationRecord,
// VTPlaceRecord, VTTransitCondition, ...). A record is stored as the
// base::Value it always was (archives, user defaults and hand-overs keep that
// value); its view gives the record's keys names in one place.
//
// Each record is a class template over the value it views, with two names:
// VTStationRecord reads a `const base::Value&`; VTMutableStationRecord reads
// and writes a `base::Value&`, and its writes land in that value. A view is
// made where it is used and lives no longer than its value, as a string_view.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "Base/Value.h"

template <typename V>
class VTRecordView {
  static_assert(std::is_same_v<std::remove_const_t<V>, base::Value>, "a record view is over a base::Value");

 public:
  static constexpr bool kWritable = !std::is_const_v<V>;

  explicit VTRecordView(V& record) : record_(&record) {}

  // The record itself.
  V& value() const { return *record_; }

 protected:
  const base::Value& at(const char* key) const { return (*record_)[key]; }
  // The text of a scalar entry ("" when missing), whatever kind stores it.
  std::string text(const char* key) const { return at(key).text(); }
  // Setting an absent value removes the key.
  void put(const char* key, base::Value v) const
    requires kWritable
  {
    record_->set(key, std::move(v));
  }

 private:
  V* record_;
};
