// The route page: station and line rows with the drawer, the overlays'
// backdrop, the landscape station strip and the boarding position.
#include <algorithm>
#include <string>

#include "Draw.h"

namespace art {

namespace {

// Three dots under a station row's fare: the row opens a drawer.
void drawDrawerHint(cairo_t* cr, double w, double h) {
  setColor(cr, pal::kMute);
  for (double x : {w / 2 - 4, w / 2, w / 2 + 4}) circle(cr, x, h / 2, 1.3);
  cairo_fill(cr);
}

// The time area of a station row (75 x 60): white times on the link blue,
// with small up and down marks at the right edge for the previous and next
// train. The time label takes the area's first 68 points and its unit mark
// ("発", "着") ends close to that for a time of four digits, so the marks keep
// to the 7 points right of it, stroke included.
void drawTimeArea(cairo_t* cr, double w, double h, bool pressed) {
  verticalShade(cr, 0, 0, w, h, pressed ? rgb(0, 80, 170) : rgb(16, 122, 232), pressed ? rgb(0, 70, 150) : pal::kLink);
  hairline(cr, 0, 0, w, pal::kWhite, 0.18);
  setColor(cr, pal::kWhite, 0.75);
  constexpr double kTimeLabelWidth = 68, kStroke = 1.2, kHalf = 2.3;
  roundStroke(cr, kStroke);
  const double x = kTimeLabelWidth + kStroke / 2 + kHalf + 0.4;
  cairo_move_to(cr, x - kHalf, h / 2 - 5);
  cairo_line_to(cr, x, h / 2 - 7.5);
  cairo_line_to(cr, x + kHalf, h / 2 - 5);
  cairo_move_to(cr, x - kHalf, h / 2 + 5);
  cairo_line_to(cr, x, h / 2 + 7.5);
  cairo_line_to(cr, x + kHalf, h / 2 + 5);
  cairo_stroke(cr);
}

// Drawer buttons (50 x 50) on the drawer's dark ground: a white glyph on a
// faint tile, on the blue while pressed.
void drawDrawerButton(cairo_t* cr, double w, double h, Glyph g, bool pressed) {
  fillRounded(cr, 1, 1, w - 2, h - 2, 8, pressed ? pal::kBlue : pal::kWhite, pressed ? 1 : 0.1);
  drawGlyphCentred(cr, g, w, h, 26, pal::kWhite);
}

// The riding row's ground: paper white with a hairline along its foot.
void drawRidingRow(cairo_t* cr, double w, double h) {
  setColor(cr, rgb(251, 251, 251), 0.92);
  cairo_paint(cr);
  hairline(cr, 0, h - 0.5, w, pal::kLine, 0.7);
}

// Line-row icon strips (20 points wide, as tall as the row): the leg's glyph in
// a disc at the top and its track below.
enum class Track { Dots, Solid, Dashes };
void drawLegStrip(cairo_t* cr, double w, double h, Glyph g, Rgb c, Track track) {
  const double cx = w / 2;
  setColor(cr, c);
  switch (track) {
    case Track::Dots:
      for (double y = 25; y <= h - 2; y += 6) circle(cr, cx, y, 1.5);
      cairo_fill(cr);
      break;
    case Track::Solid:
      cairo_rectangle(cr, cx - 1.5, 20, 3, h - 20);
      cairo_fill(cr);
      break;
    case Track::Dashes:
      for (double y = 22; y < h; y += 9) cairo_rectangle(cr, cx - 1.5, y, 3, std::min(5.0, h - y));
      cairo_fill(cr);
      break;
  }
  circle(cr, cx, 11, 9.5);
  setColor(cr, c);
  cairo_fill(cr);
  drawGlyph(cr, g, cx - 6.5, 4.5, 13, pal::kWhite);
}

// The service-status button of a line row (28 x 31).
void drawStatusButton(cairo_t* cr, double w, double h, bool suspended) {
  drawGlyphCentred(cr, suspended ? Glyph::Stop : Glyph::Warning, w, h, 24, suspended ? pal::kRed : pal::kAmber,
                   true);
}

// Text buttons of the route page (caps 16): the light button; the blue while
// pressed, for the white title.
void drawTextButton(cairo_t* cr, double w, double h, bool pressed) {
  if (pressed) {
    flatButton(cr, 0, 0, w, h, 6, pal::kBlue);
  } else {
    lightButton(cr, 0, 0, w, h, 6);
  }
}

// Backdrop of the previous/next-train and advice overlays.
void drawOverlayBackdrop(cairo_t* cr, double w, double h) {
  verticalShade(cr, 0, 0, w, h, rgb(46, 51, 58), rgb(18, 20, 24));
  cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h * 0.45, 10, w / 2, h * 0.45, h * 0.6);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.07);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
}

