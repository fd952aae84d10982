// The panel at the top of a departure's screens (the departure detail and
// its alarm sheet): the line with its direction, the station and the day
// type, centred on light grey across the 320-point screen, with a line
// between the station and the day type.
#pragma once

#include <memory>
#include <string>

#include "UI/Color.h"
#include "UI/Font.h"
#include "UI/Label.h"
#include "UI/View.h"

class VTDeparturePanel {
 public:
  // The grey of the departure screens' texts.
  static ui::Color textColor();
  // A centred text in that grey.
  static std::shared_ptr<ui::Label> label(const ui::Rect& frame, const ui::Font& font, const std::string& text);
  // A line across the screen at `y` with a white line 1 point below it,
  // thinner on a screen of scale 2.
  static std::shared_ptr<ui::View> separator(double y, const ui::Color& color);

  // Builds the panel at `frame` with the texts, its line in `lineColor`.
  std::shared_ptr<ui::View> build(const ui::Rect& frame, const ui::Color& lineColor, const std::string& line,
                                  const std::string& station, const std::string& week);

  ui::Label* lineLabel() const { return lineLabel_.get(); }
  ui::Label* stationLabel() const { return stationLabel_.get(); }
  ui::Label* weekLabel() const { return weekLabel_.get(); }

 private:
  std::shared_ptr<ui::Label> lineLabel_;
  std::shared_ptr<ui::Label> stationLabel_;
  std::shared_ptr<ui::Label> weekLabel_;
};
