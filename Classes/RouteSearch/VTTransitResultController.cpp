/*
 * Shows the routes of a transit search as pages of a sideways pager, with a toolbar, titles, a
 * suggestion bar and a turned station strip around them. A screen given a result draws it in
 * viewDidLoad; otherwise it sends params_ as a request, and a good reply goes through
 * didReceiveResult to drawRoutes. Pages hold pointers to result_ and effective_, so these members
 * belong to the screen and the pages are rebuilt for a new document. routes_ has one slot per main
 * route, left null until routePage fills it.
 */
#include "RouteSearch/VTTransitResultController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/Log.h"
#include "BuildSettings.h"
#include "Common/KeyValueString.h"
#include "Common/VTResumeKey.h"
#include "Model/VTEffectiveRouteValues.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTRouteEntry.h"
#include "Model/VTRouteSearchRequest.h"
#include "Model/VTStationRecord.h"
#include "Model/VTTrainDocManager.h"
#include "Model/VTTransitCondition.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultArchive.h"
#include "Model/VTTransitResultObject.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "Personal/VTFeedbackRequest.h"
#include "Personal/VTFeedbackViewController.h"
#include "Place/VTPlaceViewController.h"
#include "Reminder/VTMailToManager.h"
#include "Reminder/VTScheduleManager.h"
#include "Reminder/VTTransitAlarmViewController.h"
#include "RouteDetail/VTTransitCommuterViewController.h"
#include "RouteDetail/VTTransitStationListView.h"
#include "RouteSearch/VTBottomSuggestView.h"
#include "RouteSearch/VTRouteSearchParameters.h"
#include "RouteSearch/VTTransitRouteListViewController.h"
#include "RouteSearch/VTTransitResultWriter.h"
#include "RouteSearch/VTTransitViewController.h"
#include "Traffic/VTReportCommentViewController.h"
#include "UI/Application.h"
#include "UI/Font.h"
#include "UI/NavigationBar.h"
#include "UI/Nib.h"
#include "UI/Window.h"
#include "View/ScreenImage.h"
#include "View/VTAppLaunchManager.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"

namespace {

using Doc = VTRouteDocument;
using Request = VTRouteSearchRequest;

constexpr double kToolBarHeight = 34;
constexpr double kToolBarOffset = 10;  // the toolbar sits this far below the pager's top
constexpr double kBannerHeight = 50;
constexpr double kPageControlHeight = 15;
constexpr double kTitleViewWidth = 180;

constexpr const char* kShareTitle = "連携";
constexpr const char* kMyDataTitle = "マイデータ";
constexpr const char* kCloseTitle = "閉じる";
// The position of an item is the case number in shareChoice, so a change of order here needs the
// same change there.
const std::vector<std::string> kShareItems = {"メールで送る", "LINEで送る", "スケジュールに追加", "到着時刻をツイート",
                                              "車での行き方を調べる"};
// Positions again matter: myDataChoice takes 0 as saving the condition and 1 as saving the result.
const std::vector<std::string> kMyDataItems = {"出発・到着を保存", "検索結果を保存"};

// A page made while the main thread is idle waits this long after the last
// one, so that a frame or a touch comes in between.
constexpr double kIdlePageDelay = 1.0 / 60;

// A thin line along the bottom edge of a view, across its width.
void addBottomLine(ui::View& view) {
  // Half a point high; the flexible width and top margin keep it along the bottom edge when the
  // view changes size.
  auto line = VTStyle::line(ui::Rect(0, view.bounds().height() - 0.5, view.bounds().width(), 0.5));
  line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  view.addSubview(line);
}

// Orientation 3 gives a quarter turn one way and any other value the opposite turn. Callers pass 3
// or 4, since turnToPortrait runs only after a turn to one of these was saved.
double rotationFor(int orientation) { return orientation == 3 ? M_PI / 2 : -M_PI / 2; }

}  // namespace

VTTransitResultController::VTTransitResultController() { setNibName("VTTransitResultController"); }

VTTransitResultController::~VTTransitResultController() {
  // Writes still waiting read this screen: they land now, while it lives.
  if (VTTransitResultWriter* writer = VTTransitResultWriter::existing(); writer && writer->hasPending()) writer->flush();
  // The pending idle step would make pages for a screen that is going away.
  if (idlePageTimer_) base::RunLoop::main().cancel(idlePageTimer_);
  // A sheet lives in the window and may outlive this screen.
  if (auto sheet = actionSheet_.lock()) sheet->setDelegate(nullptr);
  // The strip is a child of the window, not of this screen's view, so it would stay on display
  // after the screen is gone.
  if (stripBackground_) stripBackground_->removeFromSuperview();
}

// ---- Making a result screen -------------------------------------------------------

std::shared_ptr<VTTransitResultController> VTTransitResultController::addViewController(
    VTTransitViewController& container, base::Value stationData, base::Value params, base::Value result,
    int transition) {
  // False means the screen is not a reload: a later search from it opens another screen and leaves
  // this result underneath.
  return addViewController(container, std::move(stationData), std::move(params), std::move(result), transition,
                           false);
}

// The unnamed transition number is ignored and the push is animated. The values are set before the
// push because showing the screen loads its view, and viewDidLoad reads params_ and result_ to
// choose between drawing and requesting.
std::shared_ptr<VTTransitResultController> VTTransitResultController::addViewController(
    VTTransitViewController& container, base::Value stationData, base::Value params, base::Value result, int,
    bool isReload) {
  auto screen = std::make_shared<VTTransitResultController>();
  screen->setStData(std::move(stationData));
  screen->setParams(std::move(params));
  // An absent result is not set, which leaves result_ absent and makes viewDidLoad send the
  // request.
  if (result.isPresent()) screen->setResult(std::move(result));
  screen->setIsReload(isReload);
  container.pushViewController(screen, true);
  return screen;
}

// Opens a result at a chosen route. The two default ids are used by the first drawing that has
// such a route and are then reset to 0, so later drawings start at the first page. isReload_ keeps
// its initial value.
std::shared_ptr<VTTransitResultController> VTTransitResultController::addViewController(
    VTTransitViewController& container, base::Value stationData, base::Value params, base::Value result, int,
    std::int64_t defaultRouteId, std::int64_t defaultSubRouteId) {
  auto screen = std::make_shared<VTTransitResultController>();
  screen->setStData(std::move(stationData));
  screen->setParams(std::move(params));
  if (result.isPresent()) screen->setResult(std::move(result));
  screen->setDefaultRouteId(defaultRouteId);
  screen->setDefaultSubRouteId(defaultSubRouteId);
  container.pushViewController(screen, true);
  return screen;
}

// ---- The request ------------------------------------------------------------------------

base::Value VTTransitResultController::makeEngineParameter(const base::Value& request) {
  // The settings and the time are read at the call, so a request repeated later is completed with
  // the values of that moment.
  return VTRouteSearchParameters::complete(request, VTRouteSearchParameters::Settings::current(),
                                           base::clock().now());
}

void VTTransitResultController::veloraEngineRequest(base::Value request) {
  showLoadingView();
  // The completed request replaces params_, so the pages, the saved entries and the variant
  // searches work from what was sent, not from what was asked for.
  params_ = makeEngineParameter(request);
  // shared_from_this hands out the base type, hence the cast. It also means the screen must
  // already be owned by a shared pointer when a request starts.
  auto self = std::static_pointer_cast<VTTransitResultController>(shared_from_this());
  // The identifier comes back with the queue, and both reply handlers drop anything that does not
  // carry it.
  auto queue = VTAuthApiRequestQueue::getRequestQueueWithDictionary(params_, self, kRequestIdentifier);
  VTNetworkManager::sharedManager().setHttpRequestQueue(queue).requestStart();
}

// Runs a changed search in one of two ways. A reload screen sends it itself and replaces its own
// pages; any other screen pushes a new reload screen and stays beneath it. So the first search for
// a later train opens a second screen, and further ones from there reuse that second screen. An
// absent condition keeps the present stData_.
void VTTransitResultController::searchAgain(base::Value variant, base::Value condition) {
  if (isReload_) {
    if (condition.isPresent()) setStData(std::move(condition));
    // A clone is stored because the variant itself is moved into the request on the next line.
    setParams(variant.clone());
    veloraEngineRequest(std::move(variant));
    return;
  }
  // Without a container there is nowhere to push a new screen, so the search is dropped.
  VTTransitViewController* box = container();
  if (!box) return;
  addViewController(*box, condition.isPresent() ? std::move(condition) : stData_.clone(), std::move(variant),
                    base::Value(), 0, true);
}

