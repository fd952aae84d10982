/*
 * Hosts one timetable tab, train or bus, with kind_ supplying titles, keys, file names and scene
 * ids. Loading the view registers the tab's storyboard on first use, lays the saved list
 * underneath and the navigation stack above it, then applies the remembered station and a result
 * that was asked for early. A reopened result travels from the archive file through
 * showTimetableResult, which holds it until the view exists and otherwise rebuilds the stack as
 * top screen plus result list.
 */
#include "Timetable/VTTimetableViewController.h"

#include "Base/Archive.h"
#include "Base/Check.h"
#include "Base/Files.h"
#include "Base/UserDefaults.h"
#include "Model/VTSQLiteManager.h"
#include "Personal/VTMyDataListViewController.h"
#include "Timetable/VTTimetableDirectionViewController.h"
#include "Timetable/VTTimetableResultInfoViewController.h"
#include "Timetable/VTTimetableFilterViewController.h"
#include "Timetable/VTTimetableResultListViewController.h"
#include "Timetable/VTTimetableTopViewController.h"
#include "UI/Nib.h"

// kind_ is a reference, so the kind passed in must outlive the controller.
VTTimetableViewController::VTTimetableViewController(const VTTimetableKind& kind)
    : VTTabRootViewController(kind.title, kind.topResumeValue), kind_(kind) {}

// Registration happens on the first call for a name; later calls return at the lookup. The scene
// factories keep a pointer to the kind and run long after this function returns, so the kind has
// to live as long as the registered scenes.
std::shared_ptr<ui::Storyboard> VTTimetableViewController::timetableStoryboard(const VTTimetableKind& kind) {
  const std::string name = kind.storyboard;
  if (auto storyboard = ui::Storyboard::storyboardWithName(name)) return storyboard;
  const VTTimetableKind* k = &kind;
  ui::Storyboard::registerScene(name, VTTimetableTopViewController::kSceneId,
                                [k]() -> std::shared_ptr<ui::ViewController> {
                                  if (k->isBus) return std::make_shared<VTBusTimetableTopViewController>();
                                  return std::make_shared<VTTimetableTopViewController>();
                                });
  ui::Storyboard::registerScene(name, kind.directionSceneId, [k]() -> std::shared_ptr<ui::ViewController> {
    if (k->isBus) return std::make_shared<VTBusTimetableDirectionViewController>();
    return std::make_shared<VTTimetableDirectionViewController>();
  });
  ui::Storyboard::registerScene(name, kind.resultListSceneId, [k]() -> std::shared_ptr<ui::ViewController> {
    if (k->isBus) return std::make_shared<VTBusTimetableResultListViewController>();
    return std::make_shared<VTTimetableResultListViewController>();
  });
  // The segues chain the screens: top to direction, direction to result list and, for trains,
  // result list to detail. Each end must match the id of a registered scene.
  ui::Storyboard::registerSegue(name, VTTimetableTopViewController::kSceneId,
                                VTTimetableTopViewController::kDirectionSegue,
                                ui::Storyboard::Segue{kind.directionSceneId});
  ui::Storyboard::registerSegue(name, kind.directionSceneId, VTTimetableDirectionViewController::kResultSegue,
                                ui::Storyboard::Segue{kind.resultListSceneId});
  if (!kind.isBus) {
    ui::Storyboard::registerScene(name, VTTimetableResultInfoViewController::kNibName,
                                  [] { return std::make_shared<VTTimetableResultInfoViewController>(); });
    ui::Storyboard::registerSegue(name, kind.resultListSceneId, VTTimetableResultListViewController::kDetailSegue,
                                  ui::Storyboard::Segue{VTTimetableResultInfoViewController::kNibName});
    ui::Nib::registerViewController(VTTimetableResultListViewController::kFilterNibName,
                                    [] { return std::make_shared<VTTimetableFilterViewController>(); });
  }
  // The initial scene: the navigation stack on the top screen.
  ui::Storyboard::registerScene(name, name, [name] {
    // The storyboard is looked up when the scene is instantiated, not here. By then the top scene
    // is registered under the captured name.
    auto top = ui::Storyboard::storyboardWithName(name)->instantiateViewControllerWithIdentifier(
        VTTimetableTopViewController::kSceneId);
    return std::make_shared<ui::NavigationController>(std::move(top));
  });
  ui::Storyboard::setInitialScene(name, name);
  return ui::Storyboard::storyboardWithName(name);
}

void VTTimetableViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  setView(root);
}

void VTTimetableViewController::viewDidLoad() {
  auto storyboard = timetableStoryboard(kind_);
  ui::View& root = *view();

  myDataViewController_ = std::dynamic_pointer_cast<VTMyDataListViewController>(ui::Nib::instantiateViewController(kind_.myDataNibName));
  // The cast also gives null when the nib name leads to a different class, so this check covers
  // both a missing and a wrong registration.
  VT_CHECK(myDataViewController_) << "the drawer lists are registered at launch";
  myDataViewController_->view()->setFrame(root.bounds());
  myDataViewController_->view()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  addChildViewController(myDataViewController_);
  // Subviews stack in the order they are added: the drawer goes in first so that the navigation
  // stack covers it.
  root.addSubview(myDataViewController_->sharedView());

  navigation_ = std::dynamic_pointer_cast<ui::NavigationController>(storyboard->instantiateInitialViewController());
  ui::View& shown = *navigation_->view();
  shown.setFrame(root.bounds());
  shown.setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // Above the platform's range on purpose: the shadow along the drawer's edge is fully opaque.
  shown.layer().setShadowColor(ui::Color::black());
  shown.layer().setShadowOffset(ui::Size(-1.0, 0.0));
  shown.layer().setShadowOpacity(5.0);
  shown.setBackgroundColor(ui::Color::black());
  addChildViewController(navigation_);
  root.addSubview(navigation_->sharedView());

  // At this moment the stack holds just its root, so the top controller is the top screen. The raw
  // pointer stays usable because popping to the root leaves that screen in place; navigation_ owns
  // it.
  topViewController_ = dynamic_cast<VTTimetableTopViewController*>(navigation_->topViewController());
  // Has to be set before the resumed result is shown below, or showTimetableResult would put it
  // straight back into resumeResult_.
  isViewLoaded_ = true;

  base::Value saved = base::UserDefaults::standard().dictionary(kind_.savedChoiceKey);
  if (saved.isPresent()) topViewController_->selectStation(std::move(saved), std::nullopt);
  if (resumeResult_.isPresent()) showTimetableResult(std::move(resumeResult_));
}

// Before the view has loaded there is no stack, and the call does nothing.
void VTTimetableViewController::popToRootViewControllerAnimated(bool animated) {
  if (navigation_) navigation_->popToRootViewController(animated);
}

void VTTimetableViewController::showLastResult() {
  showTimetableResult(base::archive::readFile(base::Paths::join(base::Paths::documents(), kind_.lastResultFile)));
}

void VTTimetableViewController::showTimetableResult(base::Value archive) {
  // One slot: a second early request replaces the first, and viewDidLoad shows the latest.
  if (!isViewLoaded_) {
    resumeResult_ = std::move(archive);
    return;
  }
  // Checked before the pop, so an absent archive leaves the screens as they are.
  if (!archive.isDictionary()) return;
  // Reopening starts from the root, so result lists do not pile up. The pop is not animated
  // because the push at the end is.
  navigation_->popToRootViewController(false);
  auto list = std::dynamic_pointer_cast<VTTimetableResultListViewController>(
      timetableStoryboard(kind_)->instantiateViewControllerWithIdentifier(kind_.resultListSceneId));
  // The list receives its data before it is pushed. The archive's name stays behind for the
  // station lookup further down.
  list->setParams(archive.take("params"));
  list->setResult(archive.take("result"));
  topViewController_->setBookmarkOpened(false, false);
  // The bus list's label is not a bus stop's name: the bus tab keeps the stop it remembers.
  base::Value place = kind_.isBus ? base::UserDefaults::standard().dictionary(kind_.savedChoiceKey)
                                  : VTSQLiteManager::sharedManager().stationDataForName(archive["name"].text());
  // An unknown name gives an empty record, which leaves the choice as it was.
  if (!kind_.isBus && !place.isDictionary()) place = base::Value::dictionary();
  // Done under the list before it appears, so going back shows the choice that belongs to it.
  topViewController_->selectStation(std::move(place), std::nullopt);
  navigation_->pushViewController(list, true);
}

// Absent before the view loads and while another screen is on top. The reference points into the
// list controller, so copy the value if it must outlast that screen.
const base::Value& VTTimetableViewController::shownResult() const {
  auto* list = navigation_ ? dynamic_cast<VTTimetableResultListViewController*>(navigation_->topViewController()) : nullptr;
  return list ? list->result() : base::Value::absent();
}
