#include "Render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "Render/CairoGraphicsContext.h"
#include "Render/PngImageProvider.h"
#include "Render/TileWorkers.h"
#include "UI/TiledDrawing.h"
#include "UI/Window.h"

namespace render {

using ui::Rect;

namespace {

void addOutline(CairoGraphicsContext& ctx, const Rect& box, double radius) {
  ctx.beginPath();
  if (radius > 0) {
    ctx.addRoundedRect(box, radius);
  } else {
    ctx.addRect(box);
  }
}

// A plain sublayer: background, corner radius, border, and its own sublayers.
void drawLayer(CairoGraphicsContext& ctx, const ui::Layer& layer) {
  if (layer.isHidden()) return;
  Rect frame = layer.frame().standardized();
  ctx.save();
  ctx.translate(frame.x(), frame.y());
  Rect box(0, 0, frame.width(), frame.height());
  ui::Color bg = layer.backgroundColor();
  if (!bg.isClear()) {
    addOutline(ctx, box, layer.cornerRadius());
    ctx.fillWithColor(bg);
  }
  for (const auto& sub : layer.sublayers()) {
    if (sub) drawLayer(ctx, *sub);
  }
  if (layer.borderWidth() > 0 && layer.borderColor().a > 0) {
    double w = layer.borderWidth();
    ctx.setStrokeColor(layer.borderColor());
    ctx.setLineWidth(w);
    addOutline(ctx, box.insetBy(w / 2, w / 2), std::max(0.0, layer.cornerRadius() - w / 2));
    ctx.strokePath();
  }
  ctx.restore();
}

// The area the clip leaves open, in the current user space.
ui::Rect clipExtents(CairoGraphicsContext& ctx) {
  double x1, y1, x2, y2;
  cairo_clip_extents(ctx.cairo(), &x1, &y1, &x2, &y2);
  return ui::Rect(x1, y1, x2 - x1, y2 - y1);
}

// A rectangle of whole device pixels.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool isEmpty() const { return width <= 0 || height <= 0; }
  PixelRect intersection(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
};

// The device-space box of a user-space rectangle: its edges rounded to the
// nearest pixel (`nearest`, so neighbouring tiles share each pixel out
// exactly) or outwards.
PixelRect deviceBox(const cairo_matrix_t& m, const Rect& r, bool nearest) {
  double xs[4] = {r.minX(), r.maxX(), r.minX(), r.maxX()};
  double ys[4] = {r.minY(), r.minY(), r.maxY(), r.maxY()};
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (int i = 0; i < 4; ++i) {
    double x = xs[i], y = ys[i];
    cairo_matrix_transform_point(&m, &x, &y);
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  auto lo = [nearest](double v) { return static_cast<int>(nearest ? std::lround(v) : std::floor(v + 1e-6)); };
  auto hi = [nearest](double v) { return static_cast<int>(nearest ? std::lround(v) : std::ceil(v - 1e-6)); };
  int ix0 = lo(x0), iy0 = lo(y0);
  return {ix0, iy0, hi(x1) - ix0, hi(y1) - iy0};
}

// Takes out of the clip the device pixels that lie wholly inside `r`, when
// the user space is not turned. The hole is whole pixels, so the clip stays
// a set of pixel boxes and what is drawn around it is drawn as before.
void clipOutWholePixels(CairoGraphicsContext& ctx, const Rect& r) {
  cairo_t* cr = ctx.cairo();
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xy != 0 || m.yx != 0 || r.isEmpty()) return;
  double xa = r.minX(), ya = r.minY(), xb = r.maxX(), yb = r.maxY();
  cairo_matrix_transform_point(&m, &xa, &ya);
  cairo_matrix_transform_point(&m, &xb, &yb);
  const double hx0 = std::ceil(std::min(xa, xb)), hx1 = std::floor(std::max(xa, xb));
  const double hy0 = std::ceil(std::min(ya, yb)), hy1 = std::floor(std::max(ya, yb));
  if (hx1 <= hx0 || hy1 <= hy0) return;
  cairo_identity_matrix(cr);
  double cx0, cy0, cx1, cy1;
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  const double ox0 = std::floor(std::min(cx0, hx0)) - 1, oy0 = std::floor(std::min(cy0, hy0)) - 1;
  const double ox1 = std::ceil(std::max(cx1, hx1)) + 1, oy1 = std::ceil(std::max(cy1, hy1)) + 1;
  const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, ox0, oy0, ox1 - ox0, oy1 - oy0);
  cairo_rectangle(cr, hx0, hy0, hx1 - hx0, hy1 - hy0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  cairo_set_fill_rule(cr, rule);
  cairo_set_matrix(cr, &m);
}

// One tile drawn apart into its own surface, then laid onto the picture.
struct TileJob {
  Rect rect;         // in the view's coordinates
  PixelRect own;     // the tile cut at whole device pixels
  PixelRect pixels;  // the part of it drawn: where the surface goes
  cairo_surface_t* surface = nullptr;
};

}  // namespace

void Renderer::drawTiles(CairoGraphicsContext& ctx, ui::View& view, const Rect& bounds, const Rect& visible) {
  cairo_t* cr = ctx.cairo();
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // Tiles of a view that is not turned are cut at whole pixels, so they meet
  // without seams; a turned view's tiles are cut along their own edges.
  const bool axisAligned = m.xy == 0 && m.yx == 0;
  const PixelRect seen = deviceBox(m, visible, false);
  std::vector<TileJob> jobs;
  for (const Rect& tile : ui::tileRects(bounds, view.layer().tileSize(), visible)) {
    PixelRect own = deviceBox(m, tile, axisAligned);
    PixelRect px = own.intersection(seen);
    if (px.isEmpty()) continue;
    jobs.push_back({tile, own, px, nullptr});
  }
  const ui::TextMetrics* metrics = ctx.textMetrics();
  auto draw = [&view, m, axisAligned, metrics](TileJob& job) {
    job.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, job.pixels.width, job.pixels.height);
    cairo_t* tcr = cairo_create(job.surface);
    cairo_translate(tcr, -job.pixels.x, -job.pixels.y);
    if (axisAligned) {
      cairo_rectangle(tcr, job.own.x, job.own.y, job.own.width, job.own.height);
      cairo_clip(tcr);
    }
    cairo_transform(tcr, &m);
    if (!axisAligned) {
      cairo_rectangle(tcr, job.rect.x(), job.rect.y(), job.rect.width(), job.rect.height());
      cairo_clip(tcr);
    }
    {
      CairoGraphicsContext tile(tcr, metrics);
      view.drawRect(tile, job.rect);
    }
    cairo_destroy(tcr);
    cairo_surface_flush(job.surface);
  };
  if (view.layer().drawsTilesConcurrently()) {
    std::vector<std::function<void()>> tasks;
    for (TileJob& job : jobs) tasks.push_back([&draw, &job] { draw(job); });
    TileWorkers::shared().runAll(std::move(tasks));
  } else {
    for (TileJob& job : jobs) draw(job);
  }
  for (TileJob& job : jobs) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, job.surface, job.pixels.x, job.pixels.y);
    cairo_paint_with_alpha(cr, ctx.alpha());
    cairo_restore(cr);
    cairo_surface_destroy(job.surface);
  }
}

