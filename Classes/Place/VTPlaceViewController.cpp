/*
 * Turns stations and coordinates into filled-in place dictionaries and route-search parameters,
 * and runs the screen that edits one place. The constructor completes its input through
 * placeForPlace and keeps an unchanged clone beside it. The table, the switch and the name field
 * then work on the shared placeData_, whose code decides whether the station list is edited by
 * hand or left to automatic choice. Edits from the pushed station editor come back through the
 * delegate methods, which replace the list and reload the table. pushDoneButton hands the result
 * to the delegate or, without one, saves it and gives it to the station picker that presented the
 * editor.
 */
#include "Place/VTPlaceViewController.h"

#include <cstdio>
#include <string_view>

#include "Base/Text.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTNearStationRecord.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTRouteSearchRequest.h"
#include "Model/VTSQLiteManager.h"
#include "Place/VTPinAnnotation.h"
#include "Place/VTPlaceNearEditViewController.h"
#include "Place/VTSelectStationController.h"
#include "UI/NavigationBar.h"
#include "View/VTLabel.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

namespace {

using Request = VTRouteSearchRequest;

// The fixed pairs of every place end: walking speed in metres a minute,
// coordinates in decimal degrees, and how far the route engine looks for
// stations around the point.
constexpr const char* kMoveSpeed = "60";
constexpr const char* kCoordinates = "1";
constexpr const char* kCoordinateUnit = "DEGREE";
constexpr const char* kStationRange = "4000";

// Four digits is the minimum width, not a limit: 10 gives "000a", and values from 0 to 65535 fill
// exactly one field of the strings built in makePlaceParameter.
std::string hex4(std::int64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(v));
  return buf;
}

// Coordinates of places are single precision, as the distances they give.
svc::LocationCoordinate2D singlePrecision(double latitude, double longitude) {
  return {static_cast<float>(latitude), static_cast<float>(longitude)};
}

// ---- Cleaning names ----

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
// The low halves of the regional-indicator symbols U+1F1E6-U+1F1FF.
bool isRegionalIndicatorLow(char16_t u) { return u >= 0xDDE6 && u <= 0xDDFF; }
// The high half shared by U+1F000-U+1F3FF, which includes the regional indicators. U+1F1EF, for
// example, is D83C DDEF, and a flag is two such pairs in a row.
constexpr char16_t kFlagHigh = 0xD83C;

// The text as UTF-16 units. A surrogate written on its own in three bytes
// (as text that went through UTF-16 may carry it) stays a unit of its own,
// so the walk below can drop it; any other ill-formed byte is dropped here.
std::u16string utf16Units(std::string_view s) {
  std::u16string out;
  // No sequence yields more units than it has bytes (four bytes give two units), so this reserve
  // is always enough.
  out.reserve(s.size());
  // The bounds test comes first, so a sequence cut off at the end of the text is not read past;
  // its lead byte falls through to the last branch and is dropped.
  auto cont = [&](std::size_t i) { return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
    } else if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
      // C3 A9 gives (3 << 6) | 0x29 = U+00E9. Lead bytes C0 and C1 are excluded above because they
      // could only encode ASCII in an overlong form.
      out.push_back(static_cast<char16_t>(((b & 0x1F) << 6) | (s[i + 1] & 0x3F)));
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
      const unsigned char b1 = static_cast<unsigned char>(s[i + 1]);
      // After E0, a second byte below A0 would encode a value under U+0800. Only the lead byte is
      // skipped here; the continuation bytes left behind match no lead range and are dropped one
      // at a time.
      if (b == 0xE0 && b1 < 0xA0) {  // overlong
        ++i;
        continue;
      }
      // E9 A7 85 gives 0x9000 | 0x9C0 | 0x05 = U+99C5. Values from D800 to DFFF are deliberately
      // not rejected at this point, since deleteString sorts out unpaired halves.
      out.push_back(static_cast<char16_t>(((b & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (s[i + 2] & 0x3F)));
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      const unsigned char b1 = static_cast<unsigned char>(s[i + 1]);
      if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F)) {  // overlong or beyond U+10FFFF
        ++i;
        continue;
      }
      const char32_t c = (static_cast<char32_t>(b & 0x07) << 18) | (static_cast<char32_t>(b1 & 0x3F) << 12) |
                         (static_cast<char32_t>(s[i + 2] & 0x3F) << 6) | static_cast<char32_t>(s[i + 3] & 0x3F);
      // Splits the code point into a surrogate pair. U+1F600 less 0x10000 is F600; its upper ten
      // bits, 3D, give D83D and its lower ten, 200, give DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      i += 4;
    } else {
      // Stray continuation bytes, impossible lead bytes and broken sequences end here. Stepping by
      // a single byte lets the walk pick up again at the next valid lead.
      ++i;
    }
  }
  return out;
}

}  // namespace

