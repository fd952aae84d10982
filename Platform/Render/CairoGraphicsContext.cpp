/*
 * Draws shapes, text and images onto a cairo context. The path, matrix, clip and line settings
 * live in cairo, while fill colour, stroke colour and alpha sit in state_ and turn into a cairo
 * source only when something is painted; save() and restore() move both halves together. Text is
 * placed by ui::placeText() and drawn line by line, images are cut into pieces for paintPiece().
 * cairo_save() does not cover the path: fillRect(), strokeRect() and clipToRect() put back the one
 * being built, but drawing text, images or shadows can discard it.
 */
#include "Render/CairoGraphicsContext.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "Render/Fonts.h"
#include "Render/PngImageProvider.h"
#include "UI/Image.h"

namespace render {

using ui::Point;
using ui::Rect;

// Takes its own reference to the cairo context, dropped in the destructor. The metrics are only
// borrowed and must outlive this object; null selects ui::textMetrics() at each use.
CairoGraphicsContext::CairoGraphicsContext(cairo_t* cr, const ui::TextMetrics* metrics)
    : cr_(cairo_reference(cr)), metrics_(metrics) {}

CairoGraphicsContext::~CairoGraphicsContext() {
  if (pango_) g_object_unref(pango_);
  cairo_destroy(cr_);
}

const ui::TextMetrics& CairoGraphicsContext::metrics() const { return metrics_ ? *metrics_ : ui::textMetrics(); }

PangoContext* CairoGraphicsContext::pangoContext() {
  // Made on first use and kept for later lines. It takes the font options of the shared measuring
  // context, so glyphs are drawn with the options they are measured with.
  if (!pango_) {
    PangoFonts& fonts = PangoFonts::shared();
    pango_ = pango_font_map_create_context(fonts.fontMap());
    // At 72 dots per inch one point is one user-space unit.
    pango_cairo_context_set_resolution(pango_, 72.0);
    pango_cairo_context_set_font_options(pango_, pango_cairo_context_get_font_options(fonts.measureContext()));
    // Chinese and Japanese share code points for characters whose shapes differ; the language tag
    // makes Pango prefer Japanese forms.
    pango_context_set_language(pango_, pango_language_from_string("ja"));
    // Keeps glyph positions fractional instead of snapping each one to a whole unit.
    pango_context_set_round_glyph_positions(pango_, FALSE);
  }
  return pango_;
}

// --- state ------------------------------------------------------------------

void CairoGraphicsContext::save() {
  // cairo's stack and stack_ must stay equally deep, so every push here has its pop in restore().
  cairo_save(cr_);
  stack_.push_back(state_);
}

void CairoGraphicsContext::restore() {
  if (stack_.empty()) return;  // unbalanced restore: ignore rather than corrupt cairo's stack
  cairo_restore(cr_);
  state_ = stack_.back();
  stack_.pop_back();
}

void CairoGraphicsContext::translate(double x, double y) { cairo_translate(cr_, x, y); }
void CairoGraphicsContext::scale(double sx, double sy) {
  // One zero factor shrinks both axes: scale(0, 2) draws at a millionth of the size each way.
  if (sx == 0 || sy == 0) sx = sy = 1e-6;  // a singular matrix would put cairo in an error state
  cairo_scale(cr_, sx, sy);
}
void CairoGraphicsContext::rotate(double radians) { cairo_rotate(cr_, radians); }
void CairoGraphicsContext::concat(const ui::AffineTransform& t) {
  // A singular transform is skipped and the matrix stays as it was. cairo's error state is
  // permanent, and all later drawing on the context would be lost.
  if (t.determinant() == 0) return;
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  // Points pass through t first and then through the matrix already in force.
  cairo_transform(cr_, &m);
}

void CairoGraphicsContext::setFillColor(const ui::Color& c) { state_.fill = c; }
void CairoGraphicsContext::setStrokeColor(const ui::Color& c) { state_.stroke = c; }
// Replaces the alpha set before rather than multiplying with it; only restore() brings an outer
// value back.
void CairoGraphicsContext::setAlpha(double alpha) { state_.alpha = std::clamp(alpha, 0.0, 1.0); }
void CairoGraphicsContext::setLineWidth(double w) { cairo_set_line_width(cr_, std::max(0.0, w)); }
void CairoGraphicsContext::setLineCap(ui::LineCap cap) {
  cairo_set_line_cap(cr_, cap == ui::LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                          : cap == ui::LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                       : CAIRO_LINE_CAP_BUTT);
}
void CairoGraphicsContext::setLineJoin(ui::LineJoin join) {
  cairo_set_line_join(cr_, join == ui::LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                           : join == ui::LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                         : CAIRO_LINE_JOIN_MITER);
}
void CairoGraphicsContext::setLineDash(const std::vector<double>& pattern, double phase) {
  // cairo treats a negative length, or lengths that are all zero, as an error. {4, 2} is used as
  // it is, while {0, 0} and {4, -1} give a solid line.
  bool usable = !pattern.empty() && std::any_of(pattern.begin(), pattern.end(), [](double d) { return d > 0; }) &&
                std::all_of(pattern.begin(), pattern.end(), [](double d) { return d >= 0; });
  cairo_set_dash(cr_, usable ? pattern.data() : nullptr, usable ? static_cast<int>(pattern.size()) : 0, phase);
}

// --- paths ------------------------------------------------------------------

void CairoGraphicsContext::beginPath() { cairo_new_path(cr_); }
void CairoGraphicsContext::moveTo(Point p) { cairo_move_to(cr_, p.x, p.y); }
void CairoGraphicsContext::lineTo(Point p) {
  if (cairo_has_current_point(cr_)) {
    cairo_line_to(cr_, p.x, p.y);
  } else {
    cairo_move_to(cr_, p.x, p.y);
  }
}
void CairoGraphicsContext::addArc(Point c, double radius, double a0, double a1, bool clockwise) {
  // y grows downwards, so growing angles turn clockwise on screen.
  if (clockwise) {
    cairo_arc(cr_, c.x, c.y, radius, a0, a1);
  } else {
    cairo_arc_negative(cr_, c.x, c.y, radius, a0, a1);
  }
}

// Rounds the corner at p1 between the lines to the current point and to p2. The path ends where
// the arc touches the second line, not at p2, so the caller draws the rest.
void CairoGraphicsContext::addArcToPoint(Point p1, Point p2, double radius) {
  if (!cairo_has_current_point(cr_)) {
    cairo_move_to(cr_, p1.x, p1.y);
    return;
  }
  double x0, y0;
  cairo_get_current_point(cr_, &x0, &y0);
  double ux = x0 - p1.x, uy = y0 - p1.y, vx = p2.x - p1.x, vy = p2.y - p1.y;
  double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  if (radius <= 0 || lu == 0 || lv == 0) {
    cairo_line_to(cr_, p1.x, p1.y);
    return;
  }
  ux /= lu, uy /= lu, vx /= lv, vy /= lv;
  // Rounding can push the product of two unit vectors just past 1, where acos gives NaN.
  double cosTheta = std::clamp(ux * vx + uy * vy, -1.0, 1.0);
  double theta = std::acos(cosTheta);
  // An angle of 0 would send d to infinity, and an angle of pi would leave the bisector (bx, by)
  // without a direction.
  if (theta < 1e-9 || std::abs(theta - ui::kPi) < 1e-9) {  // the three points are on one line
    cairo_line_to(cr_, p1.x, p1.y);
    return;
  }
  // From (0,0) with p1 (10,0), p2 (10,10) and radius 2: theta is 90 degrees, d is 2, so t1 is
  // (8,0) and t2 is (10,2). h is 2.83 along the bisector, which puts the centre at (8,2). turn is
  // 1, so the arc runs clockwise from -90 to 0 degrees.
  double d = radius / std::tan(theta / 2);
  Point t1{p1.x + ux * d, p1.y + uy * d}, t2{p1.x + vx * d, p1.y + vy * d};
  double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
  double h = radius / std::sin(theta / 2);
  Point c{p1.x + bx / lb * h, p1.y + by / lb * h};
  double a0 = std::atan2(t1.y - c.y, t1.x - c.x), a1 = std::atan2(t2.y - c.y, t2.x - c.x);
  // Travel p0 -> p1 -> p2: a turn to the right on screen is a clockwise arc.
  double turn = (-ux) * vy - (-uy) * vx;
  cairo_line_to(cr_, t1.x, t1.y);
  if (turn > 0) {
    cairo_arc(cr_, c.x, c.y, radius, a0, a1);
  } else {
    cairo_arc_negative(cr_, c.x, c.y, radius, a0, a1);
  }
}

void CairoGraphicsContext::addCurveTo(Point cp1, Point cp2, Point end) {
  if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cp1.x, cp1.y);
  cairo_curve_to(cr_, cp1.x, cp1.y, cp2.x, cp2.y, end.x, end.y);
}
void CairoGraphicsContext::closePath() { cairo_close_path(cr_); }
void CairoGraphicsContext::addRect(const Rect& r) { cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height()); }