void Renderer::drawContents(CairoGraphicsContext& ctx, ui::View& view, const Rect& box, const Rect& bounds) {
  const ui::Layer& layer = view.layer();
  double radius = layer.cornerRadius();
  ui::Color bg = view.presentationBackgroundColor();
  if (!bg.isClear()) {
    addOutline(ctx, box, radius);
    ctx.fillWithColor(bg);
  }

  ctx.save();
  if (layer.masksToBounds()) {
    addOutline(ctx, box, radius);
    ctx.clipToPath();
  }
  ctx.save();
  // The view's own drawing lands in its backing store: always its bounds
  // (and the outsets it asks for). It is asked for the part that can be
  // seen, so a tall view drawn inside a scrolling parent draws only what is
  // on screen.
  const ui::EdgeInsets out = view.drawingOutsets();
  auto reach = [&out](const Rect& r) {
    return Rect(r.x() - out.left, r.y() - out.top, r.width() + out.left + out.right,
                r.height() + out.top + out.bottom);
  };
  ctx.clipToRect(reach(box));
  ctx.translate(-bounds.x(), -bounds.y());
  ui::Rect visible = clipExtents(ctx).intersection(reach(bounds));
  if (!visible.isEmpty()) {
    if (layer.isTiled()) {
      drawTiles(ctx, view, bounds, visible);
    } else {
      view.drawRect(ctx, visible);
    }
  }
  view.clearNeedsDisplay();
  ctx.restore();

  for (const auto& sub : layer.sublayers()) {
    if (sub) drawLayer(ctx, *sub);
  }

  ctx.save();
  ctx.translate(-bounds.x(), -bounds.y());
  // Copy: a drawRect or layout could change the list while we walk it.
  std::vector<std::shared_ptr<ui::View>> subviews = view.subviews();
  for (const auto& sub : subviews) {
    if (sub) drawView(ctx, *sub, false);
  }
  ctx.restore();
  ctx.restore();

  if (layer.borderWidth() > 0 && layer.borderColor().a > 0) {
    double w = layer.borderWidth();
    ctx.setStrokeColor(layer.borderColor());
    ctx.setLineWidth(w);
    addOutline(ctx, box.insetBy(w / 2, w / 2), std::max(0.0, radius - w / 2));
    ctx.strokePath();
  }
}

