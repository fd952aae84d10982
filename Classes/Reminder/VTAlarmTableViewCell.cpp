/*
 * Lays out and fills one alarm row. The constructor creates four tagged labels, and the other
 * methods reach them through label(), so a tag has to match its label in the table of specs. Texts
 * come from setAlarmView and colours from setSelection, and neither touches what the other sets.
 */
#include "Reminder/VTAlarmTableViewCell.h"

#include "Common/AddFormatter.h"
#include "Model/VTTransitAlarmPoint.h"
#include "View/VTStyle.h"

namespace {

std::string timeText(std::optional<base::Date> date) {
  // A time the route did not give (or that could not be read) shows as dashes.
  return date ? AddFormatter::stringWithFormat(*date, "HH:mm") : std::string("--:--");
}

}  // namespace

VTAlarmTableViewCell::VTAlarmTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  setBackgroundView(VTStyle::view(bounds(), ui::Color::white()));
  setSelectedBackgroundView(VTStyle::view(bounds(), VTColor::systemBlue()));
  struct Spec {
    Tag tag;
    ui::Rect frame;
    ui::Font font;
    ui::TextAlignment alignment;
  };
  const Spec specs[] = {
      {kTagKind, {20, 21, 32, 14}, VTFont::system(12), ui::TextAlignment::Left},
      {kTagStation, {64, 11, 175, 18}, VTFont::bold(16), ui::TextAlignment::Left},
      {kTagTime, {64, 33, 175, 15}, VTFont::system(13), ui::TextAlignment::Left},
      {kTagLead, {246, 19, 52, 18}, VTFont::bold(16), ui::TextAlignment::Right},
  };
  for (const Spec& s : specs) {
    auto l = VTStyle::label(s.frame, s.font, VTColor::text(), s.alignment);
    // label() finds the view by this tag; without it the setters would get a null pointer.
    l->setTag(s.tag);
    contentView().addSubview(l);
  }
  // Needs the loop above to have run, as the label is looked up by tag. Long station names shrink
  // to 70 percent of the font size at the least.
  label(kTagStation)->setAdjustsFontSizeToFitWidth(true);
  label(kTagStation)->setMinimumScaleFactor(0.7);
}

ui::Label* VTAlarmTableViewCell::label(Tag tag) const {
  // The const_cast is there because this const method needs the cell's non-const contentView().
  return dynamic_cast<ui::Label*>(const_cast<VTAlarmTableViewCell*>(this)->contentView().viewWithTag(tag));
}

void VTAlarmTableViewCell::setSelection(bool active) {
  const ui::Color grey02 = ui::Color::white(0.2);
  const ui::Color grey04 = ui::Color::white(0.4);
  const ui::Color inactive = ui::Color::lightGray();
  const ui::Color colors[] = {grey02, grey02, grey04, VTColor::linkBlue()};
  for (int tag = kTagKind; tag <= kTagLead; ++tag) {
    ui::Label* l = label(static_cast<Tag>(tag));
    // Tags start at 1 and the array at 0, so kTagLead (4) takes colors[3], the link blue. The
    // array must keep the order of the tags.
    l->setTextColor(active ? colors[tag - 1] : inactive);
    // Inactive rows keep their grey when highlighted, so a touch does not make them look active.
    l->setHighlightedTextColor(active ? ui::Color::white() : inactive);
  }
}

void VTAlarmTableViewCell::setAlarmView(const base::Value& value) {
  using Point = VTTransitAlarmPoint;
  const Point point(value);
  const std::string type = point.type();
  const bool departure = type == Point::kTypeDeparture;
  // Any type other than departure or transfer is shown as an arrival.
  label(kTagKind)->setText(departure ? "出発" : type == Point::kTypeTransfer ? "乗換" : "到着");
  label(kTagStation)->setText(point.stationName());
  // Only a departure shows its departure time; a transfer shows when the train arrives there.
  label(kTagTime)->setText(departure ? timeText(point.departureTime()) + " 発" : timeText(point.arrivalTime()) + " 着");
  // A lead time of "0" shows as dashes, while "5" shows as "5分前".
  label(kTagLead)->setText(point.setTime() == "0" ? "ーー" : point.setTime() + "分前");
}
