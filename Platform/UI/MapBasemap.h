// What every map draws under its overlays where a phone's map would show
// tiles: the railway lines of the app's station data, each joined through
// its stations in line order in the line's colour (lines that share a
// stretch run side by side), the stations as small rings, and their names
// where the zoom leaves room for them. The app fills the one basemap of the
// process at launch; while it is empty a map shows only its grid.
//
// Drawing keeps a frame cheap while the map is dragged: lines and stations
// outside the visible part are skipped before anything is projected, and
// the width of each name is measured once per font and text metrics.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "UI/Color.h"
#include "UI/Font.h"
#include "UI/Geometry.h"
#include "UI/MapView.h"

namespace ui {

class GraphicsContext;
class TextMetrics;

struct BasemapLine {
  Color color;
  // The stations in order along the line (a loop ends where it started).
  std::vector<LocationCoordinate2D> points;
};

struct BasemapStation {
  LocationCoordinate2D coordinate;
  std::string name;
  // Where names compete for room, the higher rank is named first (the app
  // gives the number of lines at the station).
  int rank = 0;
};

// A name as a map places it: the text and its frame in the map's bounds.
struct BasemapLabel {
  std::string name;
  Rect frame;
};

class MapBasemap {
 public:
  // Below these scales (points a kilometre) stations are not marked, and
  // not named; lines are drawn at every scale.
  static constexpr double kStationScale = 12;
  static constexpr double kLabelScale = 20;

  // The process's basemap, registered with the shared managers (reset with
  // them). Maps read it only when it exists (existing()), never make it.
  static MapBasemap& sharedManager();
  static MapBasemap* existing();

  void setContent(std::vector<BasemapLine> lines, std::vector<BasemapStation> stations);
  const std::vector<BasemapLine>& lines() const { return lines_; }
  const std::vector<BasemapStation>& stations() const { return stations_; }
  const Font& labelFont() const { return labelFont_; }
  void setLabelFont(Font font);

  // Points a kilometre along the map's middle from side to side.
  static double scale(const MapView& map);
  // The names the map shows now, in the order they were placed (highest
  // rank first): none below kLabelScale; a name that would overlap one
  // already placed is left out.
  std::vector<BasemapLabel> labels(const MapView& map) const;
  // Lines, station rings and names in the map's bounds.
  void draw(GraphicsContext& ctx, const MapView& map) const;

 private:
  struct Segment {
    LocationCoordinate2D from, to;
    // Side-by-side place among the lines sharing this stretch, centred on it.
    double offset = 0;
  };
  struct PreparedLine {
    Color color;
    std::vector<Segment> segments;
    double south = 0, north = 0, west = 0, east = 0;
  };
  struct VisibleBox {
    double south, north, west, east;
    bool contains(LocationCoordinate2D c) const {
      return c.latitude >= south && c.latitude <= north && c.longitude >= west && c.longitude <= east;
    }
  };
  static VisibleBox visibleBox(const MapView& map, double marginPoints);
  double labelWidth(std::size_t station) const;

  std::vector<BasemapLine> lines_;
  std::vector<BasemapStation> stations_;
  std::vector<PreparedLine> prepared_;
  // Station indexes by rank, highest first (the order names are placed in).
  std::vector<std::size_t> byRank_;
  Font labelFont_ = Font::systemFont(10);
  // Name widths for one font and text metrics (measured on first use).
  mutable std::vector<double> widths_;
  mutable const TextMetrics* widthsMetrics_ = nullptr;
};

}  // namespace ui
