#include "RouteSearch/VTTransitViewController.h"

#include "Application/VTResumeKey.h"
#include "Base/Archive.h"
#include "Base/Files.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTTransitCondition.h"
#include "Model/VTTransitQuery.h"
#include "RouteSearch/VTTransitResultController.h"
#include "RouteSearch/VTTransitSearchStandIn.h"
#include "View/VTStyle.h"

VTTransitViewController::VTTransitViewController() : VTTabRootViewController("乗換案内", VTResumeKey::kTransitTop) {}

void VTTransitViewController::viewDidLoad() {
  searchButton_ = VTStyle::textButton(ui::Rect(100, 230, view()->bounds().width() - 200, 40), "検索");
  searchButton_->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { pushSearchButton(); }),
                           ui::ControlEventTouchUpInside);
  view()->addSubview(searchButton_);
  if (keptResult_.isPresent()) {
    showTranstResult(std::move(keptResult_));
  }
  refreshStatus();
}

void VTTransitViewController::sendTransitQuery(base::Value query) {
  searchRequested_ = VTTransitQuery(query).isSearchRequested();
  transitQuery_ = std::move(query);
  stationDictionary_ = base::Value();
  refreshStatus();
  if (!isViewLoaded()) return;
  if (searchRequested_) {
    sendTransitTopDuration(kReturnStepDuration, base::bindWeak(weakFactory_.weakPtr(), [this] { pushSearchButton(); }));
  } else {
    sendTransitTop();
  }
}

void VTTransitViewController::sendTransitStationDictionary(base::Value condition) {
  stationDictionary_ = std::move(condition);
  transitQuery_ = base::Value();
  searchRequested_ = false;
  refreshStatus();
  if (isViewLoaded()) sendTransitTop();
}

void VTTransitViewController::pushSearchButton() {
  VTTransitSearchStandIn::Search search;
  const bool ok = transitQuery_.isPresent()
                      ? VTTransitSearchStandIn::fromQuery(transitQuery_, base::clock().now(), search)
                      : VTTransitSearchStandIn::fromCondition(stationDictionary_, base::clock().now(), search);
  if (!ok) return;
  VTTransitResultController::addViewController(*this, std::move(search.condition), std::move(search.params),
                                               base::Value(), 0);
}

void VTTransitViewController::showAlarmResult() {
  showTranstResult(base::archive::readFile(base::Paths::join(base::Paths::documents(), kAlarmResultFile)));
}

void VTTransitViewController::showLastResult() {
  showTranstResult(base::archive::readFile(base::Paths::join(base::Paths::documents(), kLastResultFile)));
}

void VTTransitViewController::showTranstResult(base::Value archive) {
  if (!isViewLoaded()) {
    keptResult_ = std::move(archive);
    return;
  }
  if (ui::ViewController* root = parentViewController()) root->dismissViewController(false);
  if (archive.isAbsent()) return;
  const VTTransitResultArchive stored(archive);
  stationDictionary_ = stored.condition().clone();
  transitQuery_ = base::Value();
  shownResult_ = archive.clone();
  refreshStatus();
  // Kept for the completion, which may run after the return to the input.
  auto kept = std::make_shared<const base::Value>(std::move(archive));
  auto reopen = [this, kept] {
    const VTTransitResultArchive stored(*kept);
    VTTransitResultController::addViewController(*this, stored.condition().clone(), stored.params().clone(),
                                                 stored.result().clone(), 2, stored.routeId(), stored.subRouteId());
  };
  sendTransitTopDuration(kReturnStepDuration, base::bindWeak(weakFactory_.weakPtr(), std::move(reopen)));
}

void VTTransitViewController::popToRootViewControllerAnimated(bool) { sendTransitTop(); }

