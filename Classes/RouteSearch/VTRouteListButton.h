// One route of the timeline: a column of section bars, one per leg, placed
// on the time axis (10 points a minute), labelled with the line names and,
// at each end of a ride, the station names (mode 0) or times (mode 1). Legs
// of one train (equal group ids) are framed together and drawn joined.
// The column draws in tiles; a tile draws only the legs in or next to it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Date.h"
#include "Base/Value.h"
#include "UI/Button.h"

class VTRouteListButton : public ui::Button {
 public:
  static constexpr double kWidth = 92;
  static constexpr double kInset = 4;  // into its 100-point column
  static constexpr double kPointsPerMinute = 10;
  using LineColors = std::map<std::string, ui::Color>;

  // The column of a route (referred to, not owned) on the axis that starts at `startDate`.
  VTRouteListButton(const base::Value& route, std::optional<base::Date> startDate);

  void setLineColors(std::shared_ptr<const LineColors> colors);
  int mode() const { return mode_; }
  // 0: station names, 1: times.
  void setMode(int mode);

  // Where a label's top lies from its bar's top (departure) or bottom
  // (arrival), by the gap to the previous leg's arrival or to the next leg's
  // departure; no neighbour on that side gives the lone offset.
  double topPositionDepDate(base::Date departure, std::optional<base::Date> previousArrival) const;
  double topPositionArrDate(base::Date arrival, std::optional<base::Date> nextDeparture) const;

  std::optional<base::Date> sTime() const { return sTime_; }
  std::optional<base::Date> eTime() const { return eTime_; }

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

  // What one leg draws, worked out once per mode (drawing only reads it).
  struct Label {
    std::string text;
    double y = 0;
    double width = 0;
  };
  struct Leg {
    double top = 0;     // O
    double height = 0;  // N (to the next bar's top when it rides on)
    std::string name;
    std::string paletteKey;
    std::optional<Label> departure, arrival;
    double bottom() const { return top + height; }
  };
  const std::vector<Leg>& legs() const { return legs_; }
  const std::vector<ui::Rect>& groupFrames() const { return groupFrames_; }

 private:
  struct Times {
    std::optional<base::Date> departure, arrival;
  };
  void layoutLegs();

  const base::Value* route_;
  std::vector<Times> times_;
  std::optional<base::Date> sTime_, eTime_;
  int mode_ = 0;
  std::shared_ptr<const LineColors> lineColors_;
  std::vector<Leg> legs_;
  std::vector<ui::Rect> groupFrames_;
};