// This search and the two after it start from params_, the completed request, and pass no
// condition, so the screen that shows the reply works with the present stData_.
void VTTransitResultController::reqestPrevNextSearch(int direction, const std::string& prevNextKey) {
  searchAgain(VTRouteSearchParameters::prevNextTrain(params_, direction, prevNextKey));
}

void VTTransitResultController::requestBlockLineCode(const std::vector<std::int64_t>& blockLineCodes) {
  searchAgain(VTRouteSearchParameters::avoidLines(params_, blockLineCodes));
}

void VTTransitResultController::requestTargetTrain(const std::string& timetableKey, const std::string& trainKey) {
  searchAgain(VTRouteSearchParameters::chosenTrain(params_, trainKey, timetableKey));
}

void VTTransitResultController::rerouteToNow(const base::Value& condition) {
  // A place end takes its own keys again (its point, name and stations).
  base::Value variant = VTRouteSearchParameters::rerouteFromNow(params_, condition, base::clock().now(),
                                                                &VTPlaceViewController::makePlaceParameter);
  // Unlike the other variants this one brings its own condition, which becomes stData_ of the
  // screen that shows the reply. It is cloned because the caller's value is only borrowed.
  searchAgain(std::move(variant), condition.clone());
}

// ---- The view -------------------------------------------------------------------------------

void VTTransitResultController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(ui::Color::fromRGB255(239, 240, 240));
  const double width = root->bounds().width();
  const double height = root->bounds().height();

  // The pager starts under the navigation bar and takes the rest of the height; viewDidAppear
  // later moves it down to make room for the banner.
  const double pagerY = 20 + ui::NavigationBar::kHeight;
  mainScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, pagerY, width, height - pagerY));
  mainScrollView_->setPagingEnabled(true);
  mainScrollView_->setShowsHorizontalScrollIndicator(false);
  mainScrollView_->setShowsVerticalScrollIndicator(false);
  mainScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // As the delegate, this screen makes pages as the pager moves and keeps the page control, the
  // titles and the toolbar in step with it.
  mainScrollView_->setDelegate(this);
  root->addSubview(mainScrollView_);

  toolBarView_ = std::make_shared<ui::View>(ui::Rect(0, pagerY + kToolBarOffset, width, kToolBarHeight));
  toolBarView_->setBackgroundColor(ui::Color::white(0.97, 0.96));
  // Added after the pager so that it lies over the pages, whose tables leave room for it with
  // their top inset.
  root->addSubview(toolBarView_);

  navigationBar_ = std::make_shared<VTNavigationBar>(ui::Rect(0, 20, width, ui::NavigationBar::kHeight));
  navigationBar_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  navigationItem_ = std::make_shared<ui::NavigationItem>();
  // The button handlers are bound to a weak pointer, so the bar items do not keep the screen
  // alive.
  base::WeakPtr<VTTransitResultController> weak = weakFactory_.weakPtr();
  navigationItem_->setLeftBarButtonItem(
      VTStyle::barButton(kCloseTitle, base::bindWeak(weak, [this](auto&) { pushCloseButton(); })));
  navigationItem_->setRightBarButtonItem(
      VTStyle::barButton("報告", base::bindWeak(weak, [this](auto&) { pushSendReport(); })));
  navigationBar_->setItems({navigationItem_});
  root->addSubview(navigationBar_);

  // It has no frame yet; viewDidLoad places it once the size of the root view is known.
  pageControl_ = std::make_shared<ui::PageControl>();
  root->addSubview(pageControl_);
  setView(root);
}

void VTTransitResultController::viewDidLoad() {
  // The order matters: the title labels, page control, toolbar and loading view must exist before
  // the last step, because drawRoutes uses them all and a request shows the loading view.
  ui::View& root = *view();
  root.setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  const double width = root.bounds().width();

  // The bar: a plain light background with a hairline along its bottom.
  auto plain = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10));
  plain->setBackgroundColor(VTColor::lightBar());
  // The bar takes an image as its background, so a small plain view is drawn into one.
  navigationBar_->setBackgroundImage(ScreenImage::screenImage(*plain));
  addBottomLine(*navigationBar_);

  buildTitleView();

  const ui::Rect frame = root.frame();
  // A strip along the bottom edge of the root view; the flexible top margin keeps it there when
  // the height changes.
  pageControl_->setFrame(ui::Rect(0, frame.y() + frame.height() - kPageControlHeight, kPageWidth, kPageControlHeight));
  pageControl_->setBackgroundColor(ui::Color::black().withAlpha(0.3));
  pageControl_->setNumberOfPages(1);
  pageControl_->setCurrentPage(0);
  pageControl_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  base::WeakPtr<VTTransitResultController> weak = weakFactory_.weakPtr();
  pageControl_->addTarget(base::bindWeak(weak,
                                         [this](ui::Control&) {
                                           // Stops scrollViewDidScroll from tracking pages during
                                           // this scroll. Without it, a tap from page 0 to page 1
                                           // would be undone at once: at a small offset trackPage
                                           // works out page 0 and would set the page control back.
                                           // scrollViewDidEndScrollingAnimation clears it.
                                           isAutoScroll_ = true;
                                           mainScrollView_->setContentOffset(
                                               ui::Point(pageControl_->currentPage() * mainScrollView_->bounds().width(), 0),
                                               true);
                                         }),
                          ui::ControlEventValueChanged);

  buildToolBar();
  // Added after the buttons so that the line lies over them.
  toolBarView_->addSubview(VTStyle::line(ui::Rect(0, kToolBarHeight - 0.5, width, 0.5)));

  // The loading view covers the pager while a request runs.
  loadingView_ = std::make_shared<ui::View>(mainScrollView_->frame());
  loadingView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  loadingView_->setBackgroundColor(ui::Color::fromRGB255(239, 240, 240));
  // Made transparent and not yet part of the view tree; showLoadingView raises the alpha and adds
  // it.
  loadingView_->setAlpha(0);
  auto indicator = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
  indicator->setFrame(ui::Rect(0, 0, 100, 100));
  indicator->setCenter(ui::Point(loadingView_->bounds().midX(), loadingView_->bounds().midY() - 40));
  indicator->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin |
                                 ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleBottomMargin);
  indicator->startAnimating();
  loadingView_->addSubview(indicator);

  // A screen opened with a saved document needs no request and does not pass through
  // didReceiveResult, so it records no new history entry.
  if (result_.isPresent()) {
    drawRoutes();
  } else {
    veloraEngineRequest(params_.clone());
  }
  // The value 1 stands for the upright position here: it is the one orientationDidChanged answers
  // with turnToPortrait.
  savedOrientation_ = 1;
  isActionSheet_ = false;
}

void VTTransitResultController::buildTitleView() {
  auto titleView = std::make_shared<ui::View>(ui::Rect(0, 0, kTitleViewWidth, 30));
  titleLabel_ = VTStyle::label(ui::Rect(0, 0, kTitleViewWidth, 16), VTFont::light(16), VTColor::text(),
                               ui::TextAlignment::Center);
  // Placeholder texts, hidden by an alpha of 0 until refreshTitles writes the shown page's titles
  // and raises it.
  titleLabel_->setText("ルート1");
  titleLabel_->setAlpha(0);
  titleView->addSubview(titleLabel_);
  subtitleLabel_ = VTStyle::label(ui::Rect(0, 21, kTitleViewWidth, 10), VTFont::light(10), ui::Color::darkGray(),
                                  ui::TextAlignment::Center);
  subtitleLabel_->setText("0000年0月0日");
  subtitleLabel_->setAlpha(0);
  titleView->addSubview(subtitleLabel_);
  navigationItem_->setTitleView(titleView);
}