void Renderer::drawView(CairoGraphicsContext& ctx, ui::View& view, bool isRoot) {
  if (view.isHidden() || view.layer().isHidden()) return;
  double alpha = std::clamp(view.presentationAlpha(), 0.0, 1.0);
  if (alpha <= 0.004) return;  // less than one step of an 8-bit channel
  Rect bounds = view.presentationBounds();
  Rect box(0, 0, bounds.width(), bounds.height());
  cairo_t* cr = ctx.cairo();

  ctx.save();
  if (!isRoot) {
    ui::Point c = view.presentationCenter();
    ctx.translate(c.x, c.y);
    ctx.concat(view.presentationTransform());
    ctx.translate(-bounds.width() / 2, -bounds.height() / 2);
  }

  const ui::Layer& layer = view.layer();
  // A clipping view wholly outside the visible area draws nothing (its
  // shadow's reach counts as part of it).
  if (layer.masksToBounds()) {
    double reach = layer.hasShadow() ? layer.shadowRadius() + std::abs(layer.shadowOffset().width) +
                                           std::abs(layer.shadowOffset().height)
                                     : 0;
    if (!box.insetBy(-reach - 1, -reach - 1).intersects(clipExtents(ctx))) {
      ctx.restore();
      return;
    }
  }
  bool shadow = layer.hasShadow();
  bool shapedShadow = shadow && (layer.shadowPath() || !view.presentationBackgroundColor().isClear());
  if (shapedShadow) {
    // The shadow of a filled layer follows its outline (or its shadow path).
    Rect shape = layer.shadowPath() ? *layer.shadowPath() : box;
    // An opaque background drawn straight over the shadow replaces every
    // pixel it covers whole, so the shadow leaves those out (a drop shadow
    // lies mostly under its view).
    const ui::Color bg = view.presentationBackgroundColor();
    const bool coversItsShadow = !layer.shadowPath() && alpha >= 1 && ctx.alpha() >= 1 && !bg.isPattern() && bg.a >= 1;
    ctx.save();
    if (coversItsShadow) clipOutWholePixels(ctx, box.insetBy(std::min(layer.cornerRadius(), box.width() / 2), 0));
    ctx.setAlpha(ctx.alpha() * alpha);
    ctx.drawShadow(shape, layer.shadowPath() ? 0 : layer.cornerRadius(), layer.shadowColor(), layer.shadowOpacity(),
                   layer.shadowOffset(), layer.shadowRadius());
    ctx.restore();
  }

  bool group = alpha < 1 || (shadow && !shapedShadow);
  if (group) cairo_push_group(cr);
  drawContents(ctx, view, box, bounds);
  // A key window's status bar lies over everything in it.
  if (auto* window = dynamic_cast<ui::Window*>(&view)) {
    if (ui::View* bar = window->statusBarView()) drawView(ctx, *bar, false);
  }
  if (group) {
    cairo_pattern_t* content = cairo_pop_group(cr);
    if (shadow && !shapedShadow) {
      // A clear layer casts the shadow of what it draws.
      // A blur is approximated by the mask laid down at a few spread
      // offsets whose alphas compound to the shadow's opacity.
      ui::Color sc = layer.shadowColor();
      double opacity = std::clamp(sc.a * layer.shadowOpacity() * alpha * ctx.alpha(), 0.0, 1.0);
      double spread = layer.shadowRadius() >= 1 ? layer.shadowRadius() / 2 : 0;
      int samples = spread > 0 ? 3 : 1;
      double each = samples == 1 ? opacity : 1 - std::pow(1 - 0.9 * opacity, 1.0 / (samples * samples));
      for (int i = 0; i < samples; ++i) {
        for (int j = 0; j < samples; ++j) {
          double dx = samples == 1 ? 0 : (i - 1) * spread, dy = samples == 1 ? 0 : (j - 1) * spread;
          cairo_save(cr);
          cairo_translate(cr, layer.shadowOffset().width + dx, layer.shadowOffset().height + dy);
          cairo_set_source_rgba(cr, sc.r, sc.g, sc.b, each);
          cairo_mask(cr, content);
          cairo_restore(cr);
        }
      }
    }
    cairo_set_source(cr, content);
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(content);
  }
  ctx.restore();
}

