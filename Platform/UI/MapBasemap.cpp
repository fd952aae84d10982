/*
 * Turns lines and stations into stretches, rings and names drawn on a map. setContent() does the
 * work that does not depend on the view: it finds which lines share a stretch, gives each a
 * sideways place and a bounding box in degrees, and sorts the stations by rank. draw() then
 * derives scale and visible box from the map's present camera, strokes what may be visible, and
 * adds rings and names as the scale allows. Name widths are cached by station index, so a change
 * of stations, font or text metrics discards them.
 */
#include "UI/MapBasemap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

#include "Base/SharedManager.h"
#include "UI/GraphicsContext.h"
#include "UI/TextMetrics.h"

namespace ui {

namespace {
const Color kRingFill = Color::white();
const Color kRingEdge = Color::fromRGB255(90, 90, 90);
const Color kLabelText = Color::fromRGB255(51, 51, 51);
const Color kLabelBackground = Color::white(1, 0.75);
// Points between a station's ring and its name, and around a name that
// another may not enter.
constexpr double kLabelGap = 5;
constexpr double kLabelMargin = 2;

// The first limit reached decides: a scale of 30 points a kilometre gives 3, a scale of 1 gives
// 1.5.
double lineWidthAt(double scale) {
  if (scale >= 100) return 4;
  if (scale >= 25) return 3;
  if (scale >= 2) return 2;
  return 1.5;
}

// A stretch between two stations, the same whichever way a line runs it.
using SegmentKey = std::tuple<double, double, double, double>;
// Latitude decides first, then longitude, so A to B and B to A give the same pair.
std::pair<LocationCoordinate2D, LocationCoordinate2D> ordered(LocationCoordinate2D a, LocationCoordinate2D b) {
  if (std::tie(a.latitude, a.longitude) <= std::tie(b.latitude, b.longitude)) return {a, b};
  return {b, a};
}
}  // namespace

MapBasemap& MapBasemap::sharedManager() {
  return base::sharedManager<MapBasemap>([] { return new MapBasemap(); });
}

MapBasemap* MapBasemap::existing() { return base::existingSharedManager<MapBasemap>().get(); }

void MapBasemap::setContent(std::vector<BasemapLine> lines, std::vector<BasemapStation> stations) {
  lines_ = std::move(lines);
  stations_ = std::move(stations);
  widths_.clear();
  widthsMetrics_ = nullptr;

  // Which lines run each stretch, in the order the lines come.
  std::map<SegmentKey, std::vector<std::size_t>> sharing;
  auto keyOf = [](LocationCoordinate2D a, LocationCoordinate2D b) {
    auto [p, q] = ordered(a, b);
    return SegmentKey(p.latitude, p.longitude, q.latitude, q.longitude);
  };
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto& points = lines_[i].points;
    for (std::size_t k = 1; k < points.size(); ++k) {
      auto& users = sharing[keyOf(points[k - 1], points[k])];
      // A line that runs a stretch twice, such as out and back, takes one place there, not two.
      if (std::find(users.begin(), users.end(), i) == users.end()) users.push_back(i);
    }
  }
  prepared_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto& points = lines_[i].points;
    if (points.size() < 2) continue;
    PreparedLine line;
    line.color = lines_[i].color;
    line.south = line.north = points[0].latitude;
    line.west = line.east = points[0].longitude;
    for (std::size_t k = 0; k < points.size(); ++k) {
      line.south = std::min(line.south, points[k].latitude);
      line.north = std::max(line.north, points[k].latitude);
      line.west = std::min(line.west, points[k].longitude);
      line.east = std::max(line.east, points[k].longitude);
      // A repeated point still counts for the bounding box above, but makes no stretch, as it
      // would have no direction.
      if (k == 0 || points[k - 1] == points[k]) continue;
      const auto& users = sharing[keyOf(points[k - 1], points[k])];
      const double slot = static_cast<double>(std::find(users.begin(), users.end(), i) - users.begin());
      auto [from, to] = ordered(points[k - 1], points[k]);
      // Places are centred on zero: one line gets 0, two get -0.5 and 0.5, three get -1, 0 and 1.
      // The ends are stored in sorted order, so lines running opposite ways still measure their
      // offset from the same side.
      line.segments.push_back({from, to, slot - (static_cast<double>(users.size()) - 1) / 2});
    }
    prepared_.push_back(std::move(line));
  }

  byRank_.resize(stations_.size());
  std::iota(byRank_.begin(), byRank_.end(), std::size_t{0});
  // The sort is stable, so stations of equal rank keep the order they were given in.
  std::stable_sort(byRank_.begin(), byRank_.end(),
                   [this](std::size_t a, std::size_t b) { return stations_[a].rank > stations_[b].rank; });
}

