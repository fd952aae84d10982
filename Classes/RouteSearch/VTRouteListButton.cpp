/*
 * Turns the legs of one route into bars on a vertical time axis and draws them. The constructor
 * reads the legs' times into times_, sets the frame from the first departure and the last arrival,
 * and calls layoutLegs, which works out legs_ and groupFrames_. drawRect only reads these results,
 * so a change of mode runs the layout again, while new line colours need just a redraw. The route
 * is held by pointer and read at each layout, so it must outlive the button.
 */
#include "RouteSearch/VTRouteListButton.h"

#include <algorithm>

#include "Common/AddFormatter.h"
#include "Model/VTRouteDocument.h"
#include "RouteSearch/VTRoundedRectPath.h"
#include "RouteSearch/VTTransitRouteListViewController.h"
#include "UI/TextMetrics.h"
#include "View/VTStyle.h"

namespace {


using Doc = VTRouteDocument;

const ui::Color kGrey = ui::Color::white(0.5);
constexpr double kLabelHeight = 10;
// The band a tile draws reaches this far above the tile, for the labels
// that hang below a leg ending just above it.
constexpr double kBandAbove = 15;

double minutes(base::Date later, base::Date earlier) { return later.timeIntervalSince(earlier) / 60.0; }

ui::Font nameFont() { return VTFont::hiraKakuBold(9); }
ui::Font labelFont(int mode) { return mode == 0 ? VTFont::hiraKaku(9) : ui::Font("HelveticaNeue", 9); }

// Legs without a group id match nothing, not even each other.
bool sameGroup(const base::Value& a, const base::Value& b) {
  const base::Value& ga = Doc::attr(a, "groupId");
  const base::Value& gb = Doc::attr(b, "groupId");
  return ga.isPresent() && gb.isPresent() && ga.text() == gb.text();
}

}  // namespace

VTRouteListButton::VTRouteListButton(const base::Value& route, std::optional<base::Date> startDate)
    : route_(&route) {
  const base::Value& lines = Doc::lines(route);
  if (lines.isArray()) {
    for (const base::Value& line : lines.items()) {
      // A leg with unreadable times still gets an entry, which keeps times_ in step with the
      // route's lines.
      times_.push_back({VTTransitRouteListViewController::makeDateForJSON(line["stationFrom"]),
                        VTTransitRouteListViewController::makeDateForJSON(line["stationTo"])});
    }
  }
  if (!times_.empty()) {
    sTime_ = times_.front().departure;
    eTime_ = times_.back().arrival;
  }
  // With one of the three times lacking, a 20-point stub at the top of the axis remains. Otherwise
  // the frame reaches 10 points past the bars at both ends, room for the outermost labels. An axis
  // from 08:00 with a ride from 08:05 to 08:35 gives y 40 and height 320.
  double y = -10, height = 20;
  if (startDate && sTime_ && eTime_) {
    y = kPointsPerMinute * minutes(*sTime_, *startDate) - 10;
    height = kPointsPerMinute * minutes(*eTime_, *sTime_) + 20;
  }
  setFrame(ui::Rect(kInset, y, kWidth, height));
  layer().setCornerRadius(5);
  setClipsToBounds(false);
  layer().setTileSize(ui::Size(kWidth * 2, 1280));
  layoutLegs();
}

void VTRouteListButton::setLineColors(std::shared_ptr<const LineColors> colors) {
  lineColors_ = std::move(colors);
  setNeedsDisplay();
}

void VTRouteListButton::setMode(int mode) {
  mode_ = mode;
  layoutLegs();
  setNeedsDisplay();
}

// For station names this pairs with topPositionArrDate: at gaps of 0, 1 and 2 minutes both labels
// land on the same spot, midway between the bars. At 2 minutes the bars are 20 points apart, and
// 15 above the lower one is 5 below the upper one. Change the two methods together.
double VTRouteListButton::topPositionDepDate(base::Date departure, std::optional<base::Date> previousArrival) const {
  if (!previousArrival) return -10;
  const double gap = departure.timeIntervalSince(*previousArrival);
  // Two times differ across a gap, so each is centred on its own bar's edge: at 60 seconds the
  // labels lie 10 points apart, just their height.
  if (mode_ == 1) return gap <= 120 ? -5 : -10;
  if (gap == 0) return -5;
  if (gap == 120) return -15;
  return -10;
}

