// ui::GraphicsContext drawn with cairo (shapes, images) and pango (text).
// Coordinates are points; the cairo context's matrix carries the pixel scale.
#pragma once

#include <vector>

#include "UI/GraphicsContext.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

namespace render {

class CairoGraphicsContext final : public ui::GraphicsContext {
 public:
  // Draws into `cr` (referenced while this lives). Text is laid out with
  // `metrics` (the process-wide metrics when null).
  explicit CairoGraphicsContext(cairo_t* cr, const ui::TextMetrics* metrics = nullptr);
  ~CairoGraphicsContext() override;
  CairoGraphicsContext(const CairoGraphicsContext&) = delete;
  CairoGraphicsContext& operator=(const CairoGraphicsContext&) = delete;

  cairo_t* cairo() const { return cr_; }
  // The metrics text is laid out with (null: the process-wide metrics).
  const ui::TextMetrics* textMetrics() const { return metrics_; }
  double alpha() const { return state_.alpha; }

  void save() override;
  void restore() override;
  void translate(double x, double y) override;
  void scale(double sx, double sy) override;
  void rotate(double radians) override;
  void concat(const ui::AffineTransform& t) override;
  void setFillColor(const ui::Color& c) override;
  void setStrokeColor(const ui::Color& c) override;
  void setAlpha(double alpha) override;
  void setLineWidth(double w) override;
  void setLineCap(ui::LineCap cap) override;
  void setLineJoin(ui::LineJoin join) override;
  void setLineDash(const std::vector<double>& pattern, double phase = 0) override;
  void beginPath() override;
  void moveTo(ui::Point p) override;
  void lineTo(ui::Point p) override;
  void addArc(ui::Point center, double radius, double startAngle, double endAngle, bool clockwise) override;
  void addArcToPoint(ui::Point p1, ui::Point p2, double radius) override;
  void addCurveTo(ui::Point cp1, ui::Point cp2, ui::Point end) override;
  void closePath() override;
  void addRect(const ui::Rect& r) override;
  void addEllipseInRect(const ui::Rect& r) override;
  void addRoundedRect(const ui::Rect& r, double radius) override;
  void fillPath() override;
  void strokePath() override;
  void drawPath(ui::PathDrawingMode mode) override;
  void fillRect(const ui::Rect& r) override;
  void strokeRect(const ui::Rect& r) override;
  void clipToRect(const ui::Rect& r) override;
  void clipToPath() override;
  void drawText(const std::string& text, const ui::Rect& rect, const ui::TextStyle& style) override;
  void drawVerticalText(const std::string& text, const ui::Rect& rect, const ui::TextStyle& style) override;
  void drawImage(const ui::Image& image, ui::Point p, double alpha = 1.0) override;
  void drawImageInRect(const ui::Image& image, const ui::Rect& rect, double alpha = 1.0) override;
  void drawTiledImage(const ui::Image& image, const ui::Rect& rect) override;

  // Paints the current path (or a rect) with a colour, honouring patterns and alpha.
  void fillWithColor(const ui::Color& c, bool preserve = false);
  // A soft shadow of a rounded rect (blur approximated by a few spread layers).
  void drawShadow(const ui::Rect& r, double cornerRadius, const ui::Color& color, double opacity,
                  ui::Size offset, double blurRadius);

 private:
  struct State {
    ui::Color fill = ui::Color::black();
    ui::Color stroke = ui::Color::black();
    double alpha = 1;
  };
  const ui::TextMetrics& metrics() const;
  void setSource(const ui::Color& c);
  void drawLine(const std::string& line, double x, double baselineY, const ui::Font& font, const ui::Color& color);
  void drawPlaceholder(const ui::Rect& rect, double alpha);
  PangoContext* pangoContext();

  cairo_t* cr_;
  const ui::TextMetrics* metrics_;
  PangoContext* pango_ = nullptr;
  State state_;
  std::vector<State> stack_;
};

}  // namespace render