void VTTransitViewController::pushViewController(std::shared_ptr<ui::ViewController> screen, bool overAnimated) {
  if (isTransitioning_ || !screen) return;
  isTransitioning_ = true;
  ui::View& root = *view();
  ui::ViewController* former = childViewControllers().empty() ? nullptr : childViewControllers().back().get();
  ui::View& shown = *screen->view();
  shown.setFrame(root.bounds());
  shown.setAlpha(0);
  if (overAnimated) shown.setTransform(ui::AffineTransform::makeScale(4, 4));
  addChildViewController(screen);
  root.addSubview(screen->sharedView());
  const bool appeared = isAppeared();
  if (appeared) {
    if (former) former->beginAppearanceTransition(false, true);
    screen->beginAppearanceTransition(true, true);
  }
  std::weak_ptr<ui::ViewController> formerRef = former ? former->weak_from_this() : std::weak_ptr<ui::ViewController>();
  std::weak_ptr<ui::ViewController> screenRef = screen;
  ui::View::animate(
      kPushDuration,
      [&] {
        shown.setAlpha(1);
        if (overAnimated) shown.setTransform(ui::AffineTransform::identity());
      },
      base::bindWeak(weakFactory_.weakPtr(), [this, formerRef, screenRef, appeared](bool) {
        isTransitioning_ = false;
        // The screen beneath stays in the stack, its view out of the hierarchy.
        auto below = formerRef.lock();
        if (below && below->isViewLoaded()) below->view()->removeFromSuperview();
        if (!appeared) return;
        if (below) below->endAppearanceTransition();
        if (auto top = screenRef.lock()) top->endAppearanceTransition();
      }));
}

void VTTransitViewController::popViewControllerAnimated(bool) { popTop(kPushDuration, {}); }

void VTTransitViewController::popTop(double duration, std::function<void()> completion) {
  if (isTransitioning_ || childViewControllers().empty()) return;
  isTransitioning_ = true;
  const auto& children = childViewControllers();
  std::shared_ptr<ui::ViewController> top = children.back();
  std::shared_ptr<ui::ViewController> beneath = children.size() > 1 ? children[children.size() - 2] : nullptr;
  ui::View& topView = *top->view();
  if (beneath) {
    beneath->view()->setFrame(topView.frame());
    view()->insertSubviewBelow(beneath->sharedView(), &topView);
  }
  topView.setAlpha(1);
  topView.setTransform(ui::AffineTransform::identity());
  const bool appeared = isAppeared();
  if (appeared) {
    top->beginAppearanceTransition(false, true);
    if (beneath) beneath->beginAppearanceTransition(true, true);
  }
  ui::View::animate(
      duration,
      [&] {
        topView.setAlpha(0);
        topView.setTransform(ui::AffineTransform::makeScale(4, 4));
      },
      base::bindWeak(weakFactory_.weakPtr(), [this, top, beneath, appeared, completion](bool) {
        // The popped screen is held here until it is out of the stack.
        top->view()->removeFromSuperview();
        top->removeFromParentViewController();
        isTransitioning_ = false;
        if (appeared) {
          top->endAppearanceTransition();
          if (beneath) beneath->endAppearanceTransition();
        }
        if (completion) completion();
      }));
}

void VTTransitViewController::sendTransitTopDuration(double duration, std::function<void()> completion) {
  if (isTransitioning_) return;
  if (childViewControllers().empty()) {
    if (completion) completion();
    return;
  }
  // One result screen after the other, each over `duration` seconds.
  popTop(duration, base::bindWeak(weakFactory_.weakPtr(), [this, duration, completion] {
           sendTransitTopDuration(duration, completion);
         }));
}

std::string VTTransitViewController::describeEnd(const base::Value& end, const base::Value& name) {
  if (end.isDictionary()) {
    const VTPlaceRecord record(end);
    if (!record.name().empty()) return record.name();
    return record.address();
  }
  if (!name.text().empty()) return name.text();
  return end.text();
}

void VTTransitViewController::refreshStatus() {
  std::string text, from, to;
  if (transitQuery_.isPresent()) {
    // A query names its ends by code, or a place by name.
    const VTTransitQuery query(transitQuery_);
    from = describeEnd(query.departure(), query.departureName());
    to = describeEnd(query.arrival(), query.arrivalName());
  } else {
    const VTTransitCondition condition(stationDictionary_);
    from = describeEnd(condition.departure(), base::Value::absent());
    to = describeEnd(condition.arrival(), base::Value::absent());
  }
  if (!from.empty() || !to.empty()) text = "出発: " + from + "\n到着: " + to;
  setStatusText(text);
}