// Station marks of the landscape strip (20 x 20, on black).
void drawStripMark(cairo_t* cr, double w, double h, int kind) {
  const double cx = w / 2, cy = h / 2;
  switch (kind) {
    case 6:  // departure: a blue disc with a white centre
    case 10:  // arrival: the same in red
      circle(cr, cx, cy, 8.5);
      setColor(cr, kind == 6 ? pal::kBlue : pal::kRed);
      cairo_fill(cr);
      circle(cr, cx, cy, 8.5);
      setColor(cr, pal::kWhite);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      circle(cr, cx, cy, 3.2);
      cairo_fill(cr);
      break;
    case 7:  // stop: a white disc with a dark ring
      circle(cr, cx, cy, 6.5);
      setColor(cr, pal::kWhite);
      cairo_fill(cr);
      circle(cr, cx, cy, 6.5);
      setColor(cr, pal::kSlate);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    case 8:  // change of train: a white disc in a thick amber ring
      circle(cr, cx, cy, 7.5);
      setColor(cr, pal::kWhite);
      cairo_fill(cr);
      circle(cr, cx, cy, 7.5);
      setColor(cr, pal::kAmber);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      break;
    default:  // passed: a small grey dot
      circle(cr, cx, cy, 3.5);
      setColor(cr, pal::kGrey);
      cairo_fill(cr);
      break;
  }
}

// Leg bars of the strip (56 x 20), drawn between two marks.
void drawStripBar(cairo_t* cr, double w, double h, int kind) {
  const double cy = h / 2;
  switch (kind) {
    case 13:  // walk: white dots
      setColor(cr, pal::kWhite, 0.85);
      for (double x = 4; x < w; x += 6) circle(cr, x, cy, 1.6);
      cairo_fill(cr);
      break;
    case 14:  // air: blue dashes
      setColor(cr, rgb(90, 170, 255));
      for (double x = 0; x < w; x += 10) cairo_rectangle(cr, x, cy - 2, 6, 4);
      cairo_fill(cr);
      break;
    case 15:  // bus or taxi: the road colour
      cairo_rectangle(cr, 0, cy - 2.5, w, 5);
      setColor(cr, pal::kRoad);
      cairo_fill(cr);
      break;
    default:  // rail: a light bar with sleepers
      cairo_rectangle(cr, 0, cy - 3, w, 6);
      setColor(cr, rgb(210, 214, 220));
      cairo_fill(cr);
      setColor(cr, rgb(140, 146, 154));
      for (double x = 3; x < w; x += 7) cairo_rectangle(cr, x, cy - 3, 1, 6);
      cairo_fill(cr);
      break;
  }
}

// Cars of the boarding position (36 wide): the front car has its nose at the
// top, the last car its tail at the bottom. Recommended cars are blue, others
// white with a grey outline.
enum class CarPlace { Front, Middle, Last };
void drawCar(cairo_t* cr, double w, double h, CarPlace place, int state) {
  const double x = 2.5, cw = w - 5;
  const double top = place == CarPlace::Front ? 1.5 : 1, bottom = place == CarPlace::Last ? h - 1.5 : h - 1;
  const double nose = 13, tail = 10, joint = 2.5;
  const double rTop = place == CarPlace::Front ? nose : joint, rBottom = place == CarPlace::Last ? tail : joint;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + cw - rTop, top + rTop, rTop, -kPi / 2, 0);
  cairo_arc(cr, x + cw - rBottom, bottom - rBottom, rBottom, 0, kPi / 2);
  cairo_arc(cr, x + rBottom, bottom - rBottom, rBottom, kPi / 2, kPi);
  cairo_arc(cr, x + rTop, top + rTop, rTop, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
  Rgb fill = state == 2 ? pal::kBlue : state == 4 ? pal::kBlueDark : pal::kWhite;
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  setColor(cr, state == 1 ? pal::kMute : mix(fill, rgb(0, 0, 0), 0.2));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The driver's window at the front, the tail lights at the back.
  Rgb mark = state == 1 ? pal::kMute : pal::kWhite;
  double markAlpha = state == 1 ? 0.8 : 0.55;
  if (place == CarPlace::Front) {
    roundedRect(cr, x + 8, top + 4, cw - 16, 3, 1.5);
    setColor(cr, mark, markAlpha);
    cairo_fill(cr);
  } else if (place == CarPlace::Last) {
    circle(cr, x + 8, bottom - 5, 1.5);
    circle(cr, x + cw - 8, bottom - 5, 1.5);
    setColor(cr, mark, markAlpha);
    cairo_fill(cr);
  }
}

