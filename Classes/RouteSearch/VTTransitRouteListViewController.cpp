/*
 * Lays out the routes of a result as columns on a common time axis and keeps four scroll views in
 * step. loadView() makes the empty scroll views; setResult() copies the document, groups its
 * routes and has drawLayout() work out the axis and fill them. The chart leads: its scroll and
 * zoom callbacks place the header, the hour strip and the summary panel. Axis start, axis height
 * and zoom together turn a time into a position, so drawing and moveRouteId() must use the same
 * scale. A tap on a column reaches the delegate through the button's tag.
 */
#include "RouteSearch/VTTransitRouteListViewController.h"

#include <algorithm>
#include <cstdio>

#include "Common/AddFormatter.h"
#include "Common/VTSystemVersion.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTSQLiteManager.h"
#include "RouteSearch/VTRouteListHeaderView.h"
#include "RouteSearch/VTRouteListIndexView.h"
#include "RouteSearch/VTRouteListInfoView.h"
#include "RouteSearch/VTRouteListTimeView.h"
#include "UI/Image.h"
#include "View/ScreenImage.h"
#include "View/VTStyle.h"

namespace {

using Doc = VTRouteDocument;

constexpr double kHeaderHeight = 30;
constexpr double kHourStripWidth = 50;
constexpr double kInfoHeight = 75;
constexpr double kBottomBarHeight = 40;
// The chart's top inset, which the hour strip does not have.
constexpr double kChartTopInset = 30;

// A date node {date, time} with its minutes taken down to a multiple of ten.
std::optional<base::Date> tenMinuteDate(const base::Value& node) {
  // The remainder is what gets dropped: 47 - 47 % 10 gives 40, so 09:47 becomes 09:40 and the hour
  // and date stay as they are.
  const int minute = static_cast<int>(Doc::integer(node["time"]["min"]));
  char text[40];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:00", static_cast<int>(Doc::integer(node["date"]["year"])),
                static_cast<int>(Doc::integer(node["date"]["month"])), static_cast<int>(Doc::integer(node["date"]["day"])),
                static_cast<int>(Doc::integer(node["time"]["hour"])), minute - minute % 10);
  return AddFormatter::dateWithFormat("yyyy/MM/dd HH:mm:ss", text);
}

}  // namespace

VTTransitRouteListViewController::VTTransitRouteListViewController()
    : lineColors_(std::make_shared<VTRouteListButton::LineColors>()) {}

// Keeps the exact minute, unlike tenMinuteDate(), so that moveRouteId() can scroll to the
// departure itself and not to the ten-minute mark before it.
std::optional<base::Date> VTTransitRouteListViewController::makeDateForJSON(const base::Value& node) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:00", static_cast<int>(Doc::integer(node["date"]["year"])),
                static_cast<int>(Doc::integer(node["date"]["month"])), static_cast<int>(Doc::integer(node["date"]["day"])),
                static_cast<int>(Doc::integer(node["time"]["hour"])), static_cast<int>(Doc::integer(node["time"]["min"])));
  return AddFormatter::dateWithFormat("yyyy/MM/dd HH:mm:ss", text);
}

