// Draws view trees with cairo: into a cairo context, a surface, a PNG file
// or a ui::Image (a view's snapshot, as screens take their `screenImage`).
//
// A view is drawn as the screen shows it now: presentation values of running
// animations, alpha (as a group, so overlapping children do not show
// through each other), hidden, transform, background (pattern colours
// tiled), corner radius, border, shadow, sublayers, its own drawRect
// (confined to its bounds; tile by tile for a tiled layer, each tile drawn
// apart and on the tile workers when the layer allows) and its subviews
// (confined only when it clips).
#pragma once

#include <memory>
#include <string>

#include "UI/Image.h"
#include "UI/View.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace render {

class CairoGraphicsContext;

class Renderer {
 public:
  // Draws the view's subtree with the view's box at the context's origin
  // (its own position and transform are not applied; its alpha is). Lays the
  // tree out first.
  static void drawViewTree(CairoGraphicsContext& ctx, ui::View& view);

  // An ARGB32 surface of the view's size at `scale` pixels per point, with
  // the tree drawn over `background` (clear for a transparent picture). The
  // caller destroys it.
  static cairo_surface_t* renderToSurface(ui::View& view, double scale = 2,
                                          const ui::Color& background = ui::Color::clear());
  // Writes the view's picture as a PNG; answers false when it cannot.
  static bool writePNG(ui::View& view, const std::string& path, double scale = 2,
                       const ui::Color& background = ui::Color::clear());
  // The view's picture as an image of the view's size at `scale` (not opaque).
  static std::shared_ptr<ui::Image> snapshot(ui::View& view, double scale = 2);

 private:
  // Draws the tree over `background` into a surface of its size at `scale`.
  static void drawIntoSurface(cairo_surface_t* surface, ui::View& view, double scale, const ui::Color& background);
  static void drawView(CairoGraphicsContext& ctx, ui::View& view, bool isRoot);
  static void drawContents(CairoGraphicsContext& ctx, ui::View& view, const ui::Rect& box, const ui::Rect& bounds);
  static void drawTiles(CairoGraphicsContext& ctx, ui::View& view, const ui::Rect& bounds, const ui::Rect& visible);
};

// Writes an image surface as a PNG, creating missing parent folders.
bool writeSurfacePNG(cairo_surface_t* surface, const std::string& path);

}  // namespace render
