// Timetables: the one-train and one-bus grids (also opened from a route leg),
// the list's marks, the filter rows and the departure detail.
#include <string>

#include "Draw.h"

namespace art {

namespace {

constexpr Rgb kCellLine = rgb(214, 216, 219);       // rules between light cells
constexpr Rgb kStationRow = rgb(62, 66, 71);        // the dark station column
constexpr Rgb kChosenTop = rgb(28, 138, 255);       // chosen cells shade from this
constexpr Rgb kChosenBottom = rgb(0, 104, 222);     // to this

// Light grid cells: white with a rule at the foot and at the right edge (a
// 64-point cell keeps its rule however wide the column it tiles).
void drawGridCell(cairo_t* cr, double w, double h, double cellWidth) {
  setColor(cr, pal::kWhite);
  cairo_paint(cr);
  hairline(cr, 0, h - 0.5, w, kCellLine);
  for (double x = cellWidth; x <= w + 0.01; x += cellWidth) hairline(cr, x - 0.5, 0, 0.5, kCellLine, 0.8, h);
}

// The same cell chosen: the blue with light rules.
void drawChosenCell(cairo_t* cr, double w, double h, double cellWidth) {
  verticalShade(cr, 0, 0, w, h, kChosenTop, kChosenBottom);
  hairline(cr, 0, h - 0.5, w, pal::kWhite, 0.25);
  for (double x = cellWidth; x <= w + 0.01; x += cellWidth) hairline(cr, x - 0.5, 0, 0.5, pal::kWhite, 0.2, h);
}

// Column headers and footers: paper shade (or the blue when chosen) with a
// rule at the foot or the top; headers wider than one cell show the cell
// rules in their lower half, under the column captions.
void drawHeader(cairo_t* cr, double w, double h, double cellWidth, bool chosen, bool footer) {
  if (chosen) {
    verticalShade(cr, 0, 0, w, h, kChosenTop, kChosenBottom);
  } else {
    verticalShade(cr, 0, 0, w, h, footer ? rgb(238, 239, 241) : rgb(252, 252, 253),
                  footer ? rgb(248, 248, 249) : rgb(233, 235, 238));
  }
  Rgb rule = chosen ? pal::kWhite : rgb(196, 199, 203);
  double alpha = chosen ? 0.3 : 1;
  hairline(cr, 0, footer ? 0 : h - 0.5, w, rule, alpha);
  hairline(cr, w - 0.5, 0, 0.5, rule, alpha * 0.7, h);
  if (w > cellWidth + 1) {
    for (double x = cellWidth; x < w - 1; x += cellWidth) hairline(cr, x - 0.25, 20, 0.5, rule, alpha * 0.7, h - 26);
  }
}

// The band behind the first and last station names.
void drawStationBand(cairo_t* cr, double w, double h) {
  verticalShade(cr, 0, 0, w, h, rgb(250, 250, 251), rgb(232, 234, 237));
  hairline(cr, 0, 0, w, pal::kWhite, 0.9);
  hairline(cr, 0, h - 0.5, w, rgb(190, 193, 198));
}

// The station column's backing (stretched below a 20-point top) and its rows.
void drawStationBacking(cairo_t* cr, double w, double h) {
  setColor(cr, kStationRow);
  cairo_paint(cr);
  verticalShade(cr, 0, 0, w, 20, rgb(78, 83, 89), kStationRow);
  hairline(cr, w - 0.5, 0, 0.5, rgb(0, 0, 0), 0.3, h);
}

void drawStationRow(cairo_t* cr, double w, double h) {
  setColor(cr, kStationRow);
  cairo_paint(cr);
  hairline(cr, 0, h - 0.5, w, pal::kWhite, 0.1);
}

void drawChosenStation(cairo_t* cr, double w, double h) {
  verticalShade(cr, 0, 0, w, h, kChosenTop, kChosenBottom);
  hairline(cr, 0, 0, 3, pal::kWhite, 0.9, h);
}

// The first-train mark of a departure row (12 x 32): a navy tag with a rising
// sun over an upward arrow.
void drawFirstTrainMark(cairo_t* cr, double w, double h) {
  fillRounded(cr, 0, 0, w, h, 3, pal::kNavy);
  drawGlyph(cr, Glyph::Sunrise, 1, 2.5, w - 2, pal::kWhite);
  setColor(cr, pal::kWhite);
  roundStroke(cr, 1.3);
  line(cr, w / 2, h - 4, w / 2, h - 13);
  cairo_move_to(cr, w / 2 - 2.8, h - 10.5);
  cairo_line_to(cr, w / 2, h - 13.3);
  cairo_line_to(cr, w / 2 + 2.8, h - 10.5);
  cairo_stroke(cr);
}

// Filter rows: white with a rule at the foot; chosen rows pale blue.
void drawFilterRow(cairo_t* cr, double w, double h, bool chosen) {
  setColor(cr, chosen ? rgb(226, 239, 255) : pal::kWhite);
  cairo_paint(cr);
  hairline(cr, 0, h - 0.5, w, rgb(205, 205, 205));
}

// The revision line over the departure detail (tiled across).
void drawRevisionLine(cairo_t* cr, double w, double h) {
  verticalShade(cr, 0, 0, w, h, rgb(236, 237, 239), rgb(226, 228, 231));
  hairline(cr, 0, h - 0.5, w, rgb(193, 193, 193));
}

// The departure detail's count-down panel: a white card with a clock before
// the "time until departure" caption.
void drawCountdownPanel(cairo_t* cr, double w, double h) {
  verticalShade(cr, 0, 0, w, h, pal::kWhite, rgb(244, 245, 247));
  hairline(cr, 0, 0, w, rgb(193, 193, 193));
  hairline(cr, 0, 0.5, w, pal::kWhite);
  hairline(cr, 16, 58, w - 32, rgb(222, 224, 227));
  drawGlyph(cr, Glyph::Clock, 30, 30, 18, pal::kGrey);
}

}  // namespace

void addTimetableArt(Drawings& d) {
  d["oth_a_23"] = drawStationBand;
  d["oth_a_24"] = drawStationBacking;
  d["oth_a_25"] = drawStationRow;
  d["oth_a_26"] = drawChosenStation;
  d["oth_a_28"] = [](cairo_t* cr, double w, double h) { drawGridCell(cr, w, h, 64); };
  d["oth_a_44"] = [](cairo_t* cr, double w, double h) { drawChosenCell(cr, w, h, 64); };
  d["oth_a_29"] = [](cairo_t* cr, double w, double h) { drawChosenCell(cr, w, h, 1e9); };
  d["oth_a_45"] = [](cairo_t* cr, double w, double h) { drawHeader(cr, w, h, 64, false, false); };
  d["oth_a_46"] = [](cairo_t* cr, double w, double h) { drawHeader(cr, w, h, 64, true, false); };
  d["oth_a_55"] = [](cairo_t* cr, double w, double h) { drawHeader(cr, w, h, 64, false, true); };
  d["oth_a_56"] = [](cairo_t* cr, double w, double h) { drawHeader(cr, w, h, 64, true, true); };
  d["oth_a_27"] = [](cairo_t* cr, double w, double h) { drawHeader(cr, w, h, 64, false, false); };
  d["oth_a_58"] = [](cairo_t* cr, double w, double h) { drawHeader(cr, w, h, 64, true, false); };
  d["oth_a_62"] = [](cairo_t* cr, double w, double h) { drawHeader(cr, w, h, 120, false, false); };
  d["oth_a_63"] = [](cairo_t* cr, double w, double h) { drawHeader(cr, w, h, 120, true, false); };
  d["oth_a_64"] = [](cairo_t* cr, double w, double h) { drawGridCell(cr, w, h, 120); };
  d["oth_a_65"] = [](cairo_t* cr, double w, double h) { drawChosenCell(cr, w, h, 1e9); };
  d["oth_a_66"] = [](cairo_t* cr, double w, double h) { drawHeader(cr, w, h, 120, false, true); };

  d["ico_nv_11"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Reload, w, h, w, pal::kBlue); };
  d["ico_a_11"] = drawFirstTrainMark;
  d["btn_a_40_1"] = [](cairo_t* cr, double w, double h) { drawFilterRow(cr, w, h, false); };
  d["btn_a_40_2"] = [](cairo_t* cr, double w, double h) { drawFilterRow(cr, w, h, true); };
  d["oth_a_20"] = drawRevisionLine;
  d["oth_a_22"] = drawCountdownPanel;
  // The departure detail's two buttons: route search in the blue, the
  // one-train timetable (and the notice link) in navy.
  d["btn_a_47_1"] = [](cairo_t* cr, double w, double h) { flatButton(cr, 0, 0, w, h, 8, pal::kBlue); };
  d["btn_a_47_2"] = [](cairo_t* cr, double w, double h) { flatButton(cr, 0, 0, w, h, 8, pal::kBlueDark); };
  d["btn_a_46_1"] = [](cairo_t* cr, double w, double h) { flatButton(cr, 0, 0, w, h, 8, pal::kNavy); };
  d["btn_a_46_2"] = [](cairo_t* cr, double w, double h) {
    flatButton(cr, 0, 0, w, h, 8, mix(pal::kNavy, rgb(0, 0, 0), 0.3));
  };
}

}  // namespace art
