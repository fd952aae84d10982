/*
 * Edits a new landmark: a named point with its nearest stations, kept as one record that the table
 * and the station picker both read. The caller gives the stations and the coordinate before the
 * view loads; viewDidLoad then builds the record, the controls and a panel hidden below the
 * screen, and asks for the address. Tapping a station's row raises the panel with either the
 * picker or a text field. Done refuses a landmark without stations, otherwise completes the
 * record, passes it to the presenting station picker and closes that picker.
 */
#include "Place/VTLandmarkEditViewController.h"

#include <cstdio>
#include <cstdlib>

#include "Base/Date.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTStationRecord.h"
#include "Place/VTPlaceEditorTable.h"
#include "Place/VTPlaceViewController.h"
#include "Place/VTSelectStationController.h"
#include "Services/Geocoder.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

namespace {

constexpr const char* kVN = "VN";
constexpr const char* kVNK = "VNK";
constexpr const char* kVNN = "VNN";
constexpr const char* kWalk = "徒歩";
constexpr double kMapFooterHeight = 96;
constexpr double kPanelHeight = 260;
constexpr double kInputPanelHeight = 88;
enum Row { kNameRow = 0, kAddressRow = 1, kCoordinateRow = 2 };
// These values are table rows and also indexes into kStationRowTitles, so the enum and the titles
// must keep the same order.
enum StationRow { kStationRow = 0, kMeansRow = 1, kTimeRow = 2, kFareRow = 3 };
constexpr const char* kStationRowTitles[] = {"駅名", "手段", "時間", "費用"};

// Distances and codes come as numbers or as decimal text.
double number(const base::Value& v) { return v.isString() ? std::strtod(std::string(v.string()).c_str(), nullptr) : v.doubleValue(); }

// Lower-case hex padded to four digits: 10 gives "000a". Four is a minimum, so 70000 gives the
// five digits "11170". The buffer has room for the 16 digits of a 64-bit value.
std::string hex4(long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04llx", value);
  return buf;
}

// The single source of the walking time, so the table, the picker and the encoded text show the
// same minutes for a station.
std::int64_t walkingMinutes(const base::Value& station) {
  return VTPlaceViewController::walkingTime(number(station[VTStationRecord::kDistance]));
}

std::string stationSubtitle(const base::Value& station) {
  const double metres = number(station[VTStationRecord::kDistance]);
  // The cast drops the fraction: 449.9 metres reads as 449.
  return "約 " + std::to_string(static_cast<long long>(metres)) + " m 徒歩 " + std::to_string(walkingMinutes(station)) +
         " 分程度 " + station[VTStationRecord::kRuby].text();
}

}  // namespace

// Eight zeros, the station count, then for each station its code, its walking minutes and "ffff",
// in four-digit hex. One station with code 22828 at 5 minutes gives "00000000" "0001" "592c"
// "0005" "ffff", joined without separators.
std::string VTLandmarkEditViewController::vnText(const base::Value& stations) {
  std::string vn = "00000000" + hex4(static_cast<long long>(stations.size()));
  for (const base::Value& station : stations.items()) {
    vn += hex4(static_cast<long long>(number(station[VTStationRecord::kCode]))) + hex4(walkingMinutes(station)) + "ffff";
  }
  return vn;
}

// One "徒歩:0;" for each station, in list order, so two stations give "徒歩:0;徒歩:0;". The entries
// match the station groups of vnText by position.
std::string VTLandmarkEditViewController::vnkText(const base::Value& stations) {
  std::string vnk;
  for (std::size_t i = 0; i < stations.size(); ++i) vnk += std::string(kWalk) + ":0;";
  return vnk;
}

std::shared_ptr<ui::NavigationController> VTLandmarkEditViewController::navigationWithLandmark(
    base::Value stationList, svc::LocationCoordinate2D coordinate) {
  auto editor = std::make_shared<VTLandmarkEditViewController>();
  // Both values must be in place before the view loads, because viewDidLoad builds the record and
  // sets the map from them.
  editor->setStationList(std::move(stationList));
  editor->setCoordinate(coordinate);
  return std::make_shared<ui::NavigationController>(editor);
}

