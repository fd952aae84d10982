/*
 * Builds a row of five fixed subviews once and afterwards changes only their text, colour, frame
 * and alpha, so one cell can serve many lines in turn. showLine() reads the shared VTTrafficData
 * at the moment of the call, so a visible row follows new data only when the table asks for its
 * cells again. Badge visibility depends on two states, the report flag and the editing mode, and a
 * change of either goes through showBadge().
 */
#include "Traffic/VTTrafficLineCell.h"

#include "Traffic/VTTrafficData.h"
#include "Traffic/VTTrafficStyle.h"
#include "View/VTStyle.h"

namespace {

std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, const ui::Font& font, int tag) {
  auto label = VTStyle::label(frame, font, VTColor::text());
  label->setHighlightedTextColor(ui::Color::white());
  label->setShadowOffset(ui::Size(0, 0));
  label->setTag(tag);
  return label;
}

}  // namespace

VTTrafficLineCell::VTTrafficLineCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
  setFrame(ui::Rect(0, 0, 320, kHeight));
  VTTrafficStyle::plainRow(*this);
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  lineLabel_ = rowLabel(ui::Rect(12, 12, 220, 20), VTFont::bold(16), kLineTag);
  contentView().addSubview(lineLabel_);
  statusLabel_ = rowLabel(ui::Rect(12, 38, 200, 15), VTFont::system(12), kStatusTag);
  contentView().addSubview(statusLabel_);
  infoMark_ = VTStyle::imageView(ui::Rect(13, 37, 17, 17), "ico_a_13");
  infoMark_->setTag(kInfoMarkTag);
  contentView().addSubview(infoMark_);
  badge_ = VTStyle::imageView(ui::Rect(236, 21, 44, 22), "ico_report_count");
  badge_->setTag(kBadgeTag);
  contentView().addSubview(badge_);
  countLabel_ = VTStyle::label(ui::Rect(236, 21, 44, 19), VTFont::bold(13), ui::Color::white(), ui::TextAlignment::Center);
  countLabel_->setTag(kCountTag);
  contentView().addSubview(countLabel_);
}

std::shared_ptr<VTTrafficLineCell> VTTrafficLineCell::dequeue(ui::TableView& table) {
  auto cell = std::dynamic_pointer_cast<VTTrafficLineCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier));
  // The cast gives null both for an empty reuse queue and for a cell of another type; either way a
  // new cell is built.
  return cell ? cell : std::make_shared<VTTrafficLineCell>();
}

void VTTrafficLineCell::showLine(const std::string& lineId, const std::string& lineName, bool known) {
  const VTTrafficData& data = VTTrafficData::sharedManager();
  lineLabel_->setText(known ? lineName : kUnsupportedLine);
  // Both branches set the same properties, since a reused cell may last have taken the other one.
  // The mark spans x 13 to 30, so the status text starts at 36 beside it and at 12, under the
  // name, without it.
  if (data.getTrafficDetailAtLineId(lineId).isPresent()) {
    statusLabel_->setText(data.statusText(lineId));
    statusLabel_->setTextColor(VTColor::text());
    statusLabel_->setFrame(ui::Rect(36, 38, 200, 15));
    infoMark_->setAlpha(1);
  } else {
    statusLabel_->setText(VTTrafficData::kNoInformation);
    statusLabel_->setTextColor(VTTrafficStyle::mutedText());
    statusLabel_->setFrame(ui::Rect(12, 38, 200, 15));
    infoMark_->setAlpha(0);
  }
  const auto& counts = data.reportCounts();
  // Without counts the iterator is only a placeholder: `counts &&` below stops before it is
  // compared.
  auto count = counts ? counts->find(lineId) : std::map<std::string, std::string>::const_iterator();
  const bool reported = counts && count != counts->end();
  countLabel_->setText(reported ? count->second : "");
  setIsReport(reported);
}

void VTTrafficLineCell::setIsReport(bool report) {
  isReport_ = report;
  showBadge();
}

void VTTrafficLineCell::setEditing(bool editing, bool animated) {
  // The base class goes first so that isEditing() already gives the new mode when showBadge()
  // asks.
  ui::TableViewCell::setEditing(editing, animated);
  showBadge();
}

void VTTrafficLineCell::showBadge() {
  const double alpha = isReport_ && !isEditing() ? 1 : 0;
  badge_->setAlpha(alpha);
  countLabel_->setAlpha(alpha);
}
