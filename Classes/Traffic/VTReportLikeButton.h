// The like button of a report row in the line detail: it carries the table
// position of its report.
#pragma once

#include "UI/Button.h"

class VTReportLikeButton : public ui::Button {
 public:
  using ui::Button::Button;

  unsigned section() const { return section_; }
  void setSection(unsigned section) { section_ = section; }
  unsigned row() const { return row_; }
  void setRow(unsigned row) { row_ = row; }

 private:
  unsigned section_ = 0;
  unsigned row_ = 0;
};