VTLandmarkEditViewController::VTLandmarkEditViewController() = default;

// Runs while the members still exist. Table, picker and name field are null if the view never
// loaded.
VTLandmarkEditViewController::~VTLandmarkEditViewController() {
  VTPlaceEditorTable::forgetEditor(tableView_.get(), picker_.get());
  if (nameField_) nameField_->setDelegate(nullptr);
}

// Starts the record with a default name and an empty address, plus the first kMaxStations stations
// at most. Name, coordinate and the encoded texts are written when Done is pushed.
void VTLandmarkEditViewController::makeLandmark() {
  base::Value first = base::Value::array();
  // Cloned, so the record has its own station values apart from stationList_.
  for (std::size_t i = 0; i < stationList_.size() && i < kMaxStations; ++i) first.append(stationList_[i].clone());
  landmark_ = base::Value::dictionary({{VTStationRecord::kName, kDefaultName},
                                       {VTStationRecord::kRuby, kRuby},
                                       {VTPlaceRecord::kAddress, ""},
                                       {VTStationRecord::kCode, VTStationRecord::kCodePlaceWithStations}});
  landmark_.set(VTPlaceRecord::kStationList, std::move(first));
}

void VTLandmarkEditViewController::viewDidLoad() {
  setTitle(kTitle);
  navigationItem().setLeftBarButtonItem(VTStyle::barButton("閉じる", [this](ui::BarButtonItem&) { pushCloseButton(); }));
  navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, [this](ui::BarButtonItem&) { pushDoneButton(); }));
  // Must come before the table and the name field are set up: the section count, the cells and the
  // field's first text are read from landmark_.
  makeLandmark();

  ui::View& root = *view();
  root.setBackgroundColor(VTColor::groupedBackground());
  tableView_ = VTPlaceEditorTable::make(root, this, this);

  // Made once and kept outside the cells, so the typed name survives when the table reloads or
  // reuses a cell.
  nameField_ = std::make_shared<ui::TextField>(ui::Rect(100, 7, 200, 30));
  nameField_->setFont(VTFont::system(16));
  nameField_->setTextColor(ui::Color::fromRGB255(51, 102, 153));
  nameField_->setTextAlignment(ui::TextAlignment::Right);
  nameField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  nameField_->setReturnKeyType(ui::ReturnKeyType::Done);
  nameField_->setText(landmark_[VTStationRecord::kName].text());
  nameField_->setDelegate(this);

  const double width = root.bounds().width();
  mapView_ = std::make_shared<ui::MapView>(ui::Rect((width - 280) / 2, 8, 280, 80));
  mapView_->layer().setCornerRadius(5);
  mapView_->setClipsToBounds(true);
  // The map is just a picture of the point; it cannot be panned or zoomed.
  mapView_->setUserInteractionEnabled(false);
  mapView_->setRegion({{coordinate_.latitude, coordinate_.longitude}, {kMapSpan, kMapSpan}});

  // The panel below the screen, raised by a station row.
  panel_ = VTStyle::view(ui::Rect(0, root.bounds().height(), width, kPanelHeight), ui::Color::white());
  // The flexible top margin keeps the panel placed relative to the bottom edge when the root
  // changes height.
  panel_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  auto bar = VTStyle::view(ui::Rect(0, 0, width, 44), VTColor::lightBar());
  bar->addSubview(VTStyle::line(ui::Rect(0, 43.5, width, 0.5), VTColor::lightBarLine()));
  auto close = VTStyle::textButton(ui::Rect(8, 7, 64, 30), "閉じる");
  close->addTarget([this](ui::Control&) { lowerPanel(0.2); }, ui::ControlEventTouchUpInside);
  bar->addSubview(close);
  auto done = VTStyle::textButton(ui::Rect(width - 72, 7, 64, 30), "完了");
  // The duration is read at the tap, so it is the one set by whichever method raised the panel
  // last.
  done->addTarget([this](ui::Control&) { lowerPanel(panelDoneDuration_); }, ui::ControlEventTouchUpInside);
  bar->addSubview(done);
  panelTitle_ = VTStyle::label(ui::Rect(80, 0, width - 160, 44), VTFont::bold(16), VTColor::text(), ui::TextAlignment::Center);
  bar->addSubview(panelTitle_);
  panel_->addSubview(bar);
  picker_ = std::make_shared<ui::PickerView>(ui::Rect(0, 44, width, ui::PickerView::kDefaultHeight));
  picker_->setDataSource(this);
  picker_->setDelegate(this);
  panel_->addSubview(picker_);
  // Lies just below the 44 point bar and ends at 81, inside the 88 points the panel gets when it
  // shows the field. It covers the same area as the picker, so one of the two is hidden while the
  // panel is up.
  inputField_ = std::make_shared<ui::TextField>(ui::Rect(10, 51, width - 20, 30));
  inputField_->setFont(VTFont::system(16));
  inputField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  panel_->addSubview(inputField_);
  root.addSubview(panel_);

  // The point's address, when the geocoder knows it.
  svc::Geocoder().reverseGeocodeLocation(
      svc::Location(coordinate_, base::Date::now()),
      base::bindWeak(weakFactory_.weakPtr(),
                     [this](const std::vector<svc::Placemark>& placemarks, const std::optional<svc::Error>&) {
                       // No answer leaves the address empty in both the record and the table.
                       if (placemarks.empty()) return;
                       landmark_.set(VTPlaceRecord::kAddress, VTPlaceViewController::addressText(placemarks.front()));
                       // Reloading just this row leaves the name cell, and an edit going on in it,
                       // alone.
                       tableView_->reloadRowsAtIndexPaths({ui::IndexPath(0, kAddressRow)}, ui::TableViewRowAnimation::None);
                     }));
}