// ---- Class operations ----------------------------------------------------------

std::string VTPlaceViewController::coordinateText(double degrees) {
  char buf[32];
  // Six decimals are written, so 35.5 becomes "35.500000". snprintf cuts an overlong result
  // instead of overrunning the buffer.
  std::snprintf(buf, sizeof buf, "%f", degrees);
  return buf;
}

std::string VTPlaceViewController::addressText(const svc::Placemark& p) {
  // The parts are joined without separators, from the largest area down to the street. The suffix,
  // meaning "around", is added only to a non-empty address, so an unknown place stays an empty
  // string.
  std::string address = p.administrativeArea + p.subAdministrativeArea + p.locality + p.thoroughfare;
  if (!address.empty()) address += "周辺";
  return address;
}

std::int64_t VTPlaceViewController::walkingTime(double metres) {
  // Metres are first cut to a whole number, then minutes are rounded up at 60 metres a minute:
  // 60.9 counts as 60 and takes 1 minute, 61 takes 2. Zero, negative and NaN distances give 0.
  const std::int64_t d = metres > 0 ? static_cast<std::int64_t>(metres) : 0;
  return d / 60 + (d % 60 > 0 ? 1 : 0);
}

base::Value VTPlaceViewController::makePlaceParameter(const base::Value& place, bool isDeparture) {
  base::Value out = base::Value::dictionary();
  const VTPlaceRecord record(place);
  // Only codes -1 and -2 describe a place; with any other code the caller gets an empty
  // dictionary. Code -1 sends the place's own stations, while -2 sends the name, position and
  // fixed pairs without them.
  const std::int64_t code = record.codeValue();
  if (code != -1 && code != -2) return out;

  // Every station of the place's own list: its code and the minutes to it.
  const base::Value& list = record.stationList();
  // The string starts with eight zeros and the number of stations, followed by twelve digits for
  // each station: code, minutes, "ffff". One station with code 4660 at 5 minutes gives "00000000"
  // "0001" "1234" "0005" "ffff". A list that is not an array counts as zero.
  std::string vn = "00000000" + hex4(static_cast<std::int64_t>(list.isArray() ? list.size() : 0));
  std::string vnk;
  if (list.isArray()) {
    for (const base::Value& entry : list.items()) {
      const VTNearStationRecord near(entry);
      const std::int64_t minutes = near.hasMoveTime() ? near.moveTime() : walkingTime(near.distance());
      // Both strings grow in the same pass, so the nth group here and the nth "means:fare;" item
      // in vnk belong to the same station. Skipping an entry in just one of them would shift the
      // rest, and skipping it in both would make the count above wrong.
      vn += hex4(near.codeValue()) + hex4(minutes) + "ffff";
      vnk += (near.hasMoveName() ? near.moveName() : std::string(VTNearStationRecord::kWalk)) + ":" +
             std::to_string(near.hasMoveFare() ? near.moveFare() : 0) + ";";
    }
  }

  out.set(isDeparture ? Request::kDeparture : Request::kArrival,
          isDeparture ? VTPlaceRecord::kCodePlaceDeparture : VTPlaceRecord::kCodePlaceArrival);
  out.set(isDeparture ? Request::kDeparturePlaceName : Request::kArrivalPlaceName, record.name());
  // For -2 the two strings are built but left out of the result.
  if (code == -1) {
    out.set(isDeparture ? Request::kDepartureStations : Request::kArrivalStations, vn);
    out.set(isDeparture ? Request::kDepartureMoves : Request::kArrivalMoves, vnk);
  }
  // A coordinate is sent only if the place has one, so an absent value does not turn into a
  // made-up position.
  if (place[VTPlaceRecord::kLatitude].isPresent()) {
    out.set(isDeparture ? Request::kDepartureLatitude : Request::kArrivalLatitude, record.latitude());
  }
  if (place[VTPlaceRecord::kLongitude].isPresent()) {
    out.set(isDeparture ? Request::kDepartureLongitude : Request::kArrivalLongitude, record.longitude());
  }
  out.set(Request::kMoveSpeed, kMoveSpeed);
  out.set(Request::kCoordinates, kCoordinates);
  out.set(Request::kCoordinateUnit, kCoordinateUnit);
  out.set(Request::kPlaceStationRange, kStationRange);
  return out;
}

