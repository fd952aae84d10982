#include "Timetable/VTTimetableTrainViewController.h"

#include <algorithm>

#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "UI/AlertView.h"
#include "UI/Image.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"

namespace {

using D = VTTrainTimetableDocument;
using Form = D::Form;
using Grid = VTTimetableGrid;

// The card: the stop column on the left, the header band (65) and the
// footer band (34) with the first and the last stop's names, the time area
// and the two bands' columns right of the stop column. A bus's stop column
// is wider than where its areas begin: its columns start 76 points in.
constexpr double kBandHeight = 29;
constexpr double kDepLabelY = 35;
constexpr double kLayoutCardHeight = Grid::kHeaderHeight + Grid::kFooterHeight + 2 * Grid::kRowHeight;
constexpr double kCardAnimation = 0.5;
constexpr double kBusColumnInset = 76;

double stopColumnWidth(Form form) { return form == Form::Train ? 107 : 185; }
double areaX(Form form) { return form == Form::Train ? 107 : 109; }

}  // namespace

VTTimetableOneRunViewController::VTTimetableOneRunViewController(Form form) : form_(form) {}

VTTimetableOneRunViewController::~VTTimetableOneRunViewController() {
  // The pieces read the reply in place; one kept past the screen must find nothing to read.
  for (const auto* pieces : {&timeViews_, &headerViews_, &footerViews_}) {
    for (const auto& v : *pieces) v->setTimetableTrainData(nullptr);
  }
  if (stopColumn_) stopColumn_->clear();
  for (const auto& s : {stationScrollView_, headerScrollView_, footerScrollView_, timeScrollView_}) {
    if (s) s->setDelegate(nullptr);
  }
}

const char* VTTimetableOneRunViewController::identifier() const {
  return form_ == Form::Train ? D::kTrainRequestIdentifier : D::kBusRequestIdentifier;
}

// ---- The view ------------------------------------------------------------------------------------

void VTTimetableOneRunViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  const double width = root->bounds().width();
  const double h = kLayoutCardHeight;
  const double middle = h - Grid::kHeaderHeight - Grid::kFooterHeight;
  const double x = areaX(form_);
  const double stopWidth = stopColumnWidth(form_);

  contentView_ = std::make_shared<ui::View>(ui::Rect(0, 0, width, h));
  contentView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  contentView_->setClipsToBounds(true);

  stationBackgroundView_ = std::make_shared<ui::ImageView>(ui::Rect(0, Grid::kHeaderHeight, stopWidth, middle));
  stationBackgroundView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  contentView_->addSubview(stationBackgroundView_);
  depBackView_ = std::make_shared<ui::ImageView>(ui::Rect(0, kDepLabelY, x, kBandHeight));
  contentView_->addSubview(depBackView_);

  stationScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, Grid::kHeaderHeight, stopWidth, middle));
  timeScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(x, Grid::kHeaderHeight, width - x, middle));
  headerScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(x, 0, width - x, Grid::kHeaderHeight));
  footerScrollView_ =
      std::make_shared<ui::ScrollView>(ui::Rect(x, h - Grid::kFooterHeight, width - x, Grid::kFooterHeight));
  stationScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  timeScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight | ui::AutoresizingFlexibleWidth);
  headerScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  footerScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  // The stop column lies over the time area where a bus's is the wider.
  for (const auto& s : {timeScrollView_, headerScrollView_, footerScrollView_, stationScrollView_}) {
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
  depLabel_ = nameLabel(ui::Rect(6, kDepLabelY, x - 8, kBandHeight));
  arrLabel_ = nameLabel(ui::Rect(6, h - Grid::kFooterHeight - 2, x - 8, kBandHeight));
  arrLabel_->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
  contentView_->addSubview(depLabel_);
  contentView_->addSubview(arrLabel_);
  root->addSubview(contentView_);
  setView(root);
}

