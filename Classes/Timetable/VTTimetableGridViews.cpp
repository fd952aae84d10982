/*
 * Draws the pieces of a timetable grid for trains and buses: a column of stop names and, for each
 * vehicle, a header, a time column and a footer that can be linked to highlight together. Row 0
 * belongs to the header and the arrival in the last row to the footer; the stop column lists the
 * rows between. The pieces keep plain pointers into the timetable data, so that data must stay
 * alive until they are cleared or given new data. Setters store a value and ask for a redraw, and
 * the drawing methods read it later.
 */
#include "Timetable/VTTimetableGridViews.h"

#include <algorithm>

#include "Model/VTRouteDocument.h"
#include "Timetable/VTTimetableTrainViewController.h"
#include "UI/GraphicsContext.h"
#include "UI/Image.h"
#include "View/ScreenImage.h"
#include "View/border.h"

namespace {

using Doc = VTRouteDocument;
using Card = VTTrainGridCard;
using D = VTTrainTimetableDocument;
using Form = D::Form;
using Grid = VTTimetableGrid;

// The two-character mark beside a coupled or split cell ("切" over "離",
// "連" over "結") in its 21-point box. Each character gets its own half of
// the box: two lines of the Japanese face at 8 points are taller than the
// box, and a text laid out in it as one block would lose its second line.
void drawMark(ui::GraphicsContext& ctx, const char* upper, const char* lower, std::int64_t row, double x,
              const ui::Color& color) {
  ui::TextStyle style = Card::centred(ui::Font("HelveticaNeue-Bold", 8), color);
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  style.numberOfLines = 0;
  // Row 1 is the topmost row of the time column, since row 0 is in the header. Row number times
  // row height is therefore the lower edge of the row, and the 21-point box ends there.
  const double top = Grid::kRowHeight * static_cast<double>(row) - 21;
  ctx.drawText(upper, ui::Rect(x, top, 14, 10.5), style);
  ctx.drawText(lower, ui::Rect(x, top + 10.5, 14, 10.5), style);
}

void drawImage(ui::GraphicsContext& ctx, const char* name, const ui::Rect& rect) {
  if (auto image = ui::Image::imageNamed(name)) ctx.drawImageInRect(*image, rect);
}

// The last arrival of a stop in either form.
std::optional<D::Time> lastArrival(const base::Value& stop, Form form) {
  // Each arrival overwrites the one before, so the last one in the data wins. A stop without an
  // arrival gives nothing.
  std::optional<D::Time> found;
  for (const base::Value* time : Doc::nodes(stop["arrivalDepartureTime"])) {
    if (D::type(*time, form) == "arrival") {
      found = D::Time{static_cast<int>(Doc::integer((*time)["time"]["hour"])),
                      static_cast<int>(Doc::integer((*time)["time"]["min"]))};
    }
  }
  return found;
}

// The column's last stop when it stops at the last row, else nothing.
const base::Value* arrivingStop(const base::Value* column, std::int64_t lastGroupId, Form form) {
  if (!column) return nullptr;
  const auto stops = D::columnStops(*column);
  if (stops.empty()) return nullptr;
  const base::Value& last = *stops.back();
  // A column that ends early has no arrival for the footer: with 6 as the last row, one whose last
  // stop is row 4 gives nothing. The same goes for a last stop that is passed without stopping.
  if (D::isSkip(last, form) || D::rowNumber(last, form) != lastGroupId) return nullptr;
  return &last;
}

// The column's first stop when it is the departure row ("0"), else nothing.
const base::Value* departingStop(const base::Value* column, Form form) {
  if (!column) return nullptr;
  const auto stops = D::columnStops(*column);
  // The text is compared and not the number, so a stop with an empty row number is not taken for
  // row 0.
  if (stops.empty() || D::rowNumberText(*stops.front(), form) != "0") return nullptr;
  return stops.front();
}

}  // namespace

ui::Color VTTimetableGrid::grey() { return ui::Color::white(0.2); }

double VTTimetableGrid::stopColumnHeight(std::size_t rows) {
  // The first and last stops have no line in the column, so five rows give three row heights. The
  // test for fewer than three also keeps the unsigned rows - 2 from wrapping round to a huge
  // height.
  return rows < 3 ? 0 : kRowHeight * static_cast<double>(rows - 2);
}

// ---- The stop column --------------------------------------------------------------------------