base::Value VTPlaceViewController::placeForPlace(const base::Value& place) {
  // Works on a copy and fills only what is absent, so values already set by the user or the caller
  // survive. Anything other than a dictionary starts as an empty one.
  base::Value out = place.isDictionary() ? place.clone() : base::Value::dictionary();
  const VTMutablePlaceRecord record(out);
  // Without a position there is nothing to search around, and the place is returned with none of
  // the defaults below.
  if (!record.hasPosition()) return out;
  // The address doubles as the name when none is given, so it goes through the same cleaning as a
  // typed name.
  if (!out.has(VTPlaceRecord::kName)) record.setName(deleteString(record.address()));
  if (!out.has(VTPlaceRecord::kRuby)) record.setRuby(VTPlaceRecord::kPlaceRuby);
  if (!out.has(VTPlaceRecord::kCode)) record.setCode(VTPlaceRecord::kCodePoint);
  if (!record.hasStationList()) {
    const svc::LocationCoordinate2D point =
        singlePrecision(out[VTPlaceRecord::kLatitude].doubleValue(), out[VTPlaceRecord::kLongitude].doubleValue());
    const ui::CoordinateRegion region = ui::coordinateRegionMakeWithDistance(
        {point.latitude, point.longitude}, kStationRadius, kStationRadius);
    VTSQLiteManager::Region area;
    area.latitude = region.center.latitude;
    area.longitude = region.center.longitude;
    area.latitudeDelta = region.span.latitudeDelta;
    area.longitudeDelta = region.span.longitudeDelta;
    const base::Value found = VTSQLiteManager::sharedManager().getStationsRegion(area, kStationRadius);
    base::Value stations = base::Value::array();
    // Takes stations in the order the query returned them and stops at kMaxStations, the same
    // limit at which the table stops offering its add row.
    for (std::size_t i = 0; i < found.size() && i < kMaxStations; ++i) {
      stations.append(makeDefaultNearStation(found[i], point));
    }
    record.setStationList(std::move(stations));
  }
  return out;
}

base::Value VTPlaceViewController::placeForName(const std::string& name, svc::LocationCoordinate2D coordinate) {
  base::Value point = base::Value::dictionary();
  const VTMutablePlaceRecord record(point);
  // The name is set before placeForPlace runs, so the name is kept and not derived from the
  // unknown address. The coordinates are stored as text with six decimals.
  record.setName(name);
  record.setLatitude(coordinateText(coordinate.latitude));
  record.setLongitude(coordinateText(coordinate.longitude));
  record.setAddress(VTPlaceRecord::kUnknownAddress);
  return placeForPlace(point);
}

base::Value VTPlaceViewController::makeDefaultNearStation(const base::Value& station,
                                                          svc::LocationCoordinate2D coordinate) {
  base::Value entry = station.isDictionary() ? station.clone() : base::Value::dictionary();
  const VTMutableNearStationRecord near(entry);
  // A distance already in the entry is trusted as it stands; otherwise it is measured from the
  // station's own coordinates to the given point.
  if (!near.hasDistance()) {
    const svc::LocationCoordinate2D at = singlePrecision(entry[VTNearStationRecord::kLatitude].doubleValue(),
                                                         entry[VTNearStationRecord::kLongitude].doubleValue());
    near.setDistance(static_cast<float>(svc::greatCircleDistance(coordinate, at)));
  }
  if (!near.hasMoveName()) near.setMoveName(VTNearStationRecord::kWalk);
  // The minutes are always recalculated, even if the entry had some, while an existing means or
  // fare is kept. The distance has to be set before this line: 430 metres is 7 full minutes with
  // 10 metres left over, so 8.
  near.setMoveTime(walkingTime(near.distance()));
  if (!near.hasMoveFare()) near.setMoveFare(VTNearStationRecord::kNoFare);
  return entry;
}

