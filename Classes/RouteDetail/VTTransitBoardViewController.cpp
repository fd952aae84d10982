/*
 * Builds a modal screen that draws train formations as columns of car buttons and marks the cars
 * worth boarding for the exit, walk or change that follows. The line entry and the hand-over must
 * be set before the view loads. loadView then creates five empty tagged columns and viewDidLoad
 * fills them through buildBoard, which finds the columns again by tag. The alert texts are
 * composed while the board is built and stored in the car buttons, so a tap just shows the stored
 * text. Heights follow from the longest formation shown, and the message area is placed below it.
 */
#include "RouteDetail/VTTransitBoardViewController.h"

#include <algorithm>
#include <cstdio>

#include "Common/VTSystemVersion.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDoc.h"
#include "UI/Image.h"
#include "UI/NavigationBar.h"
#include "UI/TextMetrics.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/border.h"

namespace {

using Doc = VTRouteDocument;

// Five columns at this pitch fill the board exactly: the last starts at 48 * 4 = 192 and ends at
// 192 + 36 = 228, the board's width. A change to the pitch, the width or kMaxFormations has to
// keep that sum in step.
constexpr double kColumnPitch = 48;
constexpr double kColumnWidth = 36;
constexpr double kLabelsHeight = 60;
constexpr double kMessageWidth = 270;
constexpr double kMessageHeight = 480;

// The pattern must take exactly two ints. Output beyond 63 bytes would be cut off; the one pattern
// used here stays below that even with two ten-digit numbers.
std::string format(const char* pattern, int a, int b) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

// Replaces the placeholders one after the other: the first pass uses up the first "%@", so the
// second search lands on the next one. A pattern with a single placeholder can therefore leave out
// the second argument.
std::string fill(std::string pattern, const std::string& first, const std::string& second = {}) {
  if (const auto at = pattern.find("%@"); at != std::string::npos) pattern.replace(at, 2, first);
  if (const auto at = pattern.find("%@"); at != std::string::npos) pattern.replace(at, 2, second);
  return pattern;
}

// Returns a reference into the given entry, so the entry has to outlive the result and the node
// pointers taken from it.
const base::Value& formations(const base::Value& source) {
  return source["transferPositionInfo"]["trainFormationInfo"];
}

// A negative count becomes 0, which keeps the board's height from shrinking below its base and
// lets the loops over cars run zero times.
int carCount(const base::Value& formation) {
  return static_cast<int>(std::max<std::int64_t>(0, Doc::integer(formation["numberOfCarInfo"])));
}

}  // namespace

// ---- The badge and the cars --------------------------------------------------------------------

VTBoardCountView::VTBoardCountView(const ui::Rect& frame, int count) : ui::View(frame) {
  imageView_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 28, 28));
  imageView_->setImage(ui::Image::imageNamed("ico_a_18"));
  addSubview(imageView_);
  countLabel_ = std::make_shared<ui::Label>(ui::Rect(0, 1, 28, 26));
  countLabel_->setText(std::to_string(count));
  countLabel_->setTextAlignment(ui::TextAlignment::Center);
  countLabel_->setBackgroundColor(ui::Color::clear());
  countLabel_->setFont(ui::Font::fontWithName("Helvetica-Bold", 14));
  countLabel_->setTextColor(ui::Color::white());
  addSubview(countLabel_);
}

// Cars stack without gaps: car 1 covers 35 to 73, car 2 starts at 33 * 2 + 7 = 73 and car 3 at
// 106. The first and last cars are 5 taller than the ones between. The test for car 1 comes first,
// so a formation of one car gets the front image, not the rear one.
VTBoardCarNumberView::VTBoardCarNumberView(int number, int maxCount, bool isChecked) : number_(number) {
  const double y = VTTransitBoardViewController::kCarHeight * number + 7;
  std::string images;
  ui::Rect label;
  if (number == 1) {
    setFrame(ui::Rect(0, 35, 36, 38));
    label = ui::Rect(0, 4, 36, 34);
    images = "oth_a_32_";
  } else if (number < maxCount) {
    setFrame(ui::Rect(0, y, 36, 33));
    label = ui::Rect(0, 0, 36, 34);
    images = "oth_a_33_";
  } else {
    setFrame(ui::Rect(0, y, 36, 38));
    label = ui::Rect(0, 0, 36, 33);
    images = "oth_a_34_";
  }
  setBackgroundImage(ui::Image::imageNamed(images + "2"), ui::ControlStateNormal);
  setBackgroundImage(ui::Image::imageNamed(images + "4"), ui::ControlStateHighlighted);
  setBackgroundImage(ui::Image::imageNamed(images + "1"), ui::ControlStateDisabled);
  carNumberLabel_ = std::make_shared<ui::Label>(label);
  carNumberLabel_->setText(std::to_string(number));
  carNumberLabel_->setTextAlignment(ui::TextAlignment::Center);
  carNumberLabel_->setBackgroundColor(ui::Color::clear());
  carNumberLabel_->setFont(ui::Font::fontWithName("HelveticaNeue", 14));
  carNumberLabel_->setTextColor(isChecked ? ui::Color::white() : ui::Color::white(0.2));
  // The label covers nearly the whole button, so it must not take the touches meant for the
  // button.
  carNumberLabel_->setUserInteractionEnabled(false);
  addSubview(carNumberLabel_);
  // Disabling selects the third image and keeps an unmarked car, whose alert text is empty, from
  // reacting to a tap.
  setEnabled(isChecked);
}

