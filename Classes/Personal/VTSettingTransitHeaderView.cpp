/*
 * Builds the section header's label once, at construction, with an offset chosen by the reuse
 * identifier.
 */
#include "Personal/VTSettingTransitHeaderView.h"

#include "Personal/VTSettingsStyle.h"

VTSettingTransitHeaderView::VTSettingTransitHeaderView(std::string reuseIdentifier)
    : ui::TableViewHeaderFooterView(std::move(reuseIdentifier)) {
  // Asks the base class for the identifier, because the parameter of the same name has already
  // been moved from.
  label_ = VTSettingsStyle::headerLabel(this->reuseIdentifier() == kFirstIdentifier ? 14 : 0, ui::Color::gray());
  addSubview(label_);
}