VTTimeTableStopColumnView::VTTimeTableStopColumnView(const ui::Rect& frame, Form form) : ui::View(frame), form_(form) {
  setBackgroundColor(Card::pattern("oth_a_25.png"));
}

void VTTimeTableStopColumnView::setTimetableLineInfoList(const base::Value& lineInfoList) {
  // Only the address is kept, and stationList_ holds pointers to the rows, so the value passed in
  // must stay alive until clear or the next call.
  lineInfoList_ = &lineInfoList;
  stationList_ = D::stopRows(lineInfoList, form_);
  ui::Rect f = frame();
  f.size.height = Grid::stopColumnHeight(stationList_.size());
  setFrame(f);
  setNeedsDisplay();
}

std::optional<std::string> VTTimeTableStopColumnView::stationNameDeparture() const {
  if (stationList_.empty()) return std::nullopt;
  return D::stopName(*stationList_.front(), form_);
}

std::optional<std::string> VTTimeTableStopColumnView::stationNameArrival() const {
  if (stationList_.empty()) return std::nullopt;
  return D::stopName(*stationList_.back(), form_);
}

std::int64_t VTTimeTableStopColumnView::lastGroupId() const {
  // Row numbers count from 0, so five rows give 4. A footer given this number through
  // setLastGroupId shows the arrival of a column that reaches the last row.
  return stationList_.empty() ? 0 : static_cast<std::int64_t>(stationList_.size()) - 1;
}

void VTTimeTableStopColumnView::setSelectedId(std::int64_t id) {
  selectedId_ = id;
  setNeedsDisplay();
}

void VTTimeTableStopColumnView::clear() {
  // Drops the borrowed pointers, so the data behind them may go away afterwards. drawRect then
  // returns at once on the empty list; the frame keeps its height.
  lineInfoList_ = nullptr;
  stationList_.clear();
  setNeedsDisplay();
}

void VTTimeTableStopColumnView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (stationList_.size() < 3) return;
  const double highlightWidth = form_ == Form::Train ? 108 : 188;
  const double nameWidth = form_ == Form::Train ? 100 : 180;
  ui::TextStyle style = Card::centred(ui::Font::boldSystemFont(11), ui::Color::white());
  style.alignment = ui::TextAlignment::Left;
  // Runs from the second row to the last but one. Row 1 lies at y 0 and row 2 one row height
  // lower. Writing i + 1 on the left avoids subtracting from an unsigned size.
  for (std::size_t i = 1; i + 1 < stationList_.size(); ++i) {
    const base::Value& row = *stationList_[i];
    const double y = Grid::kRowHeight * static_cast<double>(i - 1);
    // The highlight goes by the row number in the data and is drawn before the name, so that the
    // text lies on top of it.
    if (D::rowNumber(row, form_) == selectedId_) drawImage(ctx, "oth_a_26", ui::Rect(0, y, highlightWidth, 22));
    const base::Value& name = row["station"][form_ == Form::Train ? "stationName" : "name"];
    if (!Doc::hasText(name)) continue;
    ctx.drawText(Doc::text(name), ui::Rect(6, y + 5, nameWidth, 11), style);
  }
}

// ---- The pieces of one column ------------------------------------------------------------------

VTTimeTableColumnPiece::VTTimeTableColumnPiece(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(true);
}

void VTTimeTableColumnPiece::setTimetableTrainData(const base::Value* column) {
  column_ = column;
  setNeedsDisplay();
}

void VTTimeTableColumnPiece::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
  // Only a piece that took the touch passes the state on. A touch on a header linked to its time
  // column and footer highlights all three; a linked piece whose touched_ is false redraws itself
  // and goes no further. The links are plain pointers, so linked pieces must stay alive.
  if (!touched_) return;
  for (VTTimeTableColumnPiece* other : lickedControls_) other->setHighlighted(highlighted);
}

ui::View* VTTimeTableColumnPiece::hitTest(ui::Point p, const ui::Event* event) {
  ui::View* hit = ui::View::hitTest(p, event);
  // True only when the piece itself is hit. A hit on a subview, such as the button of a coupling
  // or split mark, gives false, so that press does not spread to the linked pieces.
  touched_ = (hit == this);
  return hit;
}

// ---- Train time column --------------------------------------------------------------------------

VTTrainTimeTableTimeView2::VTTrainTimeTableTimeView2(const ui::Rect& frame) : VTTimeTableColumnPiece(frame) {
  layer().setBackgroundColor(Card::pattern("oth_a_28.png"));
}