void VTTimetableOneRunViewController::viewDidLoad() {
  base::WeakPtr<VTTimetableOneRunViewController> weak = weakFactory_.weakPtr();
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle(
      "情報", ui::BarButtonItemStyle::Bordered, base::bindWeak(weak, [this](auto&) { pushInformation(); })));
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, ui::BarButtonItem::Action()));

  view()->setBackgroundColor(ui::Color::fromRGB255(239, 240, 240));
  contentView_->setBackgroundColor(ui::Color::patternImage(ui::Image::imageNamed("bgd_a_02")));
  if (auto backing = ui::Image::imageNamed("oth_a_24")) stationBackgroundView_->setImage(backing->stretchableImage(0, 20));

  const double width = view()->bounds().width();
  auto departureBand = VTStyle::imageView(ui::Rect(0, depLabel_->frame().y(), width, kBandHeight), "oth_a_23.png");
  departureBand->setUserInteractionEnabled(false);
  contentView_->insertSubview(departureBand, 0);
  auto arrivalBand = VTStyle::imageView(ui::Rect(0, arrLabel_->frame().y() + 2, width, kBandHeight), "oth_a_23.png");
  arrivalBand->setUserInteractionEnabled(false);
  arrivalBand->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
  contentView_->insertSubview(arrivalBand, 1);

  for (const auto& s : {stationScrollView_, headerScrollView_, footerScrollView_, timeScrollView_}) s->setDelegate(this);
  for (const auto& s : {timeScrollView_, headerScrollView_, footerScrollView_}) {
    s->setBackgroundColor(ui::Color::fromRGB255(247, 247, 247));
  }
  if (form_ == Form::Bus) selectedGroup_ = 0;
  if (params_.isDictionary()) engineRequest(params_);
}

// ---- The request and its reply ---------------------------------------------------------------------

base::Value VTTimetableOneRunViewController::makeEngineParameter(const base::Value* given) const {
  return D::makeEngineParameter(given, form_);
}

void VTTimetableOneRunViewController::engineRequest(const base::Value& params) {
  const base::Value request = makeEngineParameter(&params);
  // The request holds the screen until it has answered.
  auto self = std::dynamic_pointer_cast<VTTimetableOneRunViewController>(shared_from_this());
  auto queue = VTAuthApiRequestQueue::getRequestQueueWithDictionary(request, self, identifier());
  VTNetworkManager::sharedManager().setHttpRequestQueue(queue).requestStart();
}

std::int64_t VTTimetableOneRunViewController::checkSelectGroupId() const {
  return D::checkSelectGroupId(result_, selectStation_.isPresent() ? &selectStation_ : nullptr, form_);
}

void VTTimetableOneRunViewController::fail(const std::optional<std::string>& message, double seconds) {
  if (message) VTToast::sharedManager().showToast(*message, seconds);
  // A reply that arrives after the screen left finds no stack: nothing to close.
  ui::NavigationController* navigation = navigationController();
  if (navigation && navigation->topViewController() == this) navigation->popViewController(true);
}

void VTTimetableOneRunViewController::httpResponse(const std::string& body,
                                                   const std::shared_ptr<VTNetworkRequestQueue>& request) {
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
  const double stopHeight = stopColumn_->frame().height();
  stationScrollView_->addSubview(stopColumn_);
  stationScrollView_->setContentSize(ui::Size(0, stopHeight));
  depLabel_->setText(stopColumn_->stationNameDeparture().value_or(""));
  arrLabel_->setText(stopColumn_->stationNameArrival().value_or(""));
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
    const int tag = static_cast<int>(i) + 1;
    const base::Value* column = columns[i];
    std::shared_ptr<VTTimeTableColumnPiece> time, header, footer;
    if (train) {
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
    timeScrollView_->addSubview(time);
    headerScrollView_->addSubview(header);
    footerScrollView_->addSubview(footer);
    timeViews_.push_back(std::move(time));
    headerViews_.push_back(std::move(header));
    footerViews_.push_back(std::move(footer));
  }
  // A bus's columns begin 76 points in: the content reaches the last one's right edge.
  const double contentWidth = columns.empty() ? 0 : inset + columnWidth * static_cast<double>(columns.size());
  headerScrollView_->setContentSize(ui::Size(contentWidth, 0));
  timeScrollView_->setContentSize(ui::Size(contentWidth, stopHeight));
  footerScrollView_->setContentSize(ui::Size(contentWidth, 0));

  ui::Rect card = contentView_->frame();
  card.size.height = std::min(view()->bounds().height(), stopHeight + headerScrollView_->bounds().height() +
                                                             footerScrollView_->bounds().height());
  ui::View::animate(kCardAnimation, [this, card] { contentView_->setFrame(card); });
}

// ---- The four scroll areas move together -------------------------------------------------------------

void VTTimetableOneRunViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  touchedScrollView_ = &scrollView;
}

void VTTimetableOneRunViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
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

VTTrainTimeTableStationView2* VTTimetableTrainViewController::stationView() const {
  return static_cast<VTTrainTimeTableStationView2*>(stopColumn());
}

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