void VTTransitResultController::buildToolBar() {
  base::WeakPtr<VTTransitResultController> weak = weakFactory_.weakPtr();
  // Eight slots across the bar: timeline, save, alarm, calendar, commuter
  // pass, share, the fare toggle and the suggest-all button.
  const double slot = toolBarView_->bounds().width() / 8;
  // Places a picture button in a numbered slot. On a bar 320 wide a slot is 40, so index 3 starts
  // at x 120.
  auto make = [&](int index, const char* normal, const char* highlighted) {
    auto button = std::make_shared<ui::Button>(ui::Rect(slot * index, 0, slot, kToolBarHeight));
    button->setImage(ui::Image::imageNamed(normal), ui::ControlStateNormal);
    button->setImage(ui::Image::imageNamed(highlighted), ui::ControlStateHighlighted);
    button->setClipsToBounds(true);
    toolBarView_->addSubview(button);
    return button;
  };
  routeListButton_ = make(0, "btn_tl_03_1", "btn_tl_03_2");
  routeListButton_->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushRouteListButton(); }),
                              ui::ControlEventTouchUpInside);
  struct Tagged {
    int slot;
    int tag;
    const char* normal;
    const char* highlighted;
  };
  // These four share one handler that tells them apart by tag. Slot 3 is missing because the
  // calendar button has a handler of its own.
  const Tagged tagged[] = {{1, kTagMyData, "btn_tl_02_1", "btn_tl_02_2"},
                           {2, kTagAlarm, "btn_tl_04_1", "btn_tl_04_2"},
                           {4, kTagCommuter, "btn_tl_05_1", "btn_tl_05_2"},
                           {5, kTagShare, "btn_tl_01_1", "btn_tl_01_2"}};
  for (const Tagged& t : tagged) {
    auto button = make(t.slot, t.normal, t.highlighted);
    button->setTag(t.tag);
    button->addTarget(base::bindWeak(weak, [this](ui::Control& c) { pushToolBarButton(static_cast<ui::Button&>(c)); }),
                      ui::ControlEventTouchUpInside);
    // Only the tagged buttons go into this list, so toolBarButton finds these four and not the
    // timeline, calendar, fare or suggestion buttons.
    toolBarButtons_.push_back(button);
  }
  scheduleButton_ = make(3, "btn_tl_06_1", "btn_tl_06_2");
  scheduleButton_->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushScheduleButton(); }),
                             ui::ControlEventTouchUpInside);

  // Made by hand because it has a title and coloured states in place of pictures, and is set in
  // from its slot. With slots of 40 it is 32 by 24 at x 244, y 5.
  fareIcButton_ = std::make_shared<ui::Button>(ui::Rect(slot * 6 + 4, 5, slot - 8, kToolBarHeight - 10));
  fareIcButton_->setTitle("IC");
  fareIcButton_->titleLabel().setFont(VTFont::bold(13));
  fareIcButton_->setTitleColor(ui::Color::white(0.45), ui::ControlStateNormal);
  fareIcButton_->setTitleColor(ui::Color::white(), ui::ControlStateSelected);
  BackgroundColorForState::setBackgroundColor(*fareIcButton_, ui::Color::white(0.88), ui::ControlStateNormal);
  BackgroundColorForState::setBackgroundColor(*fareIcButton_, VTColor::linkBlue(), ui::ControlStateSelected);
  fareIcButton_->addTarget(base::bindWeak(weak, [this](ui::Control& c) { pushChangeFareIC(static_cast<ui::Button&>(c)); }),
                           ui::ControlEventTouchUpInside);
  toolBarView_->addSubview(fareIcButton_);

  // Hidden and without a target until makeSuggestView finds a suggestion in the document.
  suggestAllButton_ = make(7, "btn_a_17_1", "btn_a_17_2");
  suggestAllButton_->setImage(ui::Image::imageNamed("btn_a_17_3"), ui::ControlStateSelected);
  suggestAllButton_->setHidden(true);
}

// Gives null for a tag without a button, so callers have to test the result.
ui::Button* VTTransitResultController::toolBarButton(int tag) const {
  for (const auto& b : toolBarButtons_) {
    if (b->tag() == tag) return b.get();
  }
  return nullptr;
}

// Turns of the device are followed only between this call and viewWillDisappear, which undoes
// these steps. The lock setting is read again at each appearance, so a change made on another
// screen takes effect on return.
void VTTransitResultController::viewWillAppear(bool) {
  VTMotionManager& motion = VTMotionManager::sharedManager();
  motion.setIsIgnoreLockOrientation(VTMyDataManager::sharedManager().isIgnoreOrientationLock());
  motion.addDelegate(this);
  motion.startOrientationNotification();
}

void VTTransitResultController::viewDidAppear(bool) {
  // The banner is made at the first appearance and the layout shifted once for it. Later
  // appearances skip this block, or the pager would move down again each time, and only load new
  // advertising.
  if (!banner_) {
    const double pagerY = mainScrollView_->frame().y();
    banner_ = std::make_shared<VTDfpAdView>();
    banner_->setAdUnitId(build::kAdUnitTransitResult, ui::Rect(0, pagerY, kPageWidth, kBannerHeight));
    banner_->setAutoresizesSubviews(true);
    banner_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    ui::Rect pager = mainScrollView_->frame();
    // The height is worked out from the old top, before the origin moves. In a view 568 high with
    // the pager at 64 it becomes 454, and the top then moves to 114, so the bottom stays at 568.
    pager.size.height = view()->bounds().height() - pager.y() - kBannerHeight;
    pager.origin.y += kBannerHeight;
    mainScrollView_->setFrame(pager);
    // The loading view has to go on covering exactly the pager.
    if (loadingView_) loadingView_->setFrame(pager);
    banner_->setAlpha(1);
    view()->addSubview(banner_);
    ui::Rect bar = toolBarView_->frame();
    // Keeps the same distance to the moved pager: with its top at 114 the toolbar goes to 124.
    bar.origin.y = pager.y() + kToolBarOffset;
    toolBarView_->setFrame(bar);
  }
  base::Value targeting = base::Value::dictionary();
  const Request request(params_);
  // An end without a name is left out of the targeting and not sent as empty text.
  if (!request.departure().empty()) targeting.set(request.departure(), "sf");
  if (!request.arrival().empty()) targeting.set(request.arrival(), "st");
  banner_->loadAdvertising(shared_from_this(), targeting);
  // Guarded because the screen may appear while it is not the top one, and the key should name the
  // screen the user is on.
  if (isTopScreen()) VTResumeKey::write(VTResumeKey::kTransitResult);
}

void VTTransitResultController::viewWillDisappear(bool) {
  VTMotionManager& motion = VTMotionManager::sharedManager();
  motion.stopOrientationNotification();
  motion.removeDelegate(this);
  // The strip lies in the window, so it would otherwise stay over the screen that comes next.
  hideStrip();
}

void VTTransitResultController::adViewDidLoad(VTDfpAdView& view) { view.fadeInBanner(); }

// ---- Container ------------------------------------------------------------------------------

VTTransitViewController* VTTransitResultController::container() const {
  // Null when the screen was presented directly or has a parent of another type; callers test for
  // this and fall back or do nothing.
  return dynamic_cast<VTTransitViewController*>(parentViewController());
}

void VTTransitResultController::sendTransitStationDictionary(const base::Value& condition) {
  if (VTTransitViewController* top = container()) top->sendTransitStationDictionary(condition);
}

// Inside a container the last child is the top one; outside it, being presented is enough. A
// screen that is neither counts as not on top, which stops closeAfter and turns of the device.
bool VTTransitResultController::isTopScreen() const {
  if (VTTransitViewController* box = container()) {
    const auto& children = box->childViewControllers();
    return !children.empty() && children.back().get() == this;
  }
  return presentingViewController() != nullptr;
}

void VTTransitResultController::pushCloseButton() {
  // With the slots emptied, makeReachablePages returns at once, so scroll notices during the
  // closing animation make no new pages.
  routes_.clear();
  if (idlePageTimer_) base::RunLoop::main().cancel(idlePageTimer_);
  idlePageTimer_ = 0;
  if (VTTransitViewController* box = container()) {
    // Popped when a container holds the screen; otherwise the screen was presented and is
    // dismissed.
    box->popViewControllerAnimated(true);
    return;
  }
  dismissViewController(true);
}

void VTTransitResultController::closeAfter(double seconds) {
  // Only while this screen is still the one on top: a screen the user has
  // closed, or one that another screen covers, is left as it is.
  base::callAfter(weakFactory_.weakPtr(), seconds, [this] {
    if (isTopScreen()) pushCloseButton();
  });
}

void VTTransitResultController::showLoadingView() {
  // Null until viewDidLoad has made it; a request started earlier simply shows no loading view.
  if (!loadingView_) return;
  // Ends a fade that may still run from the last drawing, so that it cannot take the alpha back to
  // 0.
  loadingView_->removeAllBlockAnimations();
  loadingView_->setAlpha(1);
  // Adding it anew puts it above what was added since, the pages' toolbar and the banner included.
  view()->addSubview(loadingView_);
}

