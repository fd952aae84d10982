// Saved lists and settings, and the pages of the four operation guides.
//
// A guide page (228 x 374) shows, under a band with the tab's glyph and the
// page dots, a phone with a simplified picture of the screen the page is
// about: texts are grey bars, and a blue touch mark or a swipe shows what to
// do. No words are drawn: the guide screen shows the page titles itself.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Draw.h"

namespace art {

namespace {

// --- the phone and its screen -------------------------------------------------

constexpr double kPageW = 228;
constexpr double kSx = 31, kSy = 63, kSw = 166, kSh = 288;  // the phone's screen
constexpr double kNavH = 24, kTabH = 26;
constexpr double kTop = kSy + 10 + kNavH;                     // first content line
constexpr double kBottom = kSy + kSh - kTabH;                 // above the tab bar

// A grey bar standing for a line of text.
void textBar(cairo_t* cr, double x, double y, double w, Rgb c = pal::kMute, double h = 4) {
  fillRounded(cr, x, y - h / 2, w, h, h / 2, c);
}

// A touch: a blue ring with a dot in a soft halo; a white rim keeps it
// visible on blue controls.
void touchMark(cairo_t* cr, double x, double y) {
  circle(cr, x, y, 15);
  setColor(cr, pal::kBlue, 0.18);
  cairo_fill(cr);
  circle(cr, x, y, 9.5);
  setColor(cr, pal::kWhite, 0.9);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  circle(cr, x, y, 9.5);
  setColor(cr, pal::kBlue);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  circle(cr, x, y, 5.5);
  setColor(cr, pal::kWhite, 0.9);
  cairo_fill(cr);
  circle(cr, x, y, 4.5);
  setColor(cr, pal::kBlue);
  cairo_fill(cr);
}

// A swipe: a touch mark trailing a fading line in the direction of the move.
void swipeMark(cairo_t* cr, double x0, double y, double x1) {
  cairo_pattern_t* trail = cairo_pattern_create_linear(x0, 0, x1, 0);
  cairo_pattern_add_color_stop_rgba(trail, 0, pal::kBlue.r, pal::kBlue.g, pal::kBlue.b, 0);
  cairo_pattern_add_color_stop_rgba(trail, 1, pal::kBlue.r, pal::kBlue.g, pal::kBlue.b, 0.6);
  roundedRect(cr, std::min(x0, x1), y - 4, std::abs(x1 - x0), 8, 4);
  cairo_set_source(cr, trail);
  cairo_fill(cr);
  cairo_pattern_destroy(trail);
  touchMark(cr, x1, y);
}

void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c) {
  setColor(cr, c);
  roundStroke(cr, 2.2);
  line(cr, x0, y0, x1, y1);
  cairo_stroke(cr);
  double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  dx /= len;
  dy /= len;
  cairo_move_to(cr, x1 + dx * 2, y1 + dy * 2);
  cairo_line_to(cr, x1 - dx * 7 - dy * 5, y1 - dy * 7 + dx * 5);
  cairo_line_to(cr, x1 - dx * 7 + dy * 5, y1 - dy * 7 - dx * 5);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// The page: the band with the tab's glyph and the page dots, and the phone
// with its status strip, navigation bar and tab bar (the guide's tab chosen).
void pageFrame(cairo_t* cr, int guide, int page, int pages) {
  setColor(cr, pal::kWhite);
  cairo_paint(cr);
  cairo_rectangle(cr, 0, 0, kPageW, 44);
  setColor(cr, pal::kPaper);
  cairo_fill(cr);
  hairline(cr, 0, 43.5, kPageW, pal::kLine);
  const Glyph tabGlyph[] = {Glyph::Train, Glyph::Clock, Glyph::Bus, Glyph::Warning};
  circle(cr, 26, 22, 13);
  setColor(cr, pal::kBlue);
  cairo_fill(cr);
  drawGlyph(cr, tabGlyph[guide - 1], 17, 13, 18, pal::kWhite);
  for (int i = 0; i < pages; ++i) {
    double x = kPageW - 18 - (pages - 1 - i) * 13;
    circle(cr, x, 22, i + 1 == page ? 4.5 : 3.5);
    setColor(cr, i + 1 == page ? pal::kBlue : pal::kMute);
    cairo_fill(cr);
  }

  // The phone.
  fillRounded(cr, kSx - 7, kSy - 7, kSw + 14, kSh + 14, 22, pal::kSlate);
  fillRounded(cr, kSx - 5.5, kSy - 5.5, kSw + 11, kSh + 11, 20.5, rgb(70, 74, 78));
  roundedRect(cr, kSx, kSy, kSw, kSh, 14);
  setColor(cr, pal::kGround);
  cairo_fill(cr);
}

// Clips to the phone's screen and draws the bars; the content goes between
// kTop and kBottom.
void screenBars(cairo_t* cr, int tab, bool dark = false, bool title = true) {
  roundedRect(cr, kSx, kSy, kSw, kSh, 14);
  cairo_clip(cr);
  cairo_rectangle(cr, kSx, kSy, kSw, 10 + kNavH);
  setColor(cr, dark ? pal::kSlate : pal::kPaper);
  cairo_fill(cr);
  hairline(cr, kSx, kSy + 10 + kNavH - 0.5, kSw, dark ? pal::kSlate : pal::kLine);
  if (title) textBar(cr, kSx + kSw / 2 - 22, kSy + 10 + kNavH / 2, 44, dark ? pal::kGrey : rgb(160, 163, 168), 5);
  cairo_rectangle(cr, kSx, kBottom, kSw, kTabH);
  setColor(cr, pal::kPaper);
  cairo_fill(cr);
  hairline(cr, kSx, kBottom, kSw, pal::kLine);
  const Glyph tabs[] = {Glyph::Train, Glyph::Clock, Glyph::Bus, Glyph::Warning, Glyph::Gear};
  for (int i = 0; i < 5; ++i) {
    drawGlyph(cr, tabs[i], kSx + kSw / 5 * (i + 0.5) - 7, kBottom + 6, 14, i == tab ? pal::kBlue : pal::kGrey,
              i == tab);
  }
}

// A white list row with a rule at its foot, a glyph and a text bar.
void listRow(cairo_t* cr, double y, double h, Glyph g, Rgb glyphColour, double textWidth, bool chevron = true) {
  cairo_rectangle(cr, kSx, y, kSw, h);
  setColor(cr, pal::kWhite);
  cairo_fill(cr);
  hairline(cr, kSx, y + h - 0.5, kSw, pal::kLine);
  drawGlyph(cr, g, kSx + 8, y + h / 2 - 7, 14, glyphColour);
  textBar(cr, kSx + 30, y + h / 2, textWidth, rgb(120, 124, 130), 5);
  if (chevron) drawGlyph(cr, Glyph::ChevronRight, kSx + kSw - 16, y + h / 2 - 5, 10, pal::kMute);
}

// A section band as the lists draw it.
void sectionBand(cairo_t* cr, double y, double textWidth) {
  cairo_rectangle(cr, kSx, y, kSw, 12);
  setColor(cr, rgb(170, 170, 170), 0.8);
  cairo_fill(cr);
  textBar(cr, kSx + 8, y + 6, textWidth, pal::kWhite, 3.5);
}

// A search field under the navigation bar.
void searchField(cairo_t* cr, double y) {
  cairo_rectangle(cr, kSx, y, kSw, 28);
  setColor(cr, pal::kPaper);
  cairo_fill(cr);
  fillRounded(cr, kSx + 8, y + 5, kSw - 16, 18, 9, pal::kWhite);
  drawGlyph(cr, Glyph::Magnifier, kSx + 14, y + 8, 12, pal::kGrey);
  textBar(cr, kSx + 32, y + 14, 40, pal::kMute, 4);
}

// A segmented control of three parts, the first chosen.
void segments(cairo_t* cr, double x, double y, double w, double h, int chosen) {
  roundedRect(cr, x, y, w, h, 4);
  setColor(cr, pal::kBlue);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  double sw = w / 3;
  for (int i = 0; i < 3; ++i) {
    if (i == chosen) {
      cairo_save(cr);
      roundedRect(cr, x, y, w, h, 4);
      cairo_clip(cr);
      cairo_rectangle(cr, x + sw * i, y, sw, h);
      setColor(cr, pal::kBlue);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    if (i > 0) hairline(cr, x + sw * i, y, 1, pal::kBlue, 1, h);
    textBar(cr, x + sw * i + sw / 2 - 8, y + h / 2, 16, i == chosen ? pal::kWhite : pal::kBlue, 3);
  }
}

// --- the pages -------------------------------------------------------------------

// Route search 1: departure and arrival, then search.
void guideRouteInput(cairo_t* cr) {
  screenBars(cr, 0);
  const double y1 = kTop + 12, y2 = kTop + 76, rowH = 30;
  setColor(cr, rgb(218, 222, 224));
  cairo_rectangle(cr, kSx + 17, y1 + rowH / 2, 4, y2 - y1);
  cairo_fill(cr);
  for (double y : {y1, y2}) {
    cairo_rectangle(cr, kSx, y, kSw, rowH);
    setColor(cr, pal::kWhite);
    cairo_fill(cr);
    hairline(cr, kSx, y + rowH - 0.5, kSw, pal::kLine);
    drawGlyph(cr, Glyph::Pin, kSx + 12, y + 8, 14, y == y1 ? pal::kBlue : pal::kRed);
    textBar(cr, kSx + 34, y + rowH / 2, y == y1 ? 62 : 48, rgb(120, 124, 130), 5);
    drawGlyph(cr, Glyph::Clock, kSx + kSw - 24, y + 8, 14, pal::kGrey);
  }
  fillRounded(cr, kSx + 40, y1 + rowH + 9, 66, 16, 8, pal::kWhite);
  drawGlyph(cr, Glyph::Plus, kSx + 46, y1 + rowH + 11, 12, pal::kBlue);
  textBar(cr, kSx + 62, y1 + rowH + 17, 34, pal::kMute, 3.5);
  flatButton(cr, kSx + 14, kTop + 126, kSw - 28, 28, 6, pal::kBlue);
  drawGlyph(cr, Glyph::Magnifier, kSx + kSw / 2 - 26, kTop + 132, 16, pal::kWhite);
  textBar(cr, kSx + kSw / 2 - 6, kTop + 140, 26, pal::kWhite, 4);
  touchMark(cr, kSx + 100, y1 + rowH / 2);
  arrow(cr, kSx + 134, y1 + rowH + 4, kSx + 134, y2 - 5, pal::kBlue);
  touchMark(cr, kSx + 132, kTop + 140);
}

// Route search 2: the search mode and the date on the month calendar.
void guideRouteDate(cairo_t* cr) {
  screenBars(cr, 0, true, false);
  segments(cr, kSx + 28, kSy + 13, kSw - 56, 16, 1);
  cairo_rectangle(cr, kSx, kTop, kSw, kBottom - kTop);
  setColor(cr, rgb(48, 51, 54));
  cairo_fill(cr);
  // The month calendar.
  const double cw = 22, ch = 19, gx = kSx + (kSw - 7 * cw) / 2, gy = kTop + 30;
  drawGlyph(cr, Glyph::ChevronLeft, gx, kTop + 8, 14, pal::kWhite);
  drawGlyph(cr, Glyph::ChevronRight, gx + 7 * cw - 14, kTop + 8, 14, pal::kWhite);
  textBar(cr, kSx + kSw / 2 - 20, kTop + 15, 40, pal::kWhite, 5);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 7; ++c) {
      bool chosen = r == 2 && c == 3, today = r == 1 && c == 5;
      fillRounded(cr, gx + c * cw + 1, gy + r * ch + 1, cw - 2, ch - 2, 3, chosen ? pal::kBlue : pal::kWhite,
                  chosen ? 1 : 0.08);
      if (today) {
        roundedRect(cr, gx + c * cw + 1.5, gy + r * ch + 1.5, cw - 3, ch - 3, 3);
        setColor(cr, rgb(120, 190, 255));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
      }
      if (c == 0) hairline(cr, gx + c * cw + 6, gy + r * ch + 3, cw - 12, pal::kRed, 0.9, 1.2);
    }
  }
  // The time wheel below.
  const double wy = gy + 5 * ch + 14;
  fillRounded(cr, kSx + 10, wy, kSw - 20, 56, 6, pal::kWhite, 0.9);
  hairline(cr, kSx + 10, wy + 20, kSw - 20, pal::kLine);
  hairline(cr, kSx + 10, wy + 36, kSw - 20, pal::kLine);
  for (int i = 0; i < 3; ++i) {
    textBar(cr, kSx + 40, wy + 10 + i * 18, 20, i == 1 ? pal::kInk : pal::kMute, 4.5);
    textBar(cr, kSx + 100, wy + 10 + i * 18, 20, i == 1 ? pal::kInk : pal::kMute, 4.5);
  }
  touchMark(cr, gx + 3 * cw + cw / 2, gy + 2 * ch + ch / 2);
}

// Route search 3: the routes as pages, swiped sideways.
void guideRouteResults(cairo_t* cr) {
  screenBars(cr, 0);
  // The summary header.
  cairo_rectangle(cr, kSx, kTop, kSw, 30);
  setColor(cr, pal::kWhite);
  cairo_fill(cr);
  textBar(cr, kSx + 22, kTop + 15, 30, pal::kLink, 6);
  textBar(cr, kSx + 62, kTop + 15, 36, pal::kInk, 6);
  textBar(cr, kSx + 108, kTop + 15, 34, pal::kInk, 6);
  hairline(cr, kSx, kTop + 29.5, kSw, pal::kLine);
  // Station rows with their time areas, and the legs between them.
  const Rgb legs[] = {rgb(0, 150, 80), rgb(230, 120, 0)};
  double y = kTop + 38;
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, kSx, y, kSw, 28);
    setColor(cr, pal::kWhite);
    cairo_fill(cr);
    cairo_rectangle(cr, kSx, y, 36, 28);
    setColor(cr, pal::kLink);
    cairo_fill(cr);
    textBar(cr, kSx + 6, y + 14, 24, pal::kWhite, 4.5);
    textBar(cr, kSx + 44, y + 14, 54 - i * 8, pal::kInk, 5.5);
    y += 28;
    if (i < 2) {
      cairo_rectangle(cr, kSx + 34, y, 3, 30);
      setColor(cr, legs[i]);
      cairo_fill(cr);
      textBar(cr, kSx + 46, y + 11, 50, pal::kGrey, 4);
      textBar(cr, kSx + 46, y + 20, 34, pal::kMute, 3.5);
      y += 30;
    }
  }
  // Page dots.
  for (int i = 0; i < 4; ++i) {
    circle(cr, kSx + kSw / 2 - 15 + i * 10, kBottom - 12, 2.6);
    setColor(cr, i == 1 ? pal::kInk : pal::kMute);
    cairo_fill(cr);
  }
  swipeMark(cr, kSx + kSw - 20, kBottom - 42, kSx + 60);
}

