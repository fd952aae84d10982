/*
 * Lists the stations around one point in a table and passes the user's choice to the enclosing
 * picker. viewDidLoad does the setup once, so the caller has to set the station-only flag and the
 * default coordinate before the view loads. The address of the point arrives later from the
 * geocoder, and both bar buttons depend on it: until then they only show a toast. Row taps and
 * "選択" end in handOver, while "追加" presents an editor and leaves the picker open.
 */
#include "Place/VTMapSelectStationStandIn.h"


#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTSQLiteManager.h"
#include "Place/VTPlaceViewController.h"
#include "Place/VTSelectStationController.h"
#include "Services/Geocoder.h"
#include "UI/NavigationBar.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

namespace {

// Where the map opens without a coordinate of its caller: Tokyo Station.
constexpr svc::LocationCoordinate2D kFallbackCentre{35.681236, 139.767125};
constexpr double kRadius = 4000;

}  // namespace

VTMapSelectStationStandIn::VTMapSelectStationStandIn() = default;

// The view hierarchy shares the table and may keep it longer than this object lives, so the raw
// pointers set in viewDidLoad are cleared here. tableView_ is null if the view never loaded.
VTMapSelectStationStandIn::~VTMapSelectStationStandIn() {
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

// The flag decides, not the coordinate's value: clearing it after setDefaultCoordinate brings back
// the fallback, though the coordinate is still stored.
svc::LocationCoordinate2D VTMapSelectStationStandIn::centre() const {
  return isDefaultCoodinate_ ? defaultCoordinate_ : kFallbackCentre;
}

// The empty address is only a fallback for an unanswered geocoder; pushSelected and
// pushAddLandmark both turn back before calling this without an address.
base::Value VTMapSelectStationStandIn::centrePoint() const {
  base::Value point = base::Value::dictionary();
  const VTMutablePlaceRecord record(point);
  record.setAddress(address_.value_or(""));
  record.setLatitude(VTPlaceViewController::coordinateText(centre().latitude));
  record.setLongitude(VTPlaceViewController::coordinateText(centre().longitude));
  return point;
}

void VTMapSelectStationStandIn::viewDidLoad() {
  setTitle(kTitle);
  tableView_ = std::make_shared<ui::TableView>(view()->bounds());
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setRowHeight(52);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  view()->addSubview(tableView_);

  const ui::CoordinateRegion region =
      ui::coordinateRegionMakeWithDistance({centre().latitude, centre().longitude}, kRadius, kRadius);
  // Queried only here: a coordinate set after loading would move centre(), and with it the point
  // the buttons use, but not the rows.
  stationList_ = VTSQLiteManager::sharedManager().getStationsRegion(
      {region.center.latitude, region.center.longitude, region.span.latitudeDelta, region.span.longitudeDelta}, kRadius);
  tableView_->reloadData();
  // Without the buttons nothing reads address_, so a station-only screen doesn't ask the geocoder
  // either.
  if (isStationOnly_) return;

  auto select = ui::BarButtonItem::withTitle("選択", ui::BarButtonItemStyle::Plain,
                                             [this](ui::BarButtonItem&) { pushSelected(); });
  auto add = ui::BarButtonItem::withTitle("追加", ui::BarButtonItemStyle::Plain,
                                          [this](ui::BarButtonItem&) { pushAddLandmark(); });
  navigationItem().setRightBarButtonItems({add, select});
  svc::Geocoder().reverseGeocodeLocation(
      svc::Location(centre(), base::Date::now()),
      base::bindWeak(weakFactory_.weakPtr(), [this](const std::vector<svc::Placemark>& placemarks,
                                                    const std::optional<svc::Error>&) {
        // With no placemark, address_ stays unset and the buttons keep answering with the toast.
        if (placemarks.empty()) return;
        const svc::Placemark& p = placemarks.front();
        // The parts run from the largest area to the smallest without separators, as Japanese
        // addresses are written: "東京都", "", "千代田区" and "丸の内" become "東京都千代田区丸の内周辺". If all are
        // empty the suffix is left off, so that address_ is empty and the buttons can tell.
        std::string address = p.administrativeArea + p.subAdministrativeArea + p.locality + p.thoroughfare;
        if (!address.empty()) address += "周辺";
        address_ = address;
      }));
}

void VTMapSelectStationStandIn::handOver(const base::Value& record) {
  // Under another navigation controller, or none, the cast gives null and the tap has no effect.
  auto* picker = dynamic_cast<VTSelectStationController*>(navigationController());
  if (!picker) return;
  // The picker gets the record before it is dismissed, since dismissal may end its life and that
  // of this screen.
  picker->selectStation(record);
  if (ui::ViewController* presenter = picker->presentingViewController()) presenter->dismissViewController(true);
}

void VTMapSelectStationStandIn::pushSelected() {
  if (!address_ || address_->empty()) {
    VTToast::sharedManager().showToast("??", 1);
  } else if (stationList_.empty()) {
    VTToast::sharedManager().showToast(VTPlaceViewController::kNoStationMessage, 1);
  } else {
    handOver(VTPlaceViewController::placeForPlace(centrePoint()));
  }
}

void VTMapSelectStationStandIn::pushAddLandmark() {
  if (!address_ || address_->empty()) {
    VTToast::sharedManager().showToast("??", 1);
  } else if (!VTMyDataManager::sharedManager().isAppendingStationBookmark()) {
    VTToast::sharedManager().showToast("保存件数が上限に達しています", 1);
  } else {
    presentViewController(VTPlaceViewController::navigationAndPlaceViewController(centrePoint(), {}, {}), true);
  }
}

int VTMapSelectStationStandIn::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(stationList_.size());
}

std::shared_ptr<ui::TableViewCell> VTMapSelectStationStandIn::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                            ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("CELL_IDENTIFIER_STATION");
  if (!cell) cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, "CELL_IDENTIFIER_STATION");
  const VTStationRecord station(stationList_[static_cast<std::size_t>(indexPath.row)]);
  // The metres are cut, not rounded, so 799.9 shows as 799; the walking time is worked out from
  // the uncut distance.
  const auto metres = static_cast<long long>(station.distance());
  cell->textLabel().setText(station.name());
  cell->detailTextLabel()->setText("約 " + std::to_string(metres) + " m 徒歩 " +
                                   std::to_string(VTPlaceViewController::walkingTime(station.distance())) + " 分程度 " +
                                   station.ruby());
  return cell;
}

void VTMapSelectStationStandIn::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  handOver(stationList_[static_cast<std::size_t>(indexPath.row)]);
}
