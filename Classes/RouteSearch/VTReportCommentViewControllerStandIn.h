// STAND-IN for the comment editor of service status (VTReportCommentViewController)
// as the composer of a route tweet, until it lands. When the real editor
// lands, delete this pair and include its header in VTTransitResultController.cpp.
#pragma once

#include <string>

#include "RouteSearch/VTPlainScreenStandIn.h"

class VTReportCommentViewController : public VTPlainScreenStandIn {
 public:
  VTReportCommentViewController();

  // Posting mode: "%@ #velora_tw" of the text is the fixed part of the post.
  void setParamsOfTweet(const std::string& text);
  const std::string& fixedText() const { return fixedText_; }

 private:
  std::string fixedText_;
};
