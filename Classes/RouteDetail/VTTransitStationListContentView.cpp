/*
 * Draws a route as a horizontal strip of stations with marks, bars, times and vertical names.
 * setRoute stores the route and widens the view to fit it. drawRect then walks the whole route for
 * the rectangle it is given, moving a running x position on by one slot per station, while
 * TilePass leaves out items outside the band around that rectangle. totalWidth counts slots by the
 * same rule as that walk, so the two must change together.
 */
#include "RouteDetail/VTTransitStationListContentView.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Model/VTLineEntry.h"
#include "Model/VTRouteDocument.h"
#include "RouteDetail/VTVerticalTextLayout.h"
#include "UI/GraphicsContext.h"
#include "UI/Image.h"

namespace {

using Doc = VTRouteDocument;

constexpr const char* kMarkDeparture = "ico_a_06";
constexpr const char* kMarkStop = "ico_a_07";
constexpr const char* kMarkTransfer = "ico_a_08";
constexpr const char* kMarkPassed = "ico_a_09";
constexpr const char* kMarkArrival = "ico_a_10";
constexpr const char* kBarWalk = "oth_a_13";
constexpr const char* kBarAir = "oth_a_14";
constexpr const char* kBarBus = "oth_a_15";
constexpr const char* kBarRail = "oth_a_16";

constexpr double kMarkTop = 50;
constexpr double kMarkSize = 20;
constexpr double kBarInset = 17;  // the bar starts 3 points inside its own mark
constexpr double kBarWidth = 56;

// The order decides: walking is tested first, including a move whose line name is the walk one.
// Other moves fall through and get the rail bar unless they count as bus or taxi.
const char* barFor(const base::Value& line) {
  const VTLineEntry leg(line);
  const std::string kind = leg.railKind();
  const std::string name = leg.lineName();
  if (kind == VTLineEntry::kWalk || (kind == VTLineEntry::kMove && name == VTLineEntry::kWalk)) return kBarWalk;
  if (kind == VTLineEntry::kAir) return kBarAir;
  if (leg.isBusOrTaxi()) return kBarBus;
  return kBarRail;
}

std::string timeText(const base::Value& time) {
  // Hour 9 and minute 5 give "09:05". The buffer has room even for two ints of 11 characters, the
  // colon and the terminator.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(Doc::integer(time["hour"])),
                static_cast<int>(Doc::integer(time["min"])));
  return buf;
}

// One tile's pass: what lies in the open band around the tile is drawn.
class TilePass {
 public:
  // Keeps references to the context and the station font, so both must outlive the pass; the time
  // font is copied into the style.
  TilePass(ui::GraphicsContext& ctx, const ui::Rect& rect, const ui::Font& timeFont, const ui::Font& stationFont)
      : ctx_(ctx),
        low_(rect.origin.x - VTTransitStationListContentView::kBand),
        high_(rect.origin.x + rect.size.width + VTTransitStationListContentView::kBand),
        stationFont_(stationFont) {
    timeStyle_.font = timeFont;
    timeStyle_.color = ui::Color::white();
    timeStyle_.alignment = ui::TextAlignment::Center;
    timeStyle_.lineBreakMode = ui::LineBreakMode::TruncateTail;
  }

  // An item must lie wholly inside the band. One that crosses a tile edge is therefore drawn for
  // both tiles only if kBand is at least as wide as the item, and the widest tested is the 56
  // point bar.
  bool inBand(double from, double to) const { return low_ < from && to < high_; }

  void mark(const char* name, double t, bool always = false) {
    if (always || inBand(t, t + kMarkSize)) {
      ctx_.drawImageInRect(*ui::Image::imageNamed(name), ui::Rect(t, kMarkTop, kMarkSize, kMarkSize));
    }
  }
  void bar(const char* name, double t) {
    if (inBand(t + kBarInset, t + kBarInset + kBarWidth)) {
      ctx_.drawImageInRect(*ui::Image::imageNamed(name), ui::Rect(t + kBarInset, kMarkTop, kBarWidth, kMarkSize));
    }
  }
  // The 40 point box is centred on the 20 point mark: at t 100 it spans 90 to 130 around the
  // mark's centre at 110.
  void time(const base::Value& time, double t) {
    if (inBand(t - 10, t + 30)) ctx_.drawText(timeText(time), ui::Rect(t - 10, 32, 40, 13), timeStyle_);
  }
  void name(const base::Value& name, double t) {
    if (inBand(t + 10, t + 30)) {
      VTVerticalTextLayout::draw(ctx_, Doc::text(name), stationFont_, t + 10,
                                 VTTransitStationListContentView::kNameTop,
                                 VTTransitStationListContentView::kNameColumnHeight);
    }
  }

