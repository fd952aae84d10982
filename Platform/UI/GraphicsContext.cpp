/*
 * Places the lines of a text in a rectangle, and records drawing calls as text instead of drawing
 * them. placeText lets TextMetrics break the text, then gives each line that comes back its start
 * and baseline. The recording context formats its arguments with fmt and appends one line per call
 * through add. Text and image calls also go into texts_ and images_, which keep the style and
 * alpha that the lines leave out. Everything piles up until clear, and coordinates are stored as
 * passed, without applying recorded transforms or clips.
 */
#include "UI/GraphicsContext.h"

#include <algorithm>
#include <sstream>

#include "UI/Image.h"

namespace ui {

TextPlacement placeText(const TextMetrics& m, const std::string& text, const Rect& rect0, const TextStyle& style) {
  TextPlacement placed;
  if (text.empty()) return placed;
  Rect rect = rect0.standardized();
  double lineHeight = m.lineHeight(style.font);
  // At least one line is always laid out: a label shorter than its font
  // still shows its first line, cut at its bounds.
  double maxHeight = rect.height() > 0 ? std::max(rect.height(), lineHeight) : 0;
  // A rect 10 high with a line height of 20 asks for 20, while a rect without height passes 0. A
  // negative line count is treated as 0.
  TextLayout layout =
      m.layout(text, style.font, rect.width(), maxHeight, style.lineBreakMode, std::max(0, style.numberOfLines));
  placed.truncated = layout.truncated;
  placed.clipsToRect = style.lineBreakMode == LineBreakMode::Clip;
  double blockHeight = lineHeight * static_cast<double>(layout.lines.size());
  double top = rect.y();
  // Centres the lines that were kept. A block taller than the rect spills equally at both ends: 20
  // in a rect 10 high starts 5 above it.
  if (style.verticallyCentered) top += (rect.height() - blockHeight) / 2;
  double ascender = m.ascender(style.font);
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    PlacedLine line;
    // layout is local and this entry is not read again, so its text can be moved out.
    line.text = std::move(layout.lines[i]);
    double w = m.lineWidth(line.text, style.font);
    line.x = rect.x();
    // A line wider than the rect starts left of it: 120 in a width of 100 starts at -10 from the
    // rect's edge.
    if (style.alignment == TextAlignment::Center) line.x += (rect.width() - w) / 2;
    if (style.alignment == TextAlignment::Right) line.x += rect.width() - w;
    // With top 0, line height 20 and ascender 15, the first two baselines are 15 and 35.
    line.baseline = top + lineHeight * static_cast<double>(i) + ascender;
    placed.lines.push_back(std::move(line));
  }
  return placed;
}

namespace {

// Uses the stream's default format: six significant digits and no trailing zeros, so 10.0 becomes
// "10" and a third becomes "0.333333". Tests that compare whole lines depend on this.
std::string fmt(std::initializer_list<double> values) {
  std::ostringstream os;
  bool first = true;
  for (double v : values) {
    if (!first) os << ' ';
    os << v;
    first = false;
  }
  return os.str();
}

std::string fmt(const Rect& r) { return fmt({r.x(), r.y(), r.width(), r.height()}); }
// A pattern colour is recorded by that word alone, without its components.
std::string fmt(const Color& c) { return c.isPattern() ? "pattern" : fmt({c.r, c.g, c.b, c.a}); }

}  // namespace

int RecordingGraphicsContext::count(const std::string& prefix) const {
  int n = 0;
  for (const auto& c : calls_) {
    // Matches plain text at the start of the line, so "drawImage" also counts drawImageInRect
    // calls; "drawImage " with a space does not. An empty prefix counts every call.
    if (c.compare(0, prefix.size(), prefix) == 0) ++n;
  }
  return n;
}

void RecordingGraphicsContext::clear() {
  calls_.clear();
  texts_.clear();
  images_.clear();
}