void CairoGraphicsContext::addEllipseInRect(const Rect& r0) {
  Rect r = r0.standardized();
  if (r.width() <= 0 || r.height() <= 0) return;
  // A unit circle drawn through a scaled matrix: a 40 by 20 rectangle scales by 20 and 10. The
  // path survives cairo_restore(), and with the old matrix back a later stroke has an even width
  // all round.
  cairo_save(cr_);
  cairo_translate(cr_, r.midX(), r.midY());
  cairo_scale(cr_, r.width() / 2, r.height() / 2);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * ui::kPi);
  cairo_close_path(cr_);
  cairo_restore(cr_);
}

void CairoGraphicsContext::addRoundedRect(const Rect& r0, double radius) {
  Rect r = r0.standardized();
  // At most half the shorter side: 100 by 30 with radius 50 gets 15, which makes the short ends
  // half circles.
  double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
  if (rad <= 0) {
    addRect(r);
    return;
  }
  // Starts a fresh sub-path, so no line runs in from the current point. The arcs go clockwise from
  // the top right corner, and cairo joins each to the last with a straight edge.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, r.maxX() - rad, r.minY() + rad, rad, -ui::kPi / 2, 0);
  cairo_arc(cr_, r.maxX() - rad, r.maxY() - rad, rad, 0, ui::kPi / 2);
  cairo_arc(cr_, r.minX() + rad, r.maxY() - rad, rad, ui::kPi / 2, ui::kPi);
  cairo_arc(cr_, r.minX() + rad, r.minY() + rad, rad, ui::kPi, 3 * ui::kPi / 2);
  cairo_close_path(cr_);
}