 private:
  ui::GraphicsContext& ctx_;
  const double low_, high_;
  const ui::Font& stationFont_;
  ui::TextStyle timeStyle_;
};

}  // namespace

VTTransitStationListContentView::VTTransitStationListContentView(const ui::Rect& frame)
    : ui::View(frame), timeFont_(ui::Font::fontWithName("HelveticaNeue", 13)), stationFont_(ui::Font::systemFont(15)) {
  layer().setTileSize(ui::Size(kTileSize, kTileSize));
  // One thread: see the header.
  layer().setDrawsTilesConcurrently(false);
}

// Changes the width alone and keeps the origin and height of the bounds.
void VTTransitStationListContentView::setRoute(std::shared_ptr<const base::Value> route) {
  route_ = std::move(route);
  const ui::Rect b = bounds();
  setBounds(ui::Rect(b.origin.x, b.origin.y, totalWidth(), b.size.height));
  setClipsToBounds(false);
  setNeedsDisplay();
}

// One slot per leg for its first station, plus one per station in between. Two legs with 3 and 0
// such stations make 5 slots; the arrival sits after them, in the space kTrailing adds. A null
// route leaves just the two margins.
double VTTransitStationListContentView::totalWidth(const base::Value* route) {
  double slots = 0;
  if (route) {
    for (const base::Value* line : Doc::nodes(Doc::lines(*route))) {
      slots += 1 + static_cast<double>(Doc::nodes((*line)["lineTransitInfoList"]["lineTransitInfo"]).size());
    }
  }
  return kFirstSlot + kSlotWidth * slots + kTrailing;
}

void VTTransitStationListContentView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
  // The pass keeps its own hold on the snapshot.
  const std::shared_ptr<const base::Value> route = route_;
  if (!route) return;
  TilePass pass(ctx, rect, timeFont_, stationFont_);
  const std::vector<const base::Value*> lines = Doc::nodes(Doc::lines(*route));
  // Moves on for skipped items too, so that a station has the same x in every tile.
  double t = kFirstSlot;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const base::Value& line = *lines[i];
    const char* first = kMarkDeparture;
    if (i > 0) {
      // The same train runs on (both legs carry the same group id), or a change of train.
      first = VTLineEntry(line).isSameTrain(*lines[i - 1]) ? kMarkStop : kMarkTransfer;
    }
    const char* bar = barFor(line);
    const base::Value& from = line["stationFrom"];
    pass.mark(first, t);
    pass.bar(bar, t);
    pass.time(from["time"], t);
    pass.name(from["stationName"], t);
    t += kSlotWidth;

    const char* previous = first;
    for (const base::Value* entry : Doc::nodes(line["lineTransitInfoList"]["lineTransitInfo"])) {
      const std::string type = Doc::attrText(*entry, "type");
      // An entry of another type repeats the mark before it: after a "skip" it looks passed, and
      // as the first entry it takes the mark of the leg's own start.
      const char* mark = type == "stop" ? kMarkStop : type == "skip" ? kMarkPassed : previous;
      pass.mark(mark, t);
      pass.bar(bar, t);
      if ((*entry)["time"].isPresent()) pass.time((*entry)["time"], t);
      pass.name((*entry)["station"]["stationName"], t);
      previous = mark;
      t += kSlotWidth;
    }

    // The end of an earlier leg is not drawn here, because the next leg draws its own starting
    // station in that slot.
    if (i + 1 == lines.size()) {
      const base::Value& to = line["stationTo"];
      // Skips the band test, so this mark is drawn in every pass; its time and name are still
      // tested.
      pass.mark(kMarkArrival, t, true);
      pass.time(to["time"], t);
      pass.name(to["stationName"], t);
    }
  }
}
