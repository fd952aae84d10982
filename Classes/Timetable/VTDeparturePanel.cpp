/*
 * Lays out three centred labels and a separator at fixed offsets inside the given frame. build
 * creates the labels and shares their ownership with the panel, so the accessors return null until
 * it has run.
 */
#include "Timetable/VTDeparturePanel.h"

#include "UI/View.h"
#include "View/VTStyle.h"

ui::Color VTDeparturePanel::textColor() { return ui::Color::fromRGB255(51, 51, 51); }

std::shared_ptr<ui::Label> VTDeparturePanel::label(const ui::Rect& frame, const ui::Font& font,
                                                   const std::string& text) {
  auto label = VTStyle::label(frame, font, textColor(), ui::TextAlignment::Center);
  label->setText(text);
  return label;
}

std::shared_ptr<ui::View> VTDeparturePanel::separator(double y, const ui::Color& color) {
  // Half a point is one pixel at scale 2. The test is for exactly 2, so another scale gets a full
  // point.
  const bool retina = ui::Screen::mainScreen().scale() == 2;
  auto line = VTStyle::view(ui::Rect(0, y, 320, retina ? 0.5 : 1), color);
  // With radius 0 the shadow is not blurred, so it appears as a sharp second line.
  line->layer().setShadowColor(ui::Color::white());
  line->layer().setShadowOffset(ui::Size(0, 1));
  line->layer().setShadowRadius(0);
  line->layer().setShadowOpacity(retina ? 0.5 : 1);
  return line;
}

std::shared_ptr<ui::View> VTDeparturePanel::build(const ui::Rect& frame, const ui::Color& lineColor,
                                                  const std::string& line, const std::string& station,
                                                  const std::string& week) {
  auto panel = VTStyle::view(frame, ui::Color::fromRGB255(247, 247, 247));
  lineLabel_ = label(ui::Rect(0, 10, 320, 16), ui::Font::boldSystemFont(12), line);
  stationLabel_ = label(ui::Rect(0, 32, 320, 24), ui::Font::boldSystemFont(24), station);
  weekLabel_ = label(ui::Rect(0, 72, 320, 13), ui::Font::boldSystemFont(13), week);
  for (const auto& l : {lineLabel_, stationLabel_, weekLabel_}) panel->addSubview(l);
  // At 66 the line lies between the station, which ends at 56, and the day type, which starts at
  // 72.
  panel->addSubview(separator(66, lineColor));
  return panel;
}
