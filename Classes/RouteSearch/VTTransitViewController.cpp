/*
 * Runs the route-search tab as a container whose child list serves as the stack, with animated
 * pushes and pops. Queries, conditions and stored results share one path: close what is presented,
 * refill the input, return to it, then search or open a result as the completion where one is
 * wanted. Push, pop and return share isTransitioning_ and refuse to start while it is set. The
 * input must exist before it is filled, so queries and conditions load the view first, while an
 * early stored result waits for viewDidLoad.
 */
#include "RouteSearch/VTTransitViewController.h"

#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/UserDefaults.h"
#include "Common/VTResumeKey.h"
#include "Model/VTTransitQuery.h"
#include "Model/VTTransitResultArchive.h"
#include "RouteSearch/VTMyDataTransitViewController.h"
#include "RouteSearch/VTTransitResultController.h"
#include "RouteSearch/VTTransitResultWriter.h"
#include "RouteSearch/VTTransitStoryboard.h"
#include "RouteSearch/VTTransitTopViewController.h"
#include "UI/Nib.h"
#include "UI/Storyboard.h"

namespace {

ui::AffineTransform scaled(double s) { return ui::AffineTransform::makeScale(s, s); }

}  // namespace

// Registering the layouts here puts them in place before viewDidLoad asks for the storyboard by
// name.
VTTransitViewController::VTTransitViewController() : VTTabRootViewController("乗換案内", VTResumeKey::kTransitTop) {
  VTTransitStoryboard::registerLayouts();
}

void VTTransitViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  root->setBackgroundColor(ui::Color::black());
  setView(root);
}

void VTTransitViewController::viewDidLoad() {
  ui::View& root = *view();
  myDataViewController_ = ui::Nib::instantiateViewController<VTMyDataTransitViewController>(
      VTMyDataTransitViewController::kNibName);
  // Children are added bottom first, because child order is stack order: topScreen takes the last
  // child and popTopScreen also needs the one before it.
  addChildViewController(myDataViewController_);
  myDataViewController_->view()->setFrame(root.bounds());
  myDataViewController_->view()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  root.addSubview(myDataViewController_->sharedView());
  myDataViewController_->didMoveToParentViewController(this);

  auto storyboard = ui::Storyboard::storyboardWithName(VTTransitTopViewController::kStoryboardName);
  topViewController_ = std::dynamic_pointer_cast<VTTransitTopViewController>(
      storyboard->instantiateViewControllerWithIdentifier(VTTransitTopViewController::kSceneIdentifier));
  addChildViewController(topViewController_);
  ui::View& input = *topViewController_->view();
  input.setFrame(root.bounds());
  input.layer().setShadowColor(ui::Color::black());
  input.layer().setShadowOpacity(1);
  input.layer().setShadowOffset(ui::Size(-1, 0));
  root.addSubview(topViewController_->sharedView());
  topViewController_->didMoveToParentViewController(this);

  myDataViewController_->setTopViewController(topViewController_.get());
  restoreRememberedInput();

  // Set before the kept result is shown; otherwise showTranstResult would just put the archive
  // back into keptResult_.
  isLoaded_ = true;
  if (keptResult_.isPresent()) showTranstResult(std::move(keptResult_));
}

void VTTransitViewController::restoreRememberedInput() {
  base::UserDefaults& defaults = base::UserDefaults::standard();
  VTTransitTopViewController& input = *topViewController_;
  if (defaults.has(VTTransitTopViewController::kSaveDepStation)) {
    input.setDepStationData(defaults.object(VTTransitTopViewController::kSaveDepStation));
  }
  if (defaults.has(VTTransitTopViewController::kSaveArrStation)) {
    input.setArrStationData(defaults.object(VTTransitTopViewController::kSaveArrStation));
  }
  const base::Value via = defaults.array(VTTransitTopViewController::kSaveViaStation);
  if (via.isArray() && !via.empty()) input.setViaStationList(via);
  std::optional<base::Date> date;
  // A stored value that is not a date leaves the optional empty, and the input receives it that
  // way.
  if (defaults.object(VTTransitTopViewController::kSaveDate).isDate()) {
    date = defaults.date(VTTransitTopViewController::kSaveDate);
  }
  // A separate flag tells whether a number was saved. Without it the type falls back to departure,
  // and the mode below falls back to normal in the same way.
  const int type = defaults.boolean(VTTransitTopViewController::kSaveDateTypeSaved)
                       ? static_cast<int>(defaults.integer(VTTransitTopViewController::kSaveDateType))
                       : VTTransitDateType::kDeparture;
  const int mode = defaults.boolean(VTTransitTopViewController::kSaveDateModeSaved)
                       ? static_cast<int>(defaults.integer(VTTransitTopViewController::kSaveDateMode))
                       : VTTransitSearchMode::kNormal;
  input.selectDateTypeMode(date, type, mode);
}