std::string VTPlaceViewController::deleteString(const std::string& text) {
  // Characters that would change the queries and texts a name is put into.
  static constexpr std::string_view kRemoved = "<>'\"&=/# @%*+-'[]{}$";
  std::string plain;
  plain.reserve(text.size());
  // Going byte by byte cannot split a character: the removed ones are all ASCII, and the bytes of
  // longer UTF-8 sequences are 0x80 or above. The space is in the list too, so "Tower #1" becomes
  // "Tower1".
  for (char c : text) {
    if (kRemoved.find(c) == std::string_view::npos) plain += c;
  }

  // Characters outside the basic plane cannot be shown in every place a name
  // goes, except U+1F000-U+1F3FF (high half U+D83C) that are not flags. A
  // surrogate without its partner is no character at all and goes too.
  const std::u16string u = utf16Units(plain);
  std::u16string kept;
  kept.reserve(u.size());
  for (std::size_t i = 0; i < u.size();) {
    const char16_t unit = u[i];
    if (!isHigh(unit)) {
      // A control character (a NUL, a line break, DEL, the C1 block) is
      // nothing to read, and would cut or break the rows a name is shown in.
      const bool control = unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
      // A low half met here has no high half before it, because complete pairs are consumed two
      // units at a time further down.
      if (!isLow(unit) && !control) kept.push_back(unit);
      ++i;
      continue;
    }
    // The end of the text is checked before the next unit is read. Only the lone high half is
    // skipped, so the unit after it is judged on its own.
    if (i + 1 >= u.size() || !isLow(u[i + 1])) {
      ++i;
      continue;
    }
    // A flag needs four units, two indicator pairs in a row, hence the check up to i + 3. Of three
    // indicators in a row the first two go as a flag and the third stays as a single symbol.
    const bool isFlag = unit == kFlagHigh && i + 3 < u.size() && isRegionalIndicatorLow(u[i + 1]) &&
                        u[i + 2] == kFlagHigh && isRegionalIndicatorLow(u[i + 3]);
    if (isFlag) {
      i += 4;
    } else {
      // U+1F338 (D83C DF38) is kept, while U+1F600 (D83D DE00) is dropped as a whole pair, so no
      // half is left behind.
      if (unit == kFlagHigh) kept.append({unit, u[i + 1]});
      i += 2;
    }
  }
  return base::text::fromUtf16(kept);
}

std::shared_ptr<ui::NavigationController> VTPlaceViewController::navigationAndPlaceViewController(
    const base::Value& place, std::weak_ptr<VTPlaceViewDelegate> target, std::any identifier) {
  // The editor must be owned by a shared_ptr, since selecting a station row calls
  // shared_from_this.
  auto editor = std::make_shared<VTPlaceViewController>(place, std::move(target), std::move(identifier));
  return std::make_shared<ui::NavigationController>(editor, std::make_shared<VTNavigationBar>());
}

// ---- The editor -------------------------------------------------------------------

namespace {

const ui::Color kBackground = ui::Color::fromRGB255(222, 223, 224);

constexpr double kMapHeight = 130;
constexpr double kBottomBar = 44;
constexpr double kNameRowHeight = 112;
constexpr double kStationRowHeight = 48;
constexpr double kHeaderHeight = 33;

constexpr const char* kStationCell = "NEAR_STATION_CELL";
constexpr const char* kAddCell = "NEAR_STATION_CELL_ADD";

// Section and row make the identifier unique, as in "LANDMARK_INFO_1_0" for the switch, so the
// name cell and the switch cell are not reused for each other.
std::string infoCellIdentifier(int section, int row) {
  return "LANDMARK_INFO_" + std::to_string(section) + "_" + std::to_string(row);
}

}  // namespace

VTPlaceViewController::VTPlaceViewController(const base::Value& place, std::weak_ptr<VTPlaceViewDelegate> target,
                                             std::any identifier)
    : placeData_(placeForPlace(place)),
      oldPlaceData_(place.clone()),
      placeViewDelegate_(std::move(target)),
      identifier_(std::move(identifier)) {
  // On means automatic choice. Every code except kCodePlaceWithStations counts as automatic, which
  // mirrors keepsOwnStations.
  switch_ = std::make_shared<ui::Switch>();
  switch_->setOn(VTPlaceRecord(placeData_).code() != VTPlaceRecord::kCodePlaceWithStations);
  switch_->addTarget([this](ui::Control&) { changeSwitch(); }, ui::ControlEventValueChanged);

  nameField_ = std::make_shared<ui::TextField>(ui::Rect(95, 12, 210, 30));
  nameField_->setFont(VTFont::bold(14));
  nameField_->setTextColor(VTColor::linkBlue());
  nameField_->setTextAlignment(ui::TextAlignment::Right);
  nameField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  // The field empties itself when editing starts, so textFieldDidBeginEditing keeps the old name
  // to put back if nothing is typed.
  nameField_->setClearsOnBeginEditing(true);
  nameField_->setReturnKeyType(ui::ReturnKeyType::Done);
  nameField_->setText(VTPlaceRecord(placeData_).name());
  nameField_->setDelegate(this);
}

