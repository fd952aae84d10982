// Tiled drawing worked out without pixels: which tiles of a tiled view meet
// a visible area, and what its drawRect draws into each. The renderer walks
// the same tiles; tests drive a view's drawRect through these to check which
// parts of a long drawing each tile takes on (a band around the tile, say).
#pragma once

#include <vector>

#include "UI/Geometry.h"
#include "UI/GraphicsContext.h"

namespace ui {

class View;

// The tiles of `tileSize` laid from the bounds' origin that meet `area` (in
// the same coordinates), each cut to the bounds, row by row from the top
// left. A size that is not positive makes the bounds' part within `area`
// the one tile.
std::vector<Rect> tileRects(const Rect& bounds, Size tileSize, const Rect& area);

// The part of the view that can be on screen, in its own coordinates: its
// bounds cut by every clipping ancestor and by its root (the window), through
// positions, transforms and scroll offsets (a zoomed scroll view included).
Rect visibleRect(const View& view);

// What the view's drawRect drew for one tile.
struct TileDrawing {
  Rect rect;
  RecordingGraphicsContext context;
};

// Draws the view as the renderer does, one recording per tile of its layer
// that meets `area` (one for the whole of `area` within its bounds when its
// layer is not tiled): the context is clipped to the tile, then drawRect gets
// the tile's rectangle.
std::vector<TileDrawing> drawTiles(View& view, const Rect& area);
// The same for the part of the view that can be on screen now.
std::vector<TileDrawing> drawTiles(View& view);

}  // namespace ui