// Route search 4: the toolbar saves, shares and sets alarms.
void guideRouteToolbar(cairo_t* cr) {
  screenBars(cr, 0);
  double y = kTop + 8;
  for (int i = 0; i < 4; ++i) {
    cairo_rectangle(cr, kSx, y, kSw, 26);
    setColor(cr, pal::kWhite);
    cairo_fill(cr);
    hairline(cr, kSx, y + 25.5, kSw, pal::kLine);
    textBar(cr, kSx + 10, y + 13, 26, pal::kLink, 4.5);
    textBar(cr, kSx + 46, y + 13, 70 - i * 9, pal::kInk, 5);
    y += 26;
  }
  // The toolbar and the sheet it opens.
  const double ty = kBottom - 30;
  cairo_rectangle(cr, kSx, ty, kSw, 30);
  setColor(cr, pal::kPaper);
  cairo_fill(cr);
  hairline(cr, kSx, ty, kSw, pal::kLine);
  const Glyph tools[] = {Glyph::Send, Glyph::Bookmark, Glyph::Clock, Glyph::PassCard};
  for (int i = 0; i < 4; ++i) {
    drawGlyph(cr, tools[i], kSx + kSw / 4 * (i + 0.5) - 8, ty + 7, 16, i == 1 ? pal::kBlue : pal::kText);
  }
  const double sy = ty - 84;
  fillRounded(cr, kSx + 8, sy, kSw - 16, 76, 8, pal::kPanel, 0.95);
  for (int i = 0; i < 2; ++i) {
    fillRounded(cr, kSx + 16, sy + 10 + i * 32, kSw - 32, 24, 5, rgb(246, 246, 247));
    textBar(cr, kSx + 26, sy + 22 + i * 32, 58 - i * 10, pal::kInk, 4.5);
  }
  touchMark(cr, kSx + kSw / 4 * 1.5, ty + 15);
}