VTPlaceViewController::~VTPlaceViewController() {
  // The field is created in the constructor and needs no null check, unlike the table, which
  // exists only after viewDidLoad. Both hold raw pointers to this object that must not outlast it.
  nameField_->setDelegate(nullptr);
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

bool VTPlaceViewController::keepsOwnStations() const {
  return VTPlaceRecord(placeData_).code() == VTPlaceRecord::kCodePlaceWithStations;
}

int VTPlaceViewController::stationCount() const {
  const base::Value& list = VTPlaceRecord(placeData_).stationList();
  // A missing or malformed list counts as empty, so code that checks an index against this count
  // does not index into something that is not an array.
  return list.isArray() ? static_cast<int>(list.size()) : 0;
}

void VTPlaceViewController::loadView() {
  auto view = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  view->setBackgroundColor(kBackground);
  setView(view);
}

void VTPlaceViewController::viewDidLoad() {
  setTitle(kTitle);
  navigationItem().setLeftBarButtonItem(VTStyle::barButton("閉じる", [this](ui::BarButtonItem&) { pushCloseButton(); }));
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle(
      "完了", ui::BarButtonItemStyle::Done, [this](ui::BarButtonItem&) { pushDoneButton(); }));
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, [](ui::BarButtonItem&) {}));

  ui::View& root = *view();
  const double width = root.bounds().width();

  // The place on a small still map.
  const svc::LocationCoordinate2D at =
      singlePrecision(placeData_[VTPlaceRecord::kLatitude].doubleValue(), placeData_[VTPlaceRecord::kLongitude].doubleValue());
  mapView_ = std::make_shared<ui::MapView>(ui::Rect(0, 0, width, kMapHeight));
  // A span of 0.001 degrees is about 111 metres from north to south, so only the immediate
  // surroundings show.
  mapView_->setRegion(ui::coordinateRegionMake({at.latitude, at.longitude}, {0.001, 0.001}));
  mapView_->setUserInteractionEnabled(false);
  mapView_->addAnnotation(std::make_shared<VTPinAnnotation>(ui::LocationCoordinate2D(at.latitude, at.longitude)));
  root.addSubview(mapView_);

  // The panel under the map throws its shadow up onto it.
  auto panel = std::make_shared<ui::View>(
      ui::Rect(0, kMapHeight, width, std::max(0.0, root.bounds().height() - kMapHeight)));
  // The panel starts where the map ends, at 130. On a view shorter than that its height is held at
  // 0 and does not go negative.
  panel->setBackgroundColor(kBackground);
  panel->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  panel->layer().setShadowColor(ui::Color::black());
  panel->layer().setShadowOffset(ui::Size(0, -25));
  panel->layer().setShadowRadius(20);
  panel->layer().setShadowOpacity(0.3);
  auto line = VTStyle::line(ui::Rect(0, 0, width, 1), ui::Color::fromRGB255(242, 242, 243));
  line->layer().setShadowColor(ui::Color::black());
  line->layer().setShadowOffset(ui::Size(0, -5));
  line->layer().setShadowRadius(5);
  line->layer().setShadowOpacity(0.3);
  panel->addSubview(line);
  root.addSubview(panel);

  tableView_ = std::make_shared<ui::TableView>(
      ui::Rect(0, 0, width, std::max(0.0, root.bounds().height() - kBottomBar)), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  // The table is added last and lies over both the map and the panel, so it must be clear for them
  // to show through.
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setBackgroundView(nullptr);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  tableView_->setSeparatorInset(ui::EdgeInsets());
  // With 80 of inset and a header of 33 the first row starts at 113, slightly above the map's
  // lower edge at 130.
  tableView_->setContentInset(ui::EdgeInsets(80, 0, 10, 0));
  // At its top the table leaves the map above its rows in view.
  tableView_->setContentOffset(ui::Point(0, -tableView_->contentInset().top));
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root.addSubview(tableView_);
}