VTTrainTimeTableTimeView2::~VTTrainTimeTableTimeView2() {
  // The alert lives in the window and may outlast the column.
  if (auto alert = alert_.lock(); alert && alert->delegate() == this) alert->setDelegate(nullptr);
}

void VTTrainTimeTableTimeView2::setSelectedId(std::int64_t id) {
  selectedId_ = id;
  setNeedsDisplay();
}

// Replaces marks and buttons together, so that no button is left for a row without a mark. A split
// gets a red frame over the arrival third of the row, any other mark a blue one over the departure
// third.
void VTTrainTimeTableTimeView2::setAnnexationData(D::AnnexationMap marks) {
  for (auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  annexationData_ = std::move(marks);
  for (const auto& [row, entry] : annexationData_) {
    const bool split = entry.type == D::kSplitting;
    auto button = std::make_shared<ui::Button>(ui::Rect(split ? 0 : 64, Grid::cellY(row), 64, 22));
    // The title is invisible and carries the row number. pushAnnexationButton reads it back to
    // find the mark, so it must remain a plain number.
    button->setTitle(std::to_string(row));
    button->setTitleColor(ui::Color::clear());
    border::setBorderColor(*button, split ? ui::Color::red() : ui::Color::blue(), 1.0);
    BackgroundColorForState::setBackgroundColor(*button, ui::Color::clear(), ui::ControlStateNormal);
    BackgroundColorForState::setBackgroundColor(*button, ui::Color::gray().withAlpha(0.5), ui::ControlStateSelected);
    BackgroundColorForState::setBackgroundColor(*button, ui::Color::gray().withAlpha(0.5),
                                                ui::ControlStateHighlighted);
    // The handler is bound through a weak pointer, so it does not reach into a view that has been
    // destroyed.
    button->addTarget(base::bindWeak(weakFactory_.weakPtr(),
                                     [this](ui::Control& sender) {
                                       pushAnnexationButton(static_cast<ui::Button&>(sender));
                                     }),
                      ui::ControlEventTouchUpInside);
    addSubview(button);
    buttons_.push_back(std::move(button));
  }
  setNeedsDisplay();
}

// Takes the first stop whatever its row, so a train that joins at row 3 gives its departure there,
// although its header shows no values. The result is empty without a column, a stop or a departure
// time.
std::string VTTrainTimeTableTimeView2::stringForDipartureTime() const {
  if (!column_) return "";
  const auto stops = D::columnStops(*column_);
  if (stops.empty()) return "";
  const auto departure = D::stopTimes(*stops.front()).departure;
  return departure ? departure->text() : "";
}

void VTTrainTimeTableTimeView2::pushAnnexationButton(ui::Button& button) {
  const std::int64_t row = base::Value(button.titleLabel().text()).intValue();
  const auto found = annexationData_.find(row);
  if (found == annexationData_.end()) return;
  auto alert = ui::AlertView::make(kAlertTitle, found->second.msg, this, "閉じる", {kOpenButton});
  // The tag carries the row to clickedButtonAtIndex, which has no other link to the button that
  // was pressed.
  alert->setTag(static_cast<int>(row));
  alert_ = alert;
  alert->show();
}

void VTTrainTimeTableTimeView2::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Index 1 is the button that opens the other train. The mark is looked up afresh because the
  // marks can be replaced while the alert is up; a row that no longer has one opens nothing.
  if (buttonIndex != 1) return;
  const auto found = annexationData_.find(alert.tag());
  if (found == annexationData_.end()) return;
  if (auto screen = viewController_.lock()) screen->openAnnexationController(found->second);
}

