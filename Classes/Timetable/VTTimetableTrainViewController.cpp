/*
 * Runs the one-train and one-bus grid screens on a shared base class, with form_ deciding widths,
 * request and piece classes. Loading the view sends the request; httpResponse has the document
 * class parse the reply into result_, and buildGrid turns that into a stop column plus a time,
 * header and footer piece per column. Those pieces point into result_, so it must stay in place
 * while they are shown. Scroll callbacks go straight to the card, which keeps the areas aligned.
 * The train subclass adds the step from a coupling mark to another train's screen.
 */
#include "Timetable/VTTimetableTrainViewController.h"

#include <algorithm>

#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "UI/AlertView.h"
#include "UI/Image.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "View/VTToast.h"

namespace {

using D = VTTrainTimetableDocument;
using Form = D::Form;
using Grid = VTTimetableGrid;
using Card = VTTrainGridCard;

// A bus's stop column is wider than where its areas begin: its columns
// start 76 points in.
constexpr double kBusColumnInset = 76;

// The bus numbers belong together: areas begin at 109 and columns are inset by 76, and 109 + 76 =
// 185, the stop column's width. For a train both widths are 107 and the inset is 0.
double stopColumnWidth(Form form) { return form == Form::Train ? 107 : 185; }
double areaX(Form form) { return form == Form::Train ? 107 : 109; }

}  // namespace

VTTimetableOneRunViewController::VTTimetableOneRunViewController(Form form) : form_(form) {}

// The views are shared and may have another owner, while result_ dies with this object. Members
// are destroyed after this body, so result_ is still intact while the pointers into it are
// dropped.
VTTimetableOneRunViewController::~VTTimetableOneRunViewController() {
  // The pieces read the reply in place; one kept past the screen must find nothing to read.
  for (const auto* pieces : {&timeViews_, &headerViews_, &footerViews_}) {
    for (const auto& v : *pieces) v->setTimetableTrainData(nullptr);
  }
  // Null when no successful reply arrived, since buildGrid creates it.
  if (stopColumn_) stopColumn_->clear();
}

// The same value tags the request in engineRequest and is checked in httpResponse, so the reply to
// a different request is ignored.
const char* VTTimetableOneRunViewController::identifier() const {
  return form_ == Form::Train ? D::kTrainRequestIdentifier : D::kBusRequestIdentifier;
}

// ---- The view ------------------------------------------------------------------------------------

void VTTimetableOneRunViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  const double x = areaX(form_);
  // The height is provisional: buildGrid resizes the card once the stop column's height is known.
  card_.layOut(std::make_shared<ui::View>(ui::Rect(0, 0, root->bounds().width(), Card::kLayoutHeight)), x,
               stopColumnWidth(form_));
  // The first stop's band lights up when the screen shows the train from there.
  depBackView_ = std::make_shared<ui::ImageView>(ui::Rect(0, Card::kDepLabelY, x, Card::kBandHeight));
  // Index 1 puts the band just above the backmost subview and behind the rest.
  card_.contentView->insertSubview(depBackView_, 1);
  root->addSubview(card_.contentView);
  setView(root);
}

void VTTimetableOneRunViewController::viewDidLoad() {
  base::WeakPtr<VTTimetableOneRunViewController> weak = weakFactory_.weakPtr();
  // This controller owns the button through its navigation item, so the action holds it weakly; a
  // strong pointer would form a cycle and keep the screen alive.
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle(
      "情報", ui::BarButtonItemStyle::Bordered, base::bindWeak(weak, [this](auto&) { pushInformation(); })));
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, ui::BarButtonItem::Action()));

  card_.dress(*view(), this);
  // Provisional as well: buildGrid replaces it with the group found in the reply. A train keeps -1
  // until then.
  if (form_ == Form::Bus) selectedGroup_ = 0;
  if (params_.isDictionary()) engineRequest(params_);
}

// ---- The request and its reply ---------------------------------------------------------------------

base::Value VTTimetableOneRunViewController::makeEngineParameter(const base::Value* given) const {
  return D::makeEngineParameter(given, form_);
}

// The fixed and default values go into a copy, so params_ keeps just what the opener gave;
// openAnnexationController compares and passes on that plain form. Calling shared_from_this
// requires a controller already owned by a shared_ptr, which rules out a call from the
// constructor.
void VTTimetableOneRunViewController::engineRequest(const base::Value& params) {
  const base::Value request = makeEngineParameter(&params);
  // The request holds the screen until it has answered.
  auto self = std::dynamic_pointer_cast<VTTimetableOneRunViewController>(shared_from_this());
  auto queue = VTAuthApiRequestQueue::getRequestQueueWithDictionary(request, self, identifier());
  VTNetworkManager::sharedManager().setHttpRequestQueue(queue).requestStart();
}