void VTTransitRouteListViewController::loadView() {
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  auto root = std::make_shared<ui::View>(screen);
  root->setBackgroundColor(VTColor::lightBar());
  // From system version 7 a view reaches under the status bar, so everything below starts 20
  // points lower.
  const double s = VTSystemVersion::isAbove("7.0") ? 20 : 0;
  const double v = screen.height();
  const double width = screen.width();

  timeLineScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, s + kHeaderHeight, width, v - kHeaderHeight - s));
  // The left inset lets the chart rest at x = -50, which puts the first column just right of the
  // hour strip. The bottom inset lets the end of the chart scroll clear of the 40-point bottom
  // bar.
  timeLineScrollView_->setContentInset(ui::EdgeInsets(kChartTopInset, kHourStripWidth, 60, 0));
  timeLineScrollView_->setShowsHorizontalScrollIndicator(false);
  timeLineScrollView_->setShowsVerticalScrollIndicator(false);
  timeLineScrollView_->setMinimumZoomScale(0.5);
  timeLineScrollView_->setMaximumZoomScale(1.5);
  timeLineScrollView_->setBouncesZoom(true);
  timeLineScrollView_->setBackgroundColor(VTColor::lightBar());

  headerScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, s, width, kHeaderHeight));
  headerScrollView_->setContentInset(ui::EdgeInsets(0, kHourStripWidth, 0, 0));
  headerScrollView_->setShowsHorizontalScrollIndicator(false);
  headerScrollView_->setShowsVerticalScrollIndicator(false);
  headerScrollView_->setBackgroundColor(VTColor::lightBar());

  timeScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, s + kHeaderHeight, kHourStripWidth, v - kHeaderHeight - s));
  timeScrollView_->setShowsHorizontalScrollIndicator(false);
  timeScrollView_->setShowsVerticalScrollIndicator(false);
  timeScrollView_->setMinimumZoomScale(0.5);
  timeScrollView_->setMaximumZoomScale(1.5);
  timeScrollView_->setBouncesZoom(true);
  timeScrollView_->setBackgroundColor(VTColor::lightBar().withAlpha(0.95));

  infoScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, s + kHeaderHeight, width, v - kHeaderHeight - s));
  infoScrollView_->setContentInset(ui::EdgeInsets(0, kHourStripWidth, 0, 0));
  infoScrollView_->setShowsHorizontalScrollIndicator(false);
  infoScrollView_->setShowsVerticalScrollIndicator(false);
  infoScrollView_->setMinimumZoomScale(0.5);
  infoScrollView_->setMaximumZoomScale(1.5);
  infoScrollView_->setBouncesZoom(true);
  infoScrollView_->setBackgroundColor(ui::Color::clear());
  // The panel's scroll view covers the same area as the chart, so it must let touches through to
  // the columns beneath.
  infoScrollView_->setUserInteractionEnabled(false);
  infoScrollView_->setAlpha(1);

  for (auto* scroll : {timeLineScrollView_.get(), headerScrollView_.get(), timeScrollView_.get(), infoScrollView_.get()}) {
    scroll->setDelegate(this);
  }
  // Later subviews lie on top: the hour strip covers the chart's left edge, and the close button
  // covers the left end of the header.
  root->addSubview(timeLineScrollView_);
  root->addSubview(headerScrollView_);
  root->addSubview(timeScrollView_);
  root->addSubview(infoScrollView_);

  closeButton_ = VTStyle::imageButton(ui::Rect(0, s, kHourStripWidth, kHeaderHeight), "btn_a_58_1.png", "btn_a_58_2.png");
  // The controller owns the button, so the handler holds it weakly; an owning pointer here would
  // keep both alive for good.
  closeButton_->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { pushCloseButton(); }),
                          ui::ControlEventTouchUpInside);
  root->addSubview(closeButton_);

  // The look of a route column under a finger.
  auto touched = std::make_shared<ui::View>(ui::Rect(0, 0, 96, 10));
  touched->layer().setCornerRadius(5);
  touched->setClipsToBounds(true);
  touched->setBackgroundColor(ui::Color::white(0.5, 0.8));
  // Drawn once and shared by the columns. The 5-point caps match the corner radius, so the corners
  // stay round when the image is stretched to a column's height.
  borderBackImageHighlighted_ = ScreenImage::screenImage(*touched)->stretchableImage(5, 5);
  setView(root);
}

// The groups are built from the controller's copy and not from the argument, because their entries
// are dereferenced long after this call. Replacing result_ therefore means rebuilding routeLists_
// as well.
void VTTransitRouteListViewController::setResult(const base::Value& document) {
  result_ = document.clone();
  routeLists_ = VTTrainDocManager::routeListForResult(result_);
  // Called for its effect: loadView() has to have made the scroll views that drawLayout() fills.
  view();
  drawLayout();
}

