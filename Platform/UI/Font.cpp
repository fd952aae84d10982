/*
 * Judges boldness by finding a listed weight mark in the font name.
 */
#include "UI/Font.h"

namespace ui {

bool Font::isBold() const {
  for (const char* mark : {"Bold", "-W6", "-W7", "-W8", "-W9", "Heavy", "Black"}) {
    if (name_.find(mark) != std::string::npos) return true;
  }
  return false;
}

}  // namespace ui