// Without a chosen departure row the document gets a null pointer and answers -1, so no group is
// selected.
std::int64_t VTTimetableOneRunViewController::checkSelectGroupId() const {
  return D::checkSelectGroupId(result_, selectStation_.isPresent() ? &selectStation_ : nullptr, form_);
}

void VTTimetableOneRunViewController::fail(const std::optional<std::string>& message, double seconds) {
  if (message) VTToast::sharedManager().showToast(*message, seconds);
  // A reply that arrives after the screen left finds no stack: nothing to close.
  ui::NavigationController* navigation = navigationController();
  // Popping is limited to the case where this screen is on top; otherwise a late failure would
  // close whatever was pushed over it.
  if (navigation && navigation->topViewController() == this) navigation->popViewController(true);
}

void VTTimetableOneRunViewController::httpResponse(const std::string& body,
                                                   const std::shared_ptr<VTNetworkRequestQueue>& request) {
  // An empty body stops here, with no toast and the screen left open. A body that is not JSON does
  // go on to checkReply and ends as a failure.
  if (!request || request->identifier != identifier() || body.empty()) return;
  const D::ReplyCheck check = D::checkReply(body, result_);
  if (check.outcome != D::ReplyCheck::Outcome::Success) {
    fail(check.message, check.seconds);
    return;
  }
  buildGrid();
}

void VTTimetableOneRunViewController::httpResponseError(const base::http::Error&,
                                                        const std::shared_ptr<VTNetworkRequestQueue>&) {}

// Order matters: the stop column comes first because its height, station list and last group id
// feed the pieces of the columns. Views are added without removing earlier ones, so this expects
// to run once per screen.
void VTTimetableOneRunViewController::buildGrid() {
  selectedGroup_ = checkSelectGroupId();
  const bool train = form_ == Form::Train;
  if (train) {
    stopColumn_ = std::make_shared<VTTrainTimeTableStationView2>(ui::Rect(0, 0, stopColumnWidth(form_), 0));
  } else {
    stopColumn_ = std::make_shared<VTBusTimeTableBusstopView>(ui::Rect(0, 0, stopColumnWidth(form_), 0));
  }
  stopColumn_->setTimetableLineInfoList(D::lineInfoList(result_));
  stopColumn_->setSelectedId(selectedGroup_);
  // The column was created with height 0, so this reading depends on the line list having been set
  // before.
  const double stopHeight = stopColumn_->frame().height();
  card_.stationScrollView->addSubview(stopColumn_);
  card_.stationScrollView->setContentSize(ui::Size(0, stopHeight));
  card_.depLabel->setText(stopColumn_->stationNameDeparture().value_or(""));
  card_.arrLabel->setText(stopColumn_->stationNameArrival().value_or(""));
  // Group 0 is the first stop. Its name sits in the fixed departure row, so the highlight goes to
  // the band and the headers.
  if (selectedGroup_ == 0) {
    if (auto image = ui::Image::imageNamed(train ? "oth_a_29" : "oth_a_65")) {
      depBackView_->setImage(image->stretchableImage(5, 5));
    }
  }

  const auto columns = D::columns(result_);
  const double columnWidth = train ? Grid::kTrainColumnWidth : Grid::kBusColumnWidth;
  const double inset = train ? 0 : kBusColumnInset;
  auto self = std::dynamic_pointer_cast<VTTimetableTrainViewController>(shared_from_this());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const double x = inset + columnWidth * static_cast<double>(i);
    // Counts from 1, like the "(1)", "(2)" numbering of the trains in informationText.
    const int tag = static_cast<int>(i) + 1;
    const base::Value* column = columns[i];
    std::shared_ptr<VTTimeTableColumnPiece> time, header, footer;
    if (train) {
      // Marks are keyed by index into the stop column's list. The footer gets them too, because
      // the last stop's row is shown there.
      const auto marks = D::annexationData(*column, stopColumn_->stationList());
      auto t = std::make_shared<VTTrainTimeTableTimeView2>(ui::Rect(x, 0, columnWidth, stopHeight));
      t->setViewController(self);
      t->setTimetableTrainData(column);
      t->setSelectedId(selectedGroup_);
      t->setAnnexationData(marks);
      auto hd = std::make_shared<VTTrainTimeTableHeaderView2>(ui::Rect(x, 0, columnWidth, Grid::kHeaderHeight));
      hd->setSelected(selectedGroup_ == 0);
      auto f = std::make_shared<VTTrainTimeTableFooterView2>(ui::Rect(x, 0, columnWidth, Grid::kFooterHeight));
      f->setLastGroupId(stopColumn_->lastGroupId());
      f->setAnnexationData(marks);
      time = t, header = hd, footer = f;
    } else {
      auto t = std::make_shared<VTBusTimeTableTimeView2>(ui::Rect(x, 0, columnWidth, stopHeight));
      t->setTimetableTrainData(column);
      t->setSelectedId(selectedGroup_);
      auto hd = std::make_shared<VTBusTimeTableHeaderView2>(ui::Rect(x, 0, columnWidth, Grid::kHeaderHeight));
      hd->setSelected(selectedGroup_ == 0);
      auto f = std::make_shared<VTBusTimeTableFooterView2>(ui::Rect(x, 0, columnWidth, Grid::kFooterHeight));
      f->setLastGroupId(stopColumn_->lastGroupId());
      time = t, header = hd, footer = f;
    }
    header->setTimetableTrainData(column);
    footer->setTimetableTrainData(column);
    for (const auto& piece : {time, header, footer}) piece->setTag(tag);
    card_.timeScrollView->addSubview(time);
    card_.headerScrollView->addSubview(header);
    card_.footerScrollView->addSubview(footer);
    timeViews_.push_back(std::move(time));
    headerViews_.push_back(std::move(header));
    footerViews_.push_back(std::move(footer));
  }
  // A bus's columns begin 76 points in: the content reaches the last one's right edge.
  const double contentWidth = columns.empty() ? 0 : inset + columnWidth * static_cast<double>(columns.size());
  // A size of 0 leaves nothing to scroll in that direction: headers and footers move sideways, the
  // stop column up and down, and the time area both ways.
  card_.headerScrollView->setContentSize(ui::Size(contentWidth, 0));
  card_.timeScrollView->setContentSize(ui::Size(contentWidth, stopHeight));
  card_.footerScrollView->setContentSize(ui::Size(contentWidth, 0));

  ui::Rect card = card_.contentView->frame();
  // The card shrinks around a short run and is capped at the view's height. Say header and footer
  // take 50 each in a view 500 high: 300 of stops gives a card of 400, while 900 gives 500 and the
  // rest scrolls.
  card.size.height = std::min(view()->bounds().height(), stopHeight + card_.headerScrollView->bounds().height() +
                                                             card_.footerScrollView->bounds().height());
  ui::View::animate(Card::kResizeAnimation, [this, card] { card_.contentView->setFrame(card); });
}

