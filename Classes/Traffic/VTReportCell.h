// A table cell for one report: its comment over the reporter's icon, the
// line's direction and the report's time beside the icon, and two statuses,
// each a label and a picture. Selecting it changes nothing. No screen makes
// one: the line detail draws its report rows itself. The statuses' parts
// have their sizes only; whoever fills the cell places them.
#pragma once

#include <memory>

#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"

class VTReportCell : public ui::TableViewCell {
 public:
  explicit VTReportCell(std::string reuseIdentifier = "");

  void setSelected(bool selected, bool animated) override {}

  ui::Label* commentLabel() const { return commentLabel_.get(); }
  ui::ImageView* iconImageView() const { return iconImageView_.get(); }
  ui::Label* directionLabel() const { return directionLabel_.get(); }
  ui::Label* timeLabel() const { return timeLabel_.get(); }
  ui::Label* statusLabel1() const { return statusLabel1_.get(); }
  ui::Label* statusLabel2() const { return statusLabel2_.get(); }
  ui::ImageView* statusImageView1() const { return statusImageView1_.get(); }
  ui::ImageView* statusImageView2() const { return statusImageView2_.get(); }

 private:
  std::shared_ptr<ui::Label> commentLabel_, directionLabel_, timeLabel_, statusLabel1_, statusLabel2_;
  std::shared_ptr<ui::ImageView> iconImageView_, statusImageView1_, statusImageView2_;
};