// A drawing fades the view out over the new pages; a failed connection takes it away at once to
// bring the earlier pages back.
void VTTransitResultController::hideLoadingView(bool fade) {
  if (!loadingView_) return;
  if (!fade) {
    loadingView_->removeFromSuperview();
    loadingView_->setAlpha(0);
    return;
  }
  // The end of the fade may come after this screen is gone, so the handler holds the view weakly
  // and does not touch the screen.
  std::weak_ptr<ui::View> loading = loadingView_;
  ui::View::animate(0.5, [&] { loadingView_->setAlpha(0); },
                    [loading](bool) {
                      // A request started during the fade shows the view again.
                      if (auto v = loading.lock(); v && v->alpha() == 0) v->removeFromSuperview();
                    });
}

// ---- The reply ------------------------------------------------------------------------------

void VTTransitResultController::httpResponse(const std::string& body,
                                             const std::shared_ptr<VTNetworkRequestQueue>& request) {
  // Replies without a queue or with another identifier belong to some other request and are
  // ignored.
  if (!request || request->identifier != kRequestIdentifier) return;
  if (body.empty()) {
    closeAfter(1.0);
    VTToast::sharedManager().showToast(kNoResultMessage, 1.0);
    return;
  }
  // The reply becomes the screen's document only when it is good: a refused,
  // failed or unreadable reply leaves what the pages show as it was.
  base::Value document = base::json::parse(body);
  // A refusal is tested before success so that it gets its own message. The toast stays for 4
  // seconds while the screen closes after 1.
  if (Doc::isRefused(document)) {
    VTToast::sharedManager().showToast(kRefusedMessage, 4.0);
    closeAfter(1.0);
    return;
  }
  if (!Doc::isSuccess(document)) {
    // A reply that is not a document, or one without a status, shows the
    // table's default text rather than an empty toast.
    auto message = VTTrainDocManager::errorMessageForDocument(VTTrainDocManager::ErrorTable::Transit, document);
    VTToast::sharedManager().showToast(message.value_or(kNoResultMessage), 1.0);
    closeAfter(1.0);
    return;
  }
  // From here the document is moved, not copied, up to its place in result_.
  didReceiveResult(std::move(document));
}

void VTTransitResultController::httpResponseError(const base::http::Error&,
                                                  const std::shared_ptr<VTNetworkRequestQueue>& request) {
  if (!request || request->identifier != kRequestIdentifier) return;
  VTToast::sharedManager().showToast(kConnectionMessage, 2.0);
  // Pages from an earlier reply are shown again when the connection fails. A screen without pages
  // has nothing to go back to and closes shortly after the message.
  if (!routes_.empty()) {
    hideLoadingView(false);
    return;
  }
  closeAfter(0.5);
}

void VTTransitResultController::didReceiveResult(base::Value document) {
  // Has to be read before drawRoutes refills routes_; it tells a first result from one that
  // replaces earlier pages.
  const bool hadPages = !routes_.empty();
  // Both corrections are made before the document is stored, so the pages, the history entry and
  // the saved result agree on fares and names.
  document = VTTrainDocManager::correctsFarePosition(std::move(document));
  writePlaceNames(document);
  result_ = std::move(document);
  // Scheduled ahead of drawRoutes, which schedules its own write of the last result, so the
  // history entry is queued first.
  recordHistory();
  drawRoutes();
  // The time view opens by itself only for the first result of a newly opened search; on a reload
  // or a repeated request it would cover the page the user is working with.
  if (!hadPages && !isReload_ && VTMyDataManager::sharedManager().isShowTimeViewFirst()) pushRouteListButton();
}

void VTTransitResultController::writePlaceNames(base::Value& document) const {
  const std::string departure = params_[Request::kDeparturePlaceName].text();
  const std::string arrival = params_[Request::kArrivalPlaceName].text();
  // A search whose request has neither place name keeps the station names of the reply.
  if (!params_.has(Request::kDeparturePlaceName) && !params_.has(Request::kArrivalPlaceName)) return;
  if (!document["trainDoc"].isDictionary()) return;
  base::Value& trainDoc = document.child("trainDoc");
  // Each replacement stops where the document has another shape; what was
  // replaced before that point stays.
  auto setName = [](base::Value& node, const char* end, const std::string& name) {
    // Tells the caller whether the node had the expected shape. A missing stationName is accepted,
    // while one that is not a dictionary stops the replacement.
    if (!node.isDictionary() || !node[end].isDictionary()) return false;
    base::Value& point = node.child(end);
    if (point.has("stationName") && !point["stationName"].isDictionary()) return false;
    point.child("stationName").set(Doc::kText, name);
    return true;
  };
  auto replace = [&](const char* end, const std::string& name, bool first) {
    if (name.empty()) return;
    // A return leaves the replacement of this end only; the other end is still tried by its own
    // call.
    if (trainDoc["condition"].isDictionary() && !setName(trainDoc.child("condition"), end, name)) return;
    if (!trainDoc["routeList"].isDictionary() || !trainDoc["routeList"]["route"].isArray()) return;
    for (base::Value& route : trainDoc.child("routeList").child("route").mutableItems()) {
      if (!route.isDictionary() || !route["lineList"].isDictionary() || !route["lineList"]["line"].isArray()) return;
      base::Value& lines = route.child("lineList").child("line");
      // A route without lines is passed over and the next one tried. The test also has to come
      // before lines.size() - 1, which would wrap round for an empty list.
      if (lines.empty()) continue;
      // With a single line both ends fall on it, since index 0 is also the last one.
      base::Value& line = lines.child(first ? 0 : lines.size() - 1);
      if (!setName(line, end, name)) return;
    }
  };
  replace("stationFrom", departure, true);
  replace("stationTo", arrival, false);
}

void VTTransitResultController::recordHistory() {
  // Off the way to the first frame; it reads the document when it runs,
  // before any later reply can replace it (the writer keeps the order).
  VTTransitResultWriter::sharedManager().schedule(base::bindWeak(weakFactory_.weakPtr(), [this] {
    VTMyDataManager::sharedManager().recordTransitResultHistory(stData_, params_, result_);
  }));
}

// ---- Drawing the pages ------------------------------------------------------------------------

void VTTransitResultController::drawRoutes() {
  // A drawing starts from empty slots, since pages of an earlier document may not be reused. The
  // timer is cancelled and zeroed too, because makeNextPageWhenIdle starts nothing while one is
  // set.
  routes_.clear();
  if (idlePageTimer_) base::RunLoop::main().cancel(idlePageTimer_);
  idlePageTimer_ = 0;
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  effective_ = VTTrainDocManager::checkEffective(result_, data.isCommuterSetting());
  const Request request(params_);
  if (request.isLastTrain() || request.searchType() == Request::kSearchByArrival) {
    // Taken out before any page is made, as the pages are given a pointer to effective_ and may
    // read it from the start.
    effective_.remove(VTEffectiveRouteValues::kArrival);
  }
  // A copy of the list, because removing a child changes the parent's own list during the loop.
  const auto children = childViewControllers();
  for (const auto& child : children) {
    // Asking for view() could load it just to take it away, so children without a loaded view are
    // only detached.
    if (child->isViewLoaded()) child->view()->removeFromSuperview();
    child->removeFromParentViewController();
  }
  const ui::Rect bounds = mainScrollView_->bounds();
  const int count = VTTrainDocManager::countOfMainRoute(result_);
  // The slots start as null. The lower bound of 0 keeps a negative count from turning into a huge
  // unsigned size.
  routes_.resize(static_cast<std::size_t>(std::max(count, 0)));
  // The page to be shown and its neighbours now; the others when the pager
  // comes to them or the main thread is idle.
  const std::int64_t shown =
      defaultRouteId_ >= 0 && defaultRouteId_ < static_cast<std::int64_t>(routes_.size()) ? defaultRouteId_ : 0;
  makePagesAround(static_cast<std::size_t>(shown));
  if (shown > 0) makePagesAround(0);  // where the pager stands until it scrolls there
  makeNextPageWhenIdle();
  // Comes after the first pages are made, so the fade uncovers routes and not an empty pager.
  hideLoadingView(true);
  // Three routes on a pager 320 wide give a content width of 960. The zero height leaves sideways
  // scrolling only.
  mainScrollView_->setContentSize(ui::Size(bounds.width() * static_cast<double>(routes_.size()), 0));
  pageControl_->setNumberOfPages(static_cast<int>(routes_.size()));
  pageControl_->setCurrentPage(0);
  mainScrollView_->setContentOffset(ui::Point(0, 0), true);
  // The pages under the pager where it stands now (an earlier drawing's
  // page, until the scroll back starts).
  makeReachablePages();
  // The ids are used once and then reset, so a later drawing starts at the first page. With no
  // routes the test fails even for id 0 and the ids wait for a later drawing. A negative id passes
  // it, but selectRouteId refuses it.
  if (defaultRouteId_ < static_cast<std::int64_t>(routes_.size())) {
    // Must follow the scroll to 0 above, so that the scroll to the chosen route is the one that
    // counts.
    selectRouteId(defaultRouteId_, defaultSubRouteId_);
    defaultRouteId_ = 0;
    defaultSubRouteId_ = 0;
  }
  // The page control is still at 0 here, so these are the first page's titles; trackPage changes
  // them as the pager scrolls on to a chosen route.
  refreshTitles();
  fareIcButton_->setSelected(data.isShowFareIc());
  makeSuggestView();
  // The strip of a turned device shows the route of the new document.
  if (stationListView_ && savedOrientation_ != 1) {
    const base::Value& route = currentRouteDictionary();
    stationListView_->setRoute(route.isPresent() ? &route : nullptr);
  }
  // Comes last so that the ids saved with the document are taken after the default sub-route has
  // been set on its page.
  saveLastResult();
}