void MapBasemap::setLabelFont(Font font) {
  labelFont_ = std::move(font);
  widths_.clear();
  widthsMetrics_ = nullptr;
}

double MapBasemap::scale(const MapView& map) {
  const Rect b = map.bounds();
  const double metres = distanceBetweenCoordinates(map.convertPoint(Point(b.minX(), b.midY()), &map),
                                                   map.convertPoint(Point(b.maxX(), b.midY()), &map));
  // 320 points spanning 4000 metres give 80. A map without width has no distance to divide by and
  // answers 0, which is below both station limits.
  return metres > 0 ? b.width() / (metres / 1000) : 0;
}

MapBasemap::VisibleBox MapBasemap::visibleBox(const MapView& map, double marginPoints) {
  const Rect b = map.bounds();
  // Screen y grows downwards, so the top left corner is the north-west one. The margin is applied
  // in points, before the conversion to degrees.
  const LocationCoordinate2D nw = map.convertPoint(Point(b.minX() - marginPoints, b.minY() - marginPoints), &map);
  const LocationCoordinate2D se = map.convertPoint(Point(b.maxX() + marginPoints, b.maxY() + marginPoints), &map);
  return {se.latitude, nw.latitude, nw.longitude, se.longitude};
}

double MapBasemap::labelWidth(std::size_t station) const {
  const TextMetrics& metrics = textMetrics();
  if (widthsMetrics_ != &metrics || widths_.size() != stations_.size()) {
    // -1 marks a name not measured yet. The table is emptied when textMetrics() answers another
    // object, since widths from the old one would no longer fit.
    widths_.assign(stations_.size(), -1);
    widthsMetrics_ = &metrics;
  }
  double& width = widths_[station];
  if (width < 0) width = std::ceil(metrics.lineWidth(stations_[station].name, labelFont_));
  return width;
}

std::vector<BasemapLabel> MapBasemap::labels(const MapView& map) const {
  std::vector<BasemapLabel> placed;
  if (stations_.empty() || scale(map) < kLabelScale) return placed;
  const VisibleBox box = visibleBox(map, 0);
  const Rect bounds = map.bounds();
  const double height = std::ceil(textMetrics().lineHeight(labelFont_));
  auto isFree = [&placed](const Rect& r) {
    // Growing the candidate by the margin keeps names apart, not merely free of overlap.
    const Rect grown = r.insetBy(-kLabelMargin, -kLabelMargin);
    return std::none_of(placed.begin(), placed.end(),
                        [&grown](const BasemapLabel& l) { return l.frame.intersects(grown); });
  };
  // Going by rank makes the first name to claim a place the more important one; later names have
  // to fit around it.
  for (std::size_t i : byRank_) {
    const BasemapStation& station = stations_[i];
    if (station.name.empty() || !box.contains(station.coordinate)) continue;
    const Point p = map.convertCoordinate(station.coordinate, &map);
    const double width = labelWidth(i);
    const double top = std::round(p.y - height / 2);
    // On a map 320 wide, a 40-point name for a station at x 300 would run from 305 to 345 on the
    // right, so the left place, 255 to 295, is tried first. The other side remains as the second
    // try.
    Rect sides[] = {Rect(std::round(p.x + kLabelGap), top, width, height),
                    Rect(std::round(p.x - kLabelGap - width), top, width, height)};
    // Right of the station, unless only the left keeps the name on the map.
    if (sides[0].maxX() > bounds.maxX() && sides[1].minX() >= bounds.minX()) std::swap(sides[0], sides[1]);
    for (const Rect& side : sides) {
      if (!isFree(side)) continue;
      placed.push_back({station.name, side});
      break;
    }
  }
  return placed;
}

