#include "View/VTTableViewCell.h"

#include "Common/VTSystemVersion.h"
#include "UI/Font.h"
#include "UI/Label.h"
#include "View/Custom.h"
#include "View/border.h"

VTTableViewCell::VTTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  initialization();
}

void VTTableViewCell::initialization() {
  bottomBorderWidth_ = 0.5;
  auto background = std::make_shared<ui::View>();
  background->setBackgroundColor(ui::Color::white());
  border::setBottomBorderColor(*background, ui::Color::white(0.8), 0.5);
  background->setClipsToBounds(false);
  setBackgroundView(background);

  auto selected = std::make_shared<ui::View>();
  selected->setBackgroundColor(ui::Color::fromRGB255(0, 122, 255));
  border::setBottomBorderColor(*selected, ui::Color::white(0.8), 0.5);
  selected->setClipsToBounds(false);
  setSelectedBackgroundView(selected);

  textLabel().setFont(ui::Font("HelveticaNeue-Light", textLabel().font().pointSize()));
  if (ui::Label* detail = detailTextLabel()) {
    detail->setFont(ui::Font("HelveticaNeue-Light", detail->font().pointSize()));
  }
}

void VTTableViewCell::setBottomBorderColor(const ui::Color& color) { Custom::setBottomBorderColor(*this, color); }

void VTTableViewCell::setBottomBorderWidth(double width) { Custom::setBottomBorderWidth(*this, width); }

void VTTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  if (!VTSystemVersion::isUpTo("7.0")) return;
  if (const auto& background = backgroundView()) {
    ui::Rect f = background->frame();
    f.size.width += 2 * f.origin.x;
    f.origin.x = 0;
    f.size.height = bounds().height() - bottomBorderWidth_;
    background->setFrame(f);
    selectedBackgroundView()->setFrame(f);
  }
  ui::Rect c = contentView().frame();
  c.size.width += c.origin.x;
  c.origin.x = 0;
  contentView().setFrame(c);
}
