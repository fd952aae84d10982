// Station and place pickers, the route-search input, the date picker with its
// month calendar, the result's suggestions and the route timeline.
#include <string>

#include "Draw.h"

namespace art {

namespace {

// A list-row icon: the glyph in its colour, white when the row is highlighted.
DrawFn rowIcon(Glyph g, Rgb c, bool highlighted) {
  return [g, c, highlighted](cairo_t* cr, double w, double h) {
    drawGlyphCentred(cr, g, w, h, w - 2, highlighted ? pal::kWhite : c);
  };
}

// The picker's save button: an outlined star, blue while pressed, filled once saved.
void drawSaveStar(cairo_t* cr, double w, double h, Rgb c, bool solid) { drawGlyphCentred(cr, Glyph::Star, w, h, w, c, solid); }

// The shake hint on the first saved row: a light button with a house that shakes.
void drawShakeHome(cairo_t* cr, double w, double h) {
  lightButton(cr, 0, 0, w, h, 6);
  drawGlyph(cr, Glyph::Home, (w - 18) / 2, (h - 18) / 2, 18, pal::kLink);
  setColor(cr, pal::kLink, 0.7);
  roundStroke(cr, 1.2);
  for (double start : {-0.35, kPi - 0.35}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h / 2, 12, start, start + 0.7);
    cairo_stroke(cr);
  }
}

// Page indicator pictures (24 x 16): the input page as two fields, the
// settings page as three sliders.
void drawInputPage(cairo_t* cr, Rgb c) {
  setColor(cr, c);
  roundStroke(cr, 1.5);
  roundedRect(cr, 2, 1.5, 20, 5.5, 2);
  roundedRect(cr, 2, 9, 20, 5.5, 2);
  cairo_stroke(cr);
  circle(cr, 5.2, 4.25, 1.1);
  circle(cr, 5.2, 11.75, 1.1);
  cairo_fill(cr);
}

void drawSettingsPage(cairo_t* cr, Rgb c) {
  setColor(cr, c);
  roundStroke(cr, 1.4);
  for (double y : {3.0, 8.0, 13.0}) line(cr, 2.5, y, 21.5, y);
  cairo_stroke(cr);
  circle(cr, 8, 3, 2.2);
  circle(cr, 16, 8, 2.2);
  circle(cr, 11, 13, 2.2);
  cairo_fill(cr);
}

// Station button parts (28 x 28): normal grey, highlighted blue, selected
// white on a blue disc.
DrawFn stationButtonPart(Glyph g, int state) {
  return [g, state](cairo_t* cr, double w, double h) {
    if (state == 4) {
      circle(cr, w / 2, h / 2, w / 2 - 0.5);
      setColor(cr, pal::kBlue);
      cairo_fill(cr);
      drawGlyphCentred(cr, g, w, h, 18, pal::kWhite);
    } else {
      drawGlyphCentred(cr, g, w, h, 22, state == 2 ? pal::kBlue : pal::kGrey);
    }
  };
}

// The date picker's dark backdrop: slate with a faint diagonal weave, seamless
// at 16 points.
void drawDarkWeave(cairo_t* cr, double w, double h) {
  setColor(cr, rgb(48, 51, 54));
  cairo_paint(cr);
  setColor(cr, pal::kWhite, 0.035);
  cairo_set_line_width(cr, 1);
  for (double c = 0; c <= w + h; c += 8) line(cr, c + 1, -1, c - h - 1, h + 1);
  cairo_stroke(cr);
  setColor(cr, rgb(0, 0, 0), 0.06);
  for (double c = 4; c <= w + h; c += 8) line(cr, c + 1, -1, c - h - 1, h + 1);
  cairo_stroke(cr);
}

// Month arrows of the calendar (36 x 29), on the dark backdrop.
void drawMonthArrow(cairo_t* cr, double w, double h, bool next, bool pressed) {
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
  setColor(cr, pressed ? pal::kBlue : pal::kWhite, pressed ? 1 : 0.08);
  cairo_fill_preserve(cr);
  setColor(cr, pal::kWhite, pressed ? 0 : 0.22);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  drawGlyphCentred(cr, next ? Glyph::ChevronRight : Glyph::ChevronLeft, w, h, 18, pal::kWhite);
}

// Day cells of the month calendar (44 or 46 x 34; the grid puts them edge to
// edge): plain, today and selected, selected, today. Sunday cells carry a red
// rule along their top.
void drawDayCell(cairo_t* cr, double w, double h, bool sunday, bool today, bool selected) {
  const double x = 1.5, y = 1.5, cw = w - 3, ch = h - 3, r = 5;
  fillRounded(cr, x, y, cw, ch, r, selected ? pal::kBlue : pal::kWhite, selected ? 1 : 0.09);
  if (!selected) hairline(cr, x + r, y, cw - 2 * r, pal::kWhite, 0.12);
  if (sunday) {
    roundedRect(cr, x + 7, y + 2, cw - 14, 1.6, 0.8);
    setColor(cr, selected ? pal::kWhite : pal::kRed, selected ? 0.7 : 0.9);
    cairo_fill(cr);
  }
  if (today) {
    roundedRect(cr, x + (selected ? 2.5 : 0.75), y + (selected ? 2.5 : 0.75), cw - (selected ? 5 : 1.5),
                ch - (selected ? 5 : 1.5), r - (selected ? 2 : 0.5));
    setColor(cr, selected ? pal::kWhite : rgb(120, 190, 255));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

// The timeline's close button (50 x 30) on the chart grey.
void drawTimelineClose(cairo_t* cr, double w, double h, bool pressed) {
  if (pressed) fillRounded(cr, 6, 3, w - 12, h - 6, 6, pal::kBlue, 0.14);
  drawGlyphCentred(cr, Glyph::Cross, w, h, 18, pressed ? pal::kBlue : pal::kText);
}

// The timeline's bottom-bar ground (caps of 15): a dark rounded bar, blue when
// chosen.
void drawTimelineSegment(cairo_t* cr, double w, double h, bool chosen) {
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
  setColor(cr, chosen ? pal::kBlue : rgb(40, 44, 48), chosen ? 1 : 0.88);
  cairo_fill_preserve(cr);
  setColor(cr, pal::kWhite, chosen ? 0.3 : 0.16);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Route-number header button of the timeline (100 x 30).
void drawRouteNumberHeader(cairo_t* cr, double w, double h) {
  verticalShade(cr, 0, 0, w, h, rgb(253, 253, 253), rgb(236, 237, 239));
  hairline(cr, w - 0.5, 4, 0.5, rgb(190, 192, 196), 1, h - 8);
}

// Summary panel of one route in the timeline (white texts on it).
void drawRouteSummary(cairo_t* cr, double w, double h) {
  fillRounded(cr, 0, 0, w, h, 6, rgb(44, 48, 54), 0.88);
  hairline(cr, 6, 0.5, w - 12, pal::kWhite, 0.12);
}

// Commuter-pass marks: a small card outline for dark panels, and a blue badge.
void drawPassOutline(cairo_t* cr, double w, double h) {
  roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 2.5);
  setColor(cr, pal::kWhite);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  cairo_rectangle(cr, 1, 3.6, w - 2, 1.8);
  cairo_fill(cr);
  roundedRect(cr, w - 6.5, h - 5.5, 3.5, 2.6, 0.6);
  cairo_fill(cr);
}

void drawPassBadge(cairo_t* cr, double w, double h) {
  fillRounded(cr, 0, 0, w, h, 4, pal::kBlue);
  drawGlyphCentred(cr, Glyph::PassCard, w, h, 14, pal::kWhite, true);
}

}  // namespace

void addRouteSearchArt(Drawings& d) {
  // Picker rows: places and the nearby-stations row in the link blue, stations
  // and bus stops in ink.
  struct Row {
    const char* name;
    Glyph glyph;
    Rgb colour;
  };
  const Row rows[] = {{"ico_a_17", Glyph::Locate, pal::kLink},
                      {"ico_a_15", Glyph::Pin, pal::kLink},
                      {"ico_a_16", Glyph::Station, pal::kInk},
                      {"ico_a_46", Glyph::Bus, pal::kInk}};
  for (const Row& r : rows) {
    d[std::string(r.name) + "_1"] = rowIcon(r.glyph, r.colour, false);
    d[std::string(r.name) + "_2"] = rowIcon(r.glyph, r.colour, true);
  }
  d["btn_a_54_1"] = [](cairo_t* cr, double w, double h) { drawSaveStar(cr, w, h, pal::kGrey, false); };
  d["btn_a_54_4"] = [](cairo_t* cr, double w, double h) { drawSaveStar(cr, w, h, pal::kBlue, false); };
  d["btn_a_54_2"] = [](cairo_t* cr, double w, double h) { drawSaveStar(cr, w, h, pal::kBlue, true); };
  d["ico_a_90_1"] = drawShakeHome;

  // Search mode and the search button.
  d["ico_nv_12_1"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Sunrise, w, h, w, pal::kBlue); };
  d["ico_nv_12_2"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Sunrise, w, h, w, pal::kWhite); };
  d["ico_nv_13_1"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Moon, w, h, w, pal::kBlue); };
  d["ico_nv_13_2"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Moon, w, h, w, pal::kWhite); };
  d["ico_a_01"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Magnifier, w, h, w, pal::kWhite); };
  d["ico_a_02"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Sunrise, w, h, w, pal::kWhite); };
  d["ico_a_03"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Moon, w, h, w, pal::kWhite); };

  // Page indicator.
  d["btn_a_49_1"] = [](cairo_t* cr, double, double) { drawInputPage(cr, pal::kMute); };
  d["btn_a_49_2"] = [](cairo_t* cr, double, double) { drawInputPage(cr, pal::kBlue); };
  d["btn_a_78_1"] = [](cairo_t* cr, double, double) { drawSettingsPage(cr, pal::kMute); };
  d["btn_a_78_2"] = [](cairo_t* cr, double, double) { drawSettingsPage(cr, pal::kBlue); };
  d["btn_a_14_1"] = [](cairo_t* cr, double w, double h) {
    circle(cr, w / 2, h / 2, 3.2);
    setColor(cr, pal::kMute);
    cairo_fill(cr);
  };
  d["btn_a_14_2"] = [](cairo_t* cr, double w, double h) {
    circle(cr, w / 2, h / 2, 3.6);
    setColor(cr, pal::kBlue);
    cairo_fill(cr);
  };

  // Station buttons' time and date parts.
  for (int state : {1, 2, 4}) {
    d["btn_a_07_" + std::to_string(state)] = stationButtonPart(Glyph::Clock, state);
    d["btn_a_08_" + std::to_string(state)] = stationButtonPart(Glyph::Calendar, state);
  }

  // Date picker and month calendar.
  d["bgd_a_02"] = drawDarkWeave;
  d["btn_a_41_1"] = [](cairo_t* cr, double w, double h) { drawMonthArrow(cr, w, h, false, false); };
  d["btn_a_41_2"] = [](cairo_t* cr, double w, double h) { drawMonthArrow(cr, w, h, false, true); };
  d["btn_a_42_1"] = [](cairo_t* cr, double w, double h) { drawMonthArrow(cr, w, h, true, false); };
  d["btn_a_42_2"] = [](cairo_t* cr, double w, double h) { drawMonthArrow(cr, w, h, true, true); };
  struct Cell {
    int state;
    bool today, selected;
  };
  const Cell cells[] = {{1, false, false}, {2, true, true}, {3, false, true}, {4, true, false}};
  for (const Cell& c : cells) {
    d["btn_a_43_" + std::to_string(c.state)] = [c](cairo_t* cr, double w, double h) {
      drawDayCell(cr, w, h, true, c.today, c.selected);
    };
    d["btn_a_44_" + std::to_string(c.state)] = [c](cairo_t* cr, double w, double h) {
      drawDayCell(cr, w, h, false, c.today, c.selected);
    };
  }

  // Advice mark of the suggestions and the route page.
  d["btn_a_17_1"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Bulb, w, h, w, pal::kLink); };
  d["btn_a_17_2"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Bulb, w, h, w, pal::kWhite); };
  d["btn_a_17_3"] = [](cairo_t* cr, double w, double h) {
    drawGlyphCentred(cr, Glyph::Bulb, w, h, w, pal::kLink, true);
  };

  // Route timeline.
  d["btn_a_58_1"] = [](cairo_t* cr, double w, double h) { drawTimelineClose(cr, w, h, false); };
  d["btn_a_58_2"] = [](cairo_t* cr, double w, double h) { drawTimelineClose(cr, w, h, true); };
  d["btn_a_82_1"] = [](cairo_t* cr, double w, double h) { drawTimelineSegment(cr, w, h, false); };
  d["btn_a_82_2"] = [](cairo_t* cr, double w, double h) { drawTimelineSegment(cr, w, h, true); };
  d["ico_a_35"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Info, w, h, w - 2, pal::kWhite); };
  d["oth_a_48"] = drawRouteNumberHeader;
  d["oth_a_49"] = drawRouteSummary;
  d["btn_a_18_1"] = drawPassOutline;
  d["btn_a_18_2"] = drawPassBadge;
}

}  // namespace art