void MapBasemap::draw(GraphicsContext& ctx, const MapView& map) const {
  if (prepared_.empty() && stations_.empty()) return;
  const double scale = MapBasemap::scale(map);
  const double width = lineWidthAt(scale);
  // Lines whose offset stroke reaches into the view from just outside count.
  const VisibleBox box = visibleBox(map, 4 * width);

  ctx.save();
  ctx.setLineCap(LineCap::Round);
  ctx.setLineJoin(LineJoin::Round);
  ctx.setLineWidth(width);
  for (const PreparedLine& line : prepared_) {
    if (line.north < box.south || line.south > box.north || line.east < box.west || line.west > box.east) continue;
    bool any = false;
    for (const Segment& s : line.segments) {
      // Both ends on one outer side of the box: the stretch cannot cross it.
      if ((s.from.latitude < box.south && s.to.latitude < box.south) ||
          (s.from.latitude > box.north && s.to.latitude > box.north) ||
          (s.from.longitude < box.west && s.to.longitude < box.west) ||
          (s.from.longitude > box.east && s.to.longitude > box.east)) {
        continue;
      }
      Point a = map.convertCoordinate(s.from, &map);
      Point b = map.convertCoordinate(s.to, &map);
      if (s.offset != 0) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length > 0) {
          // The shift is along the normal of the stretch. For a stretch running straight right the
          // normal points down, so an offset of 0.5 at width 3 moves it 1.5 points down and its
          // neighbour at -0.5 moves 1.5 up: the strokes touch without overlapping.
          const double nx = -dy / length * s.offset * width, ny = dx / length * s.offset * width;
          a = Point(a.x + nx, a.y + ny);
          b = Point(b.x + nx, b.y + ny);
        }
      }
      // The path starts with the first stretch that passes the test, so a line with none is not
      // stroked at all. Each stretch is moved to separately, because its neighbour may have
      // another offset or be skipped.
      if (!any) ctx.beginPath();
      any = true;
      ctx.moveTo(a);
      ctx.lineTo(b);
    }
    if (!any) continue;
    ctx.setStrokeColor(line.color);
    ctx.strokePath();
  }

  if (scale >= kStationScale) {
    const double radius = scale >= kLabelScale ? 3.5 : 2.5;
    // Every ring in one path, filled and stroked once.
    ctx.beginPath();
    for (const BasemapStation& station : stations_) {
      if (!box.contains(station.coordinate)) continue;
      const Point p = map.convertCoordinate(station.coordinate, &map);
      ctx.addEllipseInRect(Rect(p.x - radius, p.y - radius, 2 * radius, 2 * radius));
    }
    // The rings need their own width, as the lines' width is still set.
    ctx.setLineWidth(1);
    ctx.setFillColor(kRingFill);
    ctx.setStrokeColor(kRingEdge);
    ctx.drawPath(PathDrawingMode::FillStroke);
  }

  TextStyle style;
  style.font = labelFont_;
  style.color = kLabelText;
  // Names come last, each on a pale plate, so that lines and rings underneath do not run through
  // the text.
  for (const BasemapLabel& label : labels(map)) {
    ctx.setFillColor(kLabelBackground);
    ctx.beginPath();
    ctx.addRoundedRect(label.frame.insetBy(-kLabelMargin, 0), 3);
    ctx.fillPath();
    ctx.drawText(label.name, label.frame, style);
  }
  ctx.restore();
}

}  // namespace ui
