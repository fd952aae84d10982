// One row of the date picker's wheels: a string and a smaller unit after it,
// centred together in the row.
#pragma once

#include <string>

#include "UI/Color.h"
#include "UI/Font.h"
#include "UI/View.h"

// Keeps two texts, a font for each and one colour for both, and asks for a redraw in every setter,
// so drawRect can measure and paint from the current values without any cached layout. Nothing is
// put between string and unit, neither when drawn nor in visibleText, so a gap has to be part of
// the unit, as in "5" and " 時".
class VTSelectDatePickerLabel : public ui::View {
 public:
  explicit VTSelectDatePickerLabel(const ui::Rect& frame);

  const std::string& string() const { return string_; }
  void setString(std::string s) {
    string_ = std::move(s);
    setNeedsDisplay();
  }
  const std::string& unit() const { return unit_; }
  void setUnit(std::string u) {
    unit_ = std::move(u);
    setNeedsDisplay();
  }
  const ui::Font& stringFont() const { return stringFont_; }
  void setStringFont(ui::Font f) {
    stringFont_ = std::move(f);
    setNeedsDisplay();
  }
  const ui::Font& unitFont() const { return unitFont_; }
  void setUnitFont(ui::Font f) {
    unitFont_ = std::move(f);
    setNeedsDisplay();
  }
  const ui::Color& stringColor() const { return stringColor_; }
  void setStringColor(ui::Color c) {
    stringColor_ = c;
    setNeedsDisplay();
  }

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
  std::string visibleText() const override { return string_ + unit_; }

 private:
  std::string string_, unit_;
  ui::Font stringFont_, unitFont_;
  ui::Color stringColor_ = ui::Color::white();
};
