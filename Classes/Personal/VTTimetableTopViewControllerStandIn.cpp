/*
 * Sets up a timetable tab as two layers: the saved-item list at the back and a navigation stack in
 * front, whose first screen is this one. install builds both as children of the tab root, and the
 * lookups later find them by walking the parent and child links. Opening the drawer slides the
 * whole front stack aside to uncover the list, and bookmarkOpened_ records which state it is in.
 */
#include "Personal/VTTimetableTopViewControllerStandIn.h"

#include "Application/VTTabRootViewController.h"
#include "Model/VTStationRecord.h"
#include "Personal/VTGuideViewController.h"
#include "Personal/VTMyDataListViewController.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

void VTTimetableTopViewControllerStandIn::install(VTTabRootViewController& root, const char* listNibName,
                                                  const char* guideFunction) {
  ui::View& rootView = *root.view();
  auto list = ui::Nib::instantiateViewController(listNibName);
  // If the nib yields no list, the root is left untouched: no stack is added and its own bar stays
  // visible.
  if (!list) return;
  root.addChildViewController(list);
  list->view()->setFrame(rootView.bounds());
  // Index 0 puts the list behind everything already in the root; the stack is added last and so
  // covers it.
  rootView.insertSubview(list->sharedView(), 0);
  list->didMoveToParentViewController(&root);

  auto top = std::make_shared<VTTimetableTopViewControllerStandIn>(root.title(), guideFunction);
  // Asking for the view runs loadView now, so the station label exists before selectStation can
  // write to it.
  top->view();
  if (ui::Label* status = root.statusLabel()) {
    // The root keeps writing its status line; it now shows on the top screen.
    auto label = std::dynamic_pointer_cast<ui::Label>(status->shared_from_this());
    label->removeFromSuperview();
    // Margins of 16 on both sides: a root 320 wide gives a label 288 wide.
    label->setFrame(ui::Rect(16, 60, rootView.bounds().width() - 32, 120));
    top->view()->addSubview(label);
  }
  // The stack in front brings its own bar, so the root's is hidden.
  if (root.navigationBar()) root.navigationBar()->setHidden(true);
  auto stack = std::make_shared<ui::NavigationController>(top);
  root.addChildViewController(stack);
  stack->view()->setFrame(rootView.bounds());
  rootView.addSubview(stack->sharedView());
  stack->didMoveToParentViewController(&root);
}

VTTimetableTopViewControllerStandIn* VTTimetableTopViewControllerStandIn::topViewControllerOf(ui::ViewController* container) {
  if (!container) return nullptr;
  for (const auto& child : container->childViewControllers()) {
    auto* stack = dynamic_cast<ui::NavigationController*>(child.get());
    // The saved list is also a child but not a navigation stack, so the cast skips it; an empty
    // stack is skipped before front() is read.
    if (!stack || stack->viewControllers().empty()) continue;
    if (auto* top = dynamic_cast<VTTimetableTopViewControllerStandIn*>(stack->viewControllers().front().get())) return top;
  }
  return nullptr;
}

VTTimetableTopViewControllerStandIn::VTTimetableTopViewControllerStandIn(std::string title, std::string guideFunction)
    : guideFunction_(std::move(guideFunction)) {
  setTitle(title);
  // The button toggles: it asks for the opposite of the current state.
  navigationItem().setLeftBarButtonItem(
      VTStyle::barButton("マイデータ", [this](ui::BarButtonItem&) { setBookmarkOpened(!bookmarkOpened_, true); }));
}

void VTTimetableTopViewControllerStandIn::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTColor::groupedBackground());
  stationLabel_ = VTStyle::label(ui::Rect(16, 20, root->bounds().width() - 32, 24), VTFont::hiraKaku(16), VTColor::text());
  root->addSubview(stationLabel_);
  setView(root);
}

void VTTimetableTopViewControllerStandIn::viewDidAppear(bool) {
  VTGuideViewController::presentGuideIfNeeded(*this, guideFunction_);
}

// Goes up from this screen to its stack and on to the tab root, then searches the root's children
// for the list. It gives null while the screen is outside a stack or the stack has no parent.
VTMyDataListViewController* VTTimetableTopViewControllerStandIn::list() const {
  ui::ViewController* stack = navigationController();
  ui::ViewController* container = stack ? stack->parentViewController() : nullptr;
  if (!container) return nullptr;
  for (const auto& child : container->childViewControllers()) {
    if (auto* list = dynamic_cast<VTMyDataListViewController*>(child.get())) return list;
  }
  return nullptr;
}

void VTTimetableTopViewControllerStandIn::setBookmarkOpened(bool opened, bool) {
  ui::NavigationController* stack = navigationController();
  // Returns before bookmarkOpened_ changes, so the flag does not claim a slide that could not
  // happen.
  if (!stack) return;
  bookmarkOpened_ = opened;
  ui::View& front = *stack->view();
  VTMyDataListViewController* drawer = list();
  // The list rereads its data and redraws before the slide starts, so it is current when
  // uncovered.
  if (opened && drawer) {
    drawer->reloadData();
    drawer->tableView()->reloadData();
  }
  ui::Rect frame = front.frame();
  // Only x changes; closing puts it back to 0, whatever it was before.
  frame.origin.x = opened ? VTMyDataListViewController::kDrawerWidth : 0;
  ui::View::animate(kSlideDuration, 0, ui::AnimationOptionCurveEaseOut, [&front, frame] { front.setFrame(frame); });
  // While open, the uncovered list takes the touches.
  front.setUserInteractionEnabled(!opened);
  // Closing also ends row editing, so the list is not in edit mode when next opened.
  if (!opened && drawer) drawer->setEditing(false, true);
}

void VTTimetableTopViewControllerStandIn::selectStation(const base::Value& station, const std::string&) {
  // A clone keeps the stored station independent of later changes to the caller's value.
  station_ = station.clone();
  const std::string name = VTStationRecord(station_).name();
  // A record without a name clears the label instead of leaving the bare prefix; one named "東京"
  // shows "駅: 東京".
  stationLabel_->setText(name.empty() ? std::string() : "駅: " + name);
}