// ---- The texts ---------------------------------------------------------------------------------

std::string VTTransitBoardViewController::carText(int car, int cars, const Purpose& purpose,
                                                  const std::vector<std::string>& gates) {
  // Car 3 of 10 opens with "3両目(10両編成)". The gates follow one per line for an arrival; a status
  // other than "arrival" or "walk", even an empty one, is worded as a change to the next line.
  std::string text = format("%d両目(%d両編成)\n\n", car, cars);
  if (purpose.status == "arrival") {
    text += fill("%@駅で以下の改札に近くなります。\n\n", purpose.leavingStation);
    for (const auto& gate : gates) text += gate + "\n";
  } else if (purpose.status == "walk") {
    text += fill("%@駅から%@駅へ向かう際に便利です。", purpose.leavingStation, purpose.nextStation);
  } else {
    text += fill("%@駅で%@へ乗り換える際に便利です。", purpose.leavingStation, purpose.nextLine);
  }
  return text;
}

// Branches on the status just as carText does, so the two have to change together if a status is
// added.
std::string VTTransitBoardViewController::messageText(const Purpose& purpose) {
  std::string first;
  if (purpose.status == "arrival") {
    first = fill("・%@駅で改札に近くなる乗車位置を表しています。", purpose.leavingStation);
  } else if (purpose.status == "walk") {
    first = fill("・%@駅から%@駅へ向かう際に便利な乗車位置を表しています。", purpose.leavingStation,
                 purpose.nextStation);
  } else {
    first = fill("・%@駅で%@へ乗り換える際に便利な乗車位置を表しています。", purpose.leavingStation,
                 purpose.nextLine);
  }
  return first +
         "\n\n・進行方向の先頭車両から●両目を表しています。(号車番号ではありません)\n\n"
         "・工事等の理由により変更になっている場合があります。\n\n"
         "・経路の途中での車両の増結・切り離しがある場合は、降車駅での編成で最適な位置を案内しています。";
}

// Walks the car numbers, not the position list, which gives ascending order, drops repeats and
// ignores positions outside 1 to the car count. With 10 cars and positions 7, 3, car 3 comes out
// first with the gates at index 1, then car 7 with those at index 0.
std::vector<VTTransitBoardViewController::MarkedCar> VTTransitBoardViewController::markedCars(
    const base::Value& formation, const Purpose& purpose) {
  const int cars = carCount(formation);
  const auto positions = Doc::nodes(formation["numberOfCarWithNumberInfo"]["positionNumber"]);
  const auto complements = Doc::nodes(formation["complementaryPosInfoList"]["complementaryPosInfo"]);
  std::vector<MarkedCar> out;
  for (int car = 1; car <= cars; ++car) {
    // The position entry of this car: its gate list stands at the same index.
    const auto at = std::find_if(positions.begin(), positions.end(),
                                 [car](const base::Value* p) { return Doc::integer(*p) == car; });
    if (at == positions.end()) continue;
    const auto n = static_cast<std::size_t>(at - positions.begin());
    std::vector<std::string> gates;
    // The gate list may be shorter than the position list; such a car is still marked, with no
    // gates in its text.
    if (n < complements.size()) {
      for (const base::Value* gate : Doc::nodes((*complements[n])["ticketGateList"]["ticketGate"])) {
        gates.push_back(Doc::text((*gate)["ticketGateName"]));
      }
    }
    out.push_back({car, carText(car, cars, purpose, gates)});
  }
  return out;
}