// --- painting ---------------------------------------------------------------

void CairoGraphicsContext::setSource(const ui::Color& c) {
  // The alpha is multiplied in at painting time, so setAlpha() counts for colours set before it.
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * state_.alpha);
}

// With preserve the path stays for a stroke that follows, as drawPath() needs; otherwise it is
// used up, even when the pattern has no surface.
void CairoGraphicsContext::fillWithColor(const ui::Color& c, bool preserve) {
  if (c.isPattern()) {
    cairo_surface_t* surface = surfaceForImage(*c.pattern());
    if (!surface) {
      if (!preserve) cairo_new_path(cr_);
      return;
    }
    // The pattern is painted through a clip made from the path, since cairo takes an extra alpha
    // for a paint but not for a fill. The clip follows the current fill rule, so even-odd works
    // here too, and cairo_restore() removes it.
    cairo_save(cr_);
    if (preserve) {
      cairo_clip_preserve(cr_);
    } else {
      cairo_clip(cr_);
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    double s = c.pattern()->scale() > 0 ? c.pattern()->scale() : 1;
    // A pattern matrix maps user space to pixels, not the reverse: at image scale 2, a step of 10
    // units covers 20 pixels. Tiles are counted from the user-space origin, not from the shape's
    // corner.
    cairo_matrix_init_scale(&m, s, s);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr_, pattern);
    cairo_paint_with_alpha(cr_, state_.alpha);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
    cairo_restore(cr_);
    return;
  }
  setSource(c);
  if (preserve) {
    cairo_fill_preserve(cr_);
  } else {
    cairo_fill(cr_);
  }
}

void CairoGraphicsContext::fillPath() { fillWithColor(state_.fill); }

void CairoGraphicsContext::strokePath() {
  setSource(state_.stroke);
  cairo_stroke(cr_);
}

void CairoGraphicsContext::drawPath(ui::PathDrawingMode mode) {
  using Mode = ui::PathDrawingMode;
  const bool evenOdd = mode == Mode::EOFill || mode == Mode::EOFillStroke;
  const bool fill = mode != Mode::Stroke;
  const bool stroke = mode == Mode::Stroke || mode == Mode::FillStroke || mode == Mode::EOFillStroke;
  // The even-odd rule holds for this fill only; the previous rule is put back before any stroke or
  // return.
  cairo_fill_rule_t rule = cairo_get_fill_rule(cr_);
  if (evenOdd) cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  if (fill) fillWithColor(state_.fill, stroke);
  cairo_set_fill_rule(cr_, rule);
  if (!stroke) return;
  if (cairo_get_line_width(cr_) > 0) {
    strokePath();
  } else {
    // Nothing to stroke at width 0, but the path still has to be used up as in the other modes.
    cairo_new_path(cr_);
  }
}