// Timetables 1 and bus timetables 1: choose the station or the stop.
void guidePickStop(cairo_t* cr, int tab, Glyph stopGlyph) {
  screenBars(cr, tab);
  searchField(cr, kTop);
  sectionBand(cr, kTop + 28, 22);
  for (int i = 0; i < 5; ++i) listRow(cr, kTop + 40 + i * 30, 30, stopGlyph, pal::kInk, 64 - (i % 3) * 12, false);
  sectionBand(cr, kTop + 190, 22);
  listRow(cr, kTop + 202, 30, stopGlyph, pal::kInk, 50, false);
  touchMark(cr, kSx + 110, kTop + 40 + 30 + 15);
}

// Timetables 2 and bus timetables 2: the line, then the direction.
void guidePickLine(cairo_t* cr, int tab, Rgb lineColour) {
  screenBars(cr, tab);
  sectionBand(cr, kTop, 30);
  const Rgb lines[] = {lineColour, rgb(230, 120, 0), rgb(150, 80, 190)};
  for (int i = 0; i < 3; ++i) {
    double y = kTop + 12 + i * 30;
    cairo_rectangle(cr, kSx, y, kSw, 30);
    setColor(cr, pal::kWhite);
    cairo_fill(cr);
    hairline(cr, kSx, y + 29.5, kSw, pal::kLine);
    fillRounded(cr, kSx + 10, y + 7, 5, 16, 2.5, lines[i]);
    textBar(cr, kSx + 24, y + 15, 62 - i * 10, rgb(120, 124, 130), 5);
  }
  sectionBand(cr, kTop + 108, 30);
  for (int i = 0; i < 2; ++i) listRow(cr, kTop + 120 + i * 30, 30, Glyph::ChevronRight, pal::kBlue, 70 - i * 16);
  touchMark(cr, kSx + 110, kTop + 120 + 15);
  arrow(cr, kSx + 60, kTop + 12 + 15 + 10, kSx + 60, kTop + 120 + 4, pal::kBlue);
}