void Renderer::drawViewTree(CairoGraphicsContext& ctx, ui::View& view) {
  view.layoutIfNeeded();
  drawView(ctx, view, true);
}

namespace {

// The picture's size in pixels: the view's size at `scale`, at least one.
void pixelSize(ui::View& view, double scale, int& width, int& height) {
  Rect bounds = view.presentationBounds();
  width = std::max(1, static_cast<int>(std::ceil(bounds.width() * scale - 1e-6)));
  height = std::max(1, static_cast<int>(std::ceil(bounds.height() * scale - 1e-6)));
}

}  // namespace

void Renderer::drawIntoSurface(cairo_surface_t* surface, ui::View& view, double scale, const ui::Color& background) {
  cairo_t* cr = cairo_create(surface);
  if (background.a > 0) {
    cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
    cairo_paint(cr);
  }
  cairo_scale(cr, scale, scale);
  {
    CairoGraphicsContext ctx(cr);
    drawViewTree(ctx, view);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

cairo_surface_t* Renderer::renderToSurface(ui::View& view, double scale, const ui::Color& background) {
  view.layoutIfNeeded();
  int pw = 0, ph = 0;
  pixelSize(view, scale, pw, ph);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  drawIntoSurface(surface, view, scale, background);
  return surface;
}

bool writeSurfacePNG(cairo_surface_t* surface, const std::string& path) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Renderer::writePNG(ui::View& view, const std::string& path, double scale, const ui::Color& background) {
  cairo_surface_t* surface = renderToSurface(view, scale, background);
  bool ok = writeSurfacePNG(surface, path);
  cairo_surface_destroy(surface);
  return ok;
}

std::shared_ptr<ui::Image> Renderer::snapshot(ui::View& view, double scale) {
  view.layoutIfNeeded();
  int pw = 0, ph = 0;
  pixelSize(view, scale, pw, ph);
  // The tree is drawn straight into the image's own pixels (clear to begin
  // with), which are then turned from cairo's premultiplied native words
  // into straight RGBA bytes where they lie: one picture-sized buffer
  // instead of a surface and a copy of it. An ARGB32 row is 4 bytes a pixel
  // with no padding, as the image's rows are.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pw);
  if (stride != pw * 4) {
    cairo_surface_t* drawn = renderToSurface(view, scale);
    auto image = imageFromSurface(drawn, scale);
    cairo_surface_destroy(drawn);
    return image;
  }
  ui::Image::Pixels pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(ph));
  cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, pw, ph, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  drawIntoSurface(surface, view, scale, ui::Color::clear());
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  straightRgbaFromCairo(pixels.data(), pixels.data(), static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph), false);
  return ui::Image::imageWithPixels(pw, ph, scale, std::move(pixels));
}

}  // namespace render
