// VTTrafficBookmarkRecord: one registered service-status line, as the
// saved-data manager keeps it under VTMyDataTrafficBookMark.
#pragma once

#include <string>
#include <utility>

#include "Model/VTRecordView.h"

template <typename V>
class VTTrafficBookmarkView : public VTRecordView<V> {
 public:
  static constexpr const char* kLine = "line";      // the line's name
  static constexpr const char* kLineId = "lineId";  // its id in the service-status line table

  explicit VTTrafficBookmarkView(V& record) : VTRecordView<V>(record) {}

  std::string line() const { return this->text(kLine); }
  std::string lineId() const { return this->text(kLineId); }

  static base::Value make(std::string line, std::string lineId) {
    return base::Value::dictionary({{kLine, std::move(line)}, {kLineId, std::move(lineId)}});
  }
};

// Registered lines are written whole by the saved-data manager, never in place.
using VTTrafficBookmarkRecord = VTTrafficBookmarkView<const base::Value>;