void VTTransitResultController::refreshTitles() {
  // Goes by the page control, not by the pager's offset, so the titles change together with the
  // dots. Without routes the labels stay as they are.
  const auto page = static_cast<std::size_t>(pageControl_->currentPage());
  if (page >= routes_.size()) return;
  const base::Value titles = routePage(page)->titleDictionary();
  titleLabel_->setText(titles["title1"].text());
  subtitleLabel_->setText(titles["title2"].text());
  titleLabel_->setAlpha(1);
  subtitleLabel_->setAlpha(1);
}

void VTTransitResultController::saveLastResult() {
  if (result_.isAbsent()) return;
  // The page shown when it was asked: a page scrolled to later is not the
  // last result's until its next drawing or charge.
  const auto [routeId, subRouteId] = shownIds();
  VTTransitResultWriter::sharedManager().schedule(
      base::bindWeak(weakFactory_.weakPtr(), [this, routeId = routeId, subRouteId = subRouteId] {
        // Tested again because this runs later than the call that scheduled it.
        if (result_.isAbsent()) return;
        VTTransitResultWriter::writeLastResult(
            VTTransitResultArchive::make(result_.clone(), params_.clone(), stData_.clone(), routeId, subRouteId));
      }));
}

// Finds the page by cutting the offset down to whole pages: 330 on a pager 320 wide gives 1 and
// 310 gives 0. A pull past the first page, such as -100, still gives 0. Unlike
// currentViewController it makes no page, so a save does not build views.
std::pair<std::int64_t, std::int64_t> VTTransitResultController::shownIds() const {
  if (!mainScrollView_) return {0, 0};
  const double width = mainScrollView_->bounds().width();
  if (width <= 0) return {0, 0};
  const double index = std::trunc(mainScrollView_->contentOffset().x / width);
  if (index < 0 || index >= static_cast<double>(routes_.size())) return {0, 0};
  const auto& page = routes_[static_cast<std::size_t>(index)];
  // A page not made yet shows its first sub-route.
  return {static_cast<std::int64_t>(index), page ? page->subRouteId() : 0};
}

// The one place where pages are made. It returns a page that is already there, makes a missing one
// in its slot, and gives null for an index past the end, so callers may ask for a neighbour
// without testing first.
VTTransitRouteViewController* VTTransitResultController::routePage(std::size_t index) {
  if (index >= routes_.size()) return nullptr;
  if (routes_[index]) return routes_[index].get();
  const ui::Rect bounds = mainScrollView_->bounds();
  // Each page lies at its index times the pager's width; at 320, page 2 starts at 640.
  const double x = static_cast<double>(index) * bounds.width();
  auto page = std::make_shared<VTTransitRouteViewController>(
      ui::Rect(x, 0, std::floor(bounds.width()), std::floor(bounds.height())), static_cast<std::int64_t>(index),
      &result_);
  page->setEngineParams(params_.clone());
  // Like the document above, this is a pointer to a member, so the page sees its present contents
  // and must not outlive the screen.
  page->setEffective(&effective_);
  // A page comes to rest with its top inset showing, where the toolbar sits.
  if (ui::TableView* table = page->tableView()) {
    table->setContentOffset(ui::Point(table->contentOffset().x, -table->contentInset().top));
  }
  // The page becomes a child before its view enters the pager, so the controller tree is right
  // when the view is added.
  addChildViewController(page);
  page->view()->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  // The pager holds the pages' views in page order, as a drawing that made
  // them all at once would.
  const ui::View* next = nullptr;
  // Pages can be made out of order, so the nearest later page already made marks the place. With
  // 0, 1 and 3 present, page 2 goes below 3, while page 4 finds none and is added on top.
  for (std::size_t j = index + 1; j < routes_.size() && !next; ++j) {
    if (routes_[j]) next = routes_[j]->view();
  }
  if (next) {
    mainScrollView_->insertSubviewBelow(page->sharedView(), next);
  } else {
    mainScrollView_->addSubview(page->sharedView());
  }
  // A page added while the screen is already on display came too late for the screen's own
  // appearance, so it is told of its appearance here, as a completed change without animation.
  if (isAppeared()) {
    page->beginAppearanceTransition(true, false);
    page->endAppearanceTransition();
  }
  routes_[index] = page;
  return page.get();
}

const std::vector<std::shared_ptr<VTTransitRouteViewController>>& VTTransitResultController::routeViewControllers() {
  // Fills the empty slots at once, so a call costs the making of all pages still missing. Code
  // that can do with the pages made so far should read routes_.
  for (std::size_t i = 0; i < routes_.size(); ++i) routePage(i);
  return routes_;
}

void VTTransitResultController::makePagesAround(std::size_t index) {
  routePage(index);
  // Page 0 has no left neighbour, and 0 - 1 would wrap round in an unsigned index. On the right,
  // routePage refuses an index past the end.
  if (index > 0) routePage(index - 1);
  routePage(index + 1);
}

void VTTransitResultController::makeReachablePages() {
  if (!mainScrollView_ || routes_.empty()) return;
  const double width = mainScrollView_->bounds().width();
  if (width <= 0) return;
  // Every page the pager shows a part of, and one on each side.
  const double x = mainScrollView_->contentOffset().x;
  // At offset 400 on a width of 320 first is 1 and last is 2, so pages 0 to 3 are made, neighbours
  // included. At exactly 320 both are 1. The lower bounds cover a pull past the left edge, where
  // the raw values are negative.
  const double first = std::max(0.0, std::floor(x / width));
  const double last = std::max(first, std::ceil((x + width) / width) - 1);
  for (double i = first; i <= last && i < static_cast<double>(routes_.size()); ++i) {
    makePagesAround(static_cast<std::size_t>(i));
  }
}

void VTTransitResultController::makeNextPageWhenIdle() {
  // One timer at a time; with a second one the pages would come faster than the delay allows.
  if (idlePageTimer_) return;
  bool missing = false;
  // The chain ends when no slot is empty.
  for (const auto& page : routes_) missing = missing || !page;
  if (!missing) return;
  idlePageTimer_ = base::callAfter(weakFactory_.weakPtr(), kIdlePageDelay, [this] {
    // Cleared first, since the call at the end would otherwise see a timer still set and stop the
    // chain.
    idlePageTimer_ = 0;
    for (std::size_t i = 0; i < routes_.size(); ++i) {
      if (routes_[i]) continue;
      routePage(i);
      // One page per turn keeps the main thread free in between. With 10 routes and pages 0 and 1
      // made by the drawing, the other 8 take 8 turns unless scrolling makes some of them earlier.
      break;
    }
    makeNextPageWhenIdle();
  });
}

// Uses the same cut-down offset as shownIds, so the saved ids and the page acted on agree. During
// a swipe it can differ from the page control: at offset 200 of 320 this still gives page 0, while
// trackPage has moved on to 1.
VTTransitRouteViewController* VTTransitResultController::currentViewController() const {
  if (!mainScrollView_) return nullptr;
  const double width = mainScrollView_->bounds().width();
  if (width <= 0) return nullptr;
  const double index = std::trunc(mainScrollView_->contentOffset().x / width);
  if (index < 0 || index >= static_cast<double>(routes_.size())) return nullptr;
  // Asking for the page shown makes it, as it would have been made at once.
  return const_cast<VTTransitResultController*>(this)->routePage(static_cast<std::size_t>(index));
}

