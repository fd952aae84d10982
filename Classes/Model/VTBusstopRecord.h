// VTBusstopRecord: one bus stop as the gateway's bus-stop search returns it
// (all values texts); further keys of the reply travel with it unchanged.
// The picker hands it back and the bus-stop history and saved list keep it
// exactly as it came.
#pragma once

#include <string>

#include "Model/VTRecordView.h"

template <typename V>
class VTBusstopRecordView : public VTRecordView<V> {
 public:
  static constexpr const char* kName = "name";
  static constexpr const char* kRuby = "ruby";
  static constexpr const char* kCode = "code";

  explicit VTBusstopRecordView(V& record) : VTRecordView<V>(record) {}

  std::string name() const { return this->text(kName); }
  std::string ruby() const { return this->text(kRuby); }
  std::string code() const { return this->text(kCode); }
  // The last element of a reply with an empty code: the gateway found more
  // bus stops than it returned.
  bool isMore() const { return this->at(kCode).isString() && this->at(kCode).string().empty(); }
};

using VTBusstopRecord = VTBusstopRecordView<const base::Value>;
