/*
 * Shows a route's commuter-pass fares in a table and registers the route, or one advised in its
 * place, as the user's pass. setResult must run before viewDidLoad, which reads the pass entries
 * out of the cloned route_ and keeps pointers to them in commuterList_; the table methods answer
 * from that list through fares and advices. Registering takes two steps: the button or an advice
 * row notes the choice in pending_ and puts up an alert, and didDismissWithButtonIndex later acts
 * on it through regist. An advised route's key is first rewritten by
 * convertCommuterRegistKeyForPrevNextKey, while the route's own key is used as read.
 */
#include "RouteDetail/VTTransitCommuterViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Base/Text.h"
#include "Common/Money.h"
#include "Common/VTSystemVersion.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrainDocManager.h"
#include "UI/TextMetrics.h"
#include "View/VTLabel.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

namespace {

using Doc = VTRouteDocument;

constexpr double kWidth = 320;
// The two codes are 2A94 and 2A95 in the hexadecimal form that keys carry.
constexpr std::int64_t kDepartureMarker = 10900;
constexpr std::int64_t kArrivalMarker = 10901;
// The advice text's width: the cell less its margins and the mark.
constexpr double kAdviceTextWidth = kWidth - 15 - 24 - 15 - 15;
// Added to the measured text height of an advice row: text 30 points high gives a row of 50, while
// text of 14 gives 34 and is raised to kFareRowHeight, 44.
constexpr double kAdvicePadding = 20;

// Shared by the row height calculation and the cell, which must use the same font or long advice
// would be cut off or leave a gap.
ui::Font adviceFont() { return VTFont::system(12); }

// The four hexadecimal digits at `at` of `key`; nothing when they run past
// its end or are not all hexadecimal.
std::optional<std::int64_t> group(const std::string& key, std::size_t at) {
  // Checked first, so the loop below can index without a test of its own.
  if (at + 4 > key.size()) return std::nullopt;
  std::int64_t value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = key[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    // Each digit shifts the earlier ones up by one place: "2A94" runs through 2, 42, 681 and ends
    // at 10900. Four digits cannot exceed 65535.
    value = value * 16 + digit;
  }
  return value;
}

bool isMarker(std::int64_t code) { return code == kDepartureMarker || code == kArrivalMarker; }

// Writes the code back as four upper-case digits padded with zeros, so 26 becomes "001A". Codes
// from group fit four digits, which keeps the key's fields at a fixed width; lower-case input
// comes out in upper case.
std::string hex4(std::int64_t code) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04llX", static_cast<unsigned long long>(code));
  return buffer;
}

}  // namespace

VTTransitCommuterViewController::VTTransitCommuterViewController() { setNibName(kNibName); }

void VTTransitCommuterViewController::setResult(const base::Value* result, std::int64_t routeId,
                                                std::int64_t subRouteId) {
  result_ = result;
  routeId_ = routeId;
  subRouteId_ = subRouteId;
  // Without a document the ids are still stored, but route_ and the searched names keep what they
  // had, which is an empty dictionary and empty strings on a new screen.
  if (!result) return;
  // The route is kept; the document itself only referred to.
  route_ = VTTrainDocManager::routeForResult(*result, routeId, subRouteId).clone();
  const base::Value& condition = Doc::trainDoc(*result)["condition"];
  searchedFrom_ = Doc::text(condition["stationFrom"]["stationName"]);
  searchedTo_ = Doc::text(condition["stationTo"]["stationName"]);
}

// ---- The rules ---------------------------------------------------------------------------------

std::string VTTransitCommuterViewController::sectionTitle(const std::string& type) {
  static const std::pair<const char*, const char*> titles[] = {
      {"business", "通勤"},
      {"college", "通学(大学)"},
      {"highSchool", "通学(高校)"},
      {"juniorHighSchool", "通学(中学)"},
      {"elementarySchool", "通学(小学)"},
      {"businessChild", "通勤小児"},
      {"businessHandicapped", "通勤身障者"},
      {"businessHandicappedChild", "通勤身障者小児"},
      {"handicapped", "通学身障者"},
      {"handicappedChild", "通学身障者小児"},
  };
  // Names are matched whole and with case, so "Business" or an empty type falls through to the
  // general title.
  for (const auto& [name, title] : titles) {
    if (type == name) return title;
  }
  return "定期(その他)";
}

