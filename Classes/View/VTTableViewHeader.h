// A section header with one label along its bottom edge, 10 points in from
// either side; the label keeps to the bottom when the header grows.
#pragma once

#include <memory>

#include "UI/Label.h"
#include "UI/View.h"

class VTTableViewHeader : public ui::View {
 public:
  static constexpr double kLabelHeight = 23;
  explicit VTTableViewHeader(const ui::Rect& frame);

  ui::Label& textLabel() { return *textLabel_; }

 private:
  std::shared_ptr<ui::Label> textLabel_;
};