void VTPlaceViewController::viewWillAppear(bool animated) {
  // Clears the highlight left on a station row when the pushed editor returns.
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, animated);
}

// ---- Table ----

int VTPlaceViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  if (section == 0) return 1;
  // In automatic mode only the switch row is shown; the stations remain in placeData_ and are
  // still what pushDoneButton counts.
  if (!keepsOwnStations()) return 1;
  const int entries = stationCount();
  // The switch row, the entries, and an add row while there is room: two entries below the limit
  // make 1 + 2 + 1 = 4 rows. tableViewCellForRowAtIndexPath and the selection methods rely on this
  // order.
  return 1 + entries + (entries < static_cast<int>(kMaxStations) ? 1 : 0);
}

double VTPlaceViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return indexPath.section == 0 ? kNameRowHeight : kStationRowHeight;
}

double VTPlaceViewController::tableViewHeightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::shared_ptr<ui::View> VTPlaceViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                 int section) {
  auto header = std::make_shared<ui::View>(ui::Rect(0, 0, tableView.bounds().width(), kHeaderHeight));
  header->setBackgroundColor(ui::Color::clear());
  if (section == 1) {
    // The label sits at the bottom of the header, at y = 33 - 23 = 10. Section 0 keeps an empty
    // header of the same height as spacing.
    auto label = std::make_shared<VTLabel>(ui::Rect(0, kHeaderHeight - 23, 320, 23));
    label->setContentEdgeInsets(ui::EdgeInsets(0, 20, 0, 0));
    label->setFont(VTFont::bold(16));
    label->setTextColor(VTColor::text());
    label->setBackgroundColor(ui::Color::clear());
    label->setText("最寄り駅");
    header->addSubview(label);
  }
  return header;
}

std::shared_ptr<ui::TableViewCell> VTPlaceViewController::nameCell(ui::TableView& tableView) {
  const std::string identifier = infoCellIdentifier(0, 0);
  auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::View& content = cell->contentView();
    auto caption = VTStyle::label(ui::Rect(15, 12, 80, 30), VTFont::system(12), VTColor::text());
    caption->setText("名称入力");
    content.addSubview(caption);
    content.addSubview(VTStyle::line(ui::Rect(15, 44, 290, 0.5), ui::Color::fromRGB255(209, 210, 212)));
    auto address = VTStyle::label(ui::Rect(15, 52, 290, 30), VTFont::bold(16), VTColor::text());
    // Tags 1 and 2 are how the code below finds these labels again in a reused cell, where the
    // local pointers no longer exist.
    address->setTag(1);
    content.addSubview(address);
    auto coordinate = VTStyle::label(ui::Rect(15, 84, 290, 18), VTFont::system(10),
                                ui::Color::fromRGB255(136, 136, 136));
    coordinate->setTag(2);
    content.addSubview(coordinate);
  }
  // There is one nameField_ for the whole screen. It is placed in the cell on each call, new or
  // reused, so its text and delegate do not depend on which cell is handed out.
  cell->contentView().addSubview(nameField_);
  const VTPlaceRecord place(placeData_);
  if (auto* address = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1))) address->setText(place.address());
  if (auto* coordinate = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(2))) {
    coordinate->setText(place.latitude() + ", " + place.longitude());
  }
  return cell;
}

std::shared_ptr<ui::TableViewCell> VTPlaceViewController::switchCell(ui::TableView& tableView) {
  const std::string identifier = infoCellIdentifier(1, 0);
  auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel().setFont(VTFont::system(12));
    cell->textLabel().setTextColor(VTColor::text());
    cell->textLabel().setText("自動選択");
  }
  // As with the name field, the one switch_ is attached every time, so its state stays with the
  // controller and not with a cell.
  cell->setAccessoryView(switch_);
  return cell;
}