// The rails under a formation (caps 10 and 5): two rails on paper grey.
void drawBoardRails(cairo_t* cr, double w, double h) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, w - 4, 4, 4, -kPi / 2, 0);
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_arc(cr, 4, 4, 4, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
  setColor(cr, rgb(232, 234, 237));
  cairo_fill(cr);
  setColor(cr, rgb(178, 183, 190));
  cairo_rectangle(cr, 4.5, 3, 1.5, h - 3);
  cairo_rectangle(cr, w - 6, 3, 1.5, h - 3);
  cairo_fill(cr);
}

// The car-count badge (28 x 28): a navy disc with a light ring.
void drawCountBadge(cairo_t* cr, double w, double h) {
  circle(cr, w / 2, h / 2, w / 2 - 0.5);
  setColor(cr, pal::kNavy);
  cairo_fill(cr);
  circle(cr, w / 2, h / 2, w / 2 - 2.5);
  setColor(cr, pal::kWhite, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

void addRouteDetailArt(Drawings& d) {
  d["ico_a_44_2"] = drawDrawerHint;
  d["btn_a_92_1"] = [](cairo_t* cr, double w, double h) { drawTimeArea(cr, w, h, false); };
  d["btn_a_92_2"] = [](cairo_t* cr, double w, double h) { drawTimeArea(cr, w, h, true); };
  struct Drawer {
    const char* name;
    Glyph glyph;
  };
  const Drawer drawer[] = {{"btn_a_24", Glyph::Timetable}, {"btn_a_25", Glyph::Cars},
                           {"btn_a_26", Glyph::Map},       {"btn_a_76", Glyph::Research},
                           {"btn_a_77", Glyph::Return},    {"btn_a_28", Glyph::Report},
                           {"btn_a_29", Glyph::ChevronRight}};
  for (const Drawer& b : drawer) {
    d[std::string(b.name) + "_1"] = [g = b.glyph](cairo_t* cr, double w, double h) {
      drawDrawerButton(cr, w, h, g, false);
    };
    d[std::string(b.name) + "_2"] = [g = b.glyph](cairo_t* cr, double w, double h) {
      drawDrawerButton(cr, w, h, g, true);
    };
  }
  d["oth_a_03"] = drawRidingRow;
  d["oth_a_06"] = [](cairo_t* cr, double w, double h) { drawLegStrip(cr, w, h, Glyph::Walk, pal::kGrey, Track::Dots); };
  d["oth_a_07"] = [](cairo_t* cr, double w, double h) {
    drawLegStrip(cr, w, h, Glyph::Plane, pal::kLink, Track::Solid);
  };
  d["oth_a_08"] = [](cairo_t* cr, double w, double h) { drawLegStrip(cr, w, h, Glyph::Bus, pal::kRoad, Track::Dashes); };
  d["ico_a_04"] = [](cairo_t* cr, double w, double h) { drawStatusButton(cr, w, h, false); };
  d["ico_a_05"] = [](cairo_t* cr, double w, double h) { drawStatusButton(cr, w, h, true); };
  d["btn_a_09_1"] = [](cairo_t* cr, double w, double h) { drawTextButton(cr, w, h, false); };
  d["btn_a_09_2"] = [](cairo_t* cr, double w, double h) { drawTextButton(cr, w, h, true); };
  d["prevnextBackground"] = drawOverlayBackdrop;

  for (int kind : {6, 7, 8, 9, 10}) {
    d[(kind < 10 ? "ico_a_0" : "ico_a_") + std::to_string(kind)] = [kind](cairo_t* cr, double w, double h) {
      drawStripMark(cr, w, h, kind);
    };
  }
  for (int kind : {13, 14, 15, 16}) {
    d["oth_a_" + std::to_string(kind)] = [kind](cairo_t* cr, double w, double h) { drawStripBar(cr, w, h, kind); };
  }

  const std::pair<const char*, CarPlace> cars[] = {
      {"oth_a_32", CarPlace::Front}, {"oth_a_33", CarPlace::Middle}, {"oth_a_34", CarPlace::Last}};
  for (const auto& [name, place] : cars) {
    for (int state : {1, 2, 4}) {
      d[std::string(name) + "_" + std::to_string(state)] = [place, state](cairo_t* cr, double w, double h) {
        drawCar(cr, w, h, place, state);
      };
    }
  }
  d["oth_a_35"] = drawBoardRails;
  d["ico_a_18"] = drawCountBadge;
}

}  // namespace art