// Gives the shown alternative of the shown route as a reference into the document, not a copy, so
// it must not be kept across a new reply. Without a page or a matching alternative it gives the
// absent value, which callers test for.
const base::Value& VTTransitResultController::currentRouteDictionary() const {
  VTTransitRouteViewController* page = currentViewController();
  if (!page) return base::Value::absent();
  const auto group = VTTrainDocManager::routeListForResult(result_, page->routeId());
  // A negative id becomes a huge index here and fails the size test below.
  const auto sub = static_cast<std::size_t>(page->subRouteId());
  return sub < group.size() ? *group[sub] : base::Value::absent();
}

void VTTransitResultController::selectRouteId(std::int64_t routeId, std::int64_t subId) {
  // An unknown route leaves the pager where it is, while an unknown sub-route still scrolls to the
  // route and keeps the alternative it shows.
  if (routeId < 0 || routeId >= static_cast<std::int64_t>(routes_.size())) return;
  mainScrollView_->setContentOffset(ui::Point(static_cast<double>(routeId) * kPageWidth, 0), true);
  // The range was tested above, so routePage gives a page here and not null.
  VTTransitRouteViewController& page = *routePage(static_cast<std::size_t>(routeId));
  if (subId >= 0 && subId < page.subRouteCount()) page.setSubRouteId(subId, true);
}

// ---- Page tracking ----------------------------------------------------------------------------

void VTTransitResultController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (&scrollView != mainScrollView_.get()) return;
  // Every page the pager comes to is there before it is drawn.
  makeReachablePages();
  // During a scroll started by the page control the pages are still made, but the page control
  // already shows the goal and must not be changed.
  if (isAutoScroll_) return;
  trackPage(scrollView.contentOffset().x);
}

void VTTransitResultController::trackPage(double offsetX) {
  const double width = mainScrollView_->bounds().width();
  if (width <= 0) return;
  int page = static_cast<int>(std::trunc(offsetX / width));
  // Moves to the next page past the halfway point. With pages 320 wide, an offset of 500 is page 1
  // with 180 left over, more than 160, so the page is 2.
  if (offsetX - page * kPageWidth > kPageWidth / 2) ++page;
  // Scroll notices come many times within one page, so the titles and the toolbar are touched only
  // when the page changes.
  if (page == pageControl_->currentPage() || page < 0 || page >= static_cast<int>(routes_.size())) return;
  pageControl_->setCurrentPage(page);
  refreshTitles();
  ui::TableView* table = routePage(static_cast<std::size_t>(page))->tableView();
  const double tableOffset = table ? table->contentOffset().y : 0;
  ui::Rect bar = toolBarView_->frame();
  // The toolbar follows the new page's own table. With the pager at 114, a bar 34 high and a table
  // resting at -44, y is 124, 10 below the pager's top. A table scrolled to 100 gives -20, out of
  // the way above.
  bar.origin.y = mainScrollView_->frame().y() - bar.height() - tableOffset;
  ui::View::animate(0.2, [&] { toolBarView_->setFrame(bar); });
}

void VTTransitResultController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView != mainScrollView_.get()) return;
  VTTransitRouteViewController* shown = currentViewController();
  for (const auto& page : routes_) {
    // The page on display keeps its scroll position. The others go back to their resting place, so
    // a page swiped to later opens at its top with room for the toolbar.
    if (!page || page.get() == shown || !page->tableView()) continue;
    ui::TableView& table = *page->tableView();
    table.setContentOffset(ui::Point(table.contentOffset().x, -table.contentInset().top), false);
  }
}

void VTTransitResultController::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
  // Only a scroll started by the page control is finished here; the flag must be lowered again or
  // swipes would no longer be tracked.
  if (&scrollView != mainScrollView_.get() || !isAutoScroll_) return;
  isAutoScroll_ = false;
  // Tracking was off during the scroll, so the titles have yet to catch up with the page control.
  refreshTitles();
}

// ---- Toolbar and menus ------------------------------------------------------------------------

void VTTransitResultController::pushToolBarButton(ui::Button& button) {
  // Until a reply has arrived there is nothing to share, save or set an alarm for.
  if (result_.isAbsent()) return;
  // Sharing and alarms are of the route shown: a reply without routes (status
  // "0" and an empty list) has none, and would mail "乗り換え案内[ > ]".
  const bool routeShown = currentRouteDictionary().isPresent();
  switch (button.tag()) {
    case kTagShare:
      if (routeShown) showShareSheet(button.tag());
      break;
    case kTagMyData:
      // No route is needed here, since the search itself can be saved even when the reply lists
      // none.
      showShareSheet(button.tag());
      break;
    case kTagAlarm:
      if (routeShown) pushAlarm();
      break;
    case kTagCommuter:
      pushCommuter();
      break;
    default:
      break;
  }
}

void VTTransitResultController::showShareSheet(int tag) {
  const bool share = tag == kTagShare;
  auto sheet = ui::ActionSheet::make(share ? kShareTitle : kMyDataTitle, this, kCloseTitle, "",
                                     share ? kShareItems : kMyDataItems);
  // The tag is how clickedButtonAtIndex later tells the share menu from the saving menu.
  sheet->setTag(tag);
  // Kept so that the destructor can take this screen away as the delegate if the sheet is still
  // open.
  actionSheet_ = sheet;
  // The menus lie over the whole tab container, tab bar included.
  ui::ViewController* root = this;
  while (root->parentViewController()) root = root->parentViewController();
  sheet->showInView(root->view());
}

// While the flag is up orientationDidChanged ignores turns, so the strip cannot come up over an
// open menu. Dismissal lowers it whichever button was pressed.
void VTTransitResultController::willPresentActionSheet(ui::ActionSheet&) { isActionSheet_ = true; }

void VTTransitResultController::didPresentActionSheet(ui::ActionSheet&) { hideStrip(); }

void VTTransitResultController::didDismissWithButtonIndex(ui::ActionSheet&, int) { isActionSheet_ = false; }

void VTTransitResultController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (result_.isAbsent() || buttonIndex == sheet.cancelButtonIndex()) return;
  if (sheet.tag() == kTagShare) shareChoice(buttonIndex);
  if (sheet.tag() == kTagMyData) myDataChoice(buttonIndex);
}

void VTTransitResultController::shareChoice(int index) {
  // Fetched again when an item is chosen, because the document may have been replaced while the
  // menu was open.
  const base::Value& route = currentRouteDictionary();
  if (route.isAbsent()) return;
  const base::Value& condition = Doc::trainDoc(result_)["condition"];
  switch (index) {
    case 0:
      VTMailToManager::sharedManager().sendMailTo(*this, route, condition, true);
      break;
    case 1:
      VTMailToManager::sharedManager().sendLineTo(*this, route, condition, true);
      break;
    case 2:
      VTScheduleManager::sharedManager().showEditViewController(*this, route);
      break;
    case 3: {
      // Hour 9 and minute 5 give " 09:05着予定"; snprintf cuts off anything that would not fit. The
      // arrival station's name is put in front below.
      char text[32];
      std::snprintf(text, sizeof text, " %02d:%02d着予定", static_cast<int>(Doc::integer(route["arrivalTime"]["time"]["hour"])),
                    static_cast<int>(Doc::integer(route["arrivalTime"]["time"]["min"])));
      auto tweet = std::make_shared<VTReportCommentViewController>();
      tweet->setParamsOfTweet(Doc::text(condition["stationTo"]["stationName"]) + text);
      presentViewController(tweet, true);
      break;
    }
    case 4: {
      // The ends come from the search condition, not from the reply, so the map gets the places as
      // they were searched for.
      const VTStationRecord from(VTTransitCondition(stData_).departure());
      const VTStationRecord to(VTTransitCondition(stData_).arrival());
      VTAppLaunchManager::sharedManager().launchMapFanApp(
          base::Value::dictionary({{"TYPE", "RS"},
                                   {"RC", "1"},
                                   {"BGN", from.name()},
                                   {"EDN", to.name()},
                                   {"BG", from.latitude() + "," + from.longitude()},
                                   {"ED", to.latitude() + "," + to.longitude()}}));
      break;
    }
    default:
      break;
  }
}

void VTTransitResultController::myDataChoice(int index) {
  if (index == 0) saveCondition();
  if (index == 1) saveResult();
}

void VTTransitResultController::saveCondition() {
  if (stData_.isAbsent()) return;
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  VTToast& toast = VTToast::sharedManager();
  // Room is checked first, then duplicates, and only then is an entry inserted, so a refused save
  // leaves no entry behind.
  if (!data.isAppendingTransitConditionBookmark()) {
    toast.showToast(kListFullMessage, 1.0);
    return;
  }
  // Saved conditions are compared in encoded form, so a match means the same encoded data, not
  // merely the same two stations.
  if (!data.arrayForEntityhNmae("TransitConditionBookmark", true,
                                VTPredicate::dataEquals(base::archive::encode(stData_)))
           .empty()) {
    toast.showToast(kAlreadySavedMessage, 1.0);
    return;
  }
  data.insertNewForTransitConditionBookmark()->setDataDictonary(stData_);
  // The message depends on saveContext, since an entry that was inserted but not written is not
  // yet saved.
  toast.showToast(data.saveContext() ? kConditionSavedMessage : kSaveFailedMessage, 1.0);
}