ui::ViewController* VTTransitViewController::topScreen() const {
  return childViewControllers().empty() ? nullptr : childViewControllers().back().get();
}

void VTTransitViewController::dismissPresentedScreen(bool animated) {
  // Climbs to the outermost container, since that is the one asked to dismiss; with no parent,
  // host stays this controller.
  ui::ViewController* host = this;
  while (host->parentViewController()) host = host->parentViewController();
  if (host->presentedViewController()) host->dismissViewController(animated);
}

void VTTransitViewController::refillInput(const std::function<void(VTTransitTopViewController&)>& fill) {
  VTTransitTopViewController& input = *topViewController_;
  // Cleared before the fill, so that fields absent from the new condition do not keep earlier
  // values; the layout follows the fill to reflect the new content.
  input.clearInformation();
  fill(input);
  input.reloadInputArea();
  input.setBookmarkOpened(false, true);
}

void VTTransitViewController::sendTransitQuery(const base::Value& query) {
  // Asking for the view loads it on first use, so that viewDidLoad has created the input before
  // refillInput dereferences it.
  view();
  dismissPresentedScreen(true);
  refillInput([&query](VTTransitTopViewController& input) { input.setTransitQuery(query); });
  if (VTTransitQuery(query).isSearchRequested()) {
    // The lambda shares ownership of the input until the return ends. If another transition is
    // running, the fields are still filled but the search does not start, because the completion
    // is dropped.
    sendTransitTopDuration(kReturnStepDuration, [input = topViewController_] { input->pushSearchButton(); });
  } else {
    sendTransitTop();
  }
}

void VTTransitViewController::sendTransitStationDictionary(const base::Value& condition) {
  view();
  dismissPresentedScreen(false);
  refillInput([&condition](VTTransitTopViewController& input) { input.setStationDictionary(condition); });
  sendTransitTop();
}

void VTTransitViewController::showAlarmResult() {
  showTranstResult(base::archive::readFile(base::Paths::join(base::Paths::documents(), kAlarmResultFile)));
}

void VTTransitViewController::showLastResult() {
  showTranstResult(VTTransitResultWriter::sharedManager().readLastResult());
}

void VTTransitViewController::showTranstResult(base::Value archive) {
  if (!isLoaded_) {
    // One archive is kept: a second call before loading replaces the first.
    keptResult_ = std::move(archive);
    return;
  }
  dismissPresentedScreen(false);
  // Tested after the dismissal, so an absent archive still closes a presented screen but leaves
  // the input and the stack as they are.
  if (archive.isAbsent()) return;
  const VTTransitResultArchive stored(archive);
  refillInput([&stored](VTTransitTopViewController& input) { input.setStationDictionary(stored.condition()); });
  // Kept for the completion, which runs once the return to the input is over.
  auto kept = std::make_shared<const base::Value>(std::move(archive));
  sendTransitTopDuration(kReturnStepDuration, [this, kept] {
    // A new reader over kept is needed, because the outer reader and archive are gone by the time
    // an animated return ends. The clones give the result screen values of its own.
    const VTTransitResultArchive stored(*kept);
    VTTransitResultController::addViewController(*this, stored.condition().clone(), stored.params().clone(),
                                                 stored.result().clone(), 2, stored.routeId(), stored.subRouteId());
  });
}

void VTTransitViewController::popToRootViewControllerAnimated(bool) { sendTransitTop(); }

void VTTransitViewController::sendTransitTop() { sendTransitTopDuration(kReturnStepDuration, {}); }

