// Service status and travellers' reports: status icons and pills, the
// congestion meter, like marks, report cards and the report form.
#include <string>

#include "Draw.h"

namespace art {

namespace {

// A small standing figure centred on cx, filled or outlined.
void figure(cairo_t* cr, double cx, double cy, Rgb c, bool filled) {
  setColor(cr, c);
  circle(cr, cx, cy - 6.2, 2.1);
  if (filled) {
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy - 0.8, 2.6, kPi, 2 * kPi);
  cairo_line_to(cr, cx + 2.6, cy + 7);
  cairo_line_to(cr, cx - 2.6, cy + 7);
  cairo_close_path(cr);
  if (filled) {
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  }
}

// Congestion (48 x 27): a row of six figures, as many filled in the level's
// colour as the level is high; with no report, six pale outlines.
void drawCongestion(cairo_t* cr, double w, double h, int level, Rgb c) {
  const double step = w / 6;
  for (int i = 0; i < 6; ++i) figure(cr, step * (i + 0.5), h / 2, i < level ? c : pal::kMute, i < level);
}

// Operation (48 x 27): a train in the level's colour and a badge with the
// state's glyph; with no report, pale with a dash.
void drawOperation(cairo_t* cr, double w, double h, Glyph badge, Rgb c, bool report) {
  Rgb tone = report ? c : pal::kMute;
  drawGlyph(cr, Glyph::Train, 1, (h - 26) / 2, 26, tone);
  circle(cr, w - 9, h / 2, 8);
  setColor(cr, pal::kWhite);
  cairo_fill(cr);
  circle(cr, w - 9, h / 2, 7);
  setColor(cr, tone);
  cairo_fill(cr);
  if (report) {
    drawGlyph(cr, badge, w - 15, h / 2 - 6, 12, pal::kWhite);
  } else {
    setColor(cr, pal::kWhite);
    roundStroke(cr, 1.8);
    line(cr, w - 12.5, h / 2, w - 5.5, h / 2);
    cairo_stroke(cr);
  }
}

// The status pill behind a report row's operation text.
void drawPill(cairo_t* cr, double w, double h, Rgb c) { fillRounded(cr, 0, 0, w, h, h / 2, c); }

// The check beside it (12 x 12): the state's glyph in white on its colour.
void drawStatusCheck(cairo_t* cr, double w, double h, Glyph g, Rgb c) {
  circle(cr, w / 2, h / 2, w / 2);
  setColor(cr, pal::kWhite);
  cairo_fill(cr);
  circle(cr, w / 2, h / 2, w / 2 - 1);
  setColor(cr, c);
  cairo_fill(cr);
  drawGlyphCentred(cr, g, w, h, w - 4, pal::kWhite);
}

// The area and company lists' mark: an amber disc with an exclamation mark.
void drawAttentionMark(cairo_t* cr, double w, double h) {
  circle(cr, w / 2, h / 2, w / 2 - 1);
  setColor(cr, pal::kAmber);
  cairo_fill(cr);
  setColor(cr, pal::kWhite);
  roundStroke(cr, 2.2);
  line(cr, w / 2, 5, w / 2, 11);
  cairo_stroke(cr);
  circle(cr, w / 2, 14.6, 1.3);
  cairo_fill(cr);
}

// Report cards (caps 0 and 10): white (pale blue while touched) with rules at
// the top and the foot.
void drawReportCard(cairo_t* cr, double w, double h, bool touched) {
  setColor(cr, touched ? rgb(230, 240, 253) : pal::kWhite);
  cairo_paint(cr);
  hairline(cr, 0, 0, w, pal::kLine);
  hairline(cr, 0, h - 0.5, w, pal::kLine);
}

// Reporters' icons (48 x 48): the service's own reports on the blue with a
// train and a check; travellers without a picture pale with a figure.
void drawReporterIcon(cairo_t* cr, double w, double h, bool official) {
  fillRounded(cr, 0, 0, w, h, 8, official ? pal::kBlue : rgb(214, 218, 223));
  if (official) {
    drawGlyph(cr, Glyph::Station, 9, 8, 30, pal::kWhite);
    circle(cr, w - 11, h - 11, 8);
    setColor(cr, pal::kWhite);
    cairo_fill(cr);
    drawGlyph(cr, Glyph::Check, w - 17, h - 17, 12, pal::kBlue);
  } else {
    drawGlyph(cr, Glyph::Person, 7, 8, 34, pal::kWhite, true);
  }
}

// The report detail's comment balloon (caps 0 and 14): a white card with a
// tail at its top left.
void drawBalloon(cairo_t* cr, double w, double h) {
  const double x = 8, y = 8, bw = w - 16, bh = h - 9, r = 6;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + r, y);
  cairo_line_to(cr, 28, y);
  cairo_line_to(cr, 36, 0.5);
  cairo_line_to(cr, 44, y);
  cairo_arc(cr, x + bw - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + bw - r, y + bh - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + bh - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
  setColor(cr, pal::kWhite);
  cairo_fill_preserve(cr);
  setColor(cr, pal::kLine);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The like button (caps 14): a light pill; once liked (also its disabled
// look), pale blue with a blue rim so that the blue count stays readable.
void drawLikeButton(cairo_t* cr, double w, double h, bool liked) {
  if (liked) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
    setColor(cr, rgb(226, 239, 255));
    cairo_fill_preserve(cr);
    setColor(cr, pal::kLink, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  } else {
    lightButton(cr, 0, 0, w, h, h / 2);
  }
}

// Small panels stretched with caps of 6: the like bar's backing and the report
// form's comment field.
void drawSoftPanel(cairo_t* cr, double w, double h) {
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 5);
  setColor(cr, rgb(250, 250, 251));
  cairo_fill_preserve(cr);
  setColor(cr, pal::kLine);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void drawFieldPanel(cairo_t* cr, double w, double h) {
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 5);
  setColor(cr, pal::kWhite);
  cairo_fill_preserve(cr);
  setColor(cr, rgb(188, 192, 197));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  roundedRect(cr, 1, 1, w - 2, 3, 2);
  setColor(cr, rgb(0, 0, 0), 0.05);
  cairo_fill(cr);
}

}  // namespace

void addStatusArt(Drawings& d) {
  d["ico_a_13"] = drawAttentionMark;

  const Rgb congestion[] = {pal::kGreen, pal::kGreen, pal::kAmber, pal::kAmber, pal::kRed, pal::kRed};
  for (int level = 1; level <= 6; ++level) {
    d["ico_a_" + std::to_string(23 + level)] = [level, c = congestion[level - 1]](cairo_t* cr, double w, double h) {
      drawCongestion(cr, w, h, level, c);
    };
  }
  d["ico_a_39"] = [](cairo_t* cr, double w, double h) { drawCongestion(cr, w, h, 0, pal::kMute); };
  d["ico_a_30"] = [](cairo_t* cr, double w, double h) { drawOperation(cr, w, h, Glyph::Check, pal::kGreen, true); };
  d["ico_a_31"] = [](cairo_t* cr, double w, double h) { drawOperation(cr, w, h, Glyph::Clock, pal::kAmber, true); };
  d["ico_a_32"] = [](cairo_t* cr, double w, double h) { drawOperation(cr, w, h, Glyph::Cross, pal::kRed, true); };
  d["ico_a_40"] = [](cairo_t* cr, double w, double h) { drawOperation(cr, w, h, Glyph::Check, pal::kMute, false); };

  d["oth_a_36"] = [](cairo_t* cr, double w, double h) { drawPill(cr, w, h, pal::kGreen); };
  d["oth_a_38"] = [](cairo_t* cr, double w, double h) { drawPill(cr, w, h, pal::kAmber); };
  d["oth_a_37"] = [](cairo_t* cr, double w, double h) { drawPill(cr, w, h, pal::kRed); };
  d["oth_a_59"] = [](cairo_t* cr, double w, double h) { drawPill(cr, w, h, rgb(200, 203, 207)); };
  d["ico_a_20"] = [](cairo_t* cr, double w, double h) { drawStatusCheck(cr, w, h, Glyph::Check, pal::kGreen); };
  d["ico_a_22"] = [](cairo_t* cr, double w, double h) { drawStatusCheck(cr, w, h, Glyph::Clock, pal::kAmber); };
  d["ico_a_21"] = [](cairo_t* cr, double w, double h) { drawStatusCheck(cr, w, h, Glyph::Cross, pal::kRed); };

  d["ico_a_19_1"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Heart, w, h, w, pal::kGrey); };
  d["ico_a_19_2"] = [](cairo_t* cr, double w, double h) {
    drawGlyphCentred(cr, Glyph::Heart, w, h, w, pal::kLink, true);
  };
  d["btn_a_69_1"] = [](cairo_t* cr, double w, double h) { drawReportCard(cr, w, h, false); };
  d["btn_a_69_2"] = [](cairo_t* cr, double w, double h) { drawReportCard(cr, w, h, true); };
  d["ico_report_verified"] = [](cairo_t* cr, double w, double h) { drawReporterIcon(cr, w, h, true); };
  d["ico_report_other"] = [](cairo_t* cr, double w, double h) { drawReporterIcon(cr, w, h, false); };
  // The report badge of a line row: a link-blue speech bubble the count is written on
  // (the row writes the count in its middle).
  d["ico_report_count"] = [](cairo_t* cr, double w, double h) {
    fillRounded(cr, 0, 0, w, h - 3, (h - 3) / 2, pal::kLink);
    setColor(cr, pal::kLink);
    cairo_move_to(cr, 8, h - 4);
    cairo_line_to(cr, 8, h);
    cairo_line_to(cr, 14, h - 4);
    cairo_close_path(cr);
    cairo_fill(cr);
  };
  d["ico_nv_10"] = [](cairo_t* cr, double w, double h) { drawGlyphCentred(cr, Glyph::Send, w, h, w, pal::kBlue); };
  d["oth_a_57"] = drawBalloon;
  d["btn_a_56_1"] = [](cairo_t* cr, double w, double h) { drawLikeButton(cr, w, h, false); };
  d["btn_a_56_2"] = [](cairo_t* cr, double w, double h) { drawLikeButton(cr, w, h, true); };
  d["oth_a_41"] = drawSoftPanel;
  d["oth_a_12"] = drawFieldPanel;
}

}  // namespace art
