// STAND-IN for the feedback form of personal data (VTFeedbackViewController),
// until it lands. When the real form lands, delete this pair and include its
// header in VTTransitResultController.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "RouteSearch/VTPlainScreenStandIn.h"

class VTFeedbackViewController : public VTPlainScreenStandIn {
 public:
  VTFeedbackViewController();

  void setPkey(std::string pkey);
  void setFunction(std::int64_t function) { function_ = function; }
  const std::string& pkey() const { return pkey_; }
  std::int64_t function() const { return function_; }

 private:
  std::string pkey_;
  std::int64_t function_ = 0;
};