// Picks the sub-route chosen for a group and falls back to the group's first route when the id is
// missing, not positive or too large. With ids {0, 2}, group 1 holding two routes shows its first,
// since index 2 is past its end. An unknown or empty group gives the absent value, so callers can
// index the result without a check.
const base::Value& VTTransitRouteListViewController::shownRoute(std::size_t group) const {
  if (group >= routeLists_.size() || routeLists_[group].empty()) return base::Value::absent();
  std::size_t sub = 0;
  if (group < subRouteIds_.size() && subRouteIds_[group] > 0) sub = static_cast<std::size_t>(subRouteIds_[group]);
  return sub < routeLists_[group].size() ? *routeLists_[group][sub] : *routeLists_[group].front();
}

// Sets the axis from the earliest departure to the latest arrival, on ten-minute marks. Routes
// 09:47 to 10:52 and 10:05 to 11:20 give 09:40 to 11:30. With no readable route both ends stay
// empty, and drawLayout() then uses a height of 0.
void VTTransitRouteListViewController::checkDateTimeRange() {
  sDate_.reset();
  eDate_.reset();
  const base::Value& routes = Doc::routes(result_);
  if (!routes.isArray()) return;
  for (const base::Value& route : routes.items()) {
    // A route whose times do not read takes no part in the axis.
    const auto departure = tenMinuteDate(route["departureTime"]);
    const auto arrival = tenMinuteDate(route["arrivalTime"]);
    if (!departure || !arrival) continue;
    if (!sDate_ || *departure < *sDate_) sDate_ = departure;
    // The arrival was taken down to its ten-minute mark, so ten minutes more puts the end past the
    // true time: 10:52 becomes 10:50, then 11:00.
    const base::Date end = arrival->addingSeconds(600);
    if (!eDate_ || end > *eDate_) eDate_ = end;
  }
}