void VTTransitViewController::sendTransitTopDuration(double duration, std::function<void()> completion) {
  if (isTransitioning_) return;
  // With the input already on top, the completion runs inside this call and the flag is not
  // touched.
  if (topScreen() == topViewController_.get()) {
    if (completion) completion();
    return;
  }
  isTransitioning_ = true;
  // With the list, the input and results A and B, the first pop leaves A on top and a second one
  // follows; with A alone, the first pop reaches the input. The flag stays set between the two
  // steps.
  popTopScreen(duration, [this, duration, completion] {
    if (topScreen() == topViewController_.get()) {
      // Cleared before the completion, which may push a screen: pushViewController would refuse it
      // while the flag is set.
      isTransitioning_ = false;
      if (completion) completion();
      return;
    }
    popTopScreen(duration, [this, completion] {
      isTransitioning_ = false;
      if (completion) completion();
    });
  });
}

// The caller sets isTransitioning_ beforehand and clears it in done. With fewer than two children
// there is nothing to return to, and done runs at once.
void VTTransitViewController::popTopScreen(double duration, std::function<void()> done) {
  const auto& stack = childViewControllers();
  if (stack.size() < 2) {
    done();
    return;
  }
  std::shared_ptr<ui::ViewController> top = stack.back();
  std::shared_ptr<ui::ViewController> beneath = stack[stack.size() - 2];
  ui::View& topView = *top->view();
  ui::View& beneathView = *beneath->view();
  // The push took this view out of the hierarchy when it ended, so it goes back under the leaving
  // one, at the same frame, before the fade uncovers it.
  beneathView.setFrame(topView.frame());
  view()->insertSubviewBelow(beneath->sharedView(), &topView);
  topView.setAlpha(1);
  topView.setTransform(scaled(1));
  // Read once and captured, so that the begin and end calls stay paired even if the tab appears or
  // disappears during the animation.
  const bool shown = isAppeared();
  if (shown) {
    top->beginAppearanceTransition(false, true);
    beneath->beginAppearanceTransition(true, true);
  }
  ui::View::animate(
      duration, 0, ui::AnimationOptionNone,
      [&topView] {
        topView.setAlpha(0);
        topView.setTransform(scaled(kFarScale));
      },
      [weak = weak_from_this(), top, beneath, shown, done = std::move(done)](bool) {
        top->view()->removeFromSuperview();
        top->willMoveToParentViewController(nullptr);
        // From here on beneath is the last child. The return checks topScreen in done to decide on
        // a second step, so done has to run after this removal.
        top->removeFromParentViewController();
        if (shown) {
          top->endAppearanceTransition();
          beneath->endAppearanceTransition();
        }
        // The rest of the return belongs to a root that still lives.
        if (weak.lock()) done();
      });
}

void VTTransitViewController::pushViewController(std::shared_ptr<ui::ViewController> screen, bool animated) {
  if (isTransitioning_ || !screen) return;
  isTransitioning_ = true;
  // Needs at least one child, so a push is valid once viewDidLoad has added the list and the
  // input.
  std::shared_ptr<ui::ViewController> former = childViewControllers().back();
  ui::View& v = *screen->view();
  v.setFrame(view()->bounds());
  v.setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  v.setAlpha(0);
  // Starts at four times the size and shrinks to normal. Without animated the scaling is left out,
  // but the fade still takes kPushDuration.
  if (animated) v.setTransform(scaled(kFarScale));
  // Added before the animation, so topScreen already names the new screen while it fades in.
  addChildViewController(screen);
  view()->addSubview(screen->sharedView());
  const bool shown = isAppeared();
  if (shown) {
    former->beginAppearanceTransition(false, true);
    screen->beginAppearanceTransition(true, true);
  }
  ui::View::animate(
      kPushDuration, 0, ui::AnimationOptionNone,
      [&v, animated] {
        v.setAlpha(1);
        if (animated) v.setTransform(scaled(1));
      },
      [weak = weak_from_this(), former, screen, shown](bool) {
        former->view()->removeFromSuperview();
        // The parent is read from the screen, because this callback holds the root weakly and
        // cannot rely on it being alive.
        screen->didMoveToParentViewController(screen->parentViewController());
        if (shown) {
          former->endAppearanceTransition();
          screen->endAppearanceTransition();
        }
        if (auto self = std::static_pointer_cast<VTTransitViewController>(weak.lock())) {
          self->isTransitioning_ = false;
        }
      });
}

void VTTransitViewController::popViewControllerAnimated(bool) {
  // The input and the list under it cannot be popped. One call takes one step: from the second
  // result it goes back to the first.
  if (isTransitioning_ || topScreen() == topViewController_.get()) return;
  isTransitioning_ = true;
  popTopScreen(kPushDuration, [this] { isTransitioning_ = false; });
}