// Names stand at even places and codes at odd ones, so the last name is the last part but one.
// "A,1,B,2,C,3" splits into six parts: from is A, to is parts[4], C, and the loop visits only
// index 2, giving "経由:B". With a single name and code both ends are that name.
VTTransitCommuterViewController::Ends VTTransitCommuterViewController::endsOfLabel(const std::string& labels) {
  Ends ends;
  const std::vector<std::string> parts = base::text::split(labels, ',');
  // Fewer than two parts hold no name and code pair; returning here also keeps the subtraction of
  // 2 below from wrapping round.
  if (parts.size() < 2) return ends;
  ends.from = parts.front();
  ends.to = parts[parts.size() - 2];
  if (parts.size() > 4) {
    std::string via;
    for (std::size_t i = 2; i < parts.size() - 2; i += 2) {
      if (!via.empty()) via += ",";
      via += parts[i];
    }
    ends.via = "経由:" + via;
  }
  return ends;
}

// Walks the records once, building the new key and the end names together. Stations 0001 and 0002
// joined by section 0010 give "0000" + "0001" + "0010" + "0002". A marker between the two stations
// would leave out the section, giving "000000010002". A key too short to hold a record still
// returns "0000" without names, so callers must test stationFm and not just the optional.
std::optional<base::Value> VTTransitCommuterViewController::convertCommuterRegistKeyForPrevNextKey(
    const std::string& key) {
  if (key.empty()) return std::nullopt;
  std::string commuterKey = "0000";
  std::optional<std::string> first, last;
  // After a head of 32 characters, records of 16: the station, four other
  // characters, the section to the next record's station, four others.
  for (std::size_t i = 32; key.size() >= 33 && i < key.size(); i += 16) {
    const auto station = group(key, i);
    // An unreadable station skips its whole record, and the walk goes on with the next one.
    if (!station || isMarker(*station)) continue;
    const base::Value record = VTSQLiteManager::sharedManager().stationDataForCode(*station);
    // A station the database does not know gives no name but its code still goes into the key, so
    // stationFm and stationTo are the first and last known stations, not necessarily the first and
    // last in the key.
    if (record["name"].isPresent()) {
      const std::string name = record["name"].text();
      if (!first) first = name;
      last = name;
    }
    commuterKey += hex4(*station);
    // The section lies 8 characters into the record and the next station 16, so the last record,
    // with nothing after it, adds its station alone.
    if (i + 12 < key.size()) {
      const auto section = group(key, i + 8);
      const auto next = group(key, i + 16);
      if (section && next && !isMarker(*next)) commuterKey += hex4(*section);
    }
  }
  base::Value out = base::Value::dictionary();
  if (first) out.set("stationFm", *first);
  if (last) out.set("stationTo", *last);
  out.set("commuterKey", commuterKey);
  return out;
}

// ---- The screen --------------------------------------------------------------------------------

void VTTransitCommuterViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  const double width = root->bounds().width();
  // Leaves 20 points for the status bar, which from iOS 7 lies over the content; the rest of the
  // layout is measured from the bar's bottom edge.
  const double top = VTSystemVersion::isAbove("7.0") ? 20 : 0;
  root->setBackgroundColor(ui::Color::white());

  navigationBar_ = VTStyle::navigationBar(width, kTitle, top);
  // The button actions capture a bare this, so they are bound to a weak pointer in case the
  // buttons outlive the screen.
  base::WeakPtr<VTTransitCommuterViewController> weak = weakFactory_.weakPtr();
  navigationBar_->topItem()->setLeftBarButtonItem(
      VTStyle::barButton("閉じる", base::bindWeak(weak, [this](auto&) { pushCloseButton(); })));
  btnRegist_ = VTStyle::barButton(kRegistTitle, base::bindWeak(weak, [this](auto&) { btnRegistDown(); }));
  navigationBar_->topItem()->setRightBarButtonItem(btnRegist_);
  root->addSubview(navigationBar_);

  const double barBottom = top + ui::NavigationBar::kHeight;
  // The two ends either side of a wave dash, the via stations under them.
  lblFmSt_ = VTStyle::label(ui::Rect(10, barBottom + 10, 130, 24), VTFont::bold(16), VTColor::text(),
                            ui::TextAlignment::Right);
  auto arrow = VTStyle::label(ui::Rect(140, barBottom + 10, 40, 24), VTFont::bold(16), VTColor::text(),
                              ui::TextAlignment::Center);
  arrow->setText("〜");
  lblToSt_ = VTStyle::label(ui::Rect(180, barBottom + 10, 130, 24), VTFont::bold(16), VTColor::text());
  lblCvSt_ = VTStyle::label(ui::Rect(10, barBottom + 36, 300, 18), VTFont::system(12),
                            ui::Color::fromRGB255(136, 136, 136), ui::TextAlignment::Center);
  root->addSubview(lblFmSt_);
  root->addSubview(arrow);
  root->addSubview(lblToSt_);
  root->addSubview(lblCvSt_);

  // The via label ends 54 points below the bar, so the table at 62 leaves a small space with the
  // dividing line in its last point.
  const double tableTop = barBottom + 62;
  root->addSubview(VTStyle::line(ui::Rect(0, tableTop - 1, width, 1)));
  lblOutOfService_ = VTStyle::multilineLabel(ui::Rect(20, tableTop + 30, width - 40, 60), VTFont::system(14),
                                             VTColor::text(), ui::TextAlignment::Center);
  lblOutOfService_->setText(kOutOfService);
  root->addSubview(lblOutOfService_);

  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, tableTop, width, root->bounds().height() - tableTop));
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // The table may ask for its contents before viewDidLoad has run; commuterList_ is still empty
  // then, and it is told of no sections.
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
  setView(root);
}

// The first pass entry's key stands for the whole route. An empty key means no registration is
// possible, and the list is dropped so the table has no sections. The pointers stored in
// commuterList_ lead into route_, so route_ must not be replaced while they are in use.
void VTTransitCommuterViewController::viewDidLoad() {
  commuterList_ = Doc::nodes(route_["commuterFareList"]);
  key_ = commuterList_.empty() ? std::string() : Doc::text((*commuterList_.front())["commuterRegistKey"]);

  if (key_.empty()) {
    commuterList_.clear();
    lblOutOfService_->setHidden(false);
    tableView_->setHidden(true);
    // No pass label can be looked up without a key, so the ends come from the search condition.
    lblFmSt_->setText(searchedFrom_);
    lblToSt_->setText(searchedTo_);
    lblCvSt_->setHidden(true);
    btnRegist_->setEnabled(false);
    return;
  }

  lblOutOfService_->setHidden(true);
  tableView_->setHidden(false);
  btnRegist_->setEnabled(true);
  labels_ = VTMyDataManager::getCommuterLabel(key_);
  const Ends ends = endsOfLabel(labels_);
  lblFmSt_->setText(ends.from);
  lblToSt_->setText(ends.to);
  lblCvSt_->setHidden(!ends.via);
  lblCvSt_->setText(ends.via.value_or(""));

  // Compares the stored pass with this route: the same key disables the button, a different one
  // changes its title to warn of overwriting, and no stored key leaves the title set in loadView.
  const base::Value registered = VTMyDataManager::sharedManager().getCommuter();
  const std::string registeredKey = registered["key"].text();
  if (registeredKey == key_) {
    btnRegist_->setTitle("登録済み");
    btnRegist_->setEnabled(false);
  } else if (!registeredKey.empty()) {
    btnRegist_->setTitle("上書き登録");
  }
  tableView_->reloadData();
}

