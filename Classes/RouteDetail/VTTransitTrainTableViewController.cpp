#include "RouteDetail/VTTransitTrainTableViewController.h"

#include <algorithm>

#include "Base/Json.h"
#include "Common/VTSystemVersion.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTRouteSearchRequest.h"
#include "Model/VTTrainDocManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "RouteDetail/VTTrainTimeTableViews.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "UI/Image.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"

namespace {

using Doc = VTRouteDocument;
using Data = VTTrainTimeTableData;

// The card's layout: the station column on the left, the strips and the
// time grid beside it; the first and last station names on their bands
// beside the header's and the footer's times.
constexpr double kStripX = Data::kStationColumnWidth;
constexpr double kBandHeight = 29;
constexpr double kLayoutCardHeight = Data::kHeaderHeight + Data::kFooterHeight + 2 * Data::kRowHeight;
constexpr double kDepLabelY = 35;
constexpr double kCardAnimation = 0.5;

std::string formatTrain(const std::string& station, const std::string& time) { return station + "発 " + time; }

}  // namespace

VTTransitTrainTableViewController::VTTransitTrainTableViewController() { setNibName(kNibName); }

VTTransitTrainTableViewController::~VTTransitTrainTableViewController() {
  // The pieces read the reply in place; a view kept past the screen must
  // find nothing to read.
  for (auto& v : timeViews_) v->setTimetableTrainData(nullptr);
  for (auto& v : headerViews_) v->setTimetableTrainData(nullptr);
  for (auto& v : footerViews_) v->setTimetableTrainData(nullptr);
  if (stationView_) stationView_->clear();
  for (const auto& s : {stationScrollView_, headerScrollView_, footerScrollView_, timeScrollView_}) {
    if (s) s->setDelegate(nullptr);
  }
}

ui::View* VTTransitTrainTableViewController::contentView() const { return contentView_.get(); }

VTTrainTimeTableTimeView* VTTransitTrainTableViewController::timeViewWithTag(int tag) const {
  for (const auto& v : timeViews_) {
    if (v->tag() == tag) return v.get();
  }
  return nullptr;
}

// ---- The view --------------------------------------------------------------------------------

void VTTransitTrainTableViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  const double width = root->bounds().width();
  const double top = VTSystemVersion::isAbove("7.0") ? 20 : 0;

  navigationBar_ = VTStyle::navigationBar(width, kTitle, top);
  base::WeakPtr<VTTransitTrainTableViewController> weak = weakFactory_.weakPtr();
  navigationBar_->topItem()->setLeftBarButtonItem(
      VTStyle::barButton("閉じる", base::bindWeak(weak, [this](auto&) { pushCloseButton(); })));
  root->addSubview(navigationBar_);

  const double h = kLayoutCardHeight;
  const double stripWidth = width - kStripX;
  const double middle = h - Data::kHeaderHeight - Data::kFooterHeight;
  contentView_ = std::make_shared<VTTrainTimeTableBackTouchView>(
      ui::Rect(0, top + ui::NavigationBar::kHeight, width, h));
  contentView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  contentView_->setClipsToBounds(true);

  stationBackgroundView_ = std::make_shared<ui::ImageView>(ui::Rect(0, Data::kHeaderHeight, kStripX, middle));
  stationBackgroundView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  contentView_->addSubview(stationBackgroundView_);

  stationScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, Data::kHeaderHeight, kStripX, middle));
  timeScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(kStripX, Data::kHeaderHeight, stripWidth, middle));
  headerScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(kStripX, 0, stripWidth, Data::kHeaderHeight));
  footerScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(kStripX, h - Data::kFooterHeight, stripWidth,
                                                                Data::kFooterHeight));
  stationScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  timeScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight | ui::AutoresizingFlexibleWidth);
  headerScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  footerScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  for (const auto& s : {stationScrollView_, timeScrollView_, headerScrollView_, footerScrollView_}) {
    s->setShowsHorizontalScrollIndicator(false);
    s->setShowsVerticalScrollIndicator(false);
    contentView_->addSubview(s);
  }

  auto nameLabel = [](const ui::Rect& frame) {
    auto label = VTStyle::label(frame, VTFont::bold(14), VTColor::text());
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setUserInteractionEnabled(false);
    return label;
  };
  depLabel_ = nameLabel(ui::Rect(6, kDepLabelY, kStripX - 8, kBandHeight));
  arrLabel_ = nameLabel(ui::Rect(6, h - Data::kFooterHeight - 2, kStripX - 8, kBandHeight));
  arrLabel_->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
  contentView_->addSubview(depLabel_);
  contentView_->addSubview(arrLabel_);
  // A swipe on the card beside the names moves the time grid.
  contentView_->setTransferView(timeScrollView_.get());
  root->addSubview(contentView_);
  setView(root);
}