// Timetables 3 and bus timetables 3: the day's departures by hour; a tap opens
// the departure.
void guideTimetable(cairo_t* cr, int tab) {
  screenBars(cr, tab);
  cairo_rectangle(cr, kSx, kTop, kSw, 30);
  setColor(cr, rgb(251, 251, 251));
  cairo_fill(cr);
  segments(cr, kSx + 8, kTop + 8, kSw - 16, 15, 0);
  hairline(cr, kSx, kTop + 29.5, kSw, pal::kLine);
  double y = kTop + 30;
  for (int hour = 0; hour < 3; ++hour) {
    sectionBand(cr, y, 18);
    y += 12;
    for (int i = 0; i < 2; ++i) {
      cairo_rectangle(cr, kSx, y, kSw, 26);
      setColor(cr, pal::kWhite);
      cairo_fill(cr);
      hairline(cr, kSx, y + 25.5, kSw, pal::kLine);
      textBar(cr, kSx + 10, y + 13, 26, pal::kInk, 7);
      textBar(cr, kSx + 46, y + 9, 40, pal::kGrey, 3.5);
      textBar(cr, kSx + 46, y + 17, 58 - i * 12, pal::kMute, 3.5);
      drawGlyph(cr, Glyph::ChevronRight, kSx + kSw - 16, y + 8, 10, pal::kMute);
      y += 26;
    }
  }
  const double ty = kTop + 30 + 12 + 26 + 13;
  touchMark(cr, kSx + 100, ty);
}