// Builds the content of all four scroll views for the current groups. The range comes first,
// because the height, the hour strip and the columns depend on it; the sub-route ids must be set
// by then too, as they decide which route each column shows.
void VTTransitRouteListViewController::drawLayout() {
  ui::View& root = *view();
  const double v = root.bounds().height();
  const double n = static_cast<double>(routeLists_.size());
  checkDateTimeRange();
  // Seconds become minutes and then points: 09:40 to 11:30 is 110 minutes, so 1100 points.
  timeHeight_ = sDate_ && eDate_ ? kPointsPerMinute * eDate_->timeIntervalSince(*sDate_) / 60.0 : 0;

  // The extra 90 points equal the chart's top and bottom insets, 30 + 60. At the chart's lowest
  // offset, height - visible + 60, the strip stands at height + 90 - visible, exactly its own end.
  timeIndexView_ = std::make_shared<VTRouteListIndexView>(ui::Rect(0, 0, kHourStripWidth, timeHeight_ + 90));
  timeIndexView_->setBackgroundColor(ui::Color::clear());
  timeIndexView_->setSDate(sDate_);
  timeScrollView_->addSubview(timeIndexView_);
  timeScrollView_->setContentSize(timeIndexView_->frame().size);
  // The strip is moved from scrollViewDidScroll() and takes no drags of its own.
  timeScrollView_->setScrollEnabled(false);
  timeScrollView_->setUserInteractionEnabled(false);

  // Two groups would need 200 points but get the 290 minimum; from three groups on, the columns
  // set the width.
  mainContentView_ = std::make_shared<VTRouteListTimeView>(
      ui::Rect(0, 0, std::max(kRouteWidth * n, kMinimumChartWidth), timeHeight_ + 2));
  mainContentView_->setBackgroundColor(ui::Color::clear());
  mainContentView_->setClipsToBounds(false);
  timeLineScrollView_->addSubview(mainContentView_);

  headerContentView_ = std::make_shared<VTRouteListHeaderView>(ui::Rect(0, 0, kRouteWidth * n, kHeaderHeight));
  headerContentView_->setBackgroundColor(ui::Color::clear());
  headerContentView_->setRouteWidth(kRouteWidth);
  headerContentView_->setController(this);
  headerContentView_->setSubRouteIds(subRouteIds_);
  headerScrollView_->addSubview(headerContentView_);

  base::WeakPtr<VTTransitRouteListViewController> weak = weakFactory_.weakPtr();
  bottomBar_ = std::make_shared<ui::View>(ui::Rect(0, v - kBottomBarHeight, root.bounds().width(), kBottomBarHeight));
  bottomBar_->setBackgroundColor(ui::Color::clear());
  seg1_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"駅名", "時間"});
  seg1_->setFrame(ui::Rect(10, 0, 140, 30));
  seg1_->setBackgroundImage(ui::Image::imageNamed("btn_a_82_1.png")->resizableImage(ui::EdgeInsets(15, 15, 15, 15)),
                            ui::ControlStateNormal);
  seg1_->setBackgroundImage(ui::Image::imageNamed("btn_a_82_2.png")->resizableImage(ui::EdgeInsets(15, 15, 15, 15)),
                            ui::ControlStateSelected);
  auto dividerView = std::make_shared<ui::View>(ui::Rect(0, 0, 1, 40));
  dividerView->setBackgroundColor(ui::Color::black().withAlpha(0.9));
  auto divider = ScreenImage::screenImage(*dividerView);
  // A divider is set for each pairing of neighbours that two segments can show, with one selected
  // or neither.
  seg1_->setDividerImage(divider, ui::ControlStateNormal, ui::ControlStateNormal);
  seg1_->setDividerImage(divider, ui::ControlStateSelected, ui::ControlStateNormal);
  seg1_->setDividerImage(divider, ui::ControlStateNormal, ui::ControlStateSelected);
  seg1_->setTintColor(ui::Color::black());
  seg1_->setTitleTextAttributes({VTFont::bold(11), ui::Color::lightGray(), {}, {}}, ui::ControlStateNormal);
  seg1_->setTitleTextAttributes({VTFont::bold(11), ui::Color::white(), {}, {}}, ui::ControlStateSelected);
  seg1_->setSelectedSegmentIndex(0);
  seg1_->setAlpha(0.7);
  seg1_->setUserInteractionEnabled(true);
  seg1_->addTarget(base::bindWeak(weak, [this](ui::Control& c) { changeSegmentedControl(c); }),
                   ui::ControlEventValueChanged);
  bottomBar_->addSubview(seg1_);
  infoButton_ = VTStyle::imageButton(ui::Rect(250, 0, 60, 30), "btn_a_82_1", "btn_a_82_2", 15, 15);
  infoButton_->setAlpha(1);
  infoButton_->setImage(ui::Image::imageNamed("ico_a_35"), ui::ControlStateNormal);
  infoButton_->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushInfoButton(); }),
                         ui::ControlEventTouchUpInside);
  bottomBar_->addSubview(infoButton_);
  root.addSubview(bottomBar_);

  infoContentView_ = std::make_shared<VTRouteListInfoView>(ui::Rect(0, 0, kRouteWidth * n, kInfoHeight));
  infoContentView_->setBackgroundColor(ui::Color::clear());
  infoContentView_->setRouteWidth(kRouteWidth);
  infoContentView_->setRouteLists(routeLists_);
  infoContentView_->setSubRouteIds(subRouteIds_);
  infoScrollView_->addSubview(infoContentView_);

  // Line colours, each palette key looked up once for the whole screen.
  lineColors_->clear();
  std::set<std::string> looked;
  for (std::size_t i = 0; i < routeLists_.size(); ++i) {
    // Colours are gathered from the sub-route on show, the same one the column below is built
    // from.
    const base::Value& lines = Doc::lines(shownRoute(i));
    if (!lines.isArray()) continue;
    for (const base::Value& line : lines.items()) {
      if (!Doc::hasText(line["sectionPalette"])) continue;
      // The first four characters form the key; a shorter text is used whole.
      const std::string key = Doc::text(line["sectionPalette"]).substr(0, 4);
      // A key is remembered even when no colour is found for it, so a miss is not looked up again.
      // lineColors_ holds the hits alone and could not tell.
      if (!looked.insert(key).second) continue;
      if (auto colour = VTSQLiteManager::sharedManager().colorForSectionPalette(key)) {
        (*lineColors_)[key] = colour->withAlpha(0.7);
      }
    }
  }

  for (std::size_t i = 0; i < routeLists_.size(); ++i) {
    auto column = std::make_shared<VTRouteListButton>(shownRoute(i), sDate_);
    column->setLineColors(lineColors_);
    // Tags count from one, and selectRoute() takes the one off again: group 2 carries tag 3.
    column->setTag(static_cast<int>(i) + 1);
    column->addTarget(base::bindWeak(weak, [this](ui::Control& c) { selectRoute(c); }), ui::ControlEventTouchUpInside);
    ui::Rect frame = column->frame();
    // The column's own frame keeps its size and inner offset; the shift just moves it to its
    // group, 200 points for group 2.
    frame.origin.x += kRouteWidth * static_cast<double>(i);
    column->setFrame(frame);
    column->setBackgroundImage(borderBackImageHighlighted_, ui::ControlStateHighlighted);
    mainContentView_->addSubview(column);
  }

  // A content height of 0 leaves the header and the panel nothing to scroll vertically.
  headerScrollView_->setContentSize(ui::Size(kRouteWidth * n, 0));
  timeLineScrollView_->setContentSize(ui::Size(kRouteWidth * n, timeHeight_));
  infoScrollView_->setContentSize(ui::Size(kRouteWidth * n, 0));
}

