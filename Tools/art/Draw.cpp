/*
 * Gathers the application's drawings into one collection by name and supplies cairo helpers for
 * drawing: rounded shapes, shades, button faces and a set of glyphs. Path helpers such as
 * roundedRect(), circle() and line() only add to the current path, and the fill or stroke that
 * follows consumes it, so several shapes can share one call. Glyphs are laid out in a 24 x 24 box,
 * which drawGlyph() scales to the wanted size, while GlyphPen decides whether a part is stroked,
 * filled or cut out. Colour, line width and operator are cairo state that stays set, so the order
 * of calls matters.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace art {

// Each group adds its own drawings. A new group must be called here too, or vt-art reports its
// table rows as having no drawing.
Drawings allDrawings() {
  Drawings d;
  addTabArt(d);
  addKitArt(d);
  addRouteSearchArt(d);
  addRouteDetailArt(d);
  addTimetableArt(d);
  addStatusArt(d);
  addPersonalArt(d);
  return d;
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Blends channel by channel: t = 0 gives a, t = 1 gives b. t is not clamped, so values outside 0
// to 1 overshoot. Mixing 0.8 a quarter of the way to black gives 0.6.
Rgb mix(Rgb a, Rgb b, double t) { return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so opposite corners never overlap: a 40 x 20 box
  // asked for 15 gets 10 and has round ends. A negative radius becomes a square corner.
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  // Starts a fresh piece so that no line is drawn from an earlier current point to the first arc.
  // Cairo itself joins the four arcs with the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void fillRounded(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c, double alpha) {
  roundedRect(cr, x, y, w, h, r);
  setColor(cr, c, alpha);
  cairo_fill(cr);
}

void shadedRounded(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, Rgb outline,
                   double outlineAlpha) {
  // The shade runs over the shape's own height, from y to y + h, so it looks the same wherever the
  // shape is placed.
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(grad, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(grad, 1, bottom.r, bottom.g, bottom.b);
  roundedRect(cr, x, y, w, h, r);
  cairo_set_source(cr, grad);
  cairo_fill(cr);
  // Only drops this function's reference; the context holds its own for as long as the pattern is
  // its source.
  cairo_pattern_destroy(grad);
  if (outlineAlpha > 0) {
    // Pulled in by half the line width so that the stroke stays wholly inside the shape. At two
    // pixels a point the 0.5 line is one pixel, and with edges on the pixel grid it fills that
    // pixel instead of smearing over two.
    roundedRect(cr, x + 0.25, y + 0.25, w - 0.5, h - 0.5, std::max(0.0, r - 0.25));
    setColor(cr, outline, outlineAlpha);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  }
}

// Added as a separate closed piece, so several circles can be gathered and filled together, as the
// knobs of Glyph::Sliders are.
void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

// Sets only the pen, and the setting stays on the context for later strokes until something
// changes or restores it.
void roundStroke(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

void hairline(cairo_t* cr, double x, double y, double w, Rgb c, double alpha, double h) {
  cairo_rectangle(cr, x, y, w, h);
  setColor(cr, c, alpha);
  cairo_fill(cr);
}

// Unlike shadedRounded(), both ends share one alpha, so what lies beneath can show through evenly.
void verticalShade(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom, double alpha) {
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(grad, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(grad, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, grad);
  cairo_fill(cr);
  cairo_pattern_destroy(grad);
}

// The inset of 0.5 leaves a one-pixel clear rim at scale 2. pressedButton() uses the same inset,
// so the two faces line up when one replaces the other.
void lightButton(cairo_t* cr, double x, double y, double w, double h, double radius) {
  shadedRounded(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius, pal::kWhite, rgb(233, 235, 237), rgb(168, 171, 176));
}

void pressedButton(cairo_t* cr, double x, double y, double w, double h, double radius) {
  shadedRounded(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius, rgb(112, 120, 130), rgb(92, 99, 108), pal::kSlate, 0.6);
}

void flatButton(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb fill) {
  // The darker shape is laid down at full height and the fill covers all but its last point,
  // leaving a lip along the bottom edge. For h = 44 the fill ends at 43.
  fillRounded(cr, x, y, w, h, radius, mix(fill, rgb(0, 0, 0), 0.25));
  fillRounded(cr, x, y, w, h - 1, radius, fill);
}

namespace {

// Draws a glyph's parts: the body (stroked, or filled when solid), the inner
// details (in the colour, or cut out of a solid body) and the outer details
// (always in the colour). The glyph is drawn into a group so that cut-outs
// never reach what lies beneath it.
class GlyphPen {
 public:
  GlyphPen(cairo_t* cr, Rgb c, bool solid) : cr_(cr), c_(c), solid_(solid) {}
  cairo_t* cr() const { return cr_; }
  bool solid() const { return solid_; }

  // The current path as the body.
  void body() {
    setColor(cr_, c_);
    if (solid_) {
      // Keeps the path so that the stroke below can use it again. The stroke reaches 1 unit
      // outside the path in both modes, so solid and outlined glyphs are equally large: the
      // clock's circle of radius 9 ends at 10 either way.
      cairo_fill_preserve(cr_);
    }
    roundStroke(cr_, 2);
    cairo_stroke(cr_);
  }
  // The current path stroked as an inner detail of `width`.
  void innerStroke(double width = 2) {
    // inner() may switch the operator to CLEAR, so outer() has to follow the drawing; otherwise
    // the next body or detail would erase instead of paint.
    inner();
    roundStroke(cr_, width);
    cairo_stroke(cr_);
    outer();
  }
  // The current path filled as an inner detail.
  void innerFill() {
    inner();
    cairo_fill(cr_);
    outer();
  }
  void outerStroke(double width = 2) {
    outer();
    roundStroke(cr_, width);
    cairo_stroke(cr_);
  }
  void outerFill() {
    outer();
    cairo_fill(cr_);
  }

 private:
  // In a solid glyph the detail becomes a hole through the body. CLEAR ignores the source colour,
  // so none is set; the outlined case relies on the operator already being OVER.
  void inner() {
    if (solid_) {
      cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    } else {
      setColor(cr_, c_);
    }
  }
  void outer() {
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    setColor(cr_, c_);
  }

  cairo_t* cr_;
  Rgb c_;
  bool solid_;
};

// Ten corners, 36 degrees apart, alternate between the two radii, starting straight up. For
// Glyph::Star the first corner is at (12, 3), 10 above the centre at (12, 13).
void star(cairo_t* cr, double cx, double cy, double outer, double inner) {
  for (int i = 0; i < 10; ++i) {
    double a = -kPi / 2 + i * kPi / 5;
    double r = i % 2 == 0 ? outer : inner;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

void gear(cairo_t* cr, double cx, double cy, double outer, double inner, int teeth) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < teeth; ++i) {
    double a0 = 2 * kPi * i / teeth;
    // Half of one tooth's share of the circle; with 8 teeth this is 22.5 degrees. The tooth is
    // flat for about 10 degrees either side of its middle, slopes down to the inner radius at
    // about 17, and an arc then runs to about 28, where the next tooth starts to rise.
    double half = kPi / teeth;
    double t0 = a0 - half * 0.45, t1 = a0 + half * 0.45;
    double b0 = a0 + half * 0.75, b1 = a0 + 2 * half - half * 0.75;
    if (i == 0) cairo_move_to(cr, cx + outer * std::cos(t0), cy + outer * std::sin(t0));
    cairo_line_to(cr, cx + outer * std::cos(t0), cy + outer * std::sin(t0));
    cairo_line_to(cr, cx + outer * std::cos(t1), cy + outer * std::sin(t1));
    cairo_line_to(cr, cx + inner * std::cos(b0), cy + inner * std::sin(b0));
    cairo_arc(cr, cx, cy, inner, b0, b1);
  }
  cairo_close_path(cr);
}

void arrowHead(cairo_t* cr, double x, double y, double dx, double dy, double size) {
  // The direction may have any length except zero, which would divide by zero. The point (x, y)
  // lies inside the head, not at its tip: with size 7 the tip is 4.2 ahead, the base 3.5 behind
  // and 8.4 wide.
  double len = std::hypot(dx, dy);
  dx /= len;
  dy /= len;
  cairo_move_to(cr, x + dx * size * 0.6, y + dy * size * 0.6);
  cairo_line_to(cr, x - dx * size * 0.5 - dy * size * 0.6, y - dy * size * 0.5 + dx * size * 0.6);
  cairo_line_to(cr, x - dx * size * 0.5 + dy * size * 0.6, y - dy * size * 0.5 - dx * size * 0.6);
  cairo_close_path(cr);
}

// Coordinates are in the 24 x 24 box with y pointing down. Each case has to end its paths with a
// fill or stroke, since a leftover path would be drawn with whatever comes next. Cases that use
// only outer parts look the same whether solid or not.
void drawGlyphUnit(GlyphPen& p, Glyph g) {
  cairo_t* cr = p.cr();
  switch (g) {
    case Glyph::Clock:
      circle(cr, 12, 12, 9);
      p.body();
      cairo_move_to(cr, 12, 6.5);
      cairo_line_to(cr, 12, 12);
      cairo_line_to(cr, 16, 14.5);
      p.innerStroke();
      break;
    case Glyph::Calendar:
      roundedRect(cr, 3.5, 5, 17, 15.5, 2.5);
      p.body();
      line(cr, 3.5, 10, 20.5, 10);
      p.innerStroke(1.6);
      for (double x : {8.0, 12.0, 16.0}) {
        for (double y : {13.5, 17.0}) {
          // Leaves out the last of the six places, so five day dots are drawn.
          if (x == 16.0 && y == 17.0) continue;
          circle(cr, x, y, 1.1);
          p.innerFill();
        }
      }
      line(cr, 8, 2.8, 8, 6.5);
      line(cr, 16, 2.8, 16, 6.5);
      p.outerStroke();
      break;
    case Glyph::Magnifier:
      circle(cr, 10.5, 10.5, 6.5);
      p.body();
      // The handle starts at 15.4 on the diagonal while the lens rim, 7.5 from its centre with the
      // stroke, reaches about 15.8, so the two join without a gap.
      line(cr, 15.4, 15.4, 20.5, 20.5);
      p.outerStroke(2.6);
      break;
    case Glyph::Research:
      circle(cr, 10.5, 10.5, 6.5);
      p.body();
      circle(cr, 10.5, 10.5, 2.3);
      p.innerFill();
      line(cr, 15.4, 15.4, 20.5, 20.5);
      p.outerStroke(2.6);
      break;
    case Glyph::Sunrise:
      cairo_new_sub_path(cr);
      // With y pointing down, the angles from pi to 2 pi cover the upper half, and closing the
      // path draws the flat edge on the horizon at y = 18.
      cairo_arc(cr, 12, 18, 5.5, kPi, 2 * kPi);
      cairo_close_path(cr);
      p.body();
      line(cr, 2.5, 18, 21.5, 18);
      // Negative angles point upwards. Each ray runs from 8.2 to 10.5 units from the sun's centre,
      // clear of its edge; the middle one goes from y = 9.8 to 7.5.
      for (double deg : {-160.0, -125.0, -90.0, -55.0, -20.0}) {
        double a = deg * kPi / 180;
        line(cr, 12 + 8.2 * std::cos(a), 18 + 8.2 * std::sin(a), 12 + 10.5 * std::cos(a), 18 + 10.5 * std::sin(a));
      }
      line(cr, 6.5, 21.5, 17.5, 21.5);
      p.outerStroke(1.8);
      break;
    case Glyph::Moon:
      circle(cr, 11, 13, 8.5);
      p.outerFill();
      // The crescent is a full disc with a second, shifted disc erased from it, in both modes.
      // This works only inside the group that drawGlyph() opens; the operator goes back to OVER
      // before the stars are drawn.
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      circle(cr, 15.5, 9.5, 7);
      cairo_fill(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      circle(cr, 19, 4.5, 1.4);
      p.outerFill();
      circle(cr, 21, 10, 0.9);
      p.outerFill();
      break;
    case Glyph::Info:
      circle(cr, 12, 12, 9.5);
      p.body();
      circle(cr, 12, 7.5, 1.5);
      p.innerFill();
      line(cr, 12, 11, 12, 17);
      p.innerStroke(2.4);
      break;
    case Glyph::Star:
      star(cr, 12, 13, 10, 4.4);
      p.body();
      break;
    case Glyph::Pin:
      cairo_new_sub_path(cr);
      // The arc covers 252 degrees and leaves the bottom open from 36 to 144 degrees. The line to
      // (12, 21.5) and the closing line turn that opening into the point.
      cairo_arc(cr, 12, 9.5, 7, 0.8 * kPi, 2.2 * kPi);
      cairo_line_to(cr, 12, 21.5);
      cairo_close_path(cr);
      p.body();
      circle(cr, 12, 9.5, 2.5);
      // A solid pin has a round hole; an outlined one has a ring, since a filled dot would come
      // from innerFill() there.
      if (p.solid()) {
        p.innerFill();
      } else {
        p.innerStroke(1.8);
      }
      break;
    case Glyph::Station:
      roundedRect(cr, 5.5, 2.5, 13, 15.5, 3.5);
      p.body();
      roundedRect(cr, 8.3, 5.5, 7.4, 4.8, 1);
      p.innerFill();
      circle(cr, 9, 14.3, 1.2);
      p.innerFill();
      circle(cr, 15, 14.3, 1.2);
      p.innerFill();
      line(cr, 8.5, 18.5, 6.5, 21.5);
      line(cr, 15.5, 18.5, 17.5, 21.5);
      p.outerStroke(1.8);
      break;
    case Glyph::Bus:
      roundedRect(cr, 4.5, 2.5, 15, 16.5, 3);
      p.body();
      roundedRect(cr, 7.2, 5.5, 9.6, 6, 1);
      p.innerFill();
      circle(cr, 8.5, 15.3, 1.2);
      p.innerFill();
      circle(cr, 15.5, 15.3, 1.2);
      p.innerFill();
      roundedRect(cr, 6.5, 19, 3, 2.8, 0.8);
      p.outerFill();
      roundedRect(cr, 14.5, 19, 3, 2.8, 0.8);
      p.outerFill();
      // The mirrors are two open lines in one path; the second move starts the right one without
      // joining it to the left.
      cairo_move_to(cr, 4.5, 7);
      cairo_line_to(cr, 2.5, 7);
      cairo_line_to(cr, 2.5, 10);
      cairo_move_to(cr, 19.5, 7);
      cairo_line_to(cr, 21.5, 7);
      cairo_line_to(cr, 21.5, 10);
      p.outerStroke(1.6);
      break;
    case Glyph::Locate:
      circle(cr, 12, 12, 7);
      p.body();
      circle(cr, 12, 12, 2.8);
      p.innerFill();
      line(cr, 12, 1.5, 12, 4.5);
      line(cr, 12, 19.5, 12, 22.5);
      line(cr, 1.5, 12, 4.5, 12);
      line(cr, 19.5, 12, 22.5, 12);
      p.outerStroke();
      break;
    case Glyph::Home:
      cairo_move_to(cr, 12, 3.5);
      cairo_line_to(cr, 20.5, 11.5);
      cairo_line_to(cr, 18, 11.5);
      cairo_line_to(cr, 18, 20.5);
      cairo_line_to(cr, 6, 20.5);
      cairo_line_to(cr, 6, 11.5);
      cairo_line_to(cr, 3.5, 11.5);
      cairo_close_path(cr);
      p.body();
      roundedRect(cr, 10, 14, 4, 6.5, 0.8);
      p.innerFill();
      break;
    case Glyph::Plus:
      // Solid is a different shape here: a disc with the plus cut out of it. Otherwise the plus
      // stands alone and larger, with no disc.
      if (p.solid()) {
        circle(cr, 12, 12, 10.5);
        p.body();
        line(cr, 12, 6.5, 12, 17.5);
        line(cr, 6.5, 12, 17.5, 12);
        p.innerStroke(2.6);
      } else {
        line(cr, 12, 4.5, 12, 19.5);
        line(cr, 4.5, 12, 19.5, 12);
        p.outerStroke(2.4);
      }
      break;
    case Glyph::Reload: {
      // The arc leaves a gap of 1.4 radians, about 80 degrees, around the top. The arrow head
      // needs about 32 degrees of that ahead of the arc's end, so it does not run into the start.
      double r = 7.5, a0 = -kPi / 2 + 0.5, a1 = -kPi / 2 + 2 * kPi - 0.9;
      cairo_new_sub_path(cr);
      cairo_arc(cr, 12, 12.5, r, a0, a1);
      p.outerStroke(2.2);
      double ex = 12 + r * std::cos(a1), ey = 12.5 + r * std::sin(a1);
      // The direction passed is the circle's tangent at the arc's end, clockwise on screen, so the
      // head follows if a1 or r is changed.
      arrowHead(cr, ex, ey, -std::sin(a1), std::cos(a1), 7);
      p.outerFill();
      break;
    }
    case Glyph::Send:
      cairo_move_to(cr, 2.5, 11);
      cairo_line_to(cr, 21.5, 3);
      cairo_line_to(cr, 15, 21);
      cairo_line_to(cr, 11.2, 13.3);
      cairo_close_path(cr);
      p.body();
      // The fold runs from the notch to the nose, both corners of the outline above; move them
      // together.
      line(cr, 11.2, 13.3, 21.5, 3);
      p.innerStroke(1.6);
      break;
    case Glyph::Funnel:
      cairo_move_to(cr, 3.5, 4.5);
      cairo_line_to(cr, 20.5, 4.5);
      cairo_line_to(cr, 14, 12.5);
      cairo_line_to(cr, 14, 19);
      cairo_line_to(cr, 10, 21.5);
      cairo_line_to(cr, 10, 12.5);
      cairo_close_path(cr);
      p.body();
      break;
    case Glyph::PassCard:
      roundedRect(cr, 2.5, 5.5, 19, 13.5, 2.5);
      p.body();
      cairo_rectangle(cr, 3, 8.7, 18, 2.4);
      p.innerFill();
      line(cr, 5.8, 15.3, 10.5, 15.3);
      p.innerStroke(1.6);
      roundedRect(cr, 14.2, 13, 4.6, 3.6, 0.8);
      p.innerFill();
      break;
    // Both share the ribbon and differ only in the mark on it, a tick or a plus, which is stroked
    // by the same call after the branch.
    case Glyph::Bookmark:
    case Glyph::BookmarkCheck:
      cairo_move_to(cr, 6.5, 4.5);
      // The control points sit 1.1 from the ends of a corner of radius 2, about 0.55 of it, the
      // usual way to come close to a quarter circle.
      cairo_curve_to(cr, 6.5, 3.4, 7.4, 2.5, 8.5, 2.5);
      cairo_line_to(cr, 15.5, 2.5);
      cairo_curve_to(cr, 16.6, 2.5, 17.5, 3.4, 17.5, 4.5);
      cairo_line_to(cr, 17.5, 21.5);
      cairo_line_to(cr, 12, 17);
      cairo_line_to(cr, 6.5, 21.5);
      cairo_close_path(cr);
      p.body();
      if (g == Glyph::BookmarkCheck) {
        cairo_move_to(cr, 9, 9.5);
        cairo_line_to(cr, 11.3, 12);
        cairo_line_to(cr, 15.2, 7.2);
      } else {
        line(cr, 12, 6.3, 12, 12.7);
        line(cr, 8.8, 9.5, 15.2, 9.5);
      }
      p.innerStroke(1.8);
      break;
    case Glyph::Timetable:
      roundedRect(cr, 3, 2.5, 14, 18.5, 2.5);
      p.body();
      line(cr, 6.3, 7, 13.7, 7);
      line(cr, 6.3, 11, 11.5, 11);
      line(cr, 6.3, 15, 9.5, 15);
      p.innerStroke(1.6);
      // Erases room for the small clock, so it must come after the page and its lines and before
      // the clock itself. The clock's rim reaches 5.9 from its centre and the hole 6.8, which
      // leaves a clear ring of 0.9 around it.
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      circle(cr, 17, 17, 6.8);
      cairo_fill(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      circle(cr, 17, 17, 5);
      p.outerStroke(1.8);
      cairo_move_to(cr, 17, 14.3);
      cairo_line_to(cr, 17, 17);
      cairo_line_to(cr, 18.8, 18.2);
      p.outerStroke(1.5);
      break;
    case Glyph::Cars:
      roundedRect(cr, 1.5, 11, 6.4, 10, 1.5);
      roundedRect(cr, 16.1, 11, 6.4, 10, 1.5);
      p.outerStroke(1.6);
      // Only the middle car is filled. The outer cars' strokes end at 8.7 and 15.3, just short of
      // its sides at 8.8 and 15.2, so the three stay apart.
      roundedRect(cr, 8.8, 11, 6.4, 10, 1.5);
      p.outerFill();
      line(cr, 12, 2, 12, 7.8);
      p.outerStroke(1.8);
      cairo_move_to(cr, 8.8, 5.2);
      cairo_line_to(cr, 12, 8.4);
      cairo_line_to(cr, 15.2, 5.2);
      p.outerStroke(1.8);
      break;
    case Glyph::Map:
      cairo_move_to(cr, 3, 6);
      cairo_line_to(cr, 9, 3.5);
      cairo_line_to(cr, 15, 6);
      cairo_line_to(cr, 21, 3.5);
      cairo_line_to(cr, 21, 18);
      cairo_line_to(cr, 15, 20.5);
      cairo_line_to(cr, 9, 18);
      cairo_line_to(cr, 3, 20.5);
      cairo_close_path(cr);
      p.body();
      // The folds join the corners of the outline at x = 9 and x = 15, so their ends must match
      // those points.
      line(cr, 9, 3.5, 9, 18);
      line(cr, 15, 6, 15, 20.5);
      p.innerStroke(1.6);
      break;
    case Glyph::Return:
      line(cr, 4, 8, 19, 8);
      cairo_move_to(cr, 15.5, 4.5);
      cairo_line_to(cr, 19.5, 8);
      cairo_line_to(cr, 15.5, 11.5);
      line(cr, 20, 16, 5, 16);
      cairo_move_to(cr, 8.5, 12.5);
      cairo_line_to(cr, 4.5, 16);
      cairo_line_to(cr, 8.5, 19.5);
      p.outerStroke();
      break;
    case Glyph::Report:
      cairo_new_sub_path(cr);
      cairo_move_to(cr, 6.5, 3.5);
      cairo_line_to(cr, 17.5, 3.5);
      cairo_curve_to(cr, 19.4, 3.5, 21, 5.1, 21, 7);
      cairo_line_to(cr, 21, 13.5);
      cairo_curve_to(cr, 21, 15.4, 19.4, 17, 17.5, 17);
      cairo_line_to(cr, 12, 17);
      cairo_line_to(cr, 7, 21.5);
      cairo_line_to(cr, 7, 17);
      cairo_line_to(cr, 6.5, 17);
      cairo_curve_to(cr, 4.6, 17, 3, 15.4, 3, 13.5);
      cairo_line_to(cr, 3, 7);
      cairo_curve_to(cr, 3, 5.1, 4.6, 3.5, 6.5, 3.5);
      cairo_close_path(cr);
      p.body();
      line(cr, 12, 6.8, 12, 10.8);
      p.innerStroke(2.2);
      circle(cr, 12, 13.8, 1.3);
      p.innerFill();
      break;
    case Glyph::ChevronLeft:
      cairo_move_to(cr, 15, 4.5);
      cairo_line_to(cr, 8, 12);
      cairo_line_to(cr, 15, 19.5);
      p.outerStroke(2.6);
      break;
    case Glyph::ChevronRight:
      cairo_move_to(cr, 9, 4.5);
      cairo_line_to(cr, 16, 12);
      cairo_line_to(cr, 9, 19.5);
      p.outerStroke(2.6);
      break;
    case Glyph::ChevronDown:
      cairo_move_to(cr, 4.5, 9);
      cairo_line_to(cr, 12, 16);
      cairo_line_to(cr, 19.5, 9);
      p.outerStroke(2.6);
      break;
    case Glyph::Cross:
      line(cr, 6, 6, 18, 18);
      line(cr, 18, 6, 6, 18);
      p.outerStroke(2.6);
      break;
    case Glyph::Check:
      cairo_move_to(cr, 4.5, 12.5);
      cairo_line_to(cr, 9.5, 17.5);
      cairo_line_to(cr, 19.5, 6.5);
      p.outerStroke(2.8);
      break;
    case Glyph::Heart:
      // The outline starts at the bottom tip and its control points mirror each other about x =
      // 12; a change on one side needs its twin on the other.
      cairo_move_to(cr, 12, 20.5);
      cairo_curve_to(cr, 5, 15.5, 2.5, 12, 2.5, 8.5);
      cairo_curve_to(cr, 2.5, 5.5, 4.8, 3.5, 7.5, 3.5);
      cairo_curve_to(cr, 9.5, 3.5, 11.2, 4.7, 12, 6.5);
      cairo_curve_to(cr, 12.8, 4.7, 14.5, 3.5, 16.5, 3.5);
      cairo_curve_to(cr, 19.2, 3.5, 21.5, 5.5, 21.5, 8.5);
      cairo_curve_to(cr, 21.5, 12, 19, 15.5, 12, 20.5);
      cairo_close_path(cr);
      p.body();
      break;
    case Glyph::Bulb:
      cairo_new_sub_path(cr);
      // Leaves the bottom of the circle open; the lines narrow it to a neck 5.2 wide at y = 16.5,
      // above the two strokes of the base.
      cairo_arc(cr, 12, 9.5, 6.8, 0.78 * kPi, 2.22 * kPi);
      cairo_line_to(cr, 14.6, 16.5);
      cairo_line_to(cr, 9.4, 16.5);
      cairo_close_path(cr);
      p.body();
      cairo_move_to(cr, 10, 10.5);
      cairo_line_to(cr, 12, 12.5);
      cairo_line_to(cr, 14, 10.5);
      p.innerStroke(1.5);
      line(cr, 9.5, 19.3, 14.5, 19.3);
      line(cr, 10.7, 22, 13.3, 22);
      p.outerStroke(1.8);
      break;
    case Glyph::Warning:
      cairo_move_to(cr, 12, 3);
      cairo_line_to(cr, 22, 20.5);
      cairo_line_to(cr, 2, 20.5);
      cairo_close_path(cr);
      p.body();
      line(cr, 12, 9, 12, 14);
      p.innerStroke(2.4);
      circle(cr, 12, 17.2, 1.4);
      p.innerFill();
      break;
    case Glyph::Stop:
      circle(cr, 12, 12, 9.5);
      p.body();
      line(cr, 7, 12, 17, 12);
      p.innerStroke(3);
      break;
    case Glyph::Plane:
      // The fuselage is a thick line with round ends, while wings and tail are closed shapes
      // filled over it.
      line(cr, 12, 2.5, 12, 20.5);
      p.outerStroke(2.6);
      cairo_move_to(cr, 12, 8.5);
      cairo_line_to(cr, 21.5, 13.5);
      cairo_line_to(cr, 21.5, 15.5);
      cairo_line_to(cr, 12, 12.5);
      cairo_line_to(cr, 2.5, 15.5);
      cairo_line_to(cr, 2.5, 13.5);
      cairo_close_path(cr);
      p.outerFill();
      cairo_move_to(cr, 12, 17);
      cairo_line_to(cr, 16.5, 20.3);
      cairo_line_to(cr, 16.5, 21.8);
      cairo_line_to(cr, 12, 20.3);
      cairo_line_to(cr, 7.5, 21.8);
      cairo_line_to(cr, 7.5, 20.3);
      cairo_close_path(cr);
      p.outerFill();
      break;
    case Glyph::Walk:
      circle(cr, 13.5, 4, 2.3);
      p.outerFill();
      cairo_move_to(cr, 13, 8.2);
      cairo_line_to(cr, 11.2, 14.2);
      cairo_line_to(cr, 8, 21);
      // Each move goes back to a joint already drawn, the hip at (11.2, 14.2) or the shoulder at
      // (12.8, 9.2), so that limbs branch from it within one stroke.
      cairo_move_to(cr, 11.2, 14.2);
      cairo_line_to(cr, 14.6, 17);
      cairo_line_to(cr, 15.4, 21);
      cairo_move_to(cr, 12.8, 9.2);
      cairo_line_to(cr, 9, 12.2);
      cairo_move_to(cr, 12.8, 9.2);
      cairo_line_to(cr, 15.8, 12);
      p.outerStroke(2.2);
      break;
    case Glyph::Person:
      circle(cr, 12, 7.5, 4);
      p.body();
      // body() has used up the head's path, so the shoulders start a path of their own.
      cairo_move_to(cr, 4, 21);
      cairo_curve_to(cr, 4, 15.5, 7.5, 13, 12, 13);
      cairo_curve_to(cr, 16.5, 13, 20, 15.5, 20, 21);
      cairo_close_path(cr);
      p.body();
      break;
    case Glyph::Gear:
      gear(cr, 12, 12, 10.5, 8, 8);
      if (p.solid()) {
        p.body();
        circle(cr, 12, 12, 3.4);
        p.innerFill();
      } else {
        p.body();
        circle(cr, 12, 12, 3.6);
        p.innerStroke(1.8);
      }
      break;
    case Glyph::Fields:
      roundedRect(cr, 3, 4.5, 18, 6, 2);
      roundedRect(cr, 3, 13.5, 18, 6, 2);
      // One call draws both boxes, since the second was added to the same path.
      p.body();
      break;
    case Glyph::Sliders:
      line(cr, 3, 6, 21, 6);
      line(cr, 3, 12, 21, 12);
      line(cr, 3, 18, 21, 18);
      p.outerStroke(1.6);
      circle(cr, 8, 6, 2.6);
      circle(cr, 15.5, 12, 2.6);
      circle(cr, 10, 18, 2.6);
      // Filled after the tracks have been stroked; the knobs sit at different places along them.
      p.outerFill();
      break;
    case Glyph::Train:
      roundedRect(cr, 2, 5, 20, 12.5, 3.5);
      p.body();
      // Windows 3.6 wide at steps of 5.2 run from 5 to 19, which centres the row in the box.
      for (double x : {5.0, 10.2, 15.4}) {
        roundedRect(cr, x, 7.8, 3.6, 3.4, 0.8);
        p.innerFill();
      }
      line(cr, 2.5, 14, 21.5, 14);
      p.innerStroke(1.2);
      circle(cr, 7, 19.8, 1.6);
      circle(cr, 17, 19.8, 1.6);
      p.outerFill();
      break;
  }
}

}  // namespace

void drawGlyph(cairo_t* cr, Glyph g, double x, double y, double size, Rgb c, bool solid) {
  // Restored at the end, so the caller keeps its transform, colour and pen. The path is not
  // covered by cairo_save(), so start without one pending, or the glyph's first part would take it
  // in.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Stroke widths scale with the box as well: at size 36 the usual line of 2 becomes 3 points
  // wide.
  cairo_scale(cr, size / 24, size / 24);
  // The glyph is drawn on a transparent layer and laid over the target in one piece by the paint
  // below. Without the layer, the CLEAR steps would punch holes in the background.
  cairo_push_group(cr);
  GlyphPen pen(cr, c, solid);
  drawGlyphUnit(pen, g);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

void drawGlyphCentred(cairo_t* cr, Glyph g, double w, double h, double size, Rgb c, bool solid) {
  // A size larger than w or h gives a negative offset, so the glyph then sticks out equally on
  // both sides.
  drawGlyph(cr, g, (w - size) / 2, (h - size) / 2, size, c, solid);
}

}  // namespace art