// ---- Done and close ----

void VTLandmarkEditViewController::pushDoneButton() {
  nameField_->resignFirstResponder();
  const base::Value& stations = landmark_[VTPlaceRecord::kStationList];
  // A landmark needs at least one station; without one a toast says so and the editor stays open
  // with the record unchanged.
  if (stations.empty()) {
    VTToast::sharedManager().showToast(kNeedStation, 2);
    return;
  }
  // Made before the record changes: setting keys may move the station list.
  std::string vn = vnText(stations);
  std::string vnk = vnkText(stations);
  const std::string name = nameField_->text();
  landmark_.set(VTStationRecord::kName, name);
  // The coordinate goes into the record as text, in the form coordinateText gives it.
  landmark_.set(VTStationRecord::kLatitude, VTPlaceViewController::coordinateText(coordinate_.latitude));
  landmark_.set(VTStationRecord::kLongitude, VTPlaceViewController::coordinateText(coordinate_.longitude));
  // The name is stored under two keys, so both must be written together.
  landmark_.set(kVNN, name);
  landmark_.set(kVN, std::move(vn));
  landmark_.set(kVNK, std::move(vnk));
  // The picker that presented the editor takes the landmark and closes.
  ui::NavigationController* own = navigationController();
  // Inside a navigation controller it is that controller which was presented, so its presenter is
  // asked for; otherwise the editor's own. The cast gives null for another kind of presenter, and
  // the method then ends without closing anything.
  auto* picker = dynamic_cast<VTSelectStationController*>(own ? own->presentingViewController() : presentingViewController());
  if (!picker) return;
  // The landmark is handed over before the dismissal, while the picker is sure to be there.
  picker->selectStation(landmark_);
  if (ui::ViewController* presenter = picker->presentingViewController()) presenter->dismissViewController(true);
}

void VTLandmarkEditViewController::pushCloseButton() {
  nameField_->resignFirstResponder();
  dismissViewController(true);
}

// ---- Panels ----

