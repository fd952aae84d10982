/*
 * Turns the timetable reply into the columns of a train grid. The data functions read station
 * rows, times and flags from the document; the station column draws the names, and the header,
 * time and footer controls each draw a part of one train. The views keep pointers into the reply
 * and do not copy it, so it has to stay alive and unchanged while they show it. The first and last
 * stations get no row in the station column, and the controls of a train pass their highlight on
 * to each other.
 */
#include "RouteDetail/VTTrainTimeTableViews.h"

#include <algorithm>
#include <cstdio>

#include "Model/VTRouteDocument.h"
#include "UI/GraphicsContext.h"

namespace {

using Doc = VTRouteDocument;
using Card = VTTrainGridCard;

}  // namespace

// ---- Reading the reply -------------------------------------------------------------------------

std::vector<const base::Value*> VTTrainTimeTableData::stationRows(const base::Value& lineInfoList) {
  std::vector<const base::Value*> rows;
  for (const base::Value* line : Doc::nodes(lineInfoList["timetableLineInfo"])) {
    for (const base::Value* station : Doc::nodes((*line)["timetableStationInfoList"]["timetableStationInfo"])) {
      const std::int64_t group = Doc::attr(*station, "groupId").intValue();
      // Neighbouring entries with one group id become one row, and the first of them supplies the
      // name: groups 0, 1, 1, 2 give three rows. The comparison reaches back one row and also
      // works across line boundaries, where a station may end one line and begin the next.
      if (!rows.empty() && Doc::attr(*rows.back(), "groupId").intValue() == group) continue;
      rows.push_back(station);
    }
  }
  return rows;
}

double VTTrainTimeTableData::stationColumnHeight(std::size_t rows) {
  // The first and last stations take no space here: five rows give a column three rows high. The
  // limit of 0 covers lists of fewer than two rows.
  return std::max(0.0, kRowHeight * static_cast<double>(rows) - 2 * kRowHeight);
}

std::string VTTrainTimeTableData::stationName(const base::Value& row) { return Doc::text(row["station"]["stationName"]); }

std::vector<const base::Value*> VTTrainTimeTableData::stationInfos(const base::Value& train) {
  return Doc::nodes(train["timetableTrainStationInfo"]);
}

std::string VTTrainTimeTableData::timeOfType(const base::Value& stationInfo, const std::string& type) {
  const base::Value* found = nullptr;
  for (const base::Value* time : Doc::nodes(stationInfo["arrivalDepartureTime"])) {
    // The loop runs on after a match, so the last time of the wanted type is the one used.
    if (Doc::attrText(*time, "type") == type) found = time;
  }
  if (!found) return "";
  char text[32];
  // Pads both parts, so 9 and 5 become "09:05".
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(Doc::integer((*found)["time"]["hour"])),
                static_cast<int>(Doc::integer((*found)["time"]["min"])));
  return text;
}

// Prefers the departure and falls back to the arrival, as for a stop that has no departure. An
// entry with neither gives an empty text, which the time column leaves blank.
std::string VTTrainTimeTableData::timeText(const base::Value& stationInfo) {
  if (Doc::attrText(stationInfo, "type") == "skip") return "↓";
  std::string time = timeOfType(stationInfo, "departure");
  return time.empty() ? timeOfType(stationInfo, "arrival") : time;
}

std::string VTTrainTimeTableData::departureTime(const base::Value& train) {
  const auto infos = stationInfos(train);
  return infos.empty() ? "" : timeOfType(*infos.front(), "departure");
}

// Gives a time just for a train whose last entry belongs to the table's last group. With
// lastGroupId 4, a train ending in group 3 gives an empty text, so its arrival elsewhere is not
// shown as an arrival at the final station.
std::string VTTrainTimeTableData::arrivalTime(const base::Value& train, std::int64_t lastGroupId) {
  const auto infos = stationInfos(train);
  if (infos.empty()) return "";
  const base::Value& last = *infos.back();
  if (Doc::attrText(last, "type") == "skip" || Doc::attr(last, "groupId").intValue() != lastGroupId) return "";
  return timeOfType(last, "arrival");
}

bool VTTrainTimeTableData::isSelected(const base::Value& train) { return Doc::attr(train, "selected").boolValue(); }
bool VTTrainTimeTableData::isChoosable(const base::Value& train) { return train["timetableKey"].isPresent(); }
std::string VTTrainTimeTableData::timetableKey(const base::Value& train) { return Doc::text(train["timetableKey"]); }
std::string VTTrainTimeTableData::kind(const base::Value& train) { return Doc::text(train["kind"]); }
std::string VTTrainTimeTableData::boundFor(const base::Value& train) { return Doc::text(train["boundFor"]); }