// Reads the columns back from the chart's subviews, in the order drawLayout() added them. Other
// kinds of view are skipped, and the list is empty before the chart exists. The pointers are not
// owned and last as long as the chart holds the columns.
std::vector<VTRouteListButton*> VTTransitRouteListViewController::routeButtons() const {
  std::vector<VTRouteListButton*> out;
  if (!mainContentView_) return out;
  for (const auto& v : mainContentView_->subviews()) {
    if (auto* b = dynamic_cast<VTRouteListButton*>(v.get())) out.push_back(b);
  }
  return out;
}

// Scrolls to the current route once the view has its place on screen, and leaves the summary panel
// up for one second before it fades.
void VTTransitRouteListViewController::viewDidAppear(bool) {
  moveRouteId(currentRouteId_);
  base::callAfter(weakFactory_.weakPtr(), 1.0, [this] { infoViewHidden(); });
}

void VTTransitRouteListViewController::moveRoute(ui::Control& sender) { moveRouteId(sender.tag() - 1); }

// Scrolls the chart so that the group and its departure come into view, within the limits of the
// content. An index of 0 or less goes to the left rest position.
void VTTransitRouteListViewController::moveRouteId(std::int64_t index) {
  ui::ScrollView& chart = *timeLineScrollView_;
  const double z = chart.zoomScale();
  const ui::Size scrollable = chart.contentSize();
  const double visibleWidth = chart.bounds().width();
  const double visibleHeight = chart.bounds().height();
  double x = -kHourStripWidth;
  if (index > 0) {
    // Aims one column to the left, so the group stands clear of the hour strip: at zoom 1, group 3
    // gives x = 200 and starts 100 points in. With 500 points of content on a 320-point screen the
    // limit is 180. Content narrower than the screen would give a negative limit, which is held at
    // -50.
    x = std::min(kRouteWidth * z * static_cast<double>(index - 1),
                 std::max(scrollable.width - visibleWidth, -kHourStripWidth));
  }
  double y = 0;
  if (scrollable.height >= visibleHeight && sDate_) {
    double minutes = 0;
    if (index >= 0) {
      if (auto departure = makeDateForJSON(shownRoute(static_cast<std::size_t>(index))["departureTime"])) {
        minutes = departure->timeIntervalSince(*sDate_) / 60.0;
      }
    }
    // A 10:05 departure on an axis from 09:40 is 25 minutes down, so 250 points at zoom 1 and 375
    // at 1.5. The limit keeps the chart's end from rising above the bottom edge; a chart shorter
    // than the screen skips this and stays at the top.
    y = std::min(kPointsPerMinute * z * minutes, scrollable.height - visibleHeight);
  }
  // Taking off the top inset makes y = 0 the rest position, -30.
  chart.setContentOffset(ui::Point(x, y - kChartTopInset), true);
}

void VTTransitRouteListViewController::selectRoute(ui::Control& sender) {
  selectRouteId(sender.tag() - 1);
  dismissViewController(true);
}