// Service status 1: every line's state at a glance.
void guideStatusList(cairo_t* cr) {
  screenBars(cr, 3);
  const Rgb lines[] = {rgb(0, 150, 80), rgb(230, 120, 0), rgb(0, 120, 200), rgb(150, 80, 190), rgb(200, 30, 60)};
  const Rgb states[] = {pal::kGreen, pal::kAmber, pal::kGreen, pal::kRed, pal::kGreen};
  sectionBand(cr, kTop, 34);
  for (int i = 0; i < 5; ++i) {
    double y = kTop + 12 + i * 34;
    cairo_rectangle(cr, kSx, y, kSw, 34);
    setColor(cr, pal::kWhite);
    cairo_fill(cr);
    hairline(cr, kSx, y + 33.5, kSw, pal::kLine);
    fillRounded(cr, kSx + 10, y + 9, 5, 16, 2.5, lines[i]);
    textBar(cr, kSx + 24, y + 17, 50 - (i % 2) * 10, rgb(120, 124, 130), 5);
    fillRounded(cr, kSx + kSw - 62, y + 10, 44, 14, 7, states[i]);
    textBar(cr, kSx + kSw - 54, y + 17, 28, pal::kWhite, 3.5);
    if (i == 1 || i == 3) drawGlyph(cr, Glyph::Warning, kSx + 90, y + 10, 14, states[i], true);
  }
  touchMark(cr, kSx + 120, kTop + 12 + 34 + 17);
}