// ---- The station column --------------------------------------------------------------------------

VTTrainTimeTableStationView::VTTrainTimeTableStationView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(Card::pattern("oth_a_25.png"));
}

void VTTrainTimeTableStationView::setTimetableLineInfoList(const base::Value& lineInfoList) {
  // The rows point into `lineInfoList`. It must outlive them, or clear() must be called before it
  // goes.
  stationList_ = VTTrainTimeTableData::stationRows(lineInfoList);
  ui::Rect f = frame();
  f.size.height = VTTrainTimeTableData::stationColumnHeight(stationList_.size());
  setFrame(f);
  setNeedsDisplay();
}

std::string VTTrainTimeTableStationView::stationNameDeparture() const {
  return stationList_.empty() ? "" : VTTrainTimeTableData::stationName(*stationList_.front());
}

std::string VTTrainTimeTableStationView::stationNameArrival() const {
  return stationList_.empty() ? "" : VTTrainTimeTableData::stationName(*stationList_.back());
}

std::int64_t VTTrainTimeTableStationView::lastGroupId() const {
  // Derived from the row count, so it equals the last row's group id when the ids run from 0 in
  // steps of one: five rows give 4.
  return stationList_.empty() ? 0 : static_cast<std::int64_t>(stationList_.size()) - 1;
}

void VTTrainTimeTableStationView::clear() {
  // Drops the pointers into the reply; the frame keeps its height until the next list is set.
  stationList_.clear();
  setNeedsDisplay();
}

void VTTrainTimeTableStationView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (stationList_.size() < 3) return;
  ui::TextStyle style = Card::centred(ui::Font::boldSystemFont(11), ui::Color::white());
  style.alignment = ui::TextAlignment::Left;
  // Skips the first and last rows: of five, rows 1 to 3 are drawn. An unnamed station leaves its
  // slot empty, and the others keep their places.
  for (std::size_t r = 1; r + 1 < stationList_.size(); ++r) {
    const base::Value& name = (*stationList_[r])["station"]["stationName"];
    if (!Doc::hasText(name)) continue;
    ctx.drawText(Doc::text(name), ui::Rect(6, VTTrainTimeTableData::nameY(r), 100, 11), style);
  }
}

// ---- The pieces of one train -----------------------------------------------------------------------

void VTTrainTimeTableTrainControl::setTimetableTrainData(const base::Value* train) {
  // Keeps a borrowed pointer. Null is allowed and makes the controls draw no text.
  train_ = train;
  setNeedsDisplay();
}

void VTTrainTimeTableTrainControl::setHighlighted(bool highlighted) {
  // An unchanged state ends here, which spares a redraw and stops a highlight from travelling
  // round between linked controls.
  if (highlighted == isHighlighted()) return;
  ui::Control::setHighlighted(highlighted);
  setNeedsDisplay();
  // The control under the finger alone passes the highlight on; the linked ones merely take it
  // over.
  if (!touched_) return;
  for (ui::Control* other : lickedControls_) other->setHighlighted(highlighted);
}

ui::View* VTTrainTimeTableTrainControl::hitTest(ui::Point p, const ui::Event* event) {
  ui::View* hit = ui::Control::hitTest(p, event);
  // Renewed at each hit test, so a control that the touch misses loses the mark left by an earlier
  // touch.
  touched_ = (hit == this);
  return hit;
}

ui::Color VTTrainTimeTableTrainControl::textColor() const {
  if (isHighlighted() || isSelected()) return ui::Color::white();
  // A train with a timetable key is drawn dark; one without a key, or no train, gets the paler
  // grey.
  return ui::Color::white(train_ && VTTrainTimeTableData::isChoosable(*train_) ? 0.2 : 0.6);
}

VTTrainTimeTableTimeView::VTTrainTimeTableTimeView(const ui::Rect& frame) : VTTrainTimeTableTrainControl(frame) {
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(true);
  layer().setBackgroundColor(Card::pattern("oth_a_28.png"));
}

void VTTrainTimeTableTimeView::setTimetableTrainData(const base::Value* train) {
  VTTrainTimeTableTrainControl::setTimetableTrainData(train);
  // Sets the state both ways, so a null or unselected train clears an earlier selection.
  setSelected(train && VTTrainTimeTableData::isSelected(*train));
}

std::string VTTrainTimeTableTimeView::stringForDipartureTime() const {
  return train_ ? VTTrainTimeTableData::departureTime(*train_) : "";
}

void VTTrainTimeTableTimeView::stateDidChange() {
  VTTrainTimeTableTrainControl::stateDidChange();
  // The pattern lies on the layer, beneath the drawn times, so a change of state has to replace it
  // here; drawRect draws just the text.
  layer().setBackgroundColor(Card::pattern(isHighlighted() || isSelected() ? "oth_a_44.png" : "oth_a_28.png"));
}