void CairoGraphicsContext::fillRect(const Rect& r) {
  // Filling a rectangle leaves the path being built untouched.
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  addRect(r);
  fillWithColor(state_.fill);
  // The copied path holds user-space points, so it has to be appended under the matrix it was
  // copied with.
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

void CairoGraphicsContext::strokeRect(const Rect& r) {
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  addRect(r);
  strokePath();
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

void CairoGraphicsContext::clipToRect(const Rect& r) {
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  addRect(r);
  // Intersects with the clip in force; a clip only shrinks until restore() brings back the outer
  // one.
  cairo_clip(cr_);
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

void CairoGraphicsContext::clipToPath() { cairo_clip(cr_); }

void CairoGraphicsContext::drawShadow(const Rect& r, double cornerRadius, const ui::Color& color, double opacity,
                                      ui::Size offset, double blur) {
  // Opacity, the colour's own alpha and the context's alpha multiply: 0.5, 0.8 and 0.5 give 0.2.
  double total = std::clamp(opacity, 0.0, 1.0) * color.a * state_.alpha;
  if (total <= 0 || r.isEmpty()) return;
  Rect base = r.offsetBy(offset.width, offset.height);
  cairo_save(cr_);
  auto fillShape = [&](double spread, double alpha) {
    // A negative inset grows the rectangle. The corner radius grows by the same spread, so the
    // rings keep an even distance from each other.
    Rect s = base.insetBy(-spread, -spread);
    if (s.width() <= 0 || s.height() <= 0) return;
    cairo_new_path(cr_);
    addRoundedRect(s, std::max(0.0, cornerRadius + spread));
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, alpha);
    cairo_fill(cr_);
  };
  if (blur < 0.5) {
    fillShape(0, total);
  } else {
    // A blur is approximated: the shape shrunk by half the blur at full
    // strength, then rings reaching out to the blur radius whose alphas
    // compound to half the strength at the shape's edge and fade to nothing.
    fillShape(-blur / 2, total);
    const int rings = std::clamp(static_cast<int>(std::ceil(blur * 1.5)), 3, 10);
    // Solves 1 - (1 - ringAlpha)^rings = total / 2. With blur 4 and total 0.5 there are 6 rings of
    // alpha 0.047 each, at spreads from 0.33 to 3.67; where all six overlap they reach 0.25.
    double ringAlpha = 1 - std::pow(1 - total / 2, 1.0 / rings);
    for (int k = 0; k < rings; ++k) fillShape(blur * (k + 0.5) / rings, ringAlpha);
  }
  cairo_restore(cr_);
}

// --- text -------------------------------------------------------------------

void CairoGraphicsContext::drawLine(const std::string& line, double x, double baselineY, const ui::Font& font,
                                    const ui::Color& color) {
  if (line.empty()) return;
  // The font map behind this context is shared, so callers hold the PangoFonts mutex, as
  // drawText() and drawVerticalText() do.
  PangoContext* ctx = pangoContext();
  // The context is kept between calls while cairo's matrix changes, so it has to pick up the
  // present one before a layout is made.
  pango_cairo_update_context(cr_, ctx);
  PangoLayout* layout = pango_layout_new(ctx);
  PangoFontDescription* desc = PangoFonts::shared().createDescription(font);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, line.data(), static_cast<int>(line.size()));
  double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  setSource(color);
  // Pango draws a layout from its top left corner. With baselineY 100 and a baseline 11.5 below
  // the top, the layout starts at 88.5.
  cairo_move_to(cr_, x, baselineY - baseline);
  pango_cairo_show_layout(cr_, layout);
  // Drops the current point left by the move, which a later lineTo() would otherwise connect to.
  cairo_new_path(cr_);
  pango_font_description_free(desc);
  g_object_unref(layout);
}

void CairoGraphicsContext::drawText(const std::string& text, const Rect& rect0, const ui::TextStyle& style) {
  if (text.empty() || style.color.a <= 0) return;
  Rect rect = rect0.standardized();
  ui::TextPlacement placed = ui::placeText(metrics(), text, rect, style);
  if (placed.lines.empty()) return;

  // Held over all the lines, as each drawLine() uses the shared font objects.
  std::lock_guard<std::recursive_mutex> lock(PangoFonts::shared().mutex());
  cairo_save(cr_);
  if (placed.clipsToRect) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(cr_);
  }
  for (const ui::PlacedLine& line : placed.lines) {
    // The shadow goes down before its own line, so the text lies on top of it.
    if (style.shadow && style.shadow->color.a > 0) {
      drawLine(line.text, line.x + style.shadow->offset.width, line.baseline + style.shadow->offset.height,
               style.font, style.shadow->color);
    }
    drawLine(line.text, line.x, line.baseline, style.font, style.color);
  }
  cairo_restore(cr_);
}