void VTLandmarkEditViewController::raisePanel(double duration) {
  // The keyboard of the name field would cover the panel, so it goes down first.
  nameField_->resignFirstResponder();
  panelShown_ = true;
  // The height follows from the picker's visibility, so callers must show or hide the picker
  // before calling.
  const double height = picker_->isHidden() ? kInputPanelHeight : kPanelHeight;
  const double bottom = view()->bounds().height();
  // Placed at the bottom edge with its new height first, so the animation is a plain slide. With a
  // 568 point view, the picker panel moves from 568 up to 308 and the input panel up to 480.
  panel_->setFrame(ui::Rect(0, bottom, panel_->bounds().width(), height));
  ui::View::animate(duration, [this, bottom, height] {
    panel_->setFrame(ui::Rect(0, bottom - height, panel_->bounds().width(), height));
  });
}

// Takes the zero-based place in the record's station list, which is also the picker's row.
void VTLandmarkEditViewController::raiseStationPicker(int station) {
  panelTitle_->setText(kStationRowTitles[kStationRow]);
  picker_->setHidden(false);
  inputField_->setHidden(true);
  // The rows are reloaded before one is selected, so the selection applies to the current
  // stations.
  picker_->reloadAllComponents();
  picker_->selectRow(station, 0, false);
  panelDoneDuration_ = 0.3;
  raisePanel(0.3);
}

// The flag picks a number pad with right-aligned text, or the default keyboard with left-aligned
// text.
void VTLandmarkEditViewController::raiseInput(const std::string& title, bool numbers) {
  panelTitle_->setText(title);
  picker_->setHidden(true);
  inputField_->setHidden(false);
  // One field serves several rows, so text from the row before is cleared.
  inputField_->setText("");
  inputField_->setKeyboardType(numbers ? ui::KeyboardType::NumberPad : ui::KeyboardType::Default);
  inputField_->setTextAlignment(numbers ? ui::TextAlignment::Right : ui::TextAlignment::Left);
  panelDoneDuration_ = 0.3;
  raisePanel(0.2);
  inputField_->becomeFirstResponder();
}

// Slides the panel back below the bottom edge and keeps its height. Both bar buttons end here.
void VTLandmarkEditViewController::lowerPanel(double duration) {
  inputField_->resignFirstResponder();
  panelShown_ = false;
  const double bottom = view()->bounds().height();
  ui::View::animate(duration, [this, bottom] {
    panel_->setFrame(ui::Rect(0, bottom, panel_->bounds().width(), panel_->bounds().height()));
  });
  // The row that raised the panel is still selected, and its highlight is taken off now.
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
}

// ---- Table ----

int VTLandmarkEditViewController::numberOfSectionsInTableView(ui::TableView&) {
  // Section 0 is the point itself and section n shows station n - 1, so three stations make four
  // sections.
  return 1 + static_cast<int>(landmark_[VTPlaceRecord::kStationList].size());
}

int VTLandmarkEditViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  return section == 0 ? 3 : 4;
}

std::optional<std::string> VTLandmarkEditViewController::tableViewTitleForHeaderInSection(ui::TableView&, int section) {
  // The section number serves directly as the count from one: the first station, at index 0, is
  // headed "最寄り駅 1".
  return section == 0 ? std::string(kTitle) : "最寄り駅 " + std::to_string(section);
}

double VTLandmarkEditViewController::tableViewHeightForFooterInSection(ui::TableView&, int section) {
  return section == 0 ? kMapFooterHeight : 10;
}

std::shared_ptr<ui::View> VTLandmarkEditViewController::tableViewViewForFooterInSection(ui::TableView&, int section) {
  if (section != 0) return nullptr;
  // The point on a small map under its coordinate.
  auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, view()->bounds().width(), kMapFooterHeight));
  // The footer view is made anew at each request, but the one map view is put into it, so its
  // region and style are set just once.
  footer->addSubview(mapView_);
  return footer;
}