void VTTransitTrainTableViewController::viewDidLoad() {
  view()->setBackgroundColor(ui::Color::fromRGB255(239, 240, 240));
  contentView_->setBackgroundColor(ui::Color::patternImage(ui::Image::imageNamed("bgd_a_02")));
  if (auto backing = ui::Image::imageNamed("oth_a_24")) stationBackgroundView_->setImage(backing->stretchableImage(0, 20));

  // The bands behind the first and the last station's names; the strips
  // and the grid lie over them where they reach.
  const double width = ui::Screen::mainScreen().bounds().width();
  auto departureBand = VTStyle::imageView(ui::Rect(0, depLabel_->frame().y(), width, kBandHeight), "oth_a_23.png");
  departureBand->setUserInteractionEnabled(false);
  contentView_->insertSubview(departureBand, 0);
  auto arrivalBand = VTStyle::imageView(ui::Rect(0, arrLabel_->frame().y() + 2, width, kBandHeight), "oth_a_23.png");
  arrivalBand->setUserInteractionEnabled(false);
  arrivalBand->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
  contentView_->insertSubview(arrivalBand, 1);

  for (const auto& s : {timeScrollView_, headerScrollView_, footerScrollView_}) {
    s->setBackgroundColor(ui::Color::white(247.0 / 255.0));
  }
  for (const auto& s : {stationScrollView_, headerScrollView_, footerScrollView_, timeScrollView_}) s->setDelegate(this);
  veloraEngineRequest();
}

// ---- The request and its reply ----------------------------------------------------------------

void VTTransitTrainTableViewController::veloraEngineRequest() {
  if (requested_) return;
  requested_ = true;
  // The request holds the screen until it has answered, closed or not.
  auto self = std::static_pointer_cast<VTTransitTrainTableViewController>(shared_from_this());
  auto queue = VTAuthApiRequestQueue::getRequestQueueWithDictionary(params_, self, kRequestIdentifier);
  VTNetworkManager::sharedManager().setHttpRequestQueue(queue).requestStart();
}

void VTTransitTrainTableViewController::fail(const std::string& message, double seconds) {
  VTToast::sharedManager().showToast(message, seconds);
  close();
}

void VTTransitTrainTableViewController::httpResponse(const std::string& body,
                                                     const std::shared_ptr<VTNetworkRequestQueue>& request) {
  if (!request || request->identifier != kRequestIdentifier) return;
  if (body.empty()) {
    fail(kNoResultMessage, 1.0);
    return;
  }
  result_ = base::json::parse(body);
  if (Doc::isRefused(result_)) {
    fail(kRefusedMessage, 4.0);
    return;
  }
  using Table = VTTrainDocManager::ErrorTable;
  if (!Doc::isSuccess(result_)) {
    // Not a reply of ours, or one without its status: the table's own text,
    // never an empty toast.
    fail(VTTrainDocManager::errorMessageForDocument(Table::TrainTimetable, result_).value_or(kNoResultMessage), 1.0);
    return;
  }
  // Without its first and last station the leg cannot be shown.
  const base::Value& lines = Doc::trainDoc(result_)["lineTimetable"]["timetableLineInfoList"];
  if (Data::stationRows(lines).size() < 2) {
    fail(VTTrainDocManager::errorMessageForStatus(Table::TrainTimetable, base::Value()).value_or(kNoResultMessage),
         1.0);
    return;
  }
  buildTimetable();
}