// ---- The four scroll areas move together -------------------------------------------------------------

void VTTimetableOneRunViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  card_.willBeginDragging(scrollView);
}

void VTTimetableOneRunViewController::scrollViewDidScroll(ui::ScrollView& scrollView) { card_.didScroll(scrollView); }

void VTTimetableOneRunViewController::pushInformation() {
  const auto text = D::informationText(result_, form_);
  if (!text) return;
  ui::AlertView::make("", *text, nullptr, "OK")->show();
}

// ---- One train ------------------------------------------------------------------------------------------

VTTimetableTrainViewController::VTTimetableTrainViewController() : VTTimetableOneRunViewController(Form::Train) {
  setNibName(kNibName);
  setTitle(kTitle);
  navigationItem().setTitle(kTitle);
}

// The cast holds because buildGrid creates this class for the train form; the result is null until
// the grid exists.
VTTrainTimeTableStationView2* VTTimetableTrainViewController::stationView() const {
  return static_cast<VTTrainTimeTableStationView2*>(stopColumn());
}

// Copies this screen's params and swaps in the coupled train's key. If the screen with TX "1"
// opens "2", the new one has prevParams with "1"; its mark back to "1" builds an equal dictionary,
// so it pops instead of stacking the same train again. Whole dictionaries are compared, so any
// other differing entry leads to a push.
void VTTimetableTrainViewController::openAnnexationController(const D::Annexation& entry) {
  base::Value next = params_.isDictionary() ? params_.clone() : base::Value::dictionary();
  next.set("TX", entry.key);
  ui::NavigationController* navigation = navigationController();
  if (!navigation) return;
  // The screen beneath shows that train already.
  if (prevParams_ == next) {
    navigation->popViewController(true);
    return;
  }
  auto screen = ui::Nib::instantiateViewController<VTTimetableTrainViewController>(kNibName);
  // Params must be set before the push, as viewDidLoad sends its request from them.
  screen->setParams(std::move(next));
  screen->setPrevParams(params_.clone());
  navigation->pushViewController(screen, true);
}

// ---- One bus ----------------------------------------------------------------------------------------------

VTBusTimetableOneBusViewController::VTBusTimetableOneBusViewController()
    : VTTimetableOneRunViewController(Form::Bus) {
  setNibName(kNibName);
  setTitle(kTitle);
  navigationItem().setTitle(kTitle);
}

VTBusTimeTableBusstopView* VTBusTimetableOneBusViewController::busstopView() const {
  return static_cast<VTBusTimeTableBusstopView*>(stopColumn());
}
