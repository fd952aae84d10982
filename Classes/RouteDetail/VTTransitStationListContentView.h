// The drawn content of the landscape station strip: every station of one
// route entry from left to right in slots 70 points apart (each leg's first
// station, the stations it passes, the route's arrival), with the station's
// mark, the bar of the leg that leaves it, the time where the document gives
// one and the name as vertical text below the mark.
//
// The view can be thousands of points wide, so its layer draws in tiles of
// 1280 points, on the main thread. The tile workers cannot win here: the
// strip shows at most 568 points, one tile or the edges of two, and a whole
// route of 20 stations is one full tile and a sliver, so the longest tile is
// nearly all the work and handing it over costs more than the sliver saves.
// Each pass reads only the route snapshot it is given (a copy the strip made,
// which nothing changes) and the two fonts, walks the slots afresh and draws
// the slots near its tile, so the tiles could go back to the workers as they
// are.
#pragma once

#include <memory>

#include "Base/Value.h"
#include "UI/Font.h"
#include "UI/View.h"

class VTTransitStationListContentView : public ui::View {
 public:
  static constexpr double kTileSize = 1280;
  // Slot k's left edge is at kFirstSlot + kSlotWidth x k.
  static constexpr double kFirstSlot = 30;
  static constexpr double kSlotWidth = 70;
  // Room after the arrival's slot.
  static constexpr double kTrailing = 50;
  // Elements within this distance of a tile are drawn with it.
  static constexpr double kBand = 100;
  static constexpr double kNameTop = 82;
  static constexpr double kNameColumnHeight = 230;

  // The strip makes it with its own landscape bounds.
  explicit VTTransitStationListContentView(const ui::Rect& frame);

  // Shows a route entry (null: nothing). The bounds take the route's width
  // about the present centre; the strip places the frame afterwards.
  void setRoute(std::shared_ptr<const base::Value> route);
  const std::shared_ptr<const base::Value>& route() const { return route_; }

  // 30 + 70 per slot before the arrival + 50; 80 without legs.
  double totalWidth() const { return totalWidth(route_.get()); }
  static double totalWidth(const base::Value* route);

  const ui::Font& timeFont() const { return timeFont_; }
  const ui::Font& stationFont() const { return stationFont_; }

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  // Never changed once drawn: a tile may be drawn on any thread.
  std::shared_ptr<const base::Value> route_;
  const ui::Font timeFont_;
  const ui::Font stationFont_;
};