void VTTransitTrainTableViewController::httpResponseError(const base::http::Error&,
                                                          const std::shared_ptr<VTNetworkRequestQueue>&) {
  VTToast::sharedManager().showToast(kConnectionMessage, 2.0);
  base::callAfter(weakFactory_.weakPtr(), 0.5, [this] { close(); });
}

void VTTransitTrainTableViewController::buildTimetable() {
  const base::Value& timetable = Doc::trainDoc(result_)["lineTimetable"];
  stationView_ = std::make_shared<VTTrainTimeTableStationView>(ui::Rect(0, 0, Data::kStationColumnWidth, 0));
  stationView_->setTimetableLineInfoList(timetable["timetableLineInfoList"]);
  const double stationHeight = stationView_->frame().height();
  stationScrollView_->addSubview(stationView_);
  stationScrollView_->setContentSize(ui::Size(0, stationHeight));
  depLabel_->setText(stationView_->stationNameDeparture());
  arrLabel_->setText(stationView_->stationNameArrival());

  const auto trains = Doc::nodes(timetable["timetableTrainDataList"]["timetableTrainData"]);
  base::WeakPtr<VTTransitTrainTableViewController> weak = weakFactory_.weakPtr();
  for (std::size_t k = 0; k < trains.size(); ++k) {
    const double x = Data::kColumnWidth * static_cast<double>(k);
    const int tag = static_cast<int>(k) + 1;
    auto time = std::make_shared<VTTrainTimeTableTimeView>(ui::Rect(x, 0, Data::kColumnWidth, stationHeight));
    auto header = std::make_shared<VTTrainTimeTableHeaderView>(ui::Rect(x, 0, Data::kColumnWidth, Data::kHeaderHeight));
    auto footer = std::make_shared<VTTrainTimeTableFooterView>(ui::Rect(x, 0, Data::kColumnWidth, Data::kFooterHeight));
    footer->setLastGroupId(stationView_->lastGroupId());
    time->setTag(tag);
    header->setTag(tag);
    footer->setTag(tag);
    time->setTimetableTrainData(trains[k]);
    header->setTimetableTrainData(trains[k]);
    footer->setTimetableTrainData(trains[k]);
    time->setLickedControls({header.get(), footer.get()});
    header->setLickedControls({time.get(), footer.get()});
    footer->setLickedControls({time.get(), header.get()});
    for (ui::Control* piece : {static_cast<ui::Control*>(time.get()), static_cast<ui::Control*>(header.get()),
                               static_cast<ui::Control*>(footer.get())}) {
      piece->addTarget(base::bindWeak(weak, [this](ui::Control& sender) { selectedTrain(sender); }),
                       ui::ControlEventTouchUpInside);
    }
    if (time->isSelected()) selectedIndex_ = static_cast<std::int64_t>(k);
    timeScrollView_->addSubview(time);
    headerScrollView_->addSubview(header);
    footerScrollView_->addSubview(footer);
    timeViews_.push_back(std::move(time));
    headerViews_.push_back(std::move(header));
    footerViews_.push_back(std::move(footer));
  }
  const double contentWidth = Data::kColumnWidth * static_cast<double>(trains.size());
  headerScrollView_->setContentSize(ui::Size(contentWidth, 0));
  timeScrollView_->setContentSize(ui::Size(contentWidth, stationHeight));
  footerScrollView_->setContentSize(ui::Size(contentWidth, 0));

  const double x = firstOffset(selectedIndex_, timeScrollView_->contentInset().left, contentWidth,
                               headerScrollView_->bounds().width(), headerScrollView_->contentInset().left);
  timeScrollView_->setContentOffset(ui::Point(x, 0));
  headerScrollView_->setContentOffset(ui::Point(x, 0));
  footerScrollView_->setContentOffset(ui::Point(x, 0));

  ui::Rect card = contentView_->frame();
  card.size.height = cardHeight(view()->bounds().height(), VTSystemVersion::isAbove("7.0"), stationHeight,
                                headerScrollView_->bounds().height(), footerScrollView_->bounds().height());
  ui::View::animate(kCardAnimation, [this, card] { contentView_->setFrame(card); });
}

