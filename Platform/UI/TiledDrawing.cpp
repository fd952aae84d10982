/*
 * Works out which parts of a view can be on screen and records its drawing tile by tile. The
 * one-argument drawTiles finds the visible area with visibleRect and passes it on; tileRects cuts
 * that area into tiles in bounds coordinates, and drawRect then runs once per tile, each time into
 * a fresh recording context.
 */
#include "UI/TiledDrawing.h"

#include <cmath>

#include "UI/View.h"

namespace ui {

std::vector<Rect> tileRects(const Rect& bounds0, Size tileSize, const Rect& area) {
  std::vector<Rect> tiles;
  const Rect bounds = bounds0.standardized();
  const Rect wanted = bounds.intersection(area.standardized());
  if (wanted.isEmpty()) return tiles;
  if (tileSize.width <= 0 || tileSize.height <= 0) {
    tiles.push_back(wanted);
    return tiles;
  }
  // Tile indices from the bounds' origin; a tile meets the area when their
  // insides overlap (a tile that only touches the area's edge is left out).
  auto first = [](double from, double origin, double size) { return std::floor((from - origin) / size); };
  auto last = [](double to, double origin, double size) { return std::ceil((to - origin) / size) - 1; };
  // With bounds 0 to 100 and tiles 40 wide, an area from 40 to 80 gives c0 = 1 and c1 = ceil(2) -
  // 1 = 1, so neither neighbour that merely touches an edge is taken.
  const double c0 = first(wanted.minX(), bounds.minX(), tileSize.width);
  const double c1 = last(wanted.maxX(), bounds.minX(), tileSize.width);
  const double r0 = first(wanted.minY(), bounds.minY(), tileSize.height);
  const double r1 = last(wanted.maxY(), bounds.minY(), tileSize.height);
  for (double r = r0; r <= r1; ++r) {
    for (double c = c0; c <= c1; ++c) {
      Rect tile(bounds.minX() + c * tileSize.width, bounds.minY() + r * tileSize.height, tileSize.width,
                tileSize.height);
      tile = tile.intersection(bounds);
      if (!tile.isEmpty()) tiles.push_back(tile);
    }
  }
  return tiles;
}

Rect visibleRect(const View& view) {
  Rect visible = view.convertRect(view.bounds(), nullptr);
  for (const View* v = view.superview(); v; v = v->superview()) {
    if (!v->superview()) {
      // The root cuts whether or not it clips; other ancestors cut only when they clip.
      visible = visible.intersection(v->bounds());  // the root's coordinates are the window's
    } else if (v->clipsToBounds()) {
      visible = visible.intersection(v->convertRect(v->bounds(), nullptr));
    }
    if (visible.isEmpty()) return Rect();
  }
  // Going through a rotation and back can enlarge the rectangle, hence the last cut to the bounds.
  return view.convertRectFrom(visible, nullptr).intersection(view.bounds());
}

std::vector<TileDrawing> drawTiles(View& view, const Rect& area) {
  std::vector<TileDrawing> out;
  const Size tile = view.layer().isTiled() ? view.layer().tileSize() : Size();
  for (const Rect& r : tileRects(view.bounds(), tile, area)) {
    // This reference holds for one pass only: the next emplace_back may move the elements.
    TileDrawing& d = out.emplace_back();
    d.rect = r;
    d.context.clipToRect(r);
    view.drawRect(d.context, r);
  }
  return out;
}

std::vector<TileDrawing> drawTiles(View& view) { return drawTiles(view, visibleRect(view)); }

}  // namespace ui
