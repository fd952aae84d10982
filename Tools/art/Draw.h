// The drawing vocabulary of the application's art: one palette, one stroke
// weight, one corner language, and a set of glyphs that every icon, button and
// guide page is built from.
//
// The look, in short:
// - Flat shapes on white, paper grey or the dark slate of the date picker and
//   station strip; the application blue marks what is active or chosen.
// - Glyphs are drawn on a 24-unit grid with 2-unit round-capped strokes, so a
//   glyph keeps its weight relative to its size wherever it is used.
// - States: normal is the glyph in grey or ink on its ground; highlighted is
//   the same shape in blue (or white on blue where the title turns white);
//   selected is white on a filled blue shape; disabled is pale grey.
// - Buttons have corners of 6 points (4 on small ones, half the height on
//   pills) and a half-point outline; light buttons carry a faint top-to-bottom
//   shade, dark ones none.
// - Status colours are the reports' own: green, amber and red.
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>

namespace art {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r, g, b;
};
constexpr Rgb rgb(int r, int g, int b) { return Rgb{r / 255.0, g / 255.0, b / 255.0}; }
constexpr Rgb grey(double level) { return Rgb{level, level, level}; }

namespace pal {
constexpr Rgb kBlue = rgb(0, 122, 255);      // accent: active, chosen, primary buttons
constexpr Rgb kLink = rgb(0, 107, 223);      // texts and marks of links and places
constexpr Rgb kBlueDark = rgb(0, 88, 190);   // blue buttons while pressed
constexpr Rgb kNavy = rgb(60, 84, 139);      // first and last train, secondary dark buttons
constexpr Rgb kInk = rgb(51, 51, 51);        // dark glyphs and texts
constexpr Rgb kText = rgb(92, 99, 106);      // text-button titles
constexpr Rgb kGrey = rgb(142, 142, 147);    // inactive glyphs
constexpr Rgb kMute = rgb(190, 193, 197);    // disabled glyphs, unmarked things
constexpr Rgb kLine = rgb(204, 204, 204);    // hairlines
constexpr Rgb kPaper = rgb(247, 247, 247);   // bars and light panels
constexpr Rgb kGround = rgb(239, 240, 240);  // screen background
constexpr Rgb kWhite = rgb(255, 255, 255);
constexpr Rgb kSlate = rgb(53, 56, 57);      // dark bars and the date picker
constexpr Rgb kDrawer = rgb(60, 66, 70);     // the station row drawer
constexpr Rgb kPanel = rgb(38, 42, 48);      // bottom sheet and overlays
constexpr Rgb kSteel = rgb(120, 126, 134);   // dark neutral buttons
constexpr Rgb kGreen = rgb(110, 192, 25);    // running, few people
constexpr Rgb kAmber = rgb(209, 168, 0);     // delayed, crowded
constexpr Rgb kRed = rgb(232, 58, 34);       // suspended, packed; Sundays
constexpr Rgb kRoad = rgb(0, 150, 136);      // bus and taxi legs
}  // namespace pal

// Points of the drawings; the surface is scaled by two.
using DrawFn = std::function<void(cairo_t*, double width, double height)>;
using Drawings = std::map<std::string, DrawFn>;

// Each file of the tool adds its drawings under their bundle names.
void addTabArt(Drawings& d);
void addKitArt(Drawings& d);
void addRouteSearchArt(Drawings& d);
void addRouteDetailArt(Drawings& d);
void addTimetableArt(Drawings& d);
void addStatusArt(Drawings& d);
void addPersonalArt(Drawings& d);  // saved lists, settings and the guide pages

Drawings allDrawings();

// --- painting helpers --------------------------------------------------------

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
Rgb mix(Rgb a, Rgb b, double t);  // t = 0: a, 1: b
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void fillRounded(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c, double alpha = 1.0);
// A rounded rectangle with a vertical shade from `top` to `bottom` and a
// half-point outline (no outline when outlineAlpha is 0).
void shadedRounded(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom,
                   Rgb outline, double outlineAlpha = 1.0);
void circle(cairo_t* cr, double cx, double cy, double r);
void roundStroke(cairo_t* cr, double width);  // round caps and joins
void line(cairo_t* cr, double x0, double y0, double x1, double y1);
void hairline(cairo_t* cr, double x, double y, double w, Rgb c, double alpha = 1.0, double h = 0.5);
// A vertical gradient filling (x, y, w, h).
void verticalShade(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom, double alpha = 1.0);

// --- buttons -----------------------------------------------------------------

// A light button: white shading to pale grey with a grey hairline.
void lightButton(cairo_t* cr, double x, double y, double w, double h, double radius);
// The pressed look of a light button: dark enough for a grey 0.8 or white title.
void pressedButton(cairo_t* cr, double x, double y, double w, double h, double radius);
// A flat button in one colour with a darker bottom edge of one point.
void flatButton(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb fill);

// --- glyphs ------------------------------------------------------------------
// Each glyph draws into the square (x, y, size, size) on a 24-unit grid with
// 2-unit strokes, in one colour. `solid` fills the glyph's main shape.

enum class Glyph {
  Clock,
  Calendar,
  Magnifier,
  Sunrise,     // first train
  Moon,        // last train
  Info,
  Star,
  Pin,         // a place
  Station,     // a train seen from the front
  Bus,
  Locate,      // the current location
  Home,
  Plus,
  Reload,
  Send,
  Funnel,
  PassCard,    // the commuter pass
  Bookmark,    // save
  BookmarkCheck,
  Timetable,   // a list with a clock
  Cars,        // boarding position
  Map,         // station exit map
  Research,    // search again from here
  Return,      // the return trip
  Report,      // a speech bubble with an exclamation mark
  ChevronLeft,
  ChevronRight,
  ChevronDown,
  Cross,
  Check,
  Heart,
  Bulb,        // advice
  Warning,
  Stop,        // a suspended line
  Plane,
  Walk,
  Person,
  Gear,
  Fields,      // the input page: two fields
  Sliders,     // the settings page
  Train,       // a train seen from the side
};

void drawGlyph(cairo_t* cr, Glyph g, double x, double y, double size, Rgb c, bool solid = false);
// The same glyph centred in a w x h box.
void drawGlyphCentred(cairo_t* cr, Glyph g, double w, double h, double size, Rgb c, bool solid = false);

}  // namespace art