double VTRouteListButton::topPositionArrDate(base::Date arrival, std::optional<base::Date> nextDeparture) const {
  if (!nextDeparture) return 0;
  // In seconds, compared exactly below: with station names, 119 seconds takes the lone offset, not
  // the one for 120.
  const double gap = nextDeparture->timeIntervalSince(arrival);
  if (mode_ == 1) return gap <= 120 ? -5 : 0;
  if (gap == 0) return -5;
  if (gap == 120) return 5;
  return 0;
}

// Rebuilds both lists from scratch; they stay empty when the route has no start time or no array
// of lines.
void VTRouteListButton::layoutLegs() {
  legs_.clear();
  groupFrames_.clear();
  const base::Value& lines = Doc::lines(*route_);
  if (!sTime_ || !lines.isArray()) return;
  const std::size_t n = std::min(lines.size(), times_.size());
  const double width = kWidth;
  const ui::Font font = labelFont(mode_);
  auto label = [&](std::string text, double y) {
    // Measured before the text is moved into the label, and capped at 90 points in the 92-point
    // column.
    const double measured = ui::textMetrics().lineWidth(text, font);
    return Label{std::move(text), y, std::min(measured, width - 2)};
  };
  auto clock = [](base::Date d) { return AddFormatter::stringWithFormat(d, "HH:mm"); };

  for (std::size_t i = 0; i < n; ++i) {
    const base::Value& line = lines[i];
    const Times& t = times_[i];
    Leg leg;
    if (!t.departure || !t.arrival) {
      // An undated leg keeps its place as an empty entry, so legs_ matches the lines by index;
      // drawRect passes over it.
      legs_.push_back(leg);
      continue;
    }
    const bool fromPrevious = i >= 1 && sameGroup(line, lines[i - 1]);
    const bool intoNext = i + 1 < n && sameGroup(line, lines[i + 1]);
    // The 10 is the margin above the first bar. A leg leaving 5 minutes after the route's start
    // and riding 12 gets top 60 and height 120.
    leg.top = kPointsPerMinute * minutes(*t.departure, *sTime_) + 10;
    leg.height = kPointsPerMinute * minutes(*t.arrival, *t.departure);
    // Stretches the bar over the stop so that joined bars meet: 10:00 to 10:08 with the next leg
    // leaving at 10:10 gives 100 points, not 80.
    if (intoNext && times_[i + 1].departure) {
      leg.height = kPointsPerMinute * minutes(*times_[i + 1].departure, *t.departure);
    }
    const std::string lineName = Doc::text(line["lineName"]);
    if (Doc::hasText(line["lineName"])) leg.name = lineName == "移動" ? Doc::text(line["railKind"]) : lineName;
    // The key for the lookup in lineColors_ is at most four bytes long; a shorter text is taken
    // whole.
    leg.paletteKey = Doc::text(line["sectionPalette"]).substr(0, 4);
    // Where two legs of one group meet, neither labels the station: this leg drops its departure
    // and the one before it its arrival.
    if (!fromPrevious) {
      const std::optional<base::Date> previous = i >= 1 ? times_[i - 1].arrival : std::nullopt;
      leg.departure = label(mode_ == 0 ? Doc::text(line["stationFrom"]["stationName"]) : clock(*t.departure),
                            leg.top + topPositionDepDate(*t.departure, previous));
    }
    if (!intoNext) {
      const std::optional<base::Date> next = i + 1 < n ? times_[i + 1].departure : std::nullopt;
      leg.arrival = label(mode_ == 0 ? Doc::text(line["stationTo"]["stationName"]) : clock(*t.arrival),
                          leg.bottom() + topPositionArrDate(*t.arrival, next));
    }
    legs_.push_back(std::move(leg));
  }

  // Runs of two or more legs of one train get one frame.
  if (n < 2) return;
  std::size_t i = 0;
  while (i < n) {
    // j ends on the last leg of the run that starts at i, and the search goes on behind it. Groups
    // A, A, B give one frame over legs 0 and 1 and none for leg 2.
    std::size_t j = i;
    while (j + 1 < n && sameGroup(lines[i], lines[j + 1])) ++j;
    if (j > i && times_[i].departure && times_[j].arrival) {
      const double top = kPointsPerMinute * minutes(*times_[i].departure, *sTime_) + 10;
      const double height = kPointsPerMinute * minutes(*times_[j].arrival, *times_[i].departure);
      groupFrames_.push_back(ui::Rect(2, top + 2, width - 4, height - 4));
    }
    i = j + 1;
  }
}