void VTTransitResultController::saveResult() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  VTToast& toast = VTToast::sharedManager();
  if (!data.isAppendingTransitResultBookmark()) {
    toast.showToast(kListFullMessage, 1.0);
    return;
  }
  // Compared by request and not by reply: the same params_ count as already saved even if the
  // routes found differ.
  if (!data.arrayForEntityhNmae("TransitResultBookmark", true, VTPredicate::paramsEquals(params_))
           .empty()) {
    toast.showToast(kAlreadySavedMessage, 1.0);
    return;
  }
  auto entry = data.insertNewForTransitResultBookmark();
  entry->setConditionDictionary(stData_);
  entry->setParamsDictionary(params_);
  entry->setResultDictionary(result_, params_);
  toast.showToast(data.saveContext() ? kResultSavedMessage : kSaveFailedMessage, 1.0);
}

void VTTransitResultController::pushAlarm() {
  auto alarm = ui::Nib::instantiateViewController<VTTransitAlarmViewController>(VTTransitAlarmViewController::kNibName);
  // Without the nib's controller nothing is opened.
  if (!alarm) return;
  const base::Value& route = currentRouteDictionary();
  alarm->setRoute(route.isPresent() ? &route : nullptr);
  // These are pointers to this screen's members, not copies, so the alarm screen depends on this
  // one staying alive beneath it.
  alarm->setResult(&result_);
  alarm->setParams(&params_);
  alarm->setCondition(&stData_);
  // Without a page the alarm screen keeps its own initial ids.
  if (VTTransitRouteViewController* page = currentViewController()) {
    alarm->setRouteId(page->routeId());
    alarm->setSubRouteId(page->subRouteId());
  }
  presentViewController(alarm, true);
}

void VTTransitResultController::pushCommuter() {
  VTTransitRouteViewController* page = currentViewController();
  // No page means no route to price, for instance when the reply lists none.
  if (!page) return;
  auto commuter = std::make_shared<VTTransitCommuterViewController>();
  // The commuter screen refers to the document without owning it, so result_ has to outlast it.
  commuter->setResult(&result_, page->routeId(), page->subRouteId());
  presentViewController(commuter, true);
}

void VTTransitResultController::pushRouteListButton() {
  if (result_.isAbsent()) return;
  auto list = std::make_shared<VTTransitRouteListViewController>();
  list->setListDelegate(std::static_pointer_cast<VTTransitResultController>(shared_from_this()));
  list->setEffective(effective_);
  VTTransitRouteViewController* page = currentViewController();
  list->setCurrentRouteId(page ? page->routeId() : 0);
  std::vector<std::int64_t> subRouteIds;
  // A page not made yet shows its first sub-route.
  for (const auto& p : routes_) subRouteIds.push_back(p ? p->subRouteId() : 0);
  list->setSubRouteIds(subRouteIds);
  list->setResult(result_);
  presentViewController(list, true);
}

void VTTransitResultController::pushChangeFareIC(ui::Button& toggle) {
  // Turned over first, so that the next line passes on the new state.
  toggle.setSelected(!toggle.isSelected());
  setIsFareIc(toggle.isSelected());
}

void VTTransitResultController::setIsFareIc(bool on) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  // Setting the present value again would reload every table for nothing.
  if (on == data.isShowFareIc()) return;
  data.setIsShowFareIc(on);
  // A page made later reads the switch as it draws its rows.
  for (const auto& page : routes_) {
    // Skipped, not made: the switch needs no page to exist.
    if (!page) continue;
    if (ui::TableView* table = page->tableView()) table->reloadData();
  }
}

void VTTransitResultController::pushSendReport() {
  if (result_.isAbsent()) return;
  auto form = ui::Nib::instantiateViewController<VTFeedbackViewController>(VTFeedbackViewController::kNibName);
  if (!form) return;
  // The whole request goes along as text, so the report says which search it is about.
  form->setPkey(keyValueString(params_));
  form->setFunction(VTFeedbackRequest::kTransit);
  presentViewController(form, true);
}

void VTTransitResultController::pushScheduleButton() {
  if (result_.isAbsent()) return;
  // The route the page shows, alternatives included, as the share menu does.
  const base::Value& route = currentRouteDictionary();
  if (route.isPresent()) VTScheduleManager::sharedManager().showEditViewController(*this, route);
}

// ---- Suggestion bar ----------------------------------------------------------------------------

void VTTransitResultController::makeSuggestView() {
  // Read from the document: a page shows the advice-for-all row when the
  // first route of its group asks for it, made or not.
  const auto groups = VTTrainDocManager::routeListForResult(result_);
  bool hasSuggestion = false;
  // Stops at the first suggestion found, and at the shorter of the two lists, as it indexes both.
  for (std::size_t g = 0; g < groups.size() && g < routes_.size() && !hasSuggestion; ++g) {
    hasSuggestion = routes_[g] ? routes_[g]->isSuggestAll()
                               : !groups[g].empty() && VTRouteEntry(*groups[g].front()).isSuggestAll();
  }
  // A drawing without suggestions takes away the bar of an earlier one,
  // whose buttons name routes of the earlier document.
  removeSuggestView();
  if (!hasSuggestion) {
    suggestAllButton_->setHidden(true);
    suggestAllButton_->setSelected(false);
    return;
  }
  base::WeakPtr<VTTransitResultController> weak = weakFactory_.weakPtr();
  suggestView_ = std::make_shared<VTBottomSuggestView>(view()->frame());
  suggestView_->setTarget(base::bindWeak(weak, [this](VTBottomSuggestView& bar) { tapSuggestView(bar); }));
  // k counts buttons while g counts routes, so routes without a bottom suggestion leave no gaps.
  // If routes 0 and 2 have one, the buttons stand at y 110 and 160 with tags 0 and 2000.
  int k = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const base::Value& first = *groups[g].front();
    if (Doc::text(first["suggestInfo"]["position"]) != "bottom") continue;
    // Starts at x 320, just past the right edge of a screen 320 wide; slideSuggestButtons moves it
    // between there and 35.
    auto button = std::make_shared<ui::Button>(ui::Rect(320, 110 + 50 * k, 300, 34));
    BackgroundColorForState::setBackgroundColor(*button, ui::Color::white(1, 0.9), ui::ControlStateNormal);
    BackgroundColorForState::setBackgroundColor(*button, VTColor::linkBlue(), ui::ControlStateHighlighted);
    button->setTitleColor(VTColor::linkBlue(), ui::ControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::ControlStateHighlighted);
    button->titleLabel().setFont(VTFont::light(14));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    // The image and the title 10 points in from the left and the image a
    // little above the middle (insets 0, 10, 3, 0 of their room). The
    // platform's insets are taken from the item itself, so each is given back
    // on the other side and the item keeps its size.
    button->setTitleEdgeInsets(ui::EdgeInsets(0, 10, 0, -10));
    button->setImageEdgeInsets(ui::EdgeInsets(-1.5, 10, 1.5, -10));
    button->setImage(ui::Image::imageNamed("btn_a_17_3.png"), ui::ControlStateNormal);
    button->setImage(ui::Image::imageNamed("btn_a_17_2.png"), ui::ControlStateHighlighted);
    button->setClipsToBounds(true);
    button->layer().setCornerRadius(16);
    button->layer().setBorderWidth(0.5);
    button->layer().setBorderColor(ui::Color::white(0.5));
    button->setEnabled(true);
    button->setUserInteractionEnabled(true);
    // The tag carries the route index to tapSuggestLabel, which divides by 1000 again: 2000 leads
    // to the third page.
    button->setTag(static_cast<int>(g) * 1000);
    button->setTitle(Doc::text(first["suggestInfo"]["guide"]["commentShort"]));
    button->addTarget(base::bindWeak(weak, [this](ui::Control& c) { tapSuggestLabel(static_cast<ui::Button&>(c)); }),
                      ui::ControlEventTouchUpInside);
    suggestView_->addSubview(button);
    ++k;
  }
  suggestAllButton_->setHidden(false);
  // Selected stands for a bar that is open or about to open, so a press before the delayed opening
  // does nothing.
  suggestAllButton_->setSelected(true);
  // The button outlives the drawing, so the target of an earlier one is removed; otherwise one
  // press would run the handler several times.
  suggestAllButton_->removeAllTargets();
  suggestAllButton_->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushSuggestAllButton(); }),
                               ui::ControlEventTouchUpInside);
  VTToast::sharedManager().showToast(kSuggestMessage, 0.5);
  // The bar opens a second later and closes by itself. If it has been removed by then,
  // openSuggestLabelAll returns at once.
  base::callAfter(weak, 1.0, [this] { openSuggestLabelAll(true); });
}

