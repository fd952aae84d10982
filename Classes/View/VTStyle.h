// The style kit of the screens: the palette, the named fonts, and small
// factories for the views that the screens' layout tables name again and
// again. A screen builds its views from these, so that its code reads as its
// layout table:
//
//   addSubview(VTStyle::label({90, 17, 178, 18}, VTFont::light(15), VTColor::text()));
//   addSubview(VTStyle::imageButton({0, 20, 50, 30}, "btn_a_58_1.png", "btn_a_58_2.png"));
//
// A colour or font that only one view of one screen uses stays in that
// screen, beside its frame; the kit holds what recurs.
#pragma once

#include <memory>
#include <string>

#include "UI/Button.h"
#include "UI/Color.h"
#include "UI/Font.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

class VTNavigationBar;

// The palette (red, green, blue out of 255, or a grey level 0..1, as the
// layout tables give them).
namespace VTColor {
// (0, 122, 255): selected rows, marks, the pressed sheet row.
ui::Color systemBlue();
// (0, 107, 223): figures and units that stand out in text (fares, minutes).
ui::Color linkBlue();
// Grey 0.2 (51, 51, 51): body text of rows and labels.
ui::Color text();
// Grey 0.8: thin lines under bars, cells and rows.
ui::Color separator();
// Grey 205: the 0.5-point row line of plain cells and pickers.
ui::Color rowLine();
// Grey 170: the plain table section header.
ui::Color sectionHeader();
// (247, 247, 247): light bars and backgrounds (the tab bar, the chart grey).
ui::Color lightBar();
// (175, 175, 175): the line along the bottom of a light bar.
ui::Color lightBarLine();
// (53, 56, 57): the dark bar of the map and result screens.
ui::Color darkBar();
// (239, 239, 244): the background behind grouped content.
ui::Color groupedBackground();
// (92, 99, 106): titles of the kit's text buttons.
ui::Color buttonTitle();
// Black at 0.7: the toast and other dark bubbles.
ui::Color bubble();
}  // namespace VTColor

// The named fonts.
namespace VTFont {
inline constexpr const char* kLight = "HelveticaNeue-Light";
inline constexpr const char* kHiraKaku = "HiraKakuProN-W3";
inline constexpr const char* kHiraKakuBold = "HiraKakuProN-W6";

inline ui::Font system(double size) { return ui::Font::systemFont(size); }
inline ui::Font bold(double size) { return ui::Font::boldSystemFont(size); }
inline ui::Font light(double size) { return ui::Font(kLight, size); }
inline ui::Font hiraKaku(double size) { return ui::Font(kHiraKaku, size); }
inline ui::Font hiraKakuBold(double size) { return ui::Font(kHiraKakuBold, size); }
}  // namespace VTFont

namespace VTStyle {

// A one-line label on a clear background.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                 ui::TextAlignment alignment = ui::TextAlignment::Left);
// A label that wraps words over as many lines as its text needs.
std::shared_ptr<ui::Label> multilineLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                          ui::TextAlignment alignment = ui::TextAlignment::Left);
// A plain view of one colour (a backing, a bar, a separator line).
std::shared_ptr<ui::View> view(const ui::Rect& frame, const ui::Color& color);
std::shared_ptr<ui::View> line(const ui::Rect& frame, const ui::Color& color = VTColor::separator());
// An image view of a bundle image.
std::shared_ptr<ui::ImageView> imageView(const ui::Rect& frame, const std::string& imageName);
// A custom button whose background images (normal, highlighted) stretch with
// the given caps (0: drawn as they are).
std::shared_ptr<ui::Button> imageButton(const ui::Rect& frame, const std::string& normalImage,
                                        const std::string& highlightedImage, double leftCap = 0, double topCap = 0);
// The kit's text button: "HelveticaNeue-Light" 15, buttonTitle turning white
// when pressed, white title shadow, images "btn_a_09_1.png" / "btn_a_09_2.png"
// stretched with caps of 16.
std::shared_ptr<ui::Button> textButton(const ui::Rect& frame, const std::string& title);
// The shared navigation bar at (0, y, width, 44) with one item of the title.
std::shared_ptr<VTNavigationBar> navigationBar(double width, const std::string& title, double y = 20);
// A bordered bar button with a title.
std::shared_ptr<ui::BarButtonItem> barButton(const std::string& title, ui::BarButtonItem::Action action);
// The look of a plain table cell: white background, system blue when
// selected, text grey 0.2 (white when highlighted) in the system font 18 on a
// clear background, a 0.5-point row line of grey 205 along the bottom.
void plainCell(ui::TableViewCell& cell);

}  // namespace VTStyle
