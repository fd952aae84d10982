/*
 * Runs one screen from request to finished grid: viewDidLoad dresses the card and sends params_,
 * httpResponse parses the body into result_ and either ends with a toast or goes on to
 * buildTimetable. The three views of a train share one tag and read their data inside result_, so
 * that value must stay unchanged while they use it. A tap on one of them reaches selectedTrain,
 * which finds the train by its tag. A confirmed alert brings the same tag to clickedButtonAtIndex,
 * which hands the key on and closes.
 */
#include "RouteDetail/VTTransitTrainTableViewController.h"

#include <algorithm>

#include "Base/Json.h"
#include "Common/VTSystemVersion.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTRouteSearchRequest.h"
#include "Model/VTTrainDoc.h"
#include "Model/VTTrainDocManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "RouteDetail/VTTrainTimeTableViews.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"

namespace {

using Doc = VTRouteDocument;
using Data = VTTrainTimeTableData;

using Card = VTTrainGridCard;

// "東京" and "08:15" give "東京発 08:15"; an empty station leaves "発 08:15".
std::string formatTrain(const std::string& station, const std::string& time) { return station + "発 " + time; }

}  // namespace

VTTransitTrainTableViewController::VTTransitTrainTableViewController() { setNibName(kNibName); }

// Members are destroyed only after this body has run, so result_ still exists while the views let
// go of it.
VTTransitTrainTableViewController::~VTTransitTrainTableViewController() {
  // The pieces read the reply in place; a view kept past the screen must
  // find nothing to read.
  for (auto& v : timeViews_) v->setTimetableTrainData(nullptr);
  for (auto& v : headerViews_) v->setTimetableTrainData(nullptr);
  for (auto& v : footerViews_) v->setTimetableTrainData(nullptr);
  // Null when no timetable was built, as after a failed request.
  if (stationView_) stationView_->clear();
}

// Searches the columns one by one; tag 3 finds timeViews_[2]. The pointer stays owned by
// timeViews_, and a tag without a column gives null.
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
  // Moves the bar and the card down together. cardHeight relies on the same version test: its 64
  // against 44 is this 20.
  const double top = VTSystemVersion::isAbove("7.0") ? 20 : 0;

  navigationBar_ = VTStyle::navigationBar(width, kTitle, top);
  // The controller owns the bar and the bar keeps the handler, so a strong pointer in it would
  // keep both alive for good.
  base::WeakPtr<VTTransitTrainTableViewController> weak = weakFactory_.weakPtr();
  navigationBar_->topItem()->setLeftBarButtonItem(
      VTStyle::barButton("閉じる", base::bindWeak(weak, [this](auto&) { pushCloseButton(); })));
  root->addSubview(navigationBar_);

  // A swipe on the card beside the names moves the time grid.
  auto content = std::make_shared<VTTrainTimeTableBackTouchView>(
      ui::Rect(0, top + ui::NavigationBar::kHeight, width, Card::kLayoutHeight));
  card_.layOut(content, Data::kStationColumnWidth, Data::kStationColumnWidth);
  content->setTransferView(card_.timeScrollView.get());
  root->addSubview(content);
  setView(root);
}

void VTTransitTrainTableViewController::viewDidLoad() {
  // The card is dressed before the request goes out, because the reply is built into its scroll
  // views.
  card_.dress(*view(), this);
  veloraEngineRequest();
}

// ---- The request and its reply ----------------------------------------------------------------

void VTTransitTrainTableViewController::veloraEngineRequest() {
  // The flag is never cleared, so a failed request is not repeated by calling this again; it takes
  // a new screen. It also keeps a second reply from replacing result_ under views that read it.
  if (requested_) return;
  requested_ = true;
  // The request holds the screen until it has answered, closed or not.
  auto self = std::static_pointer_cast<VTTransitTrainTableViewController>(shared_from_this());
  auto queue = VTAuthApiRequestQueue::getRequestQueueWithDictionary(params_, self, kRequestIdentifier);
  VTNetworkManager::sharedManager().setHttpRequestQueue(queue).requestStart();
}

// The toast comes from the shared manager, and the screen closes at once without waiting for the
// given seconds.
void VTTransitTrainTableViewController::fail(const std::string& message, double seconds) {
  VTToast::sharedManager().showToast(message, seconds);
  close();
}

void VTTransitTrainTableViewController::httpResponse(const std::string& body,
                                                     const std::shared_ptr<VTNetworkRequestQueue>& request) {
  // A reply without its request, or to a request with another identifier, is ignored and leaves
  // the screen as it is.
  if (!request || request->identifier != kRequestIdentifier) return;
  if (body.empty()) {
    fail(kNoResultMessage, 1.0);
    return;
  }
  result_ = base::json::parse(body);
  // Tested before the general success check, so that a refusal gets its own longer message, shown
  // for four seconds instead of one.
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
    // The reply's status is a success here and names no error, so an empty value is looked up in
    // its place.
    fail(VTTrainDocManager::errorMessageForStatus(Table::TrainTimetable, base::Value()).value_or(kNoResultMessage),
         1.0);
    return;
  }
  buildTimetable();
}

