/*
 * Copies the station database's lines and station marks into the shared map basemap, in the form
 * the map drawing takes.
 */
#include "Place/VTBasemap.h"

#include <utility>
#include <vector>

#include "Model/VTSQLiteManager.h"
#include "UI/MapBasemap.h"
#include "View/VTStyle.h"

namespace VTBasemap {

namespace {
// A line whose palette the database does not know.
const ui::Color kUnknownLine = ui::Color::fromRGB255(150, 150, 150);
}  // namespace

ui::Font labelFont() { return VTFont::hiraKaku(10); }

void fill(VTSQLiteManager& database) {
  std::vector<ui::BasemapLine> lines;
  for (auto& course : database.getLineCourses()) {
    // A course without a colour is still drawn, in the grey fallback. Its points start empty and
    // are filled in the course's own order, which gives the line its path.
    ui::BasemapLine line{course.color.value_or(kUnknownLine), {}};
    line.points.reserve(course.points.size());
    for (auto [latitude, longitude] : course.points) line.points.emplace_back(latitude, longitude);
    lines.push_back(std::move(line));
  }
  std::vector<ui::BasemapStation> stations;
  for (auto& mark : database.getStationMarks()) {
    stations.push_back({ui::LocationCoordinate2D(mark.latitude, mark.longitude), std::move(mark.name), mark.lineCount});
  }
  ui::MapBasemap& basemap = ui::MapBasemap::sharedManager();
  // The basemap is one shared object, so font and content set here reach whatever map reads it.
  basemap.setLabelFont(labelFont());
  basemap.setContent(std::move(lines), std::move(stations));
}

}  // namespace VTBasemap
