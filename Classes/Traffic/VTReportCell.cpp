/*
 * Builds the fixed layout of a report cell for a width of 320 points: the comment on top, the icon
 * below it from x 5 to 60, and the direction and time lines stacked beside it from x 68.
 */
#include "Traffic/VTReportCell.h"

#include "View/VTStyle.h"

VTReportCell::VTReportCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  const ui::Font font = VTFont::system(14);
  ui::View& content = contentView();
  commentLabel_ = VTStyle::multilineLabel({5, 8, 315, 30}, font, ui::Color::darkGray());
  iconImageView_ = std::make_shared<ui::ImageView>(ui::Rect(5, 46, 55, 53));
  directionLabel_ = VTStyle::label({68, 46, 252, 33}, font, ui::Color::black());
  timeLabel_ = VTStyle::label({68, 79, 252, 33}, font, ui::Color::darkGray());
  statusLabel1_ = VTStyle::label({0, 0, 80, 33}, font, ui::Color::black());
  statusLabel2_ = VTStyle::label({0, 0, 80, 33}, font, ui::Color::black());
  statusImageView1_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 48, 27));
  statusImageView2_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 48, 27));
  // The list names the base type explicitly because labels and image views have no common element
  // type to deduce. Its order is also the stacking order, so later views lie above earlier ones.
  for (const std::shared_ptr<ui::View>& v :
       std::initializer_list<std::shared_ptr<ui::View>>{commentLabel_, iconImageView_, directionLabel_, timeLabel_,
                                                        statusLabel1_, statusLabel2_, statusImageView1_,
                                                        statusImageView2_}) {
    content.addSubview(v);
  }
}