double VTTransitTrainTableViewController::firstOffset(std::int64_t selectedIndex, double timeLeftInset,
                                                      double headerContentWidth, double headerBoundsWidth,
                                                      double headerLeftInset) {
  double x = Data::kColumnWidth * static_cast<double>(selectedIndex) - timeLeftInset;
  const double last = headerContentWidth - (headerBoundsWidth - headerLeftInset);
  if (x < 0) {
    x = 0;
  } else if (x > last) {
    x = last;
  }
  x -= timeLeftInset;
  return std::max(x, -headerLeftInset);
}

double VTTransitTrainTableViewController::cardHeight(double viewHeight, bool belowStatusBar, double stationHeight,
                                                     double headerHeight, double footerHeight) {
  const double available = viewHeight - (belowStatusBar ? 64 : 44);
  return std::min(available, stationHeight + headerHeight + footerHeight);
}

// ---- Trains ---------------------------------------------------------------------------------------

void VTTransitTrainTableViewController::selectedTrain(ui::Control& sender) {
  VTTrainTimeTableTimeView* column = timeViewWithTag(sender.tag());
  if (!column || !column->timetableTrainData()) return;
  const base::Value& train = *column->timetableTrainData();
  std::string message = formatTrain(stationView_ ? stationView_->stationNameDeparture() : "",
                                    column->stringForDipartureTime());
  if (train["kind"].isPresent()) message += " " + Data::kind(train);
  if (train["boundFor"].isPresent()) message += " " + Data::boundFor(train) + "行き";
  if (Data::isSelected(train) || Data::timetableKey(train).empty()) {
    ui::AlertView::make(kTrainInfoTitle, message, this, "閉じる")->show();
    return;
  }
  auto alert = ui::AlertView::make(kChooseTrainTitle, message + kChooseTrainQuestion, this, "閉じる", {"検索する"});
  alert->setTag(sender.tag());
  alert->show();
}

void VTTransitTrainTableViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (alert.title() != kChooseTrainTitle || buttonIndex != 1) return;
  VTTrainTimeTableTimeView* column = timeViewWithTag(alert.tag());
  if (!column || !column->timetableTrainData()) return;
  auto page = routeViewController_.lock();
  if (!page) return;
  page->requestTargetTrain(Data::timetableKey(*column->timetableTrainData()),
                           params_[VTRouteSearchRequest::kTrainKey].text());
  close();
}

void VTTransitTrainTableViewController::pushCloseButton() { close(); }

void VTTransitTrainTableViewController::close() {
  if (presentingViewController()) dismissViewController(true);
}

// ---- The four scroll views move together ----------------------------------------------------------------

void VTTransitTrainTableViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  touchedScrollView_ = &scrollView;
}

void VTTransitTrainTableViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (&scrollView != touchedScrollView_) return;
  const ui::Point o = scrollView.contentOffset();
  if (&scrollView == timeScrollView_.get()) {
    headerScrollView_->setContentOffset(ui::Point(o.x, 0));
    footerScrollView_->setContentOffset(ui::Point(o.x, 0));
    stationScrollView_->setContentOffset(ui::Point(0, o.y));
  } else if (&scrollView == stationScrollView_.get()) {
    timeScrollView_->setContentOffset(ui::Point(timeScrollView_->contentOffset().x, o.y));
  } else if (&scrollView == headerScrollView_.get()) {
    timeScrollView_->setContentOffset(ui::Point(o.x, timeScrollView_->contentOffset().y));
    footerScrollView_->setContentOffset(ui::Point(o.x, 0));
  } else if (&scrollView == footerScrollView_.get()) {
    timeScrollView_->setContentOffset(ui::Point(o.x, timeScrollView_->contentOffset().y));
    headerScrollView_->setContentOffset(ui::Point(o.x, 0));
  }
}