void VTTrainTimeTableTimeView2::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (!column_) return;
  // This colour is carried from row to row, so it must be empty at the start of each pass, or a
  // redraw would begin in red. With a split at row 3, the times of rows 1 and 2 are grey and those
  // from row 3 on are red, except in the selected row, which is white.
  annexationColor_.reset();
  const ui::Font font("HelveticaNeue", 14);
  if (selectedId_ >= 1) Card::drawPattern(ctx, "oth_a_29", ui::Rect(0, Grid::cellY(selectedId_), 192, 22));
  for (const base::Value* stop : D::columnStops(*column_)) {
    const std::int64_t r = D::rowNumber(*stop, Form::Train);
    if (r == 0) continue;
    const double y = Grid::textY(r);
    const bool selected = r == selectedId_;
    ui::Color color = selected ? ui::Color::white() : annexationColor_.value_or(Grid::grey());
    if (D::isSkip(*stop, Form::Train)) {
      ctx.drawText("↓", ui::Rect(0, y, 64, 14), Card::centred(font, color));
      ctx.drawText("↓", ui::Rect(64, y, 64, 14), Card::centred(font, color));
      continue;
    }
    const D::StopTimes times = D::stopTimes(*stop);
    const auto mark = annexationData_.find(r);
    if (times.arrival) {
      // The split mark depends on the arrival time: a stop without one neither shows the mark nor
      // turns the later rows red. The new colour also applies to the departure and platform of
      // this same stop.
      if (mark != annexationData_.end() && mark->second.type == D::kSplitting) {
        annexationColor_ = ui::Color::red();
        color = selected ? ui::Color::white() : ui::Color::red();
        drawMark(ctx, "切", "離", r, 50, color);
      }
      ctx.drawText(times.arrival->text(), ui::Rect(0, y, 64, 14), Card::centred(font, color));
    }
    if (times.departure) {
      // A coupling colours only its own mark; the times keep the colour they already have.
      if (mark != annexationData_.end() && mark->second.type == D::kCoupling) {
        drawMark(ctx, "連", "結", r, 114, selected ? ui::Color::white() : ui::Color::blue());
      }
      ctx.drawText(times.departure->text(), ui::Rect(64, y, 64, 14), Card::centred(font, color));
    }
    if (times.platform) ctx.drawText(*times.platform, ui::Rect(128, y, 64, 14), Card::centred(font, color));
  }
}

// ---- Bus time column ------------------------------------------------------------------------------

VTBusTimeTableTimeView2::VTBusTimeTableTimeView2(const ui::Rect& frame) : VTTimeTableColumnPiece(frame) {
  layer().setBackgroundColor(Card::pattern("oth_a_64.png"));
}

void VTBusTimeTableTimeView2::setSelectedId(std::int64_t id) {
  selectedId_ = id;
  setNeedsDisplay();
}

void VTBusTimeTableTimeView2::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (!column_) return;
  const ui::Font font("HelveticaNeue", 14);
  if (selectedId_ >= 1) drawImage(ctx, "oth_a_65", ui::Rect(0, Grid::cellY(selectedId_), 120, 22));
  for (const base::Value* stop : D::columnStops(*column_)) {
    const std::int64_t r = D::rowNumber(*stop, Form::Bus);
    if (r == 0) continue;
    // A bus row has one time centred over the full width where a train row has three cells. A stop
    // that is not passed and has no time leaves its row blank.
    const ui::Rect cell(0, Grid::textY(r), 120, 14);
    const ui::TextStyle style = Card::centred(font, r == selectedId_ ? ui::Color::white() : Grid::grey());
    if (D::isSkip(*stop, Form::Bus)) {
      ctx.drawText("↓", cell, style);
    } else if (const auto time = D::firstBusTime(*stop)) {
      ctx.drawText(time->text(), cell, style);
    }
  }
}

// ---- Headers ---------------------------------------------------------------------------------------

VTTrainTimeTableHeaderView2::VTTrainTimeTableHeaderView2(const ui::Rect& frame) : VTTimeTableColumnPiece(frame) {}

void VTTrainTimeTableHeaderView2::setSelected(bool selected) {
  selected_ = selected;
  setNeedsDisplay();
}

void VTTrainTimeTableHeaderView2::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (!column_) return;
  const ui::Rect back(0, 0, 192, 65);
  if (selected_) {
    Card::drawPattern(ctx, "oth_a_58.png", back);
  } else {
    drawImage(ctx, "oth_a_27.png", back);
  }
  const ui::TextStyle label = Card::centred(ui::Font::systemFont(11), Grid::grey());
  // The tag of the view is the number in the title, so tag 2 reads (2)情報. Title and captions are
  // drawn before the look at the first stop, so they appear even for a column that does not start
  // at row 0.
  ctx.drawText("(" + std::to_string(tag()) + ")情報", ui::Rect(0, 3, 192, 11), label);
  ctx.drawText("到着", ui::Rect(0, 21, 64, 11), label);
  ctx.drawText("出発", ui::Rect(64, 21, 64, 11), label);
  ctx.drawText("番線", ui::Rect(128, 21, 64, 11), label);
  // A train that joins later shows no values.
  const base::Value* first = departingStop(column_, Form::Train);
  if (!first) return;
  const D::StopTimes times = D::stopTimes(*first);
  const ui::TextStyle value =
      Card::centred(ui::Font("HelveticaNeue-Bold", 16), selected_ ? ui::Color::white() : Grid::grey());
  if (times.arrival) ctx.drawText(times.arrival->text(), ui::Rect(0, 39, 64, 11), value);
  if (times.departure) ctx.drawText(times.departure->text(), ui::Rect(64, 39, 64, 11), value);
  if (times.platform) ctx.drawText(*times.platform, ui::Rect(128, 39, 64, 11), value);
}

