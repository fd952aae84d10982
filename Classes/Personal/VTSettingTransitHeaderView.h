// The header of a section of the route-search settings: one label in the
// platform's grey, lower in the first section ("Header0") than in the others.
#pragma once

#include <memory>
#include <string>

#include "UI/TableView.h"

class VTSettingTransitHeaderView : public ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kFirstIdentifier = "Header0";
  static constexpr const char* kIdentifier = "Header";

  explicit VTSettingTransitHeaderView(std::string reuseIdentifier);
  // The header text (the view's last subview).
  ui::Label& label() const { return *label_; }

 private:
  std::shared_ptr<ui::Label> label_;
};