// A report card: congestion figures, the running state and the likes.
void reportCard(cairo_t* cr, double y, int level, Rgb c, bool liked) {
  cairo_rectangle(cr, kSx, y, kSw, 74);
  setColor(cr, pal::kWhite);
  cairo_fill(cr);
  hairline(cr, kSx, y, kSw, pal::kLine);
  hairline(cr, kSx, y + 73.5, kSw, pal::kLine);
  fillRounded(cr, kSx + 8, y + 8, 22, 22, 4, rgb(214, 218, 223));
  drawGlyph(cr, Glyph::Person, kSx + 10, y + 10, 18, pal::kWhite, true);
  textBar(cr, kSx + 38, y + 13, 60, pal::kInk, 4.5);
  textBar(cr, kSx + 38, y + 24, 40, pal::kMute, 3.5);
  for (int i = 0; i < 6; ++i) {
    circle(cr, kSx + 12 + i * 9, y + 44, 2);
    setColor(cr, i < level ? c : pal::kMute);
    cairo_fill(cr);
    roundedRect(cr, kSx + 9 + i * 9, y + 47, 6, 9, 2.5);
    cairo_fill(cr);
  }
  fillRounded(cr, kSx + 72, y + 42, 46, 14, 7, pal::kGreen);
  textBar(cr, kSx + 80, y + 49, 30, pal::kWhite, 3.5);
  drawGlyph(cr, Glyph::Heart, kSx + kSw - 40, y + 42, 14, liked ? pal::kLink : pal::kGrey, liked);
  textBar(cr, kSx + kSw - 22, y + 49, 10, liked ? pal::kLink : pal::kGrey, 4);
}

// Service status 2: a line's detail with travellers' reports; a heart likes one.
void guideStatusReports(cairo_t* cr) {
  screenBars(cr, 3);
  cairo_rectangle(cr, kSx, kTop, kSw, 40);
  setColor(cr, pal::kWhite);
  cairo_fill(cr);
  fillRounded(cr, kSx + 10, kTop + 12, 5, 16, 2.5, rgb(230, 120, 0));
  textBar(cr, kSx + 24, kTop + 20, 60, pal::kInk, 6);
  sectionBand(cr, kTop + 40, 30);
  reportCard(cr, kTop + 56, 4, pal::kAmber, false);
  reportCard(cr, kTop + 136, 2, pal::kGreen, true);
  touchMark(cr, kSx + kSw - 33, kTop + 56 + 49);
}

