// Who receives the comment typed in the comment editor (the report form).
#pragma once

#include <string>

class VTReportCommentDelegate {
 public:
  virtual ~VTReportCommentDelegate() = default;
  // The text as typed, without line breaks.
  virtual void vtReportCommentResponse(const std::string& text) = 0;
};