void CairoGraphicsContext::drawVerticalText(const std::string& text, const Rect& rect0, const ui::TextStyle& style) {
  if (text.empty() || style.color.a <= 0) return;
  Rect rect = rect0.standardized();
  const ui::TextMetrics& m = metrics();
  double lineHeight = m.lineHeight(style.font);
  double ascender = m.ascender(style.font);
  std::lock_guard<std::recursive_mutex> lock(PangoFonts::shared().mutex());
  double y = rect.y();
  for (std::string_view glyph : ui::splitCodePoints(text)) {
    // Line breaks take no cell and do not start another column.
    if (glyph == "\n" || glyph == "\r") continue;
    // The 0.01 absorbs rounding: a height of 60 with lines of 20 takes three glyphs, the third
    // ending at 60, and the fourth would end at 80. A rectangle of height 0 sets no limit.
    if (rect.height() > 0 && y + lineHeight > rect.maxY() + 0.01) break;  // the column is full
    std::string g(glyph);
    // Centres each glyph by its own width; one wider than the column sticks out equally on both
    // sides.
    double x = rect.x() + (rect.width() - m.lineWidth(g, style.font)) / 2;
    if (style.shadow && style.shadow->color.a > 0) {
      drawLine(g, x + style.shadow->offset.width, y + ascender + style.shadow->offset.height, style.font,
               style.shadow->color);
    }
    drawLine(g, x, y + ascender, style.font, style.color);
    y += lineHeight;
  }
}

// --- images -----------------------------------------------------------------

namespace {

// Paints the source pixels (sx, sy, sw, sh) of `surface` into the destination
// rectangle, stretched or tiled at the image's scale.
void paintPiece(cairo_t* cr, cairo_surface_t* surface, double sx, double sy, double sw, double sh, const Rect& dst,
                double imageScale, bool tile, double alpha) {
  if (sw <= 0 || sh <= 0 || dst.width() <= 0 || dst.height() <= 0) return;
  // Cutting the piece out as a surface of its own keeps the filter from mixing in pixels of
  // neighbouring slices, and makes repeat and pad work at the piece's edges.
  cairo_surface_t* piece = cairo_surface_create_for_rectangle(surface, sx, sy, sw, sh);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(piece);
  cairo_matrix_t m;
  if (tile) {
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_init_scale(&m, imageScale, imageScale);
  } else {
    // Pad, so the piece's edge pixels do not fade into transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Pixels per unit: 20 source pixels across 100 units give 0.2.
    cairo_matrix_init_scale(&m, sw / dst.width(), sh / dst.height());
  }
  // Applied before the scaling, so the destination's corner lands on the piece's pixel (0,0), for
  // tiles as well.
  cairo_matrix_translate(&m, -dst.x(), -dst.y());
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, dst.x(), dst.y(), dst.width(), dst.height());
  cairo_clip(cr);
  cairo_set_source(cr, pattern);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(piece);
}

}  // namespace

void CairoGraphicsContext::drawPlaceholder(const Rect& rect, double alpha) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_clip(cr_);
  const double cell = 6;
  // Cells start at the rectangle's corner and may overhang: a width of 20 takes four columns, 24
  // units, and the clip cuts off the last 4.
  for (int row = 0; row * cell < rect.height(); ++row) {
    for (int col = 0; col * cell < rect.width(); ++col) {
      if ((row + col) % 2 == 0) {
        cairo_set_source_rgba(cr_, 1, 0, 1, alpha);
      } else {
        cairo_set_source_rgba(cr_, 0.55, 0.55, 0.55, alpha);
      }
      cairo_rectangle(cr_, rect.x() + col * cell, rect.y() + row * cell, cell, cell);
      cairo_fill(cr_);
    }
  }
  cairo_set_source_rgba(cr_, 0.15, 0.15, 0.15, alpha);
  cairo_set_line_width(cr_, 1);
  cairo_move_to(cr_, rect.minX(), rect.minY());
  cairo_line_to(cr_, rect.maxX(), rect.maxY());
  cairo_move_to(cr_, rect.maxX(), rect.minY());
  cairo_line_to(cr_, rect.minX(), rect.maxY());
  // Inset by half the line width, so the whole border lies inside the clip.
  cairo_rectangle(cr_, rect.x() + 0.5, rect.y() + 0.5, rect.width() - 1, rect.height() - 1);
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