void VTTransitTrainTableViewController::httpResponseError(const base::http::Error&,
                                                          const std::shared_ptr<VTNetworkRequestQueue>&) {
  VTToast::sharedManager().showToast(kConnectionMessage, 2.0);
  // Unlike fail, this leaves the screen up for half a second. The weak pointer drops the call if
  // the screen is destroyed in the meantime.
  base::callAfter(weakFactory_.weakPtr(), 0.5, [this] { close(); });
}

// Expects a checked reply with at least two station rows, and runs once: it appends to the view
// vectors without emptying them, so a second run would give two columns the same tag. The station
// column comes first because the trains' views need its height and its last group.
void VTTransitTrainTableViewController::buildTimetable() {
  const base::Value& timetable = Doc::trainDoc(result_)["lineTimetable"];
  stationView_ = std::make_shared<VTTrainTimeTableStationView>(ui::Rect(0, 0, Data::kStationColumnWidth, 0));
  stationView_->setTimetableLineInfoList(timetable["timetableLineInfoList"]);
  // Read only after the list is set: the view was made with height 0, and this height becomes that
  // of each time column and of the scrolled content.
  const double stationHeight = stationView_->frame().height();
  card_.stationScrollView->addSubview(stationView_);
  card_.stationScrollView->setContentSize(ui::Size(0, stationHeight));
  card_.depLabel->setText(stationView_->stationNameDeparture());
  card_.arrLabel->setText(stationView_->stationNameArrival());

  const auto trains = Doc::nodes(timetable["timetableTrainDataList"]["timetableTrainData"]);
  base::WeakPtr<VTTransitTrainTableViewController> weak = weakFactory_.weakPtr();
  for (std::size_t k = 0; k < trains.size(); ++k) {
    const double x = Data::kColumnWidth * static_cast<double>(k);
    const int tag = static_cast<int>(k) + 1;
    auto time = std::make_shared<VTTrainTimeTableTimeView>(ui::Rect(x, 0, Data::kColumnWidth, stationHeight));
    auto header = std::make_shared<VTTrainTimeTableHeaderView>(ui::Rect(x, 0, Data::kColumnWidth, Data::kHeaderHeight));
    auto footer = std::make_shared<VTTrainTimeTableFooterView>(ui::Rect(x, 0, Data::kColumnWidth, Data::kFooterHeight));
    // Set before the train, so the footer already has the group when its data arrives.
    footer->setLastGroupId(stationView_->lastGroupId());
    time->setTag(tag);
    header->setTag(tag);
    footer->setTag(tag);
    time->setTimetableTrainData(trains[k]);
    header->setTimetableTrainData(trains[k]);
    footer->setTimetableTrainData(trains[k]);
    // Each piece gets the other two as plain pointers that own nothing; the three vectors below
    // keep them alive together.
    time->setLickedControls({header.get(), footer.get()});
    header->setLickedControls({time.get(), footer.get()});
    footer->setLickedControls({time.get(), header.get()});
    // The casts give the list one element type, so that header, times and footer all lead to the
    // same handler.
    for (ui::Control* piece : {static_cast<ui::Control*>(time.get()), static_cast<ui::Control*>(header.get()),
                               static_cast<ui::Control*>(footer.get())}) {
      piece->addTarget(base::bindWeak(weak, [this](ui::Control& sender) { selectedTrain(sender); }),
                       ui::ControlEventTouchUpInside);
    }
    // Asked after the train data is set. If several trains are selected the last one counts; if
    // none is, the index stays 0 and the strips open at the first train.
    if (time->isSelected()) selectedIndex_ = static_cast<std::int64_t>(k);
    card_.timeScrollView->addSubview(time);
    card_.headerScrollView->addSubview(header);
    card_.footerScrollView->addSubview(footer);
    // The pointers are moved from here on, so the links and subviews above must be set up first.
    timeViews_.push_back(std::move(time));
    headerViews_.push_back(std::move(header));
    footerViews_.push_back(std::move(footer));
  }
  // The three strips get one common width, so a single offset suits them all. The header and
  // footer have content height 0 and do not scroll vertically.
  const double contentWidth = Data::kColumnWidth * static_cast<double>(trains.size());
  card_.headerScrollView->setContentSize(ui::Size(contentWidth, 0));
  card_.timeScrollView->setContentSize(ui::Size(contentWidth, stationHeight));
  card_.footerScrollView->setContentSize(ui::Size(contentWidth, 0));

  const double x = firstOffset(selectedIndex_, card_.timeScrollView->contentInset().left, contentWidth,
                               card_.headerScrollView->bounds().width(), card_.headerScrollView->contentInset().left);
  card_.timeScrollView->setContentOffset(ui::Point(x, 0));
  card_.headerScrollView->setContentOffset(ui::Point(x, 0));
  card_.footerScrollView->setContentOffset(ui::Point(x, 0));

  // A copy of the present frame in which only the height changes; position and width stay as laid
  // out.
  ui::Rect card = card_.contentView->frame();
  card.size.height = cardHeight(view()->bounds().height(), VTSystemVersion::isAbove("7.0"), stationHeight,
                                card_.headerScrollView->bounds().height(), card_.footerScrollView->bounds().height());
  ui::View::animate(Card::kResizeAnimation, [this, card] { card_.contentView->setFrame(card); });
}