void VTTransitCommuterViewController::pushCloseButton() { dismissViewController(true); }

// Only asks; the answer arrives in didDismissWithButtonIndex, which reads pending_. alertRow_ is
// emptied because no table row is behind this alert.
void VTTransitCommuterViewController::btnRegistDown() {
  if (key_.empty()) return;
  pending_ = Pending::Own;
  alertRow_.reset();
  ui::AlertView::make("定期登録", lblFmSt_->text() + "から" + lblToSt_->text() + "までの定期券を登録しますか？", this,
                      "閉じる", {"登録"})
      ->show();
}

// Stores the key before dismissing. The confirmation appears once the screen has gone, so its
// closure copies the message and the alert gets no delegate, leaving nothing that refers to this
// controller.
void VTTransitCommuterViewController::regist(const std::string& key, const std::string& message) {
  VTMyDataManager::sharedManager().setCommuter(key);
  dismissViewController(true, [message] { ui::AlertView::make("定期券情報", message, nullptr, "OK")->show(); });
}

// Acted on once the alert has gone, so that nothing calls back into a
// screen a registration dismisses.
void VTTransitCommuterViewController::didDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) {
  if (alertRow_) tableView_->deselectRowAtIndexPath(*alertRow_, true);
  alertRow_.reset();
  // Taken and cleared before any branch, so a cancelled alert leaves no choice behind for the next
  // one to act on.
  const Pending pending = pending_;
  pending_ = Pending::None;
  if (buttonIndex == alert.cancelButtonIndex()) return;
  if (pending == Pending::Own) {
    regist(key_, "定期区間を登録しました。");
  } else if (pending == Pending::Advice) {
    regist(advData_["commuterKey"].text(), "経路を登録しました。");
  }
}

// ---- Table -------------------------------------------------------------------------------------

std::vector<const base::Value*> VTTransitCommuterViewController::fares(int section) const {
  if (section < 0 || section >= static_cast<int>(commuterList_.size())) return {};
  return Doc::nodes((*commuterList_[section])["commuterFare"]);
}

std::vector<const base::Value*> VTTransitCommuterViewController::advices(int section) const {
  if (section < 0 || section >= static_cast<int>(commuterList_.size())) return {};
  return Doc::nodes((*commuterList_[section])["commuterAdviceList"]["commuterAdvice"]);
}

int VTTransitCommuterViewController::numberOfSectionsInTableView(ui::TableView&) {
  return static_cast<int>(commuterList_.size());
}

// Fares come first and advice after them, an order the other row methods rely on: with 3 fares and
// 2 advices there are 5 rows, and row 4 is advice 1.
int VTTransitCommuterViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(fares(section).size() + advices(section).size());
}

std::shared_ptr<ui::View> VTTransitCommuterViewController::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                          int section) {
  auto header = std::make_shared<VTLabel>(ui::Rect(0, 0, kWidth, kSectionHeaderHeight));
  header->setBackgroundColor(ui::Color::white(170.0 / 255, 0.8));
  header->setFont(VTFont::bold(14));
  header->setTextColor(ui::Color::white());
  header->setContentEdgeInsets(ui::EdgeInsets{0, 10, 0, 0});
  // A section beyond the list gets an empty type, which sectionTitle turns into its general title.
  const std::string type =
      section < static_cast<int>(commuterList_.size()) ? Doc::attrText(*commuterList_[section], "type") : "";
  header->setText(sectionTitle(type));
  return header;
}

// Advice rows grow with their wrapped comment, measured at the width left beside the mark; the
// height is rounded up so the last line is not clipped.
double VTTransitCommuterViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto fareRows = fares(indexPath.section).size();
  if (indexPath.row < static_cast<int>(fareRows)) return kFareRowHeight;
  const auto list = advices(indexPath.section);
  const std::size_t at = indexPath.row - fareRows;
  if (at >= list.size()) return kFareRowHeight;
  const double h = ui::textMetrics()
                       .sizeOfText(Doc::text((*list[at])["comment"]), adviceFont(), ui::Size(kAdviceTextWidth, 10000),
                                   ui::LineBreakMode::WordWrap)
                       .height;
  return std::max(kFareRowHeight, std::ceil(h) + kAdvicePadding);
}