// ---- The screen --------------------------------------------------------------------------------

VTTransitBoardViewController::VTTransitBoardViewController() { setNibName(kNibName); }

// The line's own position info wins, and the hand-over steps in when the line has none. Formations
// and leaving station are both read through here, so they come from the same entry.
const base::Value& VTTransitBoardViewController::sourceEntry() const {
  return line_["transferPositionInfo"].isPresent() ? line_ : transferPositionInfoLine_;
}

// Only the leaving station depends on the chosen source entry; the status and the next station or
// line come from the hand-over in either case.
VTTransitBoardViewController::Purpose VTTransitBoardViewController::purpose() const {
  return Purpose{transferPositionInfoLine_["status"].text(), Doc::text(sourceEntry()["stationTo"]["stationName"]),
                 transferPositionInfoLine_["nextStation"].text(), transferPositionInfoLine_["nextLine"].text()};
}

// Empty before the view is loaded or when no column has the tag. The cast filters out the strip
// and the badge, which share the column with the cars. The pointers stay owned by the column.
std::vector<VTBoardCarNumberView*> VTTransitBoardViewController::cars(int column) const {
  std::vector<VTBoardCarNumberView*> out;
  ui::View* view = boardView_ ? boardView_->viewWithTag(column) : nullptr;
  if (!view) return out;
  for (const auto& v : view->subviews()) {
    if (auto* car = dynamic_cast<VTBoardCarNumberView*>(v.get())) out.push_back(car);
  }
  return out;
}

void VTTransitBoardViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  const double width = root->bounds().width();
  const double top = VTSystemVersion::isAbove("7.0") ? 20 : 0;
  root->setBackgroundColor(ui::Color::white());

  navigationBar_ = VTStyle::navigationBar(width, kTitle, top);
  base::WeakPtr<VTTransitBoardViewController> weak = weakFactory_.weakPtr();
  navigationBar_->topItem()->setLeftBarButtonItem(
      VTStyle::barButton("閉じる", base::bindWeak(weak, [this](auto&) { pushCloseButton(); })));
  root->addSubview(navigationBar_);

  const double barBottom = top + ui::NavigationBar::kHeight;
  scrollView_ = std::make_shared<ui::ScrollView>(
      ui::Rect(0, barBottom, width, root->bounds().height() - barBottom));
  scrollView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight | ui::AutoresizingFlexibleWidth);
  scrollView_->setBackgroundColor(ui::Color::white());
  root->addSubview(scrollView_);

  labelsView_ = std::make_shared<ui::View>(ui::Rect(0, 0, 320, kLabelsHeight));
  lineLabel_ = VTStyle::label(ui::Rect(15, 8, 290, 24), VTFont::bold(16), VTColor::text());
  destinationLabel_ = VTStyle::label(ui::Rect(15, 32, 290, 20), VTFont::system(13), VTColor::text());
  labelsView_->addSubview(lineLabel_);
  labelsView_->addSubview(destinationLabel_);
  scrollView_->addSubview(labelsView_);

  boardView_ = std::make_shared<ui::View>(ui::Rect(60, 69, 228, 136));
  // The tags 1 to 5 are how buildBoard and cars() find the columns; the frames set here are
  // provisional and buildBoard replaces them.
  for (int u = 1; u <= kMaxFormations; ++u) {
    auto column = std::make_shared<ui::View>(ui::Rect(kColumnPitch * (u - 1), 16, kColumnWidth, 35));
    column->setTag(u);
    boardView_->addSubview(column);
  }
  scrollView_->addSubview(boardView_);

  messageView_ = std::make_shared<ui::View>(ui::Rect(0, 136, 320, 60));
  messageView_->setBackgroundColor(ui::Color::fromRGB255(239, 240, 240));
  auto panel = std::make_shared<ui::View>(ui::Rect(5, 10, 310, 40));
  // This tag repeats that of the first column, which works because the panel is looked up from
  // messageView_ and the columns from boardView_.
  panel->setTag(1);
  panel->setBackgroundColor(ui::Color::white());
  // Lets the white panel grow with the message view when buildBoard sets the final height, keeping
  // its margin of 10 above and below.
  panel->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  messageView_->addSubview(panel);
  messageLabel_ = VTStyle::label(ui::Rect(15, 20, kMessageWidth, 20), ui::Font::systemFont(14), VTColor::text());
  // Zero means no limit on lines. Font, width and wrap mode here must match those buildBoard
  // measures with, or the text will not fit its frame.
  messageLabel_->setNumberOfLines(0);
  messageLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
  messageView_->addSubview(messageLabel_);
  scrollView_->addSubview(messageView_);
  setView(root);
}