void VTTrainTimeTableTimeView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (!train_) return;
  const ui::TextStyle style = Card::centred(ui::Font("HelveticaNeue", 14), textColor());
  const auto infos = VTTrainTimeTableData::stationInfos(*train_);
  for (std::size_t i = 0; i < infos.size(); ++i) {
    // Group 0 is left out of this column; the header draws the departure of the train's first
    // entry.
    if (Doc::attr(*infos[i], "groupId").intValue() == 0) continue;
    const std::string text = VTTrainTimeTableData::timeText(*infos[i]);
    if (text.empty()) continue;
    // The height comes from the entry's index in the train's own list, so a skipped or empty entry
    // still keeps its slot.
    ctx.drawText(text, ui::Rect(0, VTTrainTimeTableData::timeY(i), VTTrainTimeTableData::kColumnWidth, 14), style);
  }
}

VTTrainTimeTableHeaderView::VTTrainTimeTableHeaderView(const ui::Rect& frame) : VTTrainTimeTableTrainControl(frame) {
  setUserInteractionEnabled(true);
  setBackgroundColor(ui::Color::clear());
}

void VTTrainTimeTableHeaderView::setTimetableTrainData(const base::Value* train) {
  VTTrainTimeTableTrainControl::setTimetableTrainData(train);
  // The route's own train is drawn chosen from the start.
  if (train && VTTrainTimeTableData::isSelected(*train)) setSelected(true);
}

void VTTrainTimeTableHeaderView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (!train_) return;
  // The background is painted here and not on the layer, so it has to come before the texts.
  Card::drawPattern(ctx, isHighlighted() || isSelected() ? "oth_a_46.png" : "oth_a_45.png", bounds());
  const ui::Color color = textColor();
  const double w = VTTrainTimeTableData::kColumnWidth;
  // Each text has a fixed height, so a missing kind or destination leaves a gap and the others do
  // not move.
  if ((*train_)["kind"].isPresent()) {
    ctx.drawText(VTTrainTimeTableData::kind(*train_), ui::Rect(0, 4, w, 11),
                 Card::centred(ui::Font::systemFont(11), color));
  }
  if ((*train_)["boundFor"].isPresent()) {
    ctx.drawText(VTTrainTimeTableData::boundFor(*train_), ui::Rect(0, 20, w, 11),
                 Card::centred(ui::Font::systemFont(11), color));
  }
  const std::string departure = VTTrainTimeTableData::departureTime(*train_);
  if (!departure.empty()) {
    ctx.drawText(departure, ui::Rect(0, 41, w, 16), Card::centred(ui::Font("HelveticaNeue-Bold", 16), color));
  }
}

VTTrainTimeTableFooterView::VTTrainTimeTableFooterView(const ui::Rect& frame) : VTTrainTimeTableTrainControl(frame) {
  setUserInteractionEnabled(true);
  setBackgroundColor(ui::Color::clear());
  layer().setBackgroundColor(Card::pattern("oth_a_55.png"));
}

void VTTrainTimeTableFooterView::setTimetableTrainData(const base::Value* train) {
  VTTrainTimeTableTrainControl::setTimetableTrainData(train);
  if (train && VTTrainTimeTableData::isSelected(*train)) setSelected(true);
}

void VTTrainTimeTableFooterView::stateDidChange() {
  VTTrainTimeTableTrainControl::stateDidChange();
  // As in the time column, the layer carries the background and must follow both highlight and
  // selection.
  layer().setBackgroundColor(Card::pattern(isHighlighted() || isSelected() ? "oth_a_56.png" : "oth_a_55.png"));
}

void VTTrainTimeTableFooterView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (!train_) return;
  // lastGroupId_ has to match the station column's last group before drawing; otherwise the
  // comparison fails and the footer stays blank.
  const std::string arrival = VTTrainTimeTableData::arrivalTime(*train_, lastGroupId_);
  if (arrival.empty()) return;
  ctx.drawText(arrival, ui::Rect(0, 5, VTTrainTimeTableData::kColumnWidth, 16),
               Card::centred(ui::Font("HelveticaNeue-Bold", 16), textColor()));
}

// ---- The back-touch view ------------------------------------------------------------------------------

ui::View* VTTrainTimeTableBackTouchView::hitTest(ui::Point p, const ui::Event* event) {
  ui::View* hit = ui::View::hitTest(p, event);
  // Redirects just the touches that end on this view itself. Hits on its subviews keep their
  // target, and a miss stays null.
  if (transferView_ && hit == this) return transferView_;
  return hit;
}