void VTTransitResultController::removeSuggestView() {
  // The closing timer belongs to the bar being removed and would otherwise close the next one too
  // early. The state of suggestAllButton_ is left to the caller.
  if (suggestCloseTimer_) base::RunLoop::main().cancel(suggestCloseTimer_);
  suggestCloseTimer_ = 0;
  if (!suggestView_) return;
  // Ends slides still running, so the buttons are not moved after the bar is gone.
  for (const auto& b : suggestView_->subviews()) b->removeAllBlockAnimations();
  suggestView_->removeFromSuperview();
  suggestView_.reset();
}

void VTTransitResultController::openSuggestLabelAll(bool closesByItself) {
  if (!suggestView_) return;
  // A closing time left from an earlier opening would cut this one short.
  if (suggestCloseTimer_) base::RunLoop::main().cancel(suggestCloseTimer_);
  suggestCloseTimer_ = 0;
  suggestAllButton_->setSelected(true);
  // The button takes no presses while the bar is open; the end of the closing slide turns it on
  // again.
  suggestAllButton_->setUserInteractionEnabled(false);
  // Set at each opening because the view may have changed size since the bar was made.
  suggestView_->setFrame(view()->bounds());
  view()->addSubview(suggestView_);
  suggestView_->setUserInteractionEnabled(true);
  slideSuggestButtons(true, closesByItself);
}

void VTTransitResultController::closeSuggestLabelAll() {
  if (!suggestView_) return;
  if (suggestCloseTimer_) base::RunLoop::main().cancel(suggestCloseTimer_);
  suggestCloseTimer_ = 0;
  // Switched off at once, so a second tap during the slide does not start another closing.
  suggestView_->setUserInteractionEnabled(false);
  slideSuggestButtons(false, false);
}

void VTTransitResultController::slideSuggestButtons(bool open, bool closesByItself) {
  const auto buttons = suggestView_->subviews();
  base::WeakPtr<VTTransitResultController> weak = weakFactory_.weakPtr();
  std::weak_ptr<VTBottomSuggestView> bar = suggestView_;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ui::View& button = *buttons[i];
    ui::Rect frame = button.frame();
    frame.origin.x = open ? 35 : 320;
    std::function<void(bool)> done;
    // Only the last button gets an end handler, as it starts last and so finishes last. With three
    // buttons the starts are at 0, 0.1 and 0.2 seconds, and the whole slide ends at 0.4.
    if (i + 1 == buttons.size()) {
      // Only the bar of this drawing: a later drawing may have replaced it.
      done = base::bindWeak(weak, [this, bar, open, closesByItself](bool) {
        if (bar.lock() != suggestView_) return;
        if (open) {
          if (closesByItself) {
            // Counted from the end of the slide, and kept so that opening, closing or removing the
            // bar can cancel it.
            suggestCloseTimer_ = base::callAfter(weakFactory_.weakPtr(), 3.0, [this] {
              suggestCloseTimer_ = 0;
              closeSuggestLabelAll();
            });
          }
          return;
        }
        // The bar leaves the view only when its buttons are out of sight; after that the toolbar
        // button can open it again.
        suggestView_->removeFromSuperview();
        suggestAllButton_->setSelected(false);
        suggestAllButton_->setUserInteractionEnabled(true);
      });
    }
    ui::View::animate(0.2, 0.1 * static_cast<double>(i), ui::AnimationOptionCurveEaseIn,
                      [&] { button.setFrame(frame); }, done);
  }
  // Without buttons no animation runs and no end handler comes, so the closing is finished here.
  // This can happen because isSuggestAll decides whether the bar is made, while the buttons depend
  // on the position "bottom".
  if (buttons.empty() && !open) {
    suggestView_->removeFromSuperview();
    suggestAllButton_->setSelected(false);
    suggestAllButton_->setUserInteractionEnabled(true);
  }
}

void VTTransitResultController::tapSuggestLabel(ui::Button& button) {
  // The division by 1000 undoes the tag made in makeSuggestView. The page control is not involved,
  // so trackPage follows this scroll as it does a swipe.
  mainScrollView_->setContentOffset(ui::Point((button.tag() / 1000) * kPageWidth, 0), true);
  closeSuggestLabelAll();
}

void VTTransitResultController::tapSuggestView(VTBottomSuggestView&) { closeSuggestLabelAll(); }

void VTTransitResultController::pushSuggestAllButton() {
  // An unselected button means the bar is fully closed. Opened by hand, it stays until the user
  // closes it.
  if (suggestView_ && !suggestAllButton_->isSelected()) openSuggestLabelAll(false);
}

// ---- Turning the device ----------------------------------------------------------------------

void VTTransitResultController::orientationDidChanged(int orientation) {
  // A turn that is refused here does not change savedOrientation_, so the same orientation is
  // acted on if it is reported again once the alert, the menu or the covering screen is gone.
  if (result_.isAbsent() || orientation == savedOrientation_ || isShowAlert(ui::Application::shared()) ||
      isActionSheet_ || !isTopScreen()) {
    return;
  }
  base::Log::debug() << "deviceOrientationDidChange " << orientation;
  // Orientations other than 1, 3 and 4 change nothing, so the strip or the pages stay as they are.
  if (orientation == 3 || orientation == 4) {
    turnToLandscape(orientation);
  } else if (orientation == 1) {
    turnToPortrait();
  }
}

void VTTransitResultController::turnToLandscape(int orientation) {
  ui::Window* window = view()->window();
  // A view outside any window is not on display; the turn is dropped before savedOrientation_
  // changes.
  if (!window) return;
  // Built at the first turn and kept for later ones.
  if (!stripBackground_) {
    stripBackground_ = std::make_shared<ui::View>(window->bounds());
    stripBackground_->setBackgroundColor(ui::Color::black());
    stripBackground_->setAlpha(0);
    stationListView_ = std::make_shared<VTTransitStationListView>(window->bounds());
    stripBackground_->addSubview(stationListView_);
  }
  const base::Value& route = currentRouteDictionary();
  // Set at each turn, because the page or its alternative may have changed since the last.
  stationListView_->setRoute(route.isPresent() ? &route : nullptr);
  // Placed in the window so that it covers the navigation and tab bars as well.
  window->addSubview(stripBackground_);
  const ui::AffineTransform turned = ui::AffineTransform::makeRotation(rotationFor(orientation));
  // Coming from upright, the strip starts at four times its size and shrinks into place. Going
  // from 3 to 4 it keeps its present transform and just swings round.
  if (savedOrientation_ == 1) stationListView_->setTransform(turned.scale(4, 4));
  ui::Application::shared().setStatusBarHidden(true, true);
  ui::View::animate(0.5, [&] {
    stripBackground_->setAlpha(1);
    stationListView_->setTransform(turned);
  });
  savedOrientation_ = orientation;
}

void VTTransitResultController::hideStrip() {
  // Taken out of the window but kept, so the next turn can use the same views again.
  if (stripBackground_ && stripBackground_->superview()) stripBackground_->removeFromSuperview();
  if (stationListView_) stationListView_->stop();
}

void VTTransitResultController::turnToPortrait() {
  if (stripBackground_) {
    // The ticks end now; the strip turns away and fades meanwhile.
    stationListView_->stop();
    ui::Application::shared().setStatusBarHidden(false, true);
    // Has to be worked out before savedOrientation_ is reset below, so that the strip grows away
    // along the same turn it came in with.
    const ui::AffineTransform away = ui::AffineTransform::makeRotation(rotationFor(savedOrientation_)).scale(4, 4);
    std::weak_ptr<ui::View> background = stripBackground_;
    ui::View::animate(
        0.5,
        [&] {
          stripBackground_->setAlpha(0);
          stationListView_->setTransform(away);
        },
        [background](bool) {
          if (auto b = background.lock()) b->removeFromSuperview();
        });
  }
  // Reset even when no strip was made, so the next landscape turn counts as coming from upright.
  savedOrientation_ = 1;
}
