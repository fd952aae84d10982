// Drawing helpers of the route timeline. The rounded rectangle: a path along
// the rectangle with an arc of `radius` at each corner, filled with the
// context's fill colour and, when `lineWidth` is above 0, outlined with its
// stroke colour at that width.
#pragma once

#include "UI/Geometry.h"
#include "UI/GraphicsContext.h"

void VTRoundedRectPath(ui::GraphicsContext& ctx, const ui::Rect& rect, double radius, double lineWidth = 0);

// One line of text in a font and colour, aligned and cut as asked.
ui::TextStyle VTRouteListTextStyle(const ui::Font& font, const ui::Color& color, ui::TextAlignment alignment,
                                   ui::LineBreakMode mode);