void VTRouteListButton::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
  ui::Button::drawRect(ctx, rect);
  const double width = bounds().width();
  ctx.setFillColor(kGrey.withAlpha(0.1));
  // Spares the 10 points at either end that the constructor added to the frame.
  VTRoundedRectPath(ctx, ui::Rect(0, 10, width, bounds().height() - 20), 5);
  for (const ui::Rect& frame : groupFrames_) {
    ctx.setFillColor(kGrey.withAlpha(0.7));
    ctx.setStrokeColor(kGrey);
    VTRoundedRectPath(ctx, frame, 5, 5);
  }
  const double bandTop = rect.minY() - kBandAbove;
  const double bandBottom = rect.maxY();
  auto inBand = [&](double v) { return v > bandTop && v < bandBottom; };
  const ui::TextStyle nameLight = VTRouteListTextStyle(nameFont(), ui::Color::white(), ui::TextAlignment::Center,
                                ui::LineBreakMode::TruncateTail);
  const ui::TextStyle nameDark = VTRouteListTextStyle(nameFont(), VTColor::text(), ui::TextAlignment::Center, ui::LineBreakMode::TruncateTail);
  const ui::TextStyle labelStyle = VTRouteListTextStyle(labelFont(mode_), VTColor::text(), ui::TextAlignment::Center,
                                 ui::LineBreakMode::TruncateTail);
  for (const Leg& leg : legs_) {
    const double o = leg.top, p = leg.bottom();
    if (leg.height <= 0 && !leg.departure && !leg.arrival) continue;
    // The last two tests catch a bar that runs right through the band with neither end inside,
    // such as 100 to 900 against a band of 400 to 600.
    const bool overlaps = inBand(o) || inBand(p) || (bandTop > o && bandTop < p) || (bandBottom > o && bandBottom < p);
    if (!overlaps) continue;
    // Stays null without a colour table or a matching key; the bar then turns white with an
    // outline and a dark name, as white text would not show on it.
    const ui::Color* colour = nullptr;
    if (lineColors_) {
      auto it = lineColors_->find(leg.paletteKey);
      if (it != lineColors_->end()) colour = &it->second;
    }
    if (colour) {
      ctx.setFillColor(*colour);
      VTRoundedRectPath(ctx, ui::Rect(0, o, width, leg.height), 5);
    } else {
      ctx.setFillColor(ui::Color::white(1, 0.7));
      ctx.setStrokeColor(ui::Color::white(0.8));
      VTRoundedRectPath(ctx, ui::Rect(2, o + 2, width - 4, leg.height - 4), 5, 4);
    }
    if (!leg.name.empty()) {
      ctx.drawText(leg.name, ui::Rect(0, o + leg.height / 2 - 5, width, kLabelHeight), colour ? nameLight : nameDark);
    }
    for (const std::optional<Label>* l : {&leg.departure, &leg.arrival}) {
      if (!*l) continue;
      const Label& label = **l;
      // Centres the label one point left of the middle. A 40-point label in a 92-point column
      // starts at 25, and its plate, 4 points wider on each side, runs from 21 to 69.
      const double x = width / 2 - 1 - label.width / 2;
      ctx.setFillColor(ui::Color::white(1, 0.2));
      VTRoundedRectPath(ctx, ui::Rect(x - 4, label.y, label.width + 8, kLabelHeight), 5);
      ctx.drawText(label.text, ui::Rect(x, label.y, label.width, kLabelHeight), labelStyle);
    }
  }
}