VTBusTimeTableHeaderView2::VTBusTimeTableHeaderView2(const ui::Rect& frame) : VTTimeTableColumnPiece(frame) {}

void VTBusTimeTableHeaderView2::setSelected(bool selected) {
  selected_ = selected;
  setNeedsDisplay();
}

void VTBusTimeTableHeaderView2::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (!column_) return;
  const ui::Rect back(0, 0, 120, 65);
  if (selected_) {
    Card::drawPattern(ctx, "oth_a_63.png", back);
  } else {
    drawImage(ctx, "oth_a_62.png", back);
  }
  ctx.drawText("時刻", ui::Rect(0, 11, 120, 22), Card::centred(ui::Font::systemFont(14), Grid::grey()));
  // As in the train header, the caption stands in any case, and the time appears only for a bus
  // whose first stop is row 0.
  const base::Value* first = departingStop(column_, Form::Bus);
  if (!first) return;
  if (const auto time = D::firstBusTime(*first)) {
    ctx.drawText(time->text(), ui::Rect(0, 39, 120, 11),
                 Card::centred(ui::Font("HelveticaNeue-Bold", 16), selected_ ? ui::Color::white() : Grid::grey()));
  }
}

// ---- Footers ----------------------------------------------------------------------------------------

VTTrainTimeTableFooterView2::VTTrainTimeTableFooterView2(const ui::Rect& frame) : VTTimeTableColumnPiece(frame) {
  layer().setBackgroundColor(Card::pattern("oth_a_55.png"));
}

void VTTrainTimeTableFooterView2::setLastGroupId(std::int64_t id) {
  lastGroupId_ = id;
  setNeedsDisplay();
}

void VTTrainTimeTableFooterView2::setAnnexationData(D::AnnexationMap marks) {
  annexationData_ = std::move(marks);
  setNeedsDisplay();
}

void VTTrainTimeTableFooterView2::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (!column_) return;
  // After a split the rest of the train arrives in the split colour.
  const bool split = !annexationData_.empty() && annexationData_.rbegin()->second.type == D::kSplitting;
  // Only the mark with the highest row decides, as the map is ordered by row. A coupling at row 2
  // and a split at row 5 give a red arrival; a split at row 2 and a coupling at row 5 give a grey
  // one.
  const ui::TextStyle style = split ? Card::centred(ui::Font("HelveticaNeue", 16), ui::Color::red())
                                    : Card::centred(ui::Font("HelveticaNeue-Bold", 16), Grid::grey());
  const base::Value* last = arrivingStop(column_, lastGroupId_, Form::Train);
  if (!last) return;
  if (const auto arrival = lastArrival(*last, Form::Train)) ctx.drawText(arrival->text(), ui::Rect(0, 4, 64, 16), style);
}

VTBusTimeTableFooterView2::VTBusTimeTableFooterView2(const ui::Rect& frame) : VTTimeTableColumnPiece(frame) {
  layer().setBackgroundColor(Card::pattern("oth_a_66.png"));
}

void VTBusTimeTableFooterView2::setLastGroupId(std::int64_t id) {
  lastGroupId_ = id;
  setNeedsDisplay();
}

void VTBusTimeTableFooterView2::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  // A null column needs no check here, because arrivingStop returns null for it.
  const base::Value* last = arrivingStop(column_, lastGroupId_, Form::Bus);
  if (!last) return;
  // The footer takes the last arrival of the stop, whereas the time column and the header show
  // what firstBusTime gives. A last stop without an arrival leaves the footer blank.
  if (const auto arrival = lastArrival(*last, Form::Bus)) {
    ctx.drawText(arrival->text(), ui::Rect(0, 4, 120, 16),
                 Card::centred(ui::Font("HelveticaNeue-Bold", 16), Grid::grey()));
  }
}