std::shared_ptr<ui::TableViewCell> VTPlaceViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                         ui::IndexPath indexPath) {
  if (indexPath.section == 0) return nameCell(tableView);
  if (indexPath.row == 0) return switchCell(tableView);

  // Row 0 is the switch, so row n shows entry n - 1. With two entries, row 3 gives 2, which is
  // past the last entry and therefore the add row.
  const int entry = indexPath.row - 1;
  if (entry >= stationCount()) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kAddCell);
    if (!cell) {
      cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, kAddCell);
      cell->textLabel().setFont(VTFont::bold(16));
      cell->textLabel().setTextColor(VTColor::linkBlue());
      cell->textLabel().setHighlightedTextColor(ui::Color::white());
      cell->textLabel().setTextAlignment(ui::TextAlignment::Center);
      cell->textLabel().setText(kAddStationTitle);
    }
    return cell;
  }

  auto cell = tableView.dequeueReusableCellWithIdentifier(kStationCell);
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, kStationCell);
    cell->textLabel().setFont(VTFont::bold(14));
    cell->textLabel().setTextColor(VTColor::text());
    cell->textLabel().setHighlightedTextColor(ui::Color::white());
    cell->detailTextLabel()->setFont(VTFont::system(12));
    cell->detailTextLabel()->setTextColor(VTColor::text());
    cell->detailTextLabel()->setHighlightedTextColor(ui::Color::white());
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  }
  const VTNearStationRecord near(VTPlaceRecord(placeData_).stationList()[static_cast<std::size_t>(entry)]);
  // Minutes and fare use the same fallbacks as makePlaceParameter, so the row shows the values a
  // search would send. An entry at 250 metres without a time shows 5 minutes.
  const std::int64_t minutes = near.hasMoveTime() ? near.moveTime() : walkingTime(near.distance());
  const std::int64_t yen = near.hasMoveFare() ? near.moveFare() : 0;
  cell->textLabel().setText(near.name());
  cell->detailTextLabel()->setText(near.moveName() + " " + std::to_string(minutes) + "分 " + std::to_string(yen) + "円");
  return cell;
}

std::optional<ui::IndexPath> VTPlaceViewController::tableViewWillSelectRowAtIndexPath(ui::TableView&,
                                                                                      ui::IndexPath indexPath) {
  // The name and switch rows hold their own controls and must not be selected; returning nullopt
  // refuses the selection.
  if (indexPath.section == 0 || indexPath.row == 0) return std::nullopt;
  return indexPath;
}

void VTPlaceViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.section != 1 || indexPath.row == 0 || !navigationController()) return;
  const int entry = indexPath.row - 1;
  const base::Value& list = VTPlaceRecord(placeData_).stationList();
  // The add row has no entry and passes null, which asks for a new one. Otherwise the pointer
  // leads into the list inside placeData_ and is good only until that list is replaced.
  const base::Value* station = entry < stationCount() ? &list[static_cast<std::size_t>(entry)] : nullptr;
  const svc::LocationCoordinate2D at =
      singlePrecision(placeData_[VTPlaceRecord::kLatitude].doubleValue(), placeData_[VTPlaceRecord::kLongitude].doubleValue());
  // The pushed editor gets only a weak reference, so it does not keep this controller alive. The
  // index path goes along and comes back in the delegate calls to tell which row was meant.
  auto self = std::static_pointer_cast<VTPlaceViewController>(shared_from_this());
  navigationController()->pushViewController(
      VTPlaceNearEditViewController::editingNearStation(station, at, std::weak_ptr<VTPlaceNearEditDelegate>(self),
                                                               indexPath),
      true);
}

void VTPlaceViewController::scrollViewWillBeginDragging(ui::ScrollView&) { nameField_->resignFirstResponder(); }

// ---- The nearest stations ----

void VTPlaceViewController::editingNearStation(base::Value station, const ui::IndexPath& identifier) {
  // Edits are made on a clone and written back as a whole through setStationList; a missing list
  // starts as an empty array.
  base::Value list = VTPlaceRecord(placeData_).stationList().isArray() ? VTPlaceRecord(placeData_).stationList().clone()
                                                                       : base::Value::array();
  const int at = identifier.row - 1;
  // The row decides between replacing and adding. With one entry, row 1 gives index 0 and replaces
  // it, while the add row, row 2, gives index 1, which is outside the list, so the station is
  // appended.
  if (at >= 0 && at < static_cast<int>(list.size())) {
    list.child(static_cast<std::size_t>(at)) = std::move(station);
  } else {
    list.append(std::move(station));
  }
  VTMutablePlaceRecord(placeData_).setStationList(std::move(list));
  if (tableView_) tableView_->reloadData();
}

