// The drawn content of the landscape station strip: every station of one
// route entry from left to right in slots 70 points apart (each leg's first
// station, the stations it passes, the route's arrival), with the station's
// mark, the bar of the leg that leaves it, the time where the document gives
// one and the name as vertical text below the mark.
//
// The view can be thousands of points wide, so its layer draws in tiles of
// 1280 points, on the renderer's tile workers. Each pass reads only the
// route snapshot it is given (a copy the strip made, which nothing changes)
// and the two fonts, walks the slots afresh and draws the slots near its tile.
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
  // Read by the tile workers while the main thread waits for them.
  std::shared_ptr<const base::Value> route_;
  const ui::Font timeFont_;
  const ui::Font stationFont_;
};
