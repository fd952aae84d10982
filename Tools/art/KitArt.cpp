// The shared kit: section header, kit and bar buttons, the bottom sheet, and
// the simulator demo's bar, buttons, toast and alert card.
#include <string>

#include "Draw.h"

namespace art {

namespace {

// Section header band: a dark slate shade with a light top edge; headers show
// it at alpha 0.8 under white bold titles.
void drawSectionHeader(cairo_t* cr, double w, double h) {
  verticalShade(cr, 0, 0, w, h, rgb(92, 99, 107), rgb(64, 69, 76));
  hairline(cr, 0, 0, w, pal::kWhite, 0.25);
}

void drawNavigationBar(cairo_t* cr, double w, double h) {
  setColor(cr, pal::kPaper);
  cairo_paint(cr);
  hairline(cr, 0, h - 0.5, w, rgb(175, 175, 175));
}

void drawBackButton(cairo_t* cr, double, double) {
  setColor(cr, pal::kBlue);
  roundStroke(cr, 3);
  cairo_move_to(cr, 10.5, 2.5);
  cairo_line_to(cr, 2.5, 10.5);
  cairo_line_to(cr, 10.5, 18.5);
  cairo_stroke(cr);
}

void drawToast(cairo_t* cr, double w, double h) { fillRounded(cr, 0, 0, w, h, 4, rgb(0, 0, 0), 0.7); }

void drawAlertPanel(cairo_t* cr, double w, double h) {
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
  setColor(cr, rgb(250, 250, 250), 0.97);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Bottom sheet panel: the dark panel colour with a faint light top edge.
void drawSheetPanel(cairo_t* cr, double w, double h) {
  verticalShade(cr, 0, 0, w, h, rgb(44, 48, 55), rgb(30, 33, 38));
  hairline(cr, 0, 0, w, pal::kWhite, 0.14, 1);
}

// Radio marks of the bottom sheet's rows (30 x 30).
void drawRadio(cairo_t* cr, bool marked, bool onBlue) {
  Rgb ring = onBlue ? pal::kWhite : marked ? pal::kBlue : pal::kMute;
  circle(cr, 15, 15, 12.5);
  setColor(cr, ring);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  if (marked || onBlue) {
    circle(cr, 15, 15, 7);
    setColor(cr, ring);
    cairo_fill(cr);
  }
}

void drawSheetRow(cairo_t* cr, double w, double h, bool pressed) {
  if (pressed) {
    fillRounded(cr, 0, 0, w, h, 6, pal::kBlue);
  } else {
    fillRounded(cr, 0, 0, w, h, 6, rgb(246, 246, 247));
  }
}

// Bar button item backgrounds (caps 5 and 10): plain items are a light pill
// with a hairline, Done items the blue.
void drawBarButton(cairo_t* cr, double w, double h, bool done, bool pressed) {
  if (done) {
    fillRounded(cr, 0.5, 0.5, w - 1, h - 1, 5, pressed ? pal::kBlueDark : pal::kBlue);
  } else if (pressed) {
    shadedRounded(cr, 0.5, 0.5, w - 1, h - 1, 5, rgb(218, 226, 238), rgb(204, 214, 228), pal::kBlue, 0.5);
  } else {
    shadedRounded(cr, 0.5, 0.5, w - 1, h - 1, 5, pal::kWhite, rgb(240, 241, 243), rgb(175, 178, 183));
  }
}

// Toolbar buttons (64 x 34): the glyph in the title grey; pressed, blue on a
// pale blue rounded ground.
void drawToolbarButton(cairo_t* cr, double w, double h, Glyph g, bool solid, bool pressed) {
  if (pressed) fillRounded(cr, 4, 2, w - 8, h - 4, 6, pal::kBlue, 0.14);
  drawGlyphCentred(cr, g, w, h, 24, pressed ? pal::kBlueDark : solid ? pal::kBlue : pal::kText, solid);
}

// Toolbars: a light shade with a hairline along the top.
void drawToolbarGround(cairo_t* cr, double w, double h) {
  verticalShade(cr, 0, 0, w, h, rgb(252, 252, 252), rgb(240, 241, 242));
  hairline(cr, 0, 0, w, pal::kLine);
}

}  // namespace

void addKitArt(Drawings& d) {
  d["oth_a_17"] = drawSectionHeader;
  for (const char* name : {"btn_a_01_1", "button_rounded"}) {
    d[name] = [](cairo_t* cr, double w, double h) { lightButton(cr, 0, 0, w, h, 6); };
  }
  for (const char* name : {"btn_a_01_2", "button_rounded_pressed"}) {
    d[name] = [](cairo_t* cr, double w, double h) { pressedButton(cr, 0, 0, w, h, 6); };
  }
  d["btn_nv_01_1"] = [](cairo_t* cr, double w, double h) { drawBarButton(cr, w, h, false, false); };
  d["btn_nv_01_2"] = [](cairo_t* cr, double w, double h) { drawBarButton(cr, w, h, false, true); };
  d["btn_nv_03_1"] = [](cairo_t* cr, double w, double h) { drawBarButton(cr, w, h, true, false); };
  d["btn_nv_03_2"] = [](cairo_t* cr, double w, double h) { drawBarButton(cr, w, h, true, true); };

  d["bgd_a_01"] = drawSheetPanel;
  d["btn_a_34_1"] = [](cairo_t* cr, double, double) { drawRadio(cr, true, false); };
  d["btn_a_34_2"] = [](cairo_t* cr, double, double) { drawRadio(cr, true, true); };
  d["btn_a_34_3"] = [](cairo_t* cr, double, double) { drawRadio(cr, false, false); };
  d["btn_a_35_1"] = [](cairo_t* cr, double w, double h) { drawSheetRow(cr, w, h, false); };
  d["btn_a_35_2"] = [](cairo_t* cr, double w, double h) { drawSheetRow(cr, w, h, true); };
  d["btn_a_36_1"] = [](cairo_t* cr, double w, double h) { flatButton(cr, 0, 0, w, h, 6, pal::kSteel); };

  struct Tool {
    const char* name;
    Glyph glyph;
    bool solid;
  };
  const Tool tools[] = {{"btn_tl_01", Glyph::Send, false},
                        {"btn_tl_02", Glyph::Bookmark, false},
                        {"btn_tl_03", Glyph::Timetable, false},
                        {"btn_tl_04", Glyph::Clock, false},
                        {"btn_tl_05", Glyph::PassCard, false},
                        {"btn_tl_06", Glyph::Calendar, false},
                        {"btn_tl_09", Glyph::BookmarkCheck, true},
                        {"btn_tl_14", Glyph::Funnel, false}};
  for (const Tool& t : tools) {
    d[std::string(t.name) + "_1"] = [t](cairo_t* cr, double w, double h) {
      drawToolbarButton(cr, w, h, t.glyph, t.solid, false);
    };
    d[std::string(t.name) + "_2"] = [t](cairo_t* cr, double w, double h) {
      drawToolbarButton(cr, w, h, t.glyph, t.solid, true);
    };
  }
  d["bgd_tl_01"] = drawToolbarGround;

  d["navigation_bar"] = drawNavigationBar;
  d["back_button"] = drawBackButton;
  d["toast"] = drawToast;
  d["alert_panel"] = drawAlertPanel;
}

}  // namespace art