void RecordingGraphicsContext::save() { add("save"); }
void RecordingGraphicsContext::restore() { add("restore"); }
void RecordingGraphicsContext::translate(double x, double y) { add("translate " + fmt({x, y})); }
void RecordingGraphicsContext::scale(double sx, double sy) { add("scale " + fmt({sx, sy})); }
void RecordingGraphicsContext::rotate(double radians) { add("rotate " + fmt({radians})); }
void RecordingGraphicsContext::concat(const AffineTransform& t) {
  add("concat " + fmt({t.a, t.b, t.c, t.d, t.tx, t.ty}));
}
void RecordingGraphicsContext::setFillColor(const Color& c) { add("setFillColor " + fmt(c)); }
void RecordingGraphicsContext::setStrokeColor(const Color& c) { add("setStrokeColor " + fmt(c)); }
void RecordingGraphicsContext::setAlpha(double alpha) { add("setAlpha " + fmt({alpha})); }
void RecordingGraphicsContext::setLineWidth(double w) { add("setLineWidth " + fmt({w})); }
// Caps and joins are recorded by enum number, so a round cap reads "setLineCap 1".
void RecordingGraphicsContext::setLineCap(LineCap cap) { add("setLineCap " + fmt({double(int(cap))})); }
void RecordingGraphicsContext::setLineJoin(LineJoin join) { add("setLineJoin " + fmt({double(int(join))})); }
void RecordingGraphicsContext::setLineDash(const std::vector<double>& pattern, double phase) {
  // The pattern {4, 2} with phase 0 gives "setLineDash 4 2 phase 0"; the word "phase" marks where
  // a pattern of any length ends.
  std::string s = "setLineDash";
  for (double d : pattern) s += " " + fmt({d});
  add(s + " phase " + fmt({phase}));
}
void RecordingGraphicsContext::beginPath() { add("beginPath"); }
void RecordingGraphicsContext::moveTo(Point p) { add("moveTo " + fmt({p.x, p.y})); }
void RecordingGraphicsContext::lineTo(Point p) { add("lineTo " + fmt({p.x, p.y})); }
void RecordingGraphicsContext::addArc(Point c, double radius, double a0, double a1, bool clockwise) {
  add("addArc " + fmt({c.x, c.y, radius, a0, a1, clockwise ? 1.0 : 0.0}));
}
void RecordingGraphicsContext::addArcToPoint(Point p1, Point p2, double radius) {
  add("addArcToPoint " + fmt({p1.x, p1.y, p2.x, p2.y, radius}));
}
void RecordingGraphicsContext::addCurveTo(Point cp1, Point cp2, Point end) {
  add("addCurveTo " + fmt({cp1.x, cp1.y, cp2.x, cp2.y, end.x, end.y}));
}
void RecordingGraphicsContext::closePath() { add("closePath"); }
void RecordingGraphicsContext::addRect(const Rect& r) { add("addRect " + fmt(r)); }
void RecordingGraphicsContext::addEllipseInRect(const Rect& r) { add("addEllipseInRect " + fmt(r)); }
void RecordingGraphicsContext::addRoundedRect(const Rect& r, double radius) {
  add("addRoundedRect " + fmt(r) + " " + fmt({radius}));
}
void RecordingGraphicsContext::fillPath() { add("fillPath"); }
void RecordingGraphicsContext::strokePath() { add("strokePath"); }
void RecordingGraphicsContext::drawPath(PathDrawingMode mode) {
  // Indexed by the enum's value, so the order must follow PathDrawingMode, and a new mode needs an
  // entry here or the lookup runs past the table.
  static const char* const kModes[] = {"fill", "eoFill", "stroke", "fillStroke", "eoFillStroke"};
  add(std::string("drawPath ") + kModes[static_cast<int>(mode)]);
}
void RecordingGraphicsContext::fillRect(const Rect& r) { add("fillRect " + fmt(r)); }
void RecordingGraphicsContext::strokeRect(const Rect& r) { add("strokeRect " + fmt(r)); }
void RecordingGraphicsContext::clipToRect(const Rect& r) { add("clipToRect " + fmt(r)); }
void RecordingGraphicsContext::clipToPath() { add("clipToPath"); }
void RecordingGraphicsContext::drawText(const std::string& text, const Rect& rect, const TextStyle& style) {
  add("drawText \"" + text + "\" " + fmt(rect));
  // The last field tells horizontal text (false) from vertical text (true).
  texts_.push_back({text, rect, style, false});
}
void RecordingGraphicsContext::drawVerticalText(const std::string& text, const Rect& rect, const TextStyle& style) {
  add("drawVerticalText \"" + text + "\" " + fmt(rect));
  texts_.push_back({text, rect, style, true});
}
void RecordingGraphicsContext::drawImage(const Image& image, Point p, double alpha) {
  add("drawImage " + image.name() + " " + fmt({p.x, p.y}));
  // The point and the image's size make a rect, so entries from drawImage and drawImageInRect can
  // be compared alike.
  images_.push_back({image.name(), Rect(p, image.size()), alpha});
}
void RecordingGraphicsContext::drawImageInRect(const Image& image, const Rect& rect, double alpha) {
  add("drawImageInRect " + image.name() + " " + fmt(rect));
  images_.push_back({image.name(), rect, alpha});
}
void RecordingGraphicsContext::drawTiledImage(const Image& image, const Rect& rect) {
  add("drawTiledImage " + image.name() + " " + fmt(rect));
  // The rect is the whole tiled area, not one tile. This call has no alpha, so 1 is stored.
  images_.push_back({image.name(), rect, 1});
}

}  // namespace ui
