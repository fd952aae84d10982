// The drawing interface a view's drawRect draws into. Coordinates are points
// in the view's bounds; the renderer has already applied the view's position,
// transform, scale and clipping when drawRect is called.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/Color.h"
#include "UI/Font.h"
#include "UI/Geometry.h"
#include "UI/TextMetrics.h"

namespace ui {

class Image;

enum class LineCap { Butt = 0, Round = 1, Square = 2 };
// What drawPath does with the current path, numbered as the platform numbers them.
enum class PathDrawingMode { Fill = 0, EOFill = 1, Stroke = 2, FillStroke = 3, EOFillStroke = 4 };
enum class LineJoin { Miter = 0, Round = 1, Bevel = 2 };

struct TextShadow {
  Color color;
  Size offset;
  double blur = 0;
};

// How drawText lays a text into its rectangle.
struct TextStyle {
  Font font;
  Color color = Color::black();
  TextAlignment alignment = TextAlignment::Left;
  LineBreakMode lineBreakMode = LineBreakMode::TruncateTail;
  int numberOfLines = 1;  // 0: as many as fit
  std::optional<TextShadow> shadow;
  bool verticallyCentered = false;  // a label centres its text block in its rect
};

// Where drawText puts the lines of a text in its rectangle: the one rule that
// drawing and the text-fit check share, so the check sees what is drawn.
struct PlacedLine {
  std::string text;
  double x = 0;         // the line's start
  double baseline = 0;  // its baseline
};
struct TextPlacement {
  std::vector<PlacedLine> lines;
  bool truncated = false;  // text was cut (ellipsis) or lines dropped to fit
  bool clipsToRect = false;  // LineBreakMode::Clip: the rectangle clips the lines
};
TextPlacement placeText(const TextMetrics& metrics, const std::string& text, const Rect& rect, const TextStyle& style);

class GraphicsContext {
 public:
  virtual ~GraphicsContext() = default;

  virtual void save() = 0;
  virtual void restore() = 0;

  virtual void translate(double x, double y) = 0;
  virtual void scale(double sx, double sy) = 0;
  virtual void rotate(double radians) = 0;
  virtual void concat(const AffineTransform& t) = 0;

  virtual void setFillColor(const Color& c) = 0;
  virtual void setStrokeColor(const Color& c) = 0;
  // Multiplies every later drawing's alpha (like a view's alpha).
  virtual void setAlpha(double alpha) = 0;
  virtual void setLineWidth(double w) = 0;
  virtual void setLineCap(LineCap cap) = 0;
  virtual void setLineJoin(LineJoin join) = 0;
  // Empty pattern: solid lines.
  virtual void setLineDash(const std::vector<double>& pattern, double phase = 0) = 0;

  // Path building; fill/stroke/clip consume the current path.
  virtual void beginPath() = 0;
  virtual void moveTo(Point p) = 0;
  virtual void lineTo(Point p) = 0;
  // A circular arc about `center`, angles in radians, clockwise on screen when `clockwise`.
  virtual void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) = 0;
  // An arc of `radius` tangent to the lines current→p1 and p1→p2 (rounded corners).
  virtual void addArcToPoint(Point p1, Point p2, double radius) = 0;
  virtual void addCurveTo(Point cp1, Point cp2, Point end) = 0;
  virtual void closePath() = 0;
  virtual void addRect(const Rect& r) = 0;
  virtual void addEllipseInRect(const Rect& r) = 0;
  virtual void addRoundedRect(const Rect& r, double radius) = 0;

  virtual void fillPath() = 0;
  virtual void strokePath() = 0;
  // Fills and/or strokes the current path in one drawing (the fill first; a
  // line width of 0 leaves only the fill), with the non-zero or even-odd rule.
  virtual void drawPath(PathDrawingMode mode) = 0;
  virtual void fillRect(const Rect& r) = 0;
  virtual void strokeRect(const Rect& r) = 0;
  // Intersects the clip with the rect, or with the current path.
  virtual void clipToRect(const Rect& r) = 0;
  virtual void clipToPath() = 0;

  // Text laid out in `rect` by the style (the same rules TextMetrics::layout uses).
  virtual void drawText(const std::string& text, const Rect& rect, const TextStyle& style) = 0;
  // Text set vertically: one character per line, top to bottom, centred in the rect's width.
  virtual void drawVerticalText(const std::string& text, const Rect& rect, const TextStyle& style) = 0;

  // The image at its size with its top-left at `p`.
  virtual void drawImage(const Image& image, Point p, double alpha = 1.0) = 0;
  // The image drawn into `rect`; a resizable image keeps its caps and stretches the middle.
  virtual void drawImageInRect(const Image& image, const Rect& rect, double alpha = 1.0) = 0;
  // The image tiled over the rect (pattern colours).
  virtual void drawTiledImage(const Image& image, const Rect& rect) = 0;
};

// Records every call as one text line (for tests of drawRect code), e.g.
// "fillRect 0 0 10 10", "setFillColor 1 0 0 1", "drawText \"abc\" 0 0 100 20".
class RecordingGraphicsContext final : public GraphicsContext {
 public:
  struct TextCall {
    std::string text;
    Rect rect;
    TextStyle style;
    bool vertical = false;
  };
  struct ImageCall {
    std::string name;
    Rect rect;
    double alpha = 1;
  };

  const std::vector<std::string>& calls() const { return calls_; }
  const std::vector<TextCall>& texts() const { return texts_; }
  const std::vector<ImageCall>& images() const { return images_; }
  // The number of recorded calls starting with `prefix`.
  int count(const std::string& prefix) const;
  void clear();

  void save() override;
  void restore() override;
  void translate(double x, double y) override;
  void scale(double sx, double sy) override;
  void rotate(double radians) override;
  void concat(const AffineTransform& t) override;
  void setFillColor(const Color& c) override;
  void setStrokeColor(const Color& c) override;
  void setAlpha(double alpha) override;
  void setLineWidth(double w) override;
  void setLineCap(LineCap cap) override;
  void setLineJoin(LineJoin join) override;
  void setLineDash(const std::vector<double>& pattern, double phase) override;
  void beginPath() override;
  void moveTo(Point p) override;
  void lineTo(Point p) override;
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) override;
  void addArcToPoint(Point p1, Point p2, double radius) override;
  void addCurveTo(Point cp1, Point cp2, Point end) override;
  void closePath() override;
  void addRect(const Rect& r) override;
  void addEllipseInRect(const Rect& r) override;
  void addRoundedRect(const Rect& r, double radius) override;
  void fillPath() override;
  void strokePath() override;
  void drawPath(PathDrawingMode mode) override;
  void fillRect(const Rect& r) override;
  void strokeRect(const Rect& r) override;
  void clipToRect(const Rect& r) override;
  void clipToPath() override;
  void drawText(const std::string& text, const Rect& rect, const TextStyle& style) override;
  void drawVerticalText(const std::string& text, const Rect& rect, const TextStyle& style) override;
  void drawImage(const Image& image, Point p, double alpha) override;
  void drawImageInRect(const Image& image, const Rect& rect, double alpha) override;
  void drawTiledImage(const Image& image, const Rect& rect) override;

 private:
  void add(std::string line) { calls_.push_back(std::move(line)); }
  std::vector<std::string> calls_;
  std::vector<TextCall> texts_;
  std::vector<ImageCall> images_;
};

}  // namespace ui