void VTPlaceViewController::deleteNearStationWithidentifier(const ui::IndexPath& identifier) {
  const int at = identifier.row - 1;
  // Deleting from an editor opened on the add row lands here, since that index is one past the
  // last entry; there is nothing to remove.
  if (at < 0 || at >= stationCount()) return;
  base::Value list = VTPlaceRecord(placeData_).stationList().clone();
  list.removeAt(static_cast<std::size_t>(at));
  VTMutablePlaceRecord(placeData_).setStationList(std::move(list));
  if (tableView_) tableView_->reloadData();
}

void VTPlaceViewController::changeSwitch() {
  // Only the code changes. The list stays, so turning the switch off again brings the same
  // stations back. The code must be set before the reload, because the row count depends on it.
  VTMutablePlaceRecord(placeData_)
      .setCode(switch_->isOn() ? VTPlaceRecord::kCodePoint : VTPlaceRecord::kCodePlaceWithStations);
  if (tableView_) tableView_->reloadData();
}

// ---- The name ----

void VTPlaceViewController::textFieldDidBeginEditing(ui::TextField&) {
  // Read from placeData_ and not from the field, whose text is cleared as editing starts.
  editingName_ = VTPlaceRecord(placeData_).name();
  tableView_->setContentOffset(ui::Point(0, -tableView_->contentInset().top), true);
}

void VTPlaceViewController::textFieldDidEndEditing(ui::TextField& field) {
  if (field.text().empty()) {
    // placeData_ still holds this name, so only the field needs restoring.
    field.setText(editingName_);
    return;
  }
  // The text is cut to kNameLength first and cleaned afterwards, so the removed characters count
  // towards the limit. Input such as "#/" cleans to nothing, and the previous name is used again.
  std::string name = deleteString(base::text::utf16Prefix(field.text(), kNameLength));
  if (name.empty()) name = editingName_;
  field.setText(name);
  VTMutablePlaceRecord(placeData_).setName(std::move(name));
}

bool VTPlaceViewController::textFieldShouldReturn(ui::TextField& field) {
  // Giving up focus ends the editing, and textFieldDidEndEditing then stores the name. Return
  // itself is not passed on to the field.
  field.resignFirstResponder();
  return false;
}

// ---- Closing ----

void VTPlaceViewController::pushCloseButton() { dismissViewController(true); }

void VTPlaceViewController::pushDoneButton() {
  // Ends any editing still going on, so a name being typed reaches placeData_ before it is read
  // below.
  nameField_->resignFirstResponder();
  const VTPlaceRecord place(placeData_);
  // A place needs at least one station in either mode. The code picks the message: none found
  // nearby for automatic choice, or a request to add one when the user keeps the list.
  if (stationCount() == 0) {
    if (place.code() == VTPlaceRecord::kCodePoint) {
      VTToast::sharedManager().showToast(kNoStationMessage, 2);
    } else if (place.code() == VTPlaceRecord::kCodePlaceWithStations) {
      VTToast::sharedManager().showToast(kNeedStationMessage, 2);
    }
    return;
  }
  // A name that came with the place and was not edited has not been cleaned yet, because
  // placeForPlace only cleans the one it derives from the address.
  VTMutablePlaceRecord(placeData_).setName(deleteString(place.name()));

  if (auto delegate = placeViewDelegate_.lock()) {
    // The delegate receives the edited place, the place as it was passed in, and the caller's
    // identifier unchanged, so it can match the edit to its own entry.
    delegate->editedPlace(placeData_.clone(), oldPlaceData_, identifier_);
    dismissViewController(true);
    return;
  }
  // Opened from the map of the station picker: the new place is saved and
  // becomes the picker's choice, and both close.
  auto* picker = dynamic_cast<VTSelectStationController*>(navigationController()
                                                              ? navigationController()->presentingViewController()
                                                              : presentingViewController());
  // With neither a delegate nor a picker there is nobody to take the place, and the editor stays
  // open.
  if (!picker) return;
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  // The check keeps a place that is already bookmarked from being stored twice.
  if (!data.hasBookmarkObject(placeData_)) data.putStationBookmark(placeData_);
  picker->selectStation(placeData_);
  // The dismissal is asked of the controller beneath the picker, so that the picker goes together
  // with the editor shown on top of it.
  if (ui::ViewController* presenter = picker->presentingViewController()) presenter->dismissViewController(true);
}
