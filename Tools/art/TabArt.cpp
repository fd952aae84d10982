// Tab bar icons (30 x 30 points): grey when not selected, outlined; blue
// and filled when selected. The shell's tab items move their art 5 points
// down (image insets 5, 0, -5, 0) and show their name below it, so the
// shell's icons are drawn at 62 % in the top 19 points of the image: in the
// 44-point bar they end above y = 28, clear of the name from y = 29.
#include <cmath>

#include "Draw.h"

namespace art {

namespace {

// Route search: a departure ring and an arrival dot joined by a bent route,
// with a small train on it.
void drawRouteIcon(cairo_t* cr, Rgb c, bool on) {
  setColor(cr, c);
  roundStroke(cr, 2.4);
  cairo_move_to(cr, 8.5, 10);
  cairo_line_to(cr, 8.5, 15);
  cairo_curve_to(cr, 8.5, 18, 10, 19, 13, 19);
  cairo_line_to(cr, 18, 19);
  cairo_curve_to(cr, 21, 19, 22.5, 20, 22.5, 23);
  cairo_stroke(cr);
  circle(cr, 8.5, 6.5, 3.5);
  if (on) {
    cairo_fill(cr);
  } else {
    cairo_stroke(cr);
  }
  circle(cr, 22.5, 24.5, 3.5);
  cairo_fill(cr);
  roundedRect(cr, 16, 3, 10, 11, 2.5);
  if (on) {
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
  setColor(cr, on ? pal::kWhite : c);
  cairo_rectangle(cr, 18, 5.5, 6, 3);
  cairo_fill(cr);
}

// Train timetable: a clock standing on a pair of rails.
void drawTimetableIcon(cairo_t* cr, Rgb c, bool on) {
  setColor(cr, c);
  roundStroke(cr, 2.2);
  circle(cr, 15, 10, 8);
  if (on) {
    cairo_fill(cr);
    setColor(cr, pal::kWhite);
  } else {
    cairo_stroke(cr);
  }
  cairo_move_to(cr, 15, 10);
  cairo_line_to(cr, 15, 5.5);
  cairo_move_to(cr, 15, 10);
  cairo_line_to(cr, 18.5, 12);
  cairo_stroke(cr);
  setColor(cr, c);
  cairo_set_line_width(cr, 1.6);
  line(cr, 4, 21.5, 26, 21.5);
  line(cr, 4, 25, 26, 25);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.3);
  for (double x = 7; x <= 23; x += 5.33) line(cr, x, 20.5, x, 26);
  cairo_stroke(cr);
}

// Bus timetable: the front of a bus.
void drawBusIcon(cairo_t* cr, Rgb c, bool on) {
  setColor(cr, c);
  roundStroke(cr, 2.2);
  roundedRect(cr, 6, 3, 18, 21, 4);
  if (on) {
    cairo_fill(cr);
  } else {
    cairo_stroke(cr);
  }
  setColor(cr, on ? pal::kWhite : c);
  roundedRect(cr, 8.8, 7, 12.4, 7, 1.5);
  cairo_fill(cr);
  circle(cr, 10.5, 19, 1.6);
  cairo_fill(cr);
  circle(cr, 19.5, 19, 1.6);
  cairo_fill(cr);
  setColor(cr, c);
  roundedRect(cr, 8, 23, 4, 4.5, 1);
  cairo_fill(cr);
  roundedRect(cr, 18, 23, 4, 4.5, 1);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.6);
  cairo_move_to(cr, 6, 8);
  cairo_line_to(cr, 3.5, 8);
  cairo_line_to(cr, 3.5, 12);
  cairo_move_to(cr, 24, 8);
  cairo_line_to(cr, 26.5, 8);
  cairo_line_to(cr, 26.5, 12);
  cairo_stroke(cr);
}

// Service status: a warning triangle.
void drawStatusIcon(cairo_t* cr, Rgb c, bool on) {
  setColor(cr, c);
  roundStroke(cr, 2.2);
  cairo_move_to(cr, 15, 3.5);
  cairo_line_to(cr, 27.5, 25.5);
  cairo_line_to(cr, 2.5, 25.5);
  cairo_close_path(cr);
  if (on) {
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    setColor(cr, pal::kWhite);
  } else {
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 2.6);
  line(cr, 15, 10.5, 15, 17.5);
  cairo_stroke(cr);
  circle(cr, 15, 21.5, 1.5);
  cairo_fill(cr);
}

// Settings: a gear with eight teeth.
void drawSettingsIcon(cairo_t* cr, Rgb c, bool on) {
  drawGlyph(cr, Glyph::Gear, 0.75, 0.75, 28.5, c, on);
}

}  // namespace

void addTabArt(Drawings& d) {
  struct Tab {
    const char* shellName;  // the application's tab bar
    const char* demoName;   // the simulator's demo screen
    void (*draw)(cairo_t*, Rgb, bool);
  };
  const Tab tabs[] = {{"btn_tb_01", "tab_route", drawRouteIcon},
                      {"btn_tb_02", "tab_timetable", drawTimetableIcon},
                      {"btn_tb_06", "tab_bus", drawBusIcon},
                      {"btn_tb_03", "tab_status", drawStatusIcon},
                      {"btn_tb_05", "tab_settings", drawSettingsIcon}};
  constexpr double kShellScale = 0.62;
  for (const Tab& t : tabs) {
    auto off = [draw = t.draw](cairo_t* cr, double, double) { draw(cr, pal::kGrey, false); };
    auto on = [draw = t.draw](cairo_t* cr, double, double) { draw(cr, pal::kBlue, true); };
    auto shell = [draw = t.draw](bool selected) {
      return [draw, selected](cairo_t* cr, double w, double) {
        cairo_save(cr);
        cairo_translate(cr, w * (1 - kShellScale) / 2, 0);
        cairo_scale(cr, kShellScale, kShellScale);
        draw(cr, selected ? pal::kBlue : pal::kGrey, selected);
        cairo_restore(cr);
      };
    };
    d[std::string(t.shellName) + "_1"] = shell(false);
    d[std::string(t.shellName) + "_2"] = shell(true);
    d[t.demoName] = off;
    d[std::string(t.demoName) + "_on"] = on;
  }
}

}  // namespace art