// Works on a position that leaves out the left inset and takes the inset off at the end. With
// index 0 and both insets 50, x goes from -50 to 0 and back to -50, where the first column begins
// just right of the inset.
double VTTransitTrainTableViewController::firstOffset(std::int64_t selectedIndex, double timeLeftInset,
                                                      double headerContentWidth, double headerBoundsWidth,
                                                      double headerLeftInset) {
  double x = Data::kColumnWidth * static_cast<double>(selectedIndex) - timeLeftInset;
  // The furthest position. Content 600, bounds 320 and inset 50 give 330; less the inset that is
  // 280, where the content's end meets the right edge (280 + 320 = 600).
  const double last = headerContentWidth - (headerBoundsWidth - headerLeftInset);
  if (x < 0) {
    x = 0;
  } else if (x > last) {
    x = last;
  }
  x -= timeLeftInset;
  // Needed when the trains do not fill the strip. Content 200, bounds 320 and insets of 50 make
  // last -70, so x would end at -120; the limit brings it back to -50.
  return std::max(x, -headerLeftInset);
}

// With a view of 480 below the status bar, 416 is available: rows of 300 and strips of 50 and 60
// give a card of 410, while rows of 400 would need 510 and are cut to 416, the rest being reached
// by scrolling.
double VTTransitTrainTableViewController::cardHeight(double viewHeight, bool belowStatusBar, double stationHeight,
                                                     double headerHeight, double footerHeight) {
  const double available = viewHeight - (belowStatusBar ? 64 : 44);
  return std::min(available, stationHeight + headerHeight + footerHeight);
}

// ---- Trains ---------------------------------------------------------------------------------------

void VTTransitTrainTableViewController::selectedTrain(ui::Control& sender) {
  // The sender may be a header or footer; the shared tag leads to the time column, which holds the
  // train and its departure text.
  VTTrainTimeTableTimeView* column = timeViewWithTag(sender.tag());
  if (!column || !column->timetableTrainData()) return;
  const base::Value& train = *column->timetableTrainData();
  std::string message = formatTrain(stationView_ ? stationView_->stationNameDeparture() : "",
                                    column->stringForDipartureTime());
  // Kind and destination are added only when the reply has them, so the message gets no stray
  // blank.
  if (train["kind"].isPresent()) message += " " + Data::kind(train);
  if (train["boundFor"].isPresent()) message += " " + VTTrainDoc::boundForText(Data::boundFor(train));
  // The train already in the route, or one without a key, gives nothing to search for, so its
  // alert only informs.
  if (Data::isSelected(train) || Data::timetableKey(train).empty()) {
    ui::AlertView::make(kTrainInfoTitle, message, this, "閉じる")->show();
    return;
  }
  auto alert = ui::AlertView::make(kChooseTrainTitle, message + kChooseTrainQuestion, this, "閉じる", {"検索する"});
  // The answer arrives later in another method, and the tag is what tells it which train was
  // meant.
  alert->setTag(sender.tag());
  alert->show();
}

void VTTransitTrainTableViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Both alerts report here, so the title tells them apart; index 1 is the search button, after
  // the closing one.
  if (alert.title() != kChooseTrainTitle || buttonIndex != 1) return;
  VTTrainTimeTableTimeView* column = timeViewWithTag(alert.tag());
  if (!column || !column->timetableTrainData()) return;
  auto page = routeViewController_.lock();
  // The route page is held weakly. If it is gone, nothing is requested and this screen stays open.
  if (!page) return;
  // Passes the chosen train's key together with the one this screen's own request was made with.
  page->requestTargetTrain(Data::timetableKey(*column->timetableTrainData()),
                           params_[VTRouteSearchRequest::kTrainKey].text());
  close();
}

void VTTransitTrainTableViewController::pushCloseButton() { close(); }

void VTTransitTrainTableViewController::close() {
  // Makes repeated calls harmless: a reply or delayed close that comes after the user has left
  // finds no presenter and does nothing.
  if (presentingViewController()) dismissViewController(true);
}

// ---- The four scroll views move together ----------------------------------------------------------------

void VTTransitTrainTableViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  card_.willBeginDragging(scrollView);
}

void VTTransitTrainTableViewController::scrollViewDidScroll(ui::ScrollView& scrollView) { card_.didScroll(scrollView); }