std::shared_ptr<ui::TableViewCell> VTLandmarkEditViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  // The identifier includes section and row, so a cell is reused at its own position. This keeps
  // the name field's cell from turning up as another row.
  const std::string identifier = "Cell " + std::to_string(indexPath.section) + "-" + std::to_string(indexPath.row);
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Value1, identifier);
  cell->textLabel().setTextColor(VTColor::text());
  cell->textLabel().setFont(VTFont::bold(14));
  cell->detailTextLabel()->setFont(VTFont::system(15));
  // Cleared because a reused cell still has its old text, and the name row sets no detail.
  cell->detailTextLabel()->setText("");
  if (indexPath.section == 0) {
    switch (indexPath.row) {
      case kNameRow:
        cell->textLabel().setText("名称");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // The field is added when it is not already in this cell, so reloads do not add it again.
        if (nameField_->superview() != &cell->contentView()) cell->contentView().addSubview(nameField_);
        break;
      case kAddressRow:
        cell->textLabel().setText("場所");
        cell->detailTextLabel()->setText(landmark_[VTPlaceRecord::kAddress].text());
        break;
      default: {
        char text[64];
        std::snprintf(text, sizeof text, "%f, %f", coordinate_.latitude, coordinate_.longitude);
        cell->textLabel().setText("緯度経度");
        cell->detailTextLabel()->setText(text);
      }
    }
    return cell;
  }
  // Safe to index after the section 0 return above, as the remaining sections start at 1.
  const base::Value& station = landmark_[VTPlaceRecord::kStationList][static_cast<std::size_t>(indexPath.section - 1)];
  cell->textLabel().setText(kStationRowTitles[indexPath.row]);
  switch (indexPath.row) {
    case kStationRow: cell->detailTextLabel()->setText(station[VTStationRecord::kName].text()); break;
    case kMeansRow: cell->detailTextLabel()->setText(kWalk); break;
    case kTimeRow: cell->detailTextLabel()->setText(std::to_string(walkingMinutes(station)) + " 分"); break;
    // The fare is fixed at zero, in line with the ":0" that vnkText writes for each walk.
    default: cell->detailTextLabel()->setText("0 円");
  }
  return cell;
}

void VTLandmarkEditViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.section == 0) {
    // A tap anywhere on the name row starts editing; the address and coordinate rows do nothing.
    if (indexPath.row == kNameRow) nameField_->becomeFirstResponder();
    return;
  }
  if (indexPath.row == kStationRow) {
    raiseStationPicker(indexPath.section - 1);
  } else {
    // Time and fare ask for the number pad, the means for the default keyboard.
    raiseInput(kStationRowTitles[indexPath.row], indexPath.row != kMeansRow);
  }
}

// ---- The name ----

void VTLandmarkEditViewController::textFieldDidBeginEditing(ui::TextField& textField) {
  // Kept so that textFieldShouldReturn can bring the name back if the field is left empty.
  nameBeforeEditing_ = textField.text();
}

// Return on an empty field restores the name from before the edit, then ends editing. The text is
// put back before the field resigns.
bool VTLandmarkEditViewController::textFieldShouldReturn(ui::TextField& textField) {
  if (textField.text().empty()) textField.setText(nameBeforeEditing_);
  textField.resignFirstResponder();
  return false;
}

// ---- The station picker ----

int VTLandmarkEditViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, int) {
  // Counts the record's stations, as the section count does, so picker row n and table section n +
  // 1 show the same station.
  return static_cast<int>(landmark_[VTPlaceRecord::kStationList].size());
}

std::shared_ptr<ui::View> VTLandmarkEditViewController::pickerViewViewForRow(ui::PickerView&, int row, int,
                                                                             std::shared_ptr<ui::View>) {
  const base::Value& station = landmark_[VTPlaceRecord::kStationList][static_cast<std::size_t>(row)];
  // Each row is a fresh view with the name above and distance, walking time and reading below; the
  // view offered for reuse is ignored.
  auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 280, kRowHeight));
  auto name = VTStyle::label(ui::Rect(0, 2, 280, 22), VTFont::bold(18), VTColor::text());
  name->setText(station[VTStationRecord::kName].text());
  view->addSubview(name);
  auto detail = VTStyle::label(ui::Rect(0, 25, 280, 16), VTFont::bold(12), ui::Color::gray());
  detail->setText(stationSubtitle(station));
  view->addSubview(detail);
  return view;
}