// Service status 3: post a report: choose how crowded, then send.
void guideStatusPost(cairo_t* cr) {
  screenBars(cr, 3);
  drawGlyph(cr, Glyph::Send, kSx + kSw - 26, kSy + 14, 16, pal::kBlue);
  sectionBand(cr, kTop, 30);
  const Rgb levels[] = {pal::kGreen, pal::kGreen, pal::kAmber, pal::kAmber, pal::kRed, pal::kRed};
  for (int i = 0; i < 6; ++i) {
    double y = kTop + 12 + i * 26;
    cairo_rectangle(cr, kSx, y, kSw, 26);
    setColor(cr, i == 3 ? rgb(226, 239, 255) : pal::kWhite);
    cairo_fill(cr);
    hairline(cr, kSx, y + 25.5, kSw, pal::kLine);
    for (int k = 0; k <= i; ++k) {
      circle(cr, kSx + 14 + k * 9, y + 9, 2);
      setColor(cr, levels[i]);
      cairo_fill(cr);
      roundedRect(cr, kSx + 11 + k * 9, y + 12, 6, 9, 2.5);
      cairo_fill(cr);
    }
    textBar(cr, kSx + 78, y + 13, 40 - (i % 3) * 6, rgb(120, 124, 130), 4.5);
    if (i == 3) drawGlyph(cr, Glyph::Check, kSx + kSw - 24, y + 6, 14, pal::kBlue);
  }
  touchMark(cr, kSx + 100, kTop + 12 + 3 * 26 + 13);
  arrow(cr, kSx + 128, kTop + 12 + 3 * 26 - 6, kSx + kSw - 22, kSy + 36, pal::kBlue);
}

struct GuidePage {
  int guide, page, pages;
  std::function<void(cairo_t*)> draw;
};

std::vector<GuidePage> guidePages() {
  return {
      {1, 1, 4, guideRouteInput},
      {1, 2, 4, guideRouteDate},
      {1, 3, 4, guideRouteResults},
      {1, 4, 4, guideRouteToolbar},
      {2, 1, 3, [](cairo_t* cr) { guidePickStop(cr, 1, Glyph::Station); }},
      {2, 2, 3, [](cairo_t* cr) { guidePickLine(cr, 1, rgb(0, 150, 80)); }},
      {2, 3, 3, [](cairo_t* cr) { guideTimetable(cr, 1); }},
      {3, 1, 3, [](cairo_t* cr) { guidePickStop(cr, 2, Glyph::Bus); }},
      {3, 2, 3, [](cairo_t* cr) { guidePickLine(cr, 2, pal::kRoad); }},
      {3, 3, 3, [](cairo_t* cr) { guideTimetable(cr, 2); }},
      {4, 1, 3, guideStatusList},
      {4, 2, 3, guideStatusReports},
      {4, 3, 3, guideStatusPost},
  };
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

void addPersonalArt(Drawings& d) {
  // The saved lists' plus button: a blue disc with a white plus.
  d["btn_a_27_1"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Plus, w, h, 26, pal::kBlue, true); };
  // The rule under a notice's heading.
  d["oth_a_21"] = [](cairo_t* cr, double w, double h) {
    setColor(cr, pal::kLine);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  };
  // The commuter-pass hint: the pass card on a pale blue disc.
  d["ico_a_45"] = [](cairo_t* cr, double w, double h) {
    circle(cr, w / 2, h / 2, w / 2 - 2);
    setColor(cr, rgb(226, 239, 255));
    cairo_fill(cr);
    drawGlyphCentred(cr, Glyph::PassCard, w, h, 28, pal::kLink);
  };

  for (const GuidePage& p : guidePages()) {
    d["guide_" + twoDigits(p.guide) + "_" + twoDigits(p.page)] = [p](cairo_t* cr, double, double) {
      pageFrame(cr, p.guide, p.page, p.pages);
      cairo_save(cr);
      p.draw(cr);
      cairo_restore(cr);
    };
  }
}

}  // namespace art