void CairoGraphicsContext::drawImage(const ui::Image& image, Point p, double alpha) {
  drawImageInRect(image, Rect(p, image.size()), alpha);
}

void CairoGraphicsContext::drawImageInRect(const ui::Image& image, const Rect& rect0, double alpha) {
  Rect rect = rect0.standardized();
  // The caller's alpha multiplies with the context's; it does not replace it.
  double a = std::clamp(alpha, 0.0, 1.0) * state_.alpha;
  if (a <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
  // The placeholder is drawn at the size asked, crisp at any size.
  if (image.isPlaceholder()) {
    drawPlaceholder(rect, a);
    return;
  }
  cairo_surface_t* surface = surfaceForImage(image);
  if (!surface) return;
  // Pixels per unit; a scale that is not positive counts as 1.
  double s = image.scale() > 0 ? image.scale() : 1;
  double pw = image.pixelWidth(), ph = image.pixelHeight();
  if (!image.isResizable()) {
    paintPiece(cr_, surface, 0, 0, pw, ph, rect, s, false, a);
    cairo_surface_destroy(surface);
    return;
  }
  // Nine slices: the caps keep their size (shrunk together when the
  // rectangle is smaller than both caps), the middle stretches or tiles.
  ui::EdgeInsets c = image.capInsets();
  ui::Size size = image.size();
  double left = std::max(0.0, c.left), right = std::max(0.0, c.right);
  double top = std::max(0.0, c.top), bottom = std::max(0.0, c.bottom);
  double dl = left, dr = right, dt = top, db = bottom;
  // Caps of 10 and 30 in a width of 20 shrink by 0.5 to 5 and 15. The middle is then 0 wide, and
  // paintPiece() skips it.
  if (dl + dr > rect.width()) {
    double k = rect.width() / (dl + dr);
    dl *= k, dr *= k;
  }
  if (dt + db > rect.height()) {
    double k = rect.height() / (dt + db);
    dt *= k, db *= k;
  }
  // Cuts in source pixels: an image 30 units wide at scale 2 with caps of 10 gives 0, 20, 40, 60.
  // The max keeps the third cut from falling before the second when the caps are wider than the
  // image.
  const double srcX[4] = {0, left * s, std::max(left, size.width - right) * s, pw};
  const double srcY[4] = {0, top * s, std::max(top, size.height - bottom) * s, ph};
  const double dstX[4] = {rect.minX(), rect.minX() + dl, rect.maxX() - dr, rect.maxX()};
  const double dstY[4] = {rect.minY(), rect.minY() + dt, rect.maxY() - db, rect.maxY()};
  bool tileMiddle = image.resizingMode() == ui::ImageResizingMode::Tile;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Rect dst(dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
      // Everything but the four corners; edges tile along with the centre, while corners are
      // always scaled to their cap size.
      bool stretched = col == 1 || row == 1;
      paintPiece(cr_, surface, srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row], dst, s,
                 tileMiddle && stretched, a);
    }
  }
  cairo_surface_destroy(surface);
}

void CairoGraphicsContext::drawTiledImage(const ui::Image& image, const Rect& rect0) {
  Rect rect = rect0.standardized();
  if (image.isPlaceholder()) {
    drawPlaceholder(rect, state_.alpha);
    return;
  }
  cairo_surface_t* surface = surfaceForImage(image);
  if (!surface) return;
  double s = image.scale() > 0 ? image.scale() : 1;
  // Tiles start at the rectangle's corner, and the last ones are cut: 16-unit tiles fill a width
  // of 40 two and a half times.
  paintPiece(cr_, surface, 0, 0, image.pixelWidth(), image.pixelHeight(), rect, s, true, state_.alpha);
  cairo_surface_destroy(surface);
}

}  // namespace render