void VTTransitRouteListViewController::selectRouteId(std::int64_t index) {
  // The delegate is held weakly; if it has gone, the choice is dropped and the timeline still
  // closes.
  if (auto delegate = listDelegate_.lock()) delegate->selectRouteId(index, 0);
}

// Closes without calling the delegate, so the result screen keeps the route it had.
void VTTransitRouteListViewController::pushCloseButton() { dismissViewController(true); }

void VTTransitRouteListViewController::changeSegmentedControl(ui::Control& sender) {
  if (&sender != seg1_.get()) return;
  // The segment's index is passed on as the mode, so the order of the titles in drawLayout() must
  // match the modes of the column.
  for (VTRouteListButton* column : routeButtons()) column->setMode(seg1_->selectedSegmentIndex());
}

// The button's alpha follows the panel's: full while the panel shows, 0.7 while it is hidden.
void VTTransitRouteListViewController::fadeInfo(bool show) {
  ui::View::animate(0.5, [&] {
    infoScrollView_->setAlpha(show ? 1 : 0);
    infoButton_->setAlpha(show ? 1 : 0.7);
  });
}

// The panel's alpha is the only record of its state: exactly 1 hides it, anything else brings it
// back.
void VTTransitRouteListViewController::pushInfoButton() { fadeInfo(infoScrollView_->alpha() != 1); }

void VTTransitRouteListViewController::infoViewHidden() { fadeInfo(false); }

// Passes a scroll on to the other views. The chart moves all three, while the header and the hour
// strip move just the chart. The conversions undo each other (chart -30, strip 0, chart -30), so
// an echoed callback asks for the offset already set and the exchange settles.
void VTTransitRouteListViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const ui::Point offset = scrollView.contentOffset();
  if (&scrollView == headerScrollView_.get()) {
    timeLineScrollView_->setContentOffset(ui::Point(offset.x, timeLineScrollView_->contentOffset().y));
  } else if (&scrollView == timeLineScrollView_.get()) {
    headerScrollView_->setContentOffset(ui::Point(offset.x, 0));
    // The panel follows sideways but keeps y at 0, so the summaries stay at the top while the
    // chart runs beneath them.
    infoScrollView_->setContentOffset(ui::Point(offset.x, 0));
    timeScrollView_->setContentOffset(ui::Point(0, offset.y + kChartTopInset));
  } else if (&scrollView == timeScrollView_.get()) {
    timeLineScrollView_->setContentOffset(ui::Point(timeLineScrollView_->contentOffset().x, offset.y - kChartTopInset));
  }
}

// The header and the hour strip name no view to zoom; scrollViewDidZoom() resizes their contents
// instead.
ui::View* VTTransitRouteListViewController::viewForZoomingInScrollView(ui::ScrollView& scrollView) {
  if (&scrollView == timeLineScrollView_.get()) return mainContentView_.get();
  if (&scrollView == infoScrollView_.get()) return infoContentView_.get();
  return nullptr;
}

void VTTransitRouteListViewController::scrollViewDidZoom(ui::ScrollView& scrollView) {
  // Ignoring the other views keeps the zoom set on them below from starting another round.
  if (&scrollView != timeLineScrollView_.get()) return;
  const double z = scrollView.zoomScale();
  headerContentView_->setZoomScale(z);
  // Read after the header has its new zoom, so the scrollable width is taken from its current
  // frame.
  headerScrollView_->setContentSize(ui::Size(headerContentView_->frame().width(), 0));
  // The hour strip grows with the chart, so its hours stay beside every part of it.
  timeIndexView_->setZoomScale(z);
  ui::Rect strip = timeIndexView_->frame();
  // Worked out from the unzoomed height, so repeated callbacks do not build up. The 90 points
  // stand for insets, which do not zoom: 1100 points at 1.5 give 1740.
  strip.size.height = z * timeHeight_ + 90;
  timeIndexView_->setFrame(strip);
  timeScrollView_->setContentSize(strip.size);
  timeScrollView_->setZoomScale(z);
  infoScrollView_->setZoomScale(z);
}