void VTTransitBoardViewController::viewDidLoad() {
  lineLabel_->setText(Doc::text(line_["lineName"]));
  // The kind, a blank and the destination as a timetable prints it; a line
  // without a destination shows its kind alone, not a bare "行き".
  const std::string kind = Doc::text(line_["kind"]);
  const std::string boundFor = Doc::text(line_["boundFor"]);
  destinationLabel_->setText(boundFor.empty() ? kind : kind + " " + VTTrainDoc::boundForText(boundFor));
  buildBoard();
}

// Adds subviews without removing earlier ones, so it is meant to run once for a loaded view.
void VTTransitBoardViewController::buildBoard() {
  const auto list = Doc::nodes(formations(sourceEntry()));
  const std::size_t shown = std::min<std::size_t>(list.size(), kMaxFormations);
  if (ui::View* panel = messageView_->viewWithTag(1)) border::setCornerRadius(*panel, 6);
  border::setBottomBorderColor(*labelsView_, ui::Color::white(0.8));

  // The longest formation shown sets the height of all columns: with 8 and 10 cars, most is 10 and
  // grow is 330. Formations past the fifth do not count.
  int most = 0;
  for (std::size_t i = 0; i < shown; ++i) most = std::max(most, carCount(*list[i]));
  const double grow = kCarHeight * most;
  const Purpose why = purpose();
  double h = 0;
  base::WeakPtr<VTTransitBoardViewController> weak = weakFactory_.weakPtr();
  for (int u = 1; u <= kMaxFormations; ++u) {
    ui::View* column = boardView_->viewWithTag(u);
    column->setFrame(ui::Rect(kColumnPitch * (u - 1), 16, kColumnWidth, grow + 35));
    // Added before the badge and cars so that it lies behind them. Columns without a formation get
    // this strip too and then stop at the check below.
    auto strip = std::make_shared<ui::ImageView>(ui::Rect(0, 39, kColumnWidth, grow + 2));
    if (auto image = ui::Image::imageNamed("oth_a_35")) strip->setImage(image->stretchableImage(10, 5));
    column->addSubview(strip);
    if (static_cast<std::size_t>(u) > shown) continue;

    const base::Value& formation = *list[u - 1];
    const int n = carCount(formation);
    column->addSubview(std::make_shared<VTBoardCountView>(ui::Rect(4, 0, 28, 28), n));
    const auto marked = markedCars(formation, why);
    for (int k = 1; k <= n; ++k) {
      const auto mark = std::find_if(marked.begin(), marked.end(), [k](const MarkedCar& m) { return m.car == k; });
      auto car = std::make_shared<VTBoardCarNumberView>(k, n, mark != marked.end());
      if (mark != marked.end()) car->setAlertMessage(mark->alertMessage);
      // The cast holds because this handler is attached to car buttons alone.
      car->addTarget(base::bindWeak(weak, [this](ui::Control& sender) {
                       pushCarNumber(static_cast<VTBoardCarNumberView&>(sender));
                     }),
                     ui::ControlEventTouchUpInside);
      column->addSubview(car);
    }
    // The text is the same for each formation, so repeating this changes nothing. Without
    // formations the label stays empty and h stays 0.
    messageLabel_->setText(messageText(why));
    const ui::Size size = ui::textMetrics().sizeOfText(messageLabel_->text(), ui::Font::systemFont(14),
                                                       ui::Size(kMessageWidth, kMessageHeight),
                                                       ui::LineBreakMode::CharWrap);
    messageLabel_->setFrame(ui::Rect(15, 20, size.width, size.height));
    h = size.height;
  }
  // With 10 cars and a text 200 high, the message starts at 330 + 136 = 466, is 260 high and ends
  // at 726, the content height. The last car ends at 69 + 16 + 375 = 460, just above the message.
  boardView_->setFrame(ui::Rect(60, 69, 228, grow + 136));
  scrollView_->setContentSize(ui::Size(320, grow + 196 + h));
  messageView_->setFrame(ui::Rect(0, grow + 136, 320, h + 60));
}

void VTTransitBoardViewController::pushCloseButton() { dismissViewController(true); }

void VTTransitBoardViewController::pushCarNumber(VTBoardCarNumberView& car) {
  ui::AlertView::make("", car.alertMessage(), this, "閉じる")->show();
}
