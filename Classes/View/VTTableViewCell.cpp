/*
 * Gives the cell its background views and light fonts at construction, then on systems up to 7.0
 * adjusts the frames at each layout so that they start at the cell's left edge. The base layout
 * runs first, and the adjustments work on the frames it leaves.
 */
#include "View/VTTableViewCell.h"

#include "Common/VTSystemVersion.h"
#include "UI/Font.h"
#include "UI/Label.h"
#include "View/Custom.h"
#include "View/VTStyle.h"
#include "View/border.h"

VTTableViewCell::VTTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  initialization();
}

void VTTableViewCell::initialization() {
  bottomBorderWidth_ = 0.5;
  auto background = VTStyle::view(ui::Rect(), ui::Color::white());
  border::setBottomBorderColor(*background, VTColor::separator(), 0.5);
  background->setClipsToBounds(false);
  setBackgroundView(background);

  auto selected = VTStyle::view(ui::Rect(), VTColor::systemBlue());
  border::setBottomBorderColor(*selected, VTColor::separator(), 0.5);
  selected->setClipsToBounds(false);
  setSelectedBackgroundView(selected);

  // Keeps the point size the label already has and changes only the typeface.
  textLabel().setFont(VTFont::light(textLabel().font().pointSize()));
  if (ui::Label* detail = detailTextLabel()) detail->setFont(VTFont::light(detail->font().pointSize()));
}

void VTTableViewCell::setBottomBorderColor(const ui::Color& color) { Custom::setBottomBorderColor(*this, color); }

void VTTableViewCell::setBottomBorderWidth(double width) { Custom::setBottomBorderWidth(*this, width); }

void VTTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  if (!VTSystemVersion::isUpTo("7.0")) return;
  if (const auto& background = backgroundView()) {
    ui::Rect f = background->frame();
    // Undoes an equal inset on both sides: x 10 and width 300 become 0 and 320.
    f.size.width += 2 * f.origin.x;
    f.origin.x = 0;
    // Stops short of the bottom by the border width, at 43.5 in a 44-point cell, leaving that
    // strip to the line.
    f.size.height = bounds().height() - bottomBorderWidth_;
    background->setFrame(f);
    selectedBackgroundView()->setFrame(f);
  }
  ui::Rect c = contentView().frame();
  // Only the left inset goes, so the right edge holds: x 10 and width 280 become 0 and 290.
  c.size.width += c.origin.x;
  c.origin.x = 0;
  contentView().setFrame(c);
}
