// vt-art: draws the application's own images at @2x into a folder.
//
// Every image is described in points and drawn on a surface twice that size,
// so the PNGs match the renderer's scale 2. Icons are simple geometric
// drawings (strokes and fills) so they stay crisp and light.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 2.0;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r, g, b;
};
// Tab icons: grey when not selected, the application's blue when selected.
constexpr Rgb kTabOff{142 / 255.0, 142 / 255.0, 147 / 255.0};
constexpr Rgb kTabOn{0 / 255.0, 122 / 255.0, 255 / 255.0};

void setColor(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// --- tab icons (30 x 30 points) -------------------------------------------

// Route search: a departure ring and an arrival dot joined by a bent route.
void drawRouteIcon(cairo_t* cr, Rgb c, bool on) {
  setColor(cr, c);
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, 8.5, 10);
  cairo_line_to(cr, 8.5, 15);
  cairo_curve_to(cr, 8.5, 18, 10, 19, 13, 19);
  cairo_line_to(cr, 18, 19);
  cairo_curve_to(cr, 21, 19, 22.5, 20, 22.5, 23);
  cairo_stroke(cr);
  cairo_arc(cr, 8.5, 6.5, 3.5, 0, 2 * kPi);
  if (on) {
    cairo_fill(cr);
  } else {
    cairo_stroke(cr);
  }
  cairo_arc(cr, 22.5, 24.5, 3.5, 0, 2 * kPi);
  cairo_fill(cr);
  // A small train on the route.
  roundedRect(cr, 16, 3, 10, 11, 2.5);
  if (on) {
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
  setColor(cr, on ? Rgb{1, 1, 1} : c);
  cairo_rectangle(cr, 18, 5.5, 6, 3);
  cairo_fill(cr);
}

// Train timetable: a clock standing on a pair of rails. Kept above y = 27 so
// the rails stay clear of the tab title below the icon.
void drawTimetableIcon(cairo_t* cr, Rgb c, bool on) {
  setColor(cr, c);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, 15, 10, 8, 0, 2 * kPi);
  if (on) {
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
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
  cairo_move_to(cr, 4, 21.5);
  cairo_line_to(cr, 26, 21.5);
  cairo_move_to(cr, 4, 25);
  cairo_line_to(cr, 26, 25);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.3);
  for (double x = 7; x <= 23; x += 5.33) {
    cairo_move_to(cr, x, 20.5);
    cairo_line_to(cr, x, 26);
  }
  cairo_stroke(cr);
}

// Bus timetable: the front of a bus.
void drawBusIcon(cairo_t* cr, Rgb c, bool on) {
  setColor(cr, c);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  roundedRect(cr, 6, 3, 18, 21, 4);
  if (on) {
    cairo_fill(cr);
  } else {
    cairo_stroke(cr);
  }
  Rgb inner = on ? Rgb{1, 1, 1} : c;
  setColor(cr, inner);
  roundedRect(cr, 8.8, 7, 12.4, 7, 1.5);
  cairo_fill(cr);
  cairo_arc(cr, 10.5, 19, 1.6, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_arc(cr, 19.5, 19, 1.6, 0, 2 * kPi);
  cairo_fill(cr);
  setColor(cr, c);
  roundedRect(cr, 8, 23, 4, 4.5, 1);
  cairo_fill(cr);
  roundedRect(cr, 18, 23, 4, 4.5, 1);
  cairo_fill(cr);
  // Mirrors.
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
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, 15, 3.5);
  cairo_line_to(cr, 27.5, 25.5);
  cairo_line_to(cr, 2.5, 25.5);
  cairo_close_path(cr);
  if (on) {
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
  } else {
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 2.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 15, 10.5);
  cairo_line_to(cr, 15, 17.5);
  cairo_stroke(cr);
  cairo_arc(cr, 15, 21.5, 1.5, 0, 2 * kPi);
  cairo_fill(cr);
}

// Settings: a gear with eight teeth.
void drawSettingsIcon(cairo_t* cr, Rgb c, bool on) {
  setColor(cr, c);
  const double cx = 15, cy = 15, outer = 12.5, inner = 9.5;
  const int teeth = 8;
  cairo_new_path(cr);
  for (int i = 0; i < teeth; ++i) {
    double a0 = 2 * kPi * i / teeth;
    double half = kPi / teeth;
    double t0 = a0 - half * 0.45, t1 = a0 + half * 0.45;
    double b0 = a0 + half * 0.75, b1 = a0 + 2 * half - half * 0.75;
    if (i == 0) cairo_move_to(cr, cx + outer * std::cos(t0), cy + outer * std::sin(t0));
    cairo_line_to(cr, cx + outer * std::cos(t0), cy + outer * std::sin(t0));
    cairo_line_to(cr, cx + outer * std::cos(t1), cy + outer * std::sin(t1));
    cairo_line_to(cr, cx + inner * std::cos(b0), cy + inner * std::sin(b0));
    cairo_arc(cr, cx, cy, inner, b0, b1);
    cairo_line_to(cr, cx + outer * std::cos(a0 + 2 * half - half * 0.45),
                  cy + outer * std::sin(a0 + 2 * half - half * 0.45));
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, on ? 4 : 4.5, 2 * kPi, 0);
  if (on) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
}

// --- bars, buttons, panels ------------------------------------------------

// Navigation bar: light grey with a darker half-point line along the bottom.
void drawNavigationBar(cairo_t* cr, double w, double h) {
  cairo_set_source_rgb(cr, 247 / 255.0, 247 / 255.0, 247 / 255.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 175 / 255.0, 175 / 255.0, 175 / 255.0);
  cairo_rectangle(cr, 0, h - 0.5, w, 0.5);
  cairo_fill(cr);
}

