/*
 * Runs a small table screen that edits one station entry and reports the outcome to a weakly held
 * delegate. The constructor takes its own copy of the entry in working_, selectStation replaces
 * that copy, and the Done button or the delete row reports back with the index path given at
 * construction. Whether working_ holds a code decides how many sections the table has and whether
 * Done starts enabled. viewDidLoad must run before viewWillAppear, because it creates the table.
 */
#include "Place/VTPlaceNearEditViewControllerStandIn.h"

#include "Model/VTNearStationRecord.h"
#include "Place/VTPlaceViewController.h"
#include "Place/VTSelectStationController.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "View/VTTableViewCell.h"

std::shared_ptr<VTPlaceNearEditViewControllerStandIn> VTPlaceNearEditViewControllerStandIn::editingNearStation(
    const base::Value* station, svc::LocationCoordinate2D coodinate, std::weak_ptr<VTPlaceNearEditDelegate> target,
    ui::IndexPath identifier) {
  return std::make_shared<VTPlaceNearEditViewControllerStandIn>(station, coodinate, std::move(target), identifier);
}

// A null station becomes a dictionary holding just the prompt as its name. Row 0 can then show it
// through the ordinary name() call, and the absent code marks that nothing is chosen yet.
VTPlaceNearEditViewControllerStandIn::VTPlaceNearEditViewControllerStandIn(
    const base::Value* station, svc::LocationCoordinate2D coordinate, std::weak_ptr<VTPlaceNearEditDelegate> target,
    ui::IndexPath identifier)
    : working_(station ? station->clone() : base::Value::dictionary({{VTNearStationRecord::kName, kChooseStation}})),
      coordinate_(coordinate),
      nearStationDelegate_(std::move(target)),
      identifier_(identifier) {}

VTPlaceNearEditViewControllerStandIn::~VTPlaceNearEditViewControllerStandIn() {
  // The table was given raw pointers to this object and is shared, so it could outlive it. It is
  // null if the view was not loaded.
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

bool VTPlaceNearEditViewControllerStandIn::hasStation() const { return working_.has(VTNearStationRecord::kCode); }

void VTPlaceNearEditViewControllerStandIn::viewDidLoad() {
  setTitle(kTitle);
  navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, [this](ui::BarButtonItem&) { pushDoneButton(); }));
  navigationItem().rightBarButtonItem()->setEnabled(hasStation());
  tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  view()->addSubview(tableView_);
}

void VTPlaceNearEditViewControllerStandIn::viewWillAppear(bool animated) {
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, animated);
}

int VTPlaceNearEditViewControllerStandIn::numberOfSectionsInTableView(ui::TableView&) { return hasStation() ? 2 : 1; }

std::shared_ptr<ui::TableViewCell> VTPlaceNearEditViewControllerStandIn::tableViewCellForRowAtIndexPath(
    ui::TableView&, ui::IndexPath indexPath) {
  auto cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default,
                                                "Cell " + std::to_string(indexPath.section) + "-0");
  cell->textLabel().setTextAlignment(ui::TextAlignment::Center);
  if (indexPath.section == 0) {
    cell->textLabel().setText(VTNearStationRecord(working_).name());
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  } else {
    cell->textLabel().setText(kDelete);
    cell->textLabel().setTextColor(ui::Color::red());
  }
  return cell;
}

void VTPlaceNearEditViewControllerStandIn::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // shared_from_this needs an owning shared_ptr, which editingNearStation provides by building the
  // object with make_shared.
  auto self = std::static_pointer_cast<VTPlaceNearEditViewControllerStandIn>(shared_from_this());
  if (indexPath.section == 0) {
    auto picker = VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(self),
                                                                        std::nullopt, coordinate_);
    picker->setIsStationOnly(true);
    picker->setIsNoEditable(true);
    presentViewController(picker, true);
    return;
  }
  if (auto delegate = nearStationDelegate_.lock()) {
    delegate->deleteNearStationWithidentifier(identifier_);
    if (navigationController()) navigationController()->popViewController(true);
  }
}

void VTPlaceNearEditViewControllerStandIn::selectStation(base::Value station, const std::optional<std::string>&) {
  // The picked station is completed with distance, means, minutes and fare relative to
  // coordinate_, so Done can hand back a full entry. The reload is needed because the delete
  // section appears once working_ has a code.
  working_ = VTPlaceViewController::makeDefaultNearStation(station, coordinate_);
  navigationItem().rightBarButtonItem()->setEnabled(true);
  if (tableView_) tableView_->reloadData();
}

void VTPlaceNearEditViewControllerStandIn::pushDoneButton() {
  // The delegate gets a clone, so its entry and working_ stay independent. The screen is popped
  // even if the delegate is gone.
  if (auto delegate = nearStationDelegate_.lock()) delegate->editingNearStation(working_.clone(), identifier_);
  if (navigationController()) navigationController()->popViewController(true);
}
