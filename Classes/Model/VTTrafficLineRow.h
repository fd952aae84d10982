// VTTrafficLineRow: a row of the service-status line table as the local
// database answers it: a line of an area and company ({area, company, line}
// or {line, line_id}), or a line's direction at a station ({line, line_id,
// direction}; the report flow hands that one to the report form).
#pragma once

#include <string>
#include <utility>

#include "Model/VTRecordView.h"

template <typename V>
class VTTrafficLineRowView : public VTRecordView<V> {
 public:
  static constexpr const char* kArea = "area";
  static constexpr const char* kCompany = "company";
  static constexpr const char* kLine = "line";
  static constexpr const char* kLineId = "line_id";
  static constexpr const char* kDirection = "direction";  // one direction, or several joined by ";"

  explicit VTTrafficLineRowView(V& record) : VTRecordView<V>(record) {}

  std::string area() const { return this->text(kArea); }
  std::string company() const { return this->text(kCompany); }
  std::string line() const { return this->text(kLine); }
  std::string lineId() const { return this->text(kLineId); }
  std::string direction() const { return this->text(kDirection); }

  // A direction entry of the report flow.
  static base::Value makeDirection(std::string line, std::string lineId, std::string direction) {
    return base::Value::dictionary(
        {{kLine, std::move(line)}, {kLineId, std::move(lineId)}, {kDirection, std::move(direction)}});
  }
};

using VTTrafficLineRow = VTTrafficLineRowView<const base::Value>;
