// The kit's look of bar buttons: stretchable background images, a blue one
// for the Done kind and a plain one for the others, each capped 5 points at
// the top and bottom and 10 at the sides. The platform has no appearance
// proxy and no exchange of a class's operations, so the look is given per
// item: setupAppearance to an item of any kind, setStyle when its style
// changes, initWithBarButtonSystemItem for a new system item.
#pragma once

#include <memory>

#include "UI/NavigationBar.h"

struct VTDesign {
  static constexpr const char* kPlainNormal = "btn_nv_01_1.png";
  static constexpr const char* kPlainHighlighted = "btn_nv_01_2.png";
  static constexpr const char* kDoneNormal = "btn_nv_03_1.png";
  static constexpr const char* kDoneHighlighted = "btn_nv_03_2.png";

  // The plain background images in the normal and highlighted states.
  static void setupAppearance(ui::BarButtonItem& item);
  // The style, then the Done images for the Done style and the plain ones otherwise.
  static void setStyle(ui::BarButtonItem& item, ui::BarButtonItemStyle style);
  // A system item; the Done item gets the Done images, the others keep the platform's look.
  static std::shared_ptr<ui::BarButtonItem> initWithBarButtonSystemItem(ui::BarButtonSystemItem systemItem,
                                                                        ui::BarButtonItem::Action action);
};