std::shared_ptr<ui::TableViewCell> VTTransitCommuterViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  const auto fareList = fares(indexPath.section);
  const bool isFare = indexPath.row < static_cast<int>(fareList.size());
  // The two row kinds have separate reuse pools because their cell styles differ: a fare cell
  // needs the detail label of Value1, which is dereferenced below and which a Default cell does
  // not have.
  const char* identifier = isFare ? kFareCell : kAdviceCell;
  auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(isFare ? ui::TableViewCellStyle::Value1 : ui::TableViewCellStyle::Default,
                                               identifier);
  }
  VTStyle::plainCell(*cell);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  ui::Label& text = cell->textLabel();
  if (isFare) {
    const base::Value& fare = *fareList[indexPath.row];
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    text.setFont(VTFont::system(18));
    text.setText(Doc::text(fare["term"]));
    ui::Label& amount = *cell->detailTextLabel();
    amount.setFont(VTFont::bold(18));
    amount.setTextColor(VTColor::text());
    amount.setHighlightedTextColor(ui::Color::white());
    amount.setBackgroundColor(ui::Color::clear());
    amount.setText(Money::moneyValue(Doc::text(fare["fare"])) + "円");
  } else {
    const auto list = advices(indexPath.section);
    const std::size_t at = indexPath.row - fareList.size();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
    cell->imageView().setImage(ui::Image::imageNamed("btn_a_17_1.png"));
    cell->imageView().setHighlightedImage(ui::Image::imageNamed("btn_a_17_2.png"));
    text.setFont(adviceFont());
    text.setTextColor(VTColor::linkBlue());
    // Zero means no limit on lines, matching the unlimited wrapping assumed by the row height.
    text.setNumberOfLines(0);
    text.setLineBreakMode(ui::LineBreakMode::WordWrap);
    text.setText(at < list.size() ? Doc::text((*list[at])["comment"]) : "");
  }
  return cell;
}

std::optional<ui::IndexPath> VTTransitCommuterViewController::tableViewWillSelectRowAtIndexPath(
    ui::TableView&, ui::IndexPath indexPath) {
  // Fare rows take no touches.
  if (indexPath.row < static_cast<int>(fares(indexPath.section).size())) return std::nullopt;
  return indexPath;
}

void VTTransitCommuterViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto list = advices(indexPath.section);
  // For a fare row this unsigned subtraction would wrap to a huge number, so the test below turns
  // away fare rows as well as rows past the end.
  const std::size_t at = indexPath.row - fares(indexPath.section).size();
  if (at >= list.size()) return;
  const base::Value& advice = *list[at];
  // Remembered so the row stays selected while the alert is up and is deselected when it closes.
  alertRow_ = indexPath;
  const auto converted =
      convertCommuterRegistKeyForPrevNextKey(Doc::text(advice["routeExtendInfo"]["previousnextTrainKey"]));
  // An advice that names no route, or none whose ends the station database
  // knows, can only be read.
  if (!converted || !(*converted)["stationFm"].isPresent()) {
    // This alert has just a close button, and None makes sure its dismissal registers nothing.
    pending_ = Pending::None;
    ui::AlertView::make("定期アドバイス", Doc::text(advice["comment"]), this, "閉じる")->show();
    return;
  }
  // Kept in a member because the key is needed again when the alert is answered, after this method
  // has returned.
  advData_ = converted->clone();
  pending_ = Pending::Advice;
  ui::AlertView::make("定期アドバイス",
                      advData_["stationFm"].text() + "から" + advData_["stationTo"].text() + "までの定期券を登録しますか？",
                      this, "閉じる", {"登録"})
      ->show();
}