// Back button: a chevron pointing left.
void drawBackButton(cairo_t* cr) {
  setColor(cr, kTabOn);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, 10.5, 2.5);
  cairo_line_to(cr, 2.5, 10.5);
  cairo_line_to(cr, 10.5, 18.5);
  cairo_stroke(cr);
}

// A rounded button (30 x 30, stretched with caps of 7 points): a light
// vertical gradient with a grey outline; the pressed look is darker.
void drawRoundedButton(cairo_t* cr, bool pressed) {
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, 0, 0, 30);
  if (pressed) {
    cairo_pattern_add_color_stop_rgb(grad, 0, 0.78, 0.80, 0.83);
    cairo_pattern_add_color_stop_rgb(grad, 1, 0.70, 0.72, 0.75);
  } else {
    cairo_pattern_add_color_stop_rgb(grad, 0, 1.0, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgb(grad, 1, 0.91, 0.92, 0.93);
  }
  roundedRect(cr, 1, 1, 28, 28, 6);
  cairo_set_source(cr, grad);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(grad);
  cairo_set_source_rgb(cr, 0.66, 0.67, 0.69);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Toast bubble: black at 70 % with corners of 4 points (caps of 5).
void drawToast(cairo_t* cr) {
  roundedRect(cr, 0, 0, 12, 12, 4);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_fill(cr);
}

// Alert panel: a white rounded card with a faint outline (caps of 14).
void drawAlertPanel(cairo_t* cr) {
  roundedRect(cr, 0.5, 0.5, 39, 39, 12);
  cairo_set_source_rgba(cr, 0.98, 0.98, 0.98, 0.97);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Section header band (320 x 23): a dark slate gradient with a light top
// edge; headers show it at alpha 0.8 under white bold titles.
void drawSectionHeader(cairo_t* cr) {
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, 0, 0, 23);
  cairo_pattern_add_color_stop_rgb(grad, 0, 0.36, 0.39, 0.42);
  cairo_pattern_add_color_stop_rgb(grad, 1, 0.25, 0.27, 0.30);
  cairo_rectangle(cr, 0, 0, 320, 23);
  cairo_set_source(cr, grad);
  cairo_fill(cr);
  cairo_pattern_destroy(grad);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_rectangle(cr, 0, 0, 320, 0.5);
  cairo_fill(cr);
}

struct Art {
  std::string name;
  double width, height;  // points
  std::function<void(cairo_t*)> draw;
};

std::vector<Art> allArt() {
  std::vector<Art> art;
  struct Tab {
    const char* name;
    void (*draw)(cairo_t*, Rgb, bool);
  };
  const Tab tabs[] = {{"tab_route", drawRouteIcon},
                      {"tab_timetable", drawTimetableIcon},
                      {"tab_bus", drawBusIcon},
                      {"tab_status", drawStatusIcon},
                      {"tab_settings", drawSettingsIcon}};
  for (const Tab& t : tabs) {
    auto draw = t.draw;
    art.push_back({std::string(t.name) + ".png", 30, 30, [draw](cairo_t* cr) { draw(cr, kTabOff, false); }});
    art.push_back({std::string(t.name) + "_on.png", 30, 30, [draw](cairo_t* cr) { draw(cr, kTabOn, true); }});
  }
  // The same icons under the names the application's tab bar asks for:
  // "_1" unselected, "_2" selected.
  const std::pair<const char*, void (*)(cairo_t*, Rgb, bool)> shellTabs[] = {
      {"btn_tb_01", drawRouteIcon}, {"btn_tb_02", drawTimetableIcon}, {"btn_tb_03", drawStatusIcon},
      {"btn_tb_05", drawSettingsIcon}, {"btn_tb_06", drawBusIcon}};
  for (const auto& [name, fn] : shellTabs) {
    auto draw = fn;
    art.push_back({std::string(name) + "_1.png", 30, 30, [draw](cairo_t* cr) { draw(cr, kTabOff, false); }});
    art.push_back({std::string(name) + "_2.png", 30, 30, [draw](cairo_t* cr) { draw(cr, kTabOn, true); }});
  }
  art.push_back({"navigation_bar.png", 10, 44, [](cairo_t* cr) { drawNavigationBar(cr, 10, 44); }});
  art.push_back({"back_button.png", 13, 21, drawBackButton});
  art.push_back({"button_rounded.png", 30, 30, [](cairo_t* cr) { drawRoundedButton(cr, false); }});
  art.push_back({"button_rounded_pressed.png", 30, 30, [](cairo_t* cr) { drawRoundedButton(cr, true); }});
  // The shared button and section header under the names screens use.
  art.push_back({"btn_a_01_1.png", 30, 30, [](cairo_t* cr) { drawRoundedButton(cr, false); }});
  art.push_back({"btn_a_01_2.png", 30, 30, [](cairo_t* cr) { drawRoundedButton(cr, true); }});
  art.push_back({"oth_a_17.png", 320, 23, drawSectionHeader});
  art.push_back({"toast.png", 12, 12, drawToast});
  art.push_back({"alert_panel.png", 40, 40, drawAlertPanel});
  return art;
}

bool writeArt(const Art& a, const std::string& folder) {
  int pw = static_cast<int>(std::lround(a.width * kScale));
  int ph = static_cast<int>(std::lround(a.height * kScale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kScale, kScale);
  a.draw(cr);
  cairo_destroy(cr);
  std::string path = folder + "/" + a.name;
  cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "vt-art: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(st));
    return false;
  }
  std::printf("%s (%d x %d)\n", path.c_str(), pw, ph);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vt-art OUTPUT_FOLDER\n");
    return 2;
  }
  bool ok = true;
  for (const Art& a : allArt()) ok = writeArt(a, argv[1]) && ok;
  return ok ? 0 : 1;
}
