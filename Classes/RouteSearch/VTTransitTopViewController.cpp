/*
 * Holds the input of a route search: two ends, via stations, a date with its type, and the search
 * mode, which lives in the navigation bar's switch. Pickers, incoming queries, the swap and the
 * shake all change that state through a few setters, after which reloadInputArea lays out the
 * stack and saveCondition writes the state to the user defaults. pushSearchButton turns it into a
 * request and a condition for the result screen. The settings form a second page beside the input,
 * and two scroll views and a page control keep each other in step through drag flags.
 */
#include "RouteSearch/VTTransitTopViewController.h"

#include <cstdio>

#include "Base/Calendar.h"
#include "Base/Url.h"
#include "Base/UserDefaults.h"
#include "Common/AddFormatter.h"
#include "Common/VTResumeKey.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTRouteSearchRequest.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTStationRecord.h"
#include "Model/VTTransitCondition.h"
#include "Model/VTTransitQuery.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTGuideViewController.h"
#include "Personal/VTSettingTransitViewController.h"
#include "Place/VTPlaceViewController.h"
#include "RouteSearch/VTMyDataTransitViewController.h"
#include "RouteSearch/VTTransitNotficationController.h"
#include "RouteSearch/VTTransitResultController.h"
#include "RouteSearch/VTTransitViewController.h"
#include "Services/Geocoder.h"
#include "UI/GestureRecognizer.h"
#include "UI/Image.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"
#include "View/border.h"

namespace {

// Indexed by the VTTransitDateType values 0 to 3, so the order has to follow them.
constexpr const char* kTypeWords[] = {"出発", "到着", "始発", "終電"};
const ui::Color kSearchBlue = ui::Color::fromRGB255(0, 136, 255);
const ui::Color kSearchNavy = ui::Color::fromRGB255(60, 84, 139);
const ui::Color kEmptyTitle = ui::Color::fromRGB255(186, 186, 186);
// The layout is built for pages of this fixed width, and the paging arithmetic in
// scrollViewDidScroll divides by it.
constexpr double kPageWidth = 320;

double degrees(double d) { return d * ui::kPi / 180; }

// The width is a minimum: 5 becomes "05", while a longer number is kept whole.
std::string zeroPadded(int value, int width = 2) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// The leading decimal integer of a text (0 when there is none).
long long integerOf(const std::string& text) { return base::Value(text).intValue(); }

}  // namespace

VTTransitTopViewController::VTTransitTopViewController()
    : viaStationModel_(std::make_shared<VTTransitViaInputModel>()) {
  viaStationModel_->setParentViewController(this);
}

VTTransitTopViewController::~VTTransitTopViewController() {
  // The manager exists only after a shake has asked for the position. Its link to this screen is
  // cut first, so no location callback arrives while the members are being destroyed.
  if (locationManager_) locationManager_->setDelegate(nullptr);
}

// ---- Views ------------------------------------------------------------------

std::shared_ptr<VTSelectStationButton> VTTransitTopViewController::makeStationButton(double y, const char* title) {
  // The button goes into inputAreaView_, which therefore has to exist before this is called.
  auto button = std::make_shared<VTSelectStationButton>(ui::Rect(0, y, kPageWidth, kStationHeight));
  button->setTitle(title);
  button->setTitleColor(kEmptyTitle);
  inputAreaView_->addSubview(button);
  return button;
}

std::shared_ptr<ui::Button> VTTransitTopViewController::makeSearchButton() {
  auto button = std::make_shared<ui::Button>(ui::Rect(112, 290, 196, 44));
  button->titleLabel().setFont(ui::Font::boldSystemFont(18));
  button->setTitleColor(ui::Color::white());
  button->setTitleColor(ui::Color::white(), ui::ControlStateHighlighted);
  button->setTitleEdgeInsets(ui::EdgeInsets(0, 8, 0, 0));
  button->addTarget([this](ui::Control&) { pushSearchButton(); }, ui::ControlEventTouchUpInside);
  return button;
}

// Builds the whole view tree by hand. The root is passed to buildPages as an argument because the
// screen has no view of its own until setView at the end.
void VTTransitTopViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());

  navigationBar_ = std::make_shared<VTNavigationBar>(ui::Rect(0, 20, kPageWidth, ui::NavigationBar::kHeight));
  navigationBar_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  auto item = std::make_shared<ui::NavigationItem>();
  auto bookmark = std::make_shared<ui::Button>(ui::Rect(0, 0, 56, 30));
  bookmark->setTitle("マイデータ");
  bookmark->titleLabel().setFont(ui::Font::boldSystemFont(11));
  bookmark->setTitleColor(VTColor::systemBlue());
  bookmark->setTitleColor(VTColor::systemBlue().withAlpha(0.4), ui::ControlStateHighlighted);
  bookmark->addTarget([this](ui::Control&) { pushBookmarkButton(); }, ui::ControlEventTouchUpInside);
  item->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(bookmark));
  navigationBar_->setItems({item});
  root->addSubview(navigationBar_);

  buildPages(*root);
  setView(root);
}

void VTTransitTopViewController::buildPages(ui::View& root) {
  // The pages take what is left between the navigation bar and the bottom bar. With a bar height
  // of 44 and a root height of 568, top is 64 and the pages are 464 high.
  const double top = 20 + ui::NavigationBar::kHeight;
  const double bottomHeight = 40;
  const double pageHeight = root.bounds().height() - top - bottomHeight;

  backgroundScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, top, kPageWidth, pageHeight));
  backgroundScrollView_->setPagingEnabled(true);
  backgroundScrollView_->setShowsHorizontalScrollIndicator(false);
  backgroundScrollView_->setShowsVerticalScrollIndicator(false);
  backgroundScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  root.addSubview(backgroundScrollView_);

  // Page 0: the input.
  inputAreaView_ = std::make_shared<ui::View>(ui::Rect(0, 0, kPageWidth, 280));
  // Clipping lets the stack pieces disappear when the shake animation drops them below this area.
  inputAreaView_->setClipsToBounds(true);
  backgroundScrollView_->addSubview(inputAreaView_);
  // The positions given to the stack here are starting values; reloadInputArea computes the real
  // ones from the dates and the number of via stations.
  depButton_ = makeStationButton(kStackMargin, kDepartureTitle);
  addStationButton_ = std::make_shared<ui::Button>(ui::Rect(kAddButtonX, 68, 130, 30));
  addStationButton_->setTitle("＋ 経由駅を追加");
  addStationButton_->titleLabel().setFont(ui::Font::boldSystemFont(13));
  addStationButton_->setTitleColor(VTColor::systemBlue());
  addStationButton_->setTitleColor(VTColor::systemBlue().withAlpha(0.4), ui::ControlStateHighlighted);
  addStationButton_->setBackgroundColor(ui::Color::white());
  addStationButton_->addTarget([this](ui::Control&) { pushAddStation(); }, ui::ControlEventTouchUpInside);
  inputAreaView_->addSubview(addStationButton_);
  arrButton_ = makeStationButton(109, kArrivalTitle);

  changeStationButton_ = std::make_shared<ui::Button>(ui::Rect(12, 290, 90, 44));
  changeStationButton_->setTitle("⇅ 入れ替え");
  changeStationButton_->titleLabel().setFont(ui::Font::boldSystemFont(14));
  changeStationButton_->setTitleColor(VTColor::systemBlue());
  changeStationButton_->setTitleColor(VTColor::systemBlue().withAlpha(0.4), ui::ControlStateHighlighted);
  changeStationButton_->setBackgroundColor(ui::Color::white());
  changeStationButton_->layer().setCornerRadius(5);
  changeStationButton_->addTarget([this](ui::Control&) { pushChangeStationButton(); }, ui::ControlEventTouchUpInside);
  backgroundScrollView_->addSubview(changeStationButton_);
  searchButton_ = makeSearchButton();
  backgroundScrollView_->addSubview(searchButton_);

  // Page 1: the route-search settings.
  settingViewController_ = std::make_shared<VTSettingTransitViewController>();
  settingViewController_->setTopViewController(this);
  // The settings screen becomes a child before its view is added, and is told of the move
  // afterwards, which is the order view controller containment expects.
  addChildViewController(settingViewController_);
  settingViewController_->view()->setFrame(ui::Rect(kPageWidth, 0, kPageWidth, pageHeight));
  settingViewController_->view()->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  backgroundScrollView_->addSubview(settingViewController_->sharedView());
  settingViewController_->didMoveToParentViewController(this);

  // The bar under the pages: the turning badge, the title strip and the page indicator.
  bottomView_ = std::make_shared<ui::View>(ui::Rect(0, top + pageHeight, kPageWidth, bottomHeight));
  bottomView_->setBackgroundColor(ui::Color::white());
  bottomView_->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
  root.addSubview(bottomView_);
  auto badge = std::make_shared<ui::Label>(ui::Rect(12, 10, 20, 20));
  badge->setText("▶");
  badge->setFont(ui::Font::systemFont(13));
  badge->setTextColor(VTColor::systemBlue());
  badge->setTextAlignment(ui::TextAlignment::Center);
  // The badge is also kept as modeView_ because scrollViewDidScroll turns it with the page offset.
  modeView_ = badge;
  bottomView_->addSubview(modeView_);
  titleScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(40, 0, 160, bottomHeight));
  titleScrollView_->setPagingEnabled(true);
  titleScrollView_->setShowsHorizontalScrollIndicator(false);
  // Two titles of 160 points make the content 320 wide. The height of 0 rules out vertical
  // scrolling.
  titleScrollView_->setContentSize(ui::Size(320, 0));
  const char* titles[] = {"乗換案内", "検索条件"};
  for (int i = 0; i < 2; ++i) {
    auto title = std::make_shared<ui::Label>(ui::Rect(160 * i, 0, 160, bottomHeight));
    title->setText(titles[i]);
    title->setFont(ui::Font::boldSystemFont(14));
    title->setTextColor(VTColor::text());
    titleScrollView_->addSubview(title);
  }
  bottomView_->addSubview(titleScrollView_);
  modeControl_ = std::make_shared<VTTransitModeControl>(ui::Rect(228, 7, 92, 26));
  modeControl_->addTarget([this](ui::Control&) { changePageAction(); }, ui::ControlEventValueChanged);
  bottomView_->addSubview(modeControl_);
}

void VTTransitTopViewController::viewDidLoad() {
  // A back item set here labels the back button of the screen pushed on top of this one, not a
  // button on this screen.
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("検索", ui::BarButtonItemStyle::Plain, {}));
  ui::View& root = *view();
  root.setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  if (ui::TableView* table = tableView()) {
    ui::EdgeInsets inset = table->contentInset();
    inset.bottom = 30;
    table->setContentInset(inset);
  }
  root.setBackgroundColor(ui::Color::fromRGB255(239, 240, 240));

  modeSegmentedControl_ = std::make_shared<VTTransitTopControl>(ui::Rect(65, 8, 190, 29));
  navigationBar_->addSubview(modeSegmentedControl_);
  // The listener is attached after the switch has made its initial selection. Were it attached
  // earlier, that event would run reloadInputArea before the via table exists.
  modeSegmentedControl_->addTarget([this](ui::Control&) { changeModeSegment(); }, ui::ControlEventValueChanged);

  bottomView_->layer().addSublayer(ui::Layer::make(ui::Rect(0, 0, kPageWidth, 0.5), VTColor::separator()));

  // Both buttons get identical handlers because a swap exchanges the two button objects. The
  // handlers find out which end was meant by comparing the sender with the current pointers at the
  // time of the tap.
  for (VTSelectStationButton* button : {depButton_.get(), arrButton_.get()}) {
    button->setBackgroundImage(ui::Image::imageWithColor(ui::Color::fromRGB255(229, 229, 229)),
                               ui::ControlStateHighlighted);
    button->setTitleColor(ui::Color::white(), ui::ControlStateHighlighted);
    button->addTarget([this](ui::Control& sender) { pushSelectStation(sender); }, ui::ControlEventTouchUpInside);
    for (ui::Button* part : {button->timeButton(), button->dateButton()}) {
      part->addTarget([this](ui::Control& sender) { pushDateButton(sender); }, ui::ControlEventTouchUpInside);
      part->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>([this](ui::GestureRecognizer& g) {
        // A long press reports several states; acting on Began alone deletes the date once per
        // press.
        if (g.state() == ui::GestureRecognizerState::Began) deleteDate();
      }));
    }
  }

  addStationButton_->layer().setCornerRadius(addStationButton_->frame().height() / 2);
  border::setBottomBorderColor(*addStationButton_, VTColor::separator(), 0.5);
  searchButton_->layer().setCornerRadius(5);
  searchButton_->setClipsToBounds(true);
  setSearchButtonMode(VTTransitSearchMode::kNormal);

  viaStationModel_->setParentViewController(this);
  // The table starts with no height. reloadInputArea gives it one row height per via station.
  viaTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, depButton_->frame().maxY() + kStackMargin, kPageWidth, 0),
                                                  ui::TableViewStyle::Plain);
  viaTableView_->setBackgroundColor(ui::Color::clear());
  viaTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  // The table stays in editing mode for good. Rows in that mode take no selection by default, so
  // the next call allows it explicitly.
  viaTableView_->setEditing(true);
  viaTableView_->setAllowsSelectionDuringEditing(true);
  viaTableView_->setBounces(false);
  viaTableView_->setRowHeight(VTTransitViaInputModel::kRowHeight);
  viaTableView_->setDelegate(viaStationModel_.get());
  viaTableView_->setDataSource(viaStationModel_.get());
  viaTableView_->setDelaysContentTouches(false);
  viaTableView_->setCanCancelContentTouches(false);
  viaTableView_->setSeparatorInset(ui::EdgeInsets());
  inputAreaView_->addSubview(viaTableView_);

  lineView_ = std::make_shared<ui::View>();
  const double depCentre = depButton_->center().y;
  // The line runs from the centre of one end button to the centre of the other, and index 0 puts
  // it behind both.
  lineView_->setFrame(ui::Rect(36, depCentre, 5, arrButton_->center().y - depCentre));
  lineView_->setBackgroundColor(ui::Color::fromRGB255(218, 222, 224));
  lineView_->layer().setCornerRadius(2.5);
  inputAreaView_->insertSubview(lineView_, 0);

  // The badge lies a quarter turned on the input page.
  modeView_->setTransform(ui::AffineTransform::makeRotation(degrees(90)));
  // Two pages wide, and a height of 0 so that the pages move sideways only.
  backgroundScrollView_->setContentSize(ui::Size(backgroundScrollView_->frame().width() * 2, 0));
  backgroundScrollView_->setScrollEnabled(true);
  backgroundScrollView_->setUserInteractionEnabled(true);
  // The delegates are set last because scrollViewDidScroll uses the badge, the title strip, the
  // page control and the stack, all of which exist by now.
  backgroundScrollView_->setDelegate(this);
  titleScrollView_->setDelegate(this);
}

// ---- Appearance ---------------------------------------------------------------

void VTTransitTopViewController::viewWillAppear(bool) { navigationBar_->setTintColor(VTColor::systemBlue()); }

void VTTransitTopViewController::viewDidAppear(bool) {
  base::UserDefaults& defaults = base::UserDefaults::standard();
  // The guide comes first and its flag is cleared at once, so it is offered one time. The early
  // return leaves the remaining steps to a later appearance.
  if (defaults.boolean(VTGuideFunction::kTransit)) {
    presentViewController(std::make_shared<VTGuideViewController>(VTGuideFunction::kTransit), true);
    defaults.set(VTGuideFunction::kTransit, false);
    return;
  }
  // The screen comes back on the input page unless isReturnSetting_ asks to stay on the settings.
  // The flag counts for one appearance and is cleared below.
  if (backgroundScrollView_->contentOffset().x > 0 && !isReturnSetting_) {
    backgroundScrollView_->setContentOffset(ui::Point(0, 0), true);
  }
  // Shake events go to the first responder, so motionEnded depends on this call.
  becomeFirstResponder();
  if (ui::TableView* table = tableView()) table->reloadData();
  isReturnSetting_ = false;
  VTResumeKey::write(VTResumeKey::kTransitTop);
}

void VTTransitTopViewController::viewWillDisappear(bool) { resignFirstResponder(); }

ui::TableView* VTTransitTopViewController::tableView() const {
  // Null until buildPages has made the settings screen, so callers check the result.
  return settingViewController_ ? settingViewController_->tableView() : nullptr;
}

VTTransitViewController* VTTransitTopViewController::transitRoot() const {
  // The root is the parent of the navigation controller when there is one, otherwise the direct
  // parent. A parent of another type gives null, and callers have to cope with that.
  ui::ViewController* parent =
      navigationController() ? navigationController()->parentViewController() : parentViewController();
  return dynamic_cast<VTTransitViewController*>(parent);
}

// ---- The condition ------------------------------------------------------------

void VTTransitTopViewController::setStationTitle(VTSelectStationButton& button, const base::Value& record,
                                                 const char* emptyTitle) {
  button.setTitle(record.isPresent() ? VTStationRecord(record).name() : std::string(emptyTitle));
}

// Changes the record and the title only. The title colour comes from reloadInputArea and the
// stored copy from saveCondition, so callers run those when they are done.
void VTTransitTopViewController::setDepStationData(base::Value record) {
  depStationData_ = std::move(record);
  setStationTitle(*depButton_, depStationData_, kDepartureTitle);
}

void VTTransitTopViewController::setArrStationData(base::Value record) {
  arrStationData_ = std::move(record);
  setStationTitle(*arrButton_, arrStationData_, kArrivalTitle);
}

void VTTransitTopViewController::setViaStationList(const base::Value& list) {
  // The model gets its own copy, so later edits of the via rows do not reach the caller's list.
  viaStationModel_->setStationList(list.clone());
}

// The identifier is the one openStationPicker handed to the picker. The via case appends without
// counting, because pushAddStation checks the limit before the picker opens. An unknown or missing
// identifier stores nothing but still lays out and saves.
void VTTransitTopViewController::selectStation(base::Value station, const std::optional<std::string>& identifier) {
  if (identifier == kDepStation) {
    setDepStationData(std::move(station));
  } else if (identifier == kArrStation) {
    setArrStationData(std::move(station));
  } else if (identifier == kAddStation) {
    viaStationModel_->mutableStationList().append(std::move(station));
  }
  reloadInputArea();
  saveCondition();
}

void VTTransitTopViewController::selectDateTypeMode(std::optional<base::Date> date, int type, int mode) {
  // Date and type are stored before the switch is set, because a changed mode fires
  // changeModeSegment at once, and that already lays out and saves. With an unchanged mode the
  // switch stays silent, so the two calls below are needed as well.
  selectDate_ = date;
  selectDateType_ = type;
  modeSegmentedControl_->setSelectedSegmentIndex(mode);
  reloadInputArea();
  saveCondition();
}

void VTTransitTopViewController::selectDate(std::optional<base::Date> date, int type) {
  selectDateTypeMode(date, type, searchMode());
}

void VTTransitTopViewController::selectDateTypeSearching(std::optional<base::Date> date, int type, bool searching) {
  selectDate(date, type);
  // The search reads the members, so it has to follow selectDate, which has just stored the new
  // date.
  if (searching) pushSearchButton();
}

void VTTransitTopViewController::deleteDateType(int type) {
  // An arrival type falls back to departure whatever was passed; otherwise the passed type is
  // stored. So 1 becomes 0, and 0 with a passed -1 becomes -1.
  selectDateType_ = selectDateType_ == VTTransitDateType::kArrival ? VTTransitDateType::kDeparture : type;
  selectDate_.reset();
  reloadInputArea();
  saveCondition();
}

// Resets ends, via stations, date and mode, then saves. Layout follows by itself only when the
// mode really changes, through the switch's event; otherwise it is left to the caller, as
// didEndFallingAnimation does.
void VTTransitTopViewController::clearInformation() {
  setDepStationData(base::Value());
  setArrStationData(base::Value());
  viaStationModel_->setStationList(base::Value::array());
  selectDate_.reset();
  selectDateType_ = VTTransitDateType::kDeparture;
  modeSegmentedControl_->setSelectedSegmentIndex(VTTransitSearchMode::kNormal);
  saveCondition();
}

void VTTransitTopViewController::changeModeSegment() {
  reloadInputArea();
  saveCondition();
}

void VTTransitTopViewController::saveCondition() {
  base::UserDefaults& defaults = base::UserDefaults::standard();
  // The defaults receive copies, so the screen's own records stay usable. An end or a date that is
  // not set is stored as an absent value.
  defaults.set(kSaveDepStation, depStationData_.clone());
  defaults.set(kSaveArrStation, arrStationData_.clone());
  defaults.set(kSaveViaStation, viaStationModel_->stationList().clone());
  defaults.set(kSaveDate, selectDate_ ? base::Value(*selectDate_) : base::Value());
  defaults.set(kSaveDateType, selectDateType_);
  defaults.set(kSaveDateMode, searchMode());
  // Zero is a valid type and a valid mode, so these flags record separately that both have been
  // written.
  defaults.set(kSaveDateTypeSaved, true);
  defaults.set(kSaveDateModeSaved, true);
}

// The pattern follows the current mode, not the type passed in: the two train modes show the day
// without a clock time. A type outside 0 to 3, such as kCleared, adds no word.
std::string VTTransitTopViewController::makeDateString(base::Date date, int type) const {
  const char* pattern =
      searchMode() == VTTransitSearchMode::kNormal ? "yyyy 年 MM 月 dd 日 HH:mm" : "yyyy 年 MM 月 dd 日";
  const std::string word = type >= 0 && type < 4 ? kTypeWords[type] : "";
  return AddFormatter::stringWithFormat(date, pattern) + " " + word;
}

// ---- Fills from elsewhere -------------------------------------------------------

base::Value VTTransitTopViewController::endForTransitQuery(const base::Value& query, bool departure) {
  // Turns one end of a query into a record: a place when the query gives a point for that end,
  // otherwise a station looked up by its code. An absent result means the end stays empty.
  const VTTransitQuery q(query);
  const char* nameKey = departure ? VTTransitQuery::kDepartureName : VTTransitQuery::kArrivalName;
  if (q.isPlace(departure)) {
    // A point that is none on the earth makes no place (the launch refuses such a query).
    const auto point = q.placeCoordinate(departure);
    if (!point) return base::Value();
    // The name is unescaped before it is cleaned, and the emptiness test comes last. A name that
    // cleaning reduces to nothing therefore also gets the default point name.
    std::string name = VTPlaceViewController::deleteString(base::url::unescape(query[nameKey].text()));
    if (name.empty()) name = kPointName;
    const svc::LocationCoordinate2D coordinate{static_cast<float>(point->latitude),
                                               static_cast<float>(point->longitude)};
    return VTPlaceViewController::placeForName(name, coordinate);
  }
  const base::Value& code = departure ? q.departure() : q.arrival();
  if (code.isAbsent()) return base::Value();
  base::Value station = VTSQLiteManager::sharedManager().stationDataForCode(code.intValue());
  // A code the station table does not know leaves the end empty.
  if (!station.isDictionary() || station.empty()) return base::Value();
  return station;
}

std::optional<VTTransitTopViewController::QueryDate> VTTransitTopViewController::dateForTransitQuery(
    const base::Value& query) {
  // Translates the query's search type into date, type and mode. Types 0 and 1 need both a date
  // and a time, types 3 and 4 only a date. Anything else gives no result, and setTransitQuery then
  // leaves the current date and mode alone.
  const VTTransitQuery q(query);
  if (query[VTTransitQuery::kSearchType].isAbsent()) return std::nullopt;
  const long long v = query[VTTransitQuery::kSearchType].intValue();
  const bool hasDate = query[VTTransitQuery::kDate].isPresent();
  const bool hasTime = query[VTTransitQuery::kTime].isPresent();
  auto read = [](const std::string& text) { return AddFormatter::dateWithFormat("yyyyMMdd HHmm", text); };
  QueryDate out;
  if ((v == 0 || v == 1) && hasDate && hasTime) {
    const long long t = integerOf(q.time());
    long long offset = 0;
    std::string time = q.time();
    // Times may run past midnight, and the surplus becomes whole days. For "2530" the offset is
    // 2530 / 2400 = 1 and the time becomes "0130"; for "4830" the offset is 2 and the time "0030".
    if (t >= 2400) {
      offset = t / 2400;
      time = zeroPadded(static_cast<int>((t / 100) % 24)) + zeroPadded(static_cast<int>(t % 100));
    }
    out.date = read(q.date() + " " + time);
    // The days are added to the parsed date, so month and year ends need no special handling. A
    // text that cannot be parsed leaves the date empty, while type and mode are still returned.
    if (out.date && offset >= 1) out.date = AddFormatter::dateByAddingDays(*out.date, static_cast<int>(offset));
    out.type = static_cast<int>(v);
    out.mode = VTTransitSearchMode::kNormal;
    return out;
  }
  if (v == 3 && hasDate) {
    // First train: the clock time agrees with the "0300" that makeSearchRequest sends in this
    // mode.
    out.date = read(q.date() + " 0300");
    out.type = VTTransitDateType::kDeparture;
    out.mode = VTTransitSearchMode::kFirstTrain;
    return out;
  }
  if (v == 4 && hasDate) {
    // Last train: makeSearchRequest replaces the clock time in this mode, so only the day of this
    // date reaches the request.
    out.date = read(q.date() + " 0259");
    out.type = VTTransitDateType::kArrival;
    out.mode = VTTransitSearchMode::kLastTrain;
    return out;
  }
  return std::nullopt;
}

// Both ends are replaced, even by an absent one. setStationDictionary differs here: it keeps an
// end that its condition does not mention.
void VTTransitTopViewController::setTransitQuery(const base::Value& query) {
  setDepStationData(endForTransitQuery(query, true));
  setArrStationData(endForTransitQuery(query, false));
  base::Value via = base::Value::array();
  for (std::size_t i = 0; i < kMaxViaStations; ++i) {
    const base::Value& code = query[VTTransitQuery::kVia[i]];
    // Skipping absent keys closes gaps: a query with only the first and third via gives a list of
    // two, in that order.
    if (code.isAbsent()) continue;
    base::Value station = VTSQLiteManager::sharedManager().stationDataForCode(code.intValue());
    // The via list holds stations only: a code the table does not know is left out.
    if (station.isDictionary() && !station.empty()) via.append(std::move(station));
  }
  if (!via.empty()) setViaStationList(via);
  if (auto date = dateForTransitQuery(query)) selectDateTypeMode(date->date, date->type, date->mode);
  saveCondition();
}

// Overlays a condition on the current input: parts it lacks stay as they are.
void VTTransitTopViewController::setStationDictionary(const base::Value& condition) {
  const VTTransitCondition c(condition);
  if (c.departure().isPresent()) setDepStationData(c.departure().clone());
  if (c.arrival().isPresent()) setArrStationData(c.arrival().clone());
  if (c.via().isPresent()) {
    setViaStationList(c.via());
    // The number of via stations decides where the add button and the arrival button go, so a new
    // list needs a new layout.
    reloadInputArea();
  }
  // A condition carries no date type, so its date counts as a departure. The mode stays as the
  // switch has it.
  if (auto date = c.date()) selectDate(*date, VTTransitDateType::kDeparture);
  saveCondition();
}

// ---- The search -----------------------------------------------------------------

base::Value VTTransitTopViewController::makeSearchRequest(const base::Value& departure, const base::Value& arrival,
                                                          const base::Value& via, std::optional<base::Date> date,
                                                          int dateType, int mode, base::Date now) {
  // Builds the request from its arguments alone, without reading the screen's members. The record
  // r is a writer over request, so each setter below changes the dictionary that is returned.
  base::Value request = base::Value::dictionary();
  const VTMutableRouteSearchRequest r(request);
  const VTStationRecord dep(departure), arr(arrival);
  r.setDeparture(dep.code());
  r.setArrival(arr.code());
  auto merge = [&request](const base::Value& pairs) {
    for (const auto& key : pairs.keys()) request.set(key, pairs[key].clone());
  };
  // A negative code marks an end that is a place rather than a station. Its parameters are merged
  // after the codes are set, so where the keys coincide the place's values win.
  if (dep.codeValue() < 0) merge(VTPlaceViewController::makePlaceParameter(departure, true));
  if (arr.codeValue() < 0) merge(VTPlaceViewController::makePlaceParameter(arrival, false));
  for (std::size_t i = 0; i < via.size() && i < kMaxViaStations; ++i) r.setVia(i, VTStationRecord(via[i]).code());

  if (date) {
    // A picked date is sent exactly as chosen; 9:05 becomes "0905". The shift to yesterday further
    // down applies only when no date was picked.
    const auto c = base::calendar::components(*date);
    r.setDate(zeroPadded(c.year, 4) + zeroPadded(c.month) + zeroPadded(c.day));
    r.setTime(zeroPadded(c.hour) + zeroPadded(c.minute));
  } else {
    const std::string hhmm = AddFormatter::stringWithFormat(now, "HHmm");
    r.setDate(AddFormatter::stringWithFormat(now, "yyyyMMdd"));
    r.setTime(hhmm);
    // A last train before 03:00 belongs to the service day that began yesterday.
    if (mode == VTTransitSearchMode::kLastTrain && integerOf(hhmm) < 300) {
      // At 01:30 the text "0130" reads as 130, which is below 300, so the request names the
      // previous day. At 03:00 the value is 300 and the day stays.
      r.setDate(AddFormatter::stringWithFormat(AddFormatter::dateByAddingDays(now, -1), "yyyyMMdd"));
    }
  }

  // The mode is applied after the date because the two train modes overwrite the time set above.
  // The date type matters in normal mode only, where anything but arrival, kCleared included,
  // means departure.
  if (mode == VTTransitSearchMode::kNormal) {
    r.setFunctionCode(VTRouteSearchRequest::kFunctionRoute);
    r.setSearchType(dateType == VTTransitDateType::kArrival ? VTRouteSearchRequest::kSearchByArrival
                                                            : VTRouteSearchRequest::kSearchByDeparture);
  } else if (mode == VTTransitSearchMode::kLastTrain) {
    r.setFunctionCode(VTRouteSearchRequest::kFunctionLastTrain);
    // The clock time is dropped in favour of a fixed one, so only the day selects the last train.
    // No search type is set in this mode.
    r.setTime("0");
  } else if (mode == VTTransitSearchMode::kFirstTrain) {
    r.setFunctionCode(VTRouteSearchRequest::kFunctionRoute);
    r.setTime("0300");
    r.setSearchType(VTRouteSearchRequest::kSearchFirstTrain);
  }
  return request;
}

// Both checks run before anything is built or recorded, so a refused search leaves no trace in the
// history.
void VTTransitTopViewController::pushSearchButton() {
  if (depStationData_.isAbsent() || arrStationData_.isAbsent()) {
    VTToast::sharedManager().showToast(kNoEndsMessage, 1.0);
    return;
  }
  // The whole records are compared, not just the names or codes.
  if (depStationData_ == arrStationData_) {
    VTToast::sharedManager().showToast(kSameEndsMessage, 1.0);
    return;
  }
  base::Value request = makeSearchRequest(depStationData_, arrStationData_, viaStationModel_->stationList(),
                                          selectDate_, selectDateType_, searchMode(), base::Date::now());
  // The condition gets copies because the input has to survive the search for the user to return
  // to.
  base::Value condition = VTTransitCondition::make(depStationData_.clone(), arrStationData_.clone());
  VTMutableTransitCondition(condition).setVia(viaStationModel_->stationList().clone());
  // The history is written while condition still holds its value, as it is moved into the result
  // screen below. It is kept even when no transit root is found to show a result.
  VTMyDataManager::sharedManager().recordTransitConditionHistory(condition);
  if (VTTransitViewController* root = transitRoot()) {
    VTTransitResultController::addViewController(*root, std::move(condition), std::move(request), base::Value(), 2);
  }
}

// ---- User actions -----------------------------------------------------------------

void VTTransitTopViewController::openStationPicker(const char* identifier, bool stationOnly) {
  // The picker is given a shared pointer to this screen as its delegate, so the screen itself has
  // to be owned by a shared_ptr.
  auto self = std::static_pointer_cast<VTTransitTopViewController>(shared_from_this());
  auto picker = VTSelectStationController::makeViewControllerDelegate(self, std::string(identifier));
  picker->setIsStationOnly(stationOnly);
  presentViewController(picker, true);
}

// Compares with the current pointers, so a button that has changed ends in a swap opens the picker
// for its new end.
void VTTransitTopViewController::pushSelectStation(ui::Control& sender) {
  if (&sender == depButton_.get()) {
    openStationPicker(kDepStation, false);
  } else if (&sender == arrButton_.get()) {
    openStationPicker(kArrStation, false);
  }
}

void VTTransitTopViewController::pushAddStation() {
  // At the limit the tap does nothing. reloadInputArea has faded the button out by then, and this
  // check covers a tap that still arrives.
  if (viaStationModel_->count() < kMaxViaStations) openStationPicker(kAddStation, true);
}

void VTTransitTopViewController::pushDateButton(ui::View& sender) {
  auto picker = ui::Nib::instantiateViewController<VTSelectDateViewController>(VTSelectDateViewController::kNibName);
  // The direct construction covers the case where no layout is registered under the nib name.
  if (!picker) picker = std::make_shared<VTSelectDateViewController>();
  picker->setDelegate(this);
  picker->setCurrentDate(selectDate_);
  // Without a date the stored type may be left over from an earlier choice, so the picker is told
  // departure instead.
  picker->setCurrentType(selectDate_ ? selectDateType_ : VTTransitDateType::kDeparture);
  // Only the arrival end's time button opens the picker for an arrival. The date buttons of the
  // train modes count as departure.
  if (&sender == arrButton_->timeButton()) {
    picker->setSelectType(VTTransitDateType::kArrival);
  } else {
    picker->setSelectType(VTTransitDateType::kDeparture);
  }
  picker->setCurrentMode(searchMode());
  picker->setMode(searchMode());
  presentViewController(picker, true);
}

void VTTransitTopViewController::deleteDate() {
  // Passing the stored type back keeps departure as it is, while an arrival falls back to
  // departure. Without a date there is nothing to delete.
  if (selectDate_) deleteDateType(selectDateType_);
}

void VTTransitTopViewController::pushBookmarkButton() {
  if (isOpened_) {
    setBookmarkOpened(false, true);
  } else {
    setBookmarkOpened(true, false);
  }
}

void VTTransitTopViewController::setBookmarkOpened(bool opened, bool) {
  // The root may be missing. The slide and the flag work without it; only the saved list is then
  // left alone.
  VTTransitViewController* root = transitRoot();
  VTMyDataTransitViewController* list = root ? root->myDataViewController() : nullptr;
  if (opened) {
    if (list) {
      list->reloadData();
      if (list->tableView()) list->tableView()->reloadData();
    }
    // Giving up first responder keeps a shake from clearing the input while the saved list is
    // open.
    resignFirstResponder();
    isOpened_ = true;
  } else {
    // Closing also ends any row editing in the list, so it does not reopen in that state.
    if (list) list->setEditing(false, true);
    becomeFirstResponder();
    isOpened_ = false;
  }
  // Inside a navigation controller the whole controller view slides, bar included, rather than
  // this screen alone.
  ui::View& moving = navigationController() ? *navigationController()->view() : *view();
  ui::View::beginAnimations("OpenBookmark");
  ui::View::setAnimationDuration(0.3);
  ui::View::setAnimationCurve(ui::AnimationCurve::EaseOut);
  // Closing sets the identity transform, so the view returns to its exact place however it was
  // moved.
  moving.setTransform(opened ? ui::AffineTransform::makeTranslation(kBookmarkOffset, 0) : ui::AffineTransform());
  // The shifted view takes no touches while the list is open, so its visible strip cannot start a
  // search or a picker.
  moving.setUserInteractionEnabled(!opened);
  ui::View::commitAnimations();
}

void VTTransitTopViewController::motionEnded(ui::EventSubtype motion, const ui::Event&) {
  if (motion == ui::EventSubtype::MotionShake) pushTest();
}

void VTTransitTopViewController::pushTest() { fallingAnimationStationButton(); }

void VTTransitTopViewController::pushTestNotification() {
  if (auto screen = ui::Nib::instantiateViewController(VTTransitNotficationController::kNibName)) {
    presentViewController(screen, true);
  }
}

// ---- The stack ---------------------------------------------------------------------

void VTTransitTopViewController::setSearchButtonMode(int mode) {
  // A mode that is neither normal nor last train gets the first-train look.
  const bool normal = mode == VTTransitSearchMode::kNormal;
  const ui::Color colour = normal ? kSearchBlue : kSearchNavy;
  searchButton_->setBackgroundImage(ui::Image::imageWithColor(colour));
  searchButton_->setBackgroundImage(ui::Image::imageWithColor(colour.withAlpha(0.8)), ui::ControlStateHighlighted);
  const char* title = normal ? "検索" : mode == VTTransitSearchMode::kLastTrain ? "終電検索" : "始発検索";
  const char* image = normal ? "ico_a_01" : mode == VTTransitSearchMode::kLastTrain ? "ico_a_03" : "ico_a_02";
  searchButton_->setTitle(title);
  searchButton_->setImage(ui::Image::imageNamed(image));
  searchButton_->setImage(ui::Image::imageNamed(image), ui::ControlStateHighlighted);
}

void VTTransitTopViewController::reloadInputArea() {
  // The rows are reloaded first, so that the table's content agrees with the height computed from
  // the same count below.
  viaTableView_->reloadData();
  for (ui::View* v : std::initializer_list<ui::View*>{depButton_.get(), arrButton_.get(), addStationButton_.get(),
                                                      lineView_.get(), viaTableView_.get()}) {
    // A frame is not meaningful under a rotation, and the shake animation leaves these views
    // rotated. The transforms are therefore reset before the frames are set.
    v->setTransform(ui::AffineTransform());
  }
  ui::View::animate(kStackDuration, [this] {
    const int mode = searchMode();
    const double width = inputAreaView_->bounds().width();

    // In the train modes the date belongs to the departure button whatever type is stored. In
    // normal mode it appears there only for type 0.
    const bool depDate = selectDate_ && (mode != VTTransitSearchMode::kNormal || selectDateType_ == 0);
    if (depDate) {
      // The word shown comes from the mode, but selectDateType_ itself stays as it is, so
      // switching back to normal mode restores the earlier meaning.
      const int type = mode == VTTransitSearchMode::kFirstTrain  ? VTTransitDateType::kFirstTrain
                       : mode == VTTransitSearchMode::kLastTrain ? VTTransitDateType::kLastTrain
                                                                 : selectDateType_;
      depButton_->dateLabel()->setText(makeDateString(*selectDate_, type));
      depButton_->dateLabel()->setAlpha(1);
    } else {
      depButton_->dateLabel()->setText("");
      depButton_->dateLabel()->setAlpha(0);
    }
    const double depHeight = depDate ? kStationHeightWithDate : kStationHeight;
    depButton_->setFrame(ui::Rect(0, kStackMargin, width, depHeight));

    const std::size_t n = viaStationModel_->count();
    // The stack is computed from top to bottom, each piece from the one above. Without via
    // stations the table has no height and takes no room.
    viaTableView_->setFrame(
        ui::Rect(0, depHeight + 2 * kStackMargin, width, VTTransitViaInputModel::kRowHeight * static_cast<double>(n)));

    ui::Rect add = addStationButton_->frame();
    add.origin.x = kAddButtonX;
    // The table brings its own extra margin. With margin m, departure height h and rows of height
    // r, two via stations put the add button at h + 3m + 2r; with none it sits at h + 2m.
    add.origin.y = n >= 1 ? depHeight + 3 * kStackMargin + VTTransitViaInputModel::kRowHeight * static_cast<double>(n)
                          : depHeight + 2 * kStackMargin;
    addStationButton_->setFrame(add);
    double next;
    // When the via list is full the add button fades out and the arrival button moves up into its
    // place. Otherwise the arrival follows one margin below the add button.
    if (n >= kMaxViaStations) {
      addStationButton_->setAlpha(0);
      next = add.y();
    } else {
      addStationButton_->setAlpha(1);
      next = add.y() + add.height() + kStackMargin;
    }

    // This cannot hold together with depDate: it needs normal mode and the arrival type, where
    // depDate asks for type 0. The date is therefore shown at one end at most.
    const bool arrDate =
        selectDateType_ == VTTransitDateType::kArrival && selectDate_ && mode == VTTransitSearchMode::kNormal;
    if (arrDate) {
      arrButton_->dateLabel()->setText(makeDateString(*selectDate_, VTTransitDateType::kArrival));
      arrButton_->dateLabel()->setAlpha(1);
    } else {
      arrButton_->dateLabel()->setText("");
      arrButton_->dateLabel()->setAlpha(0);
    }
    arrButton_->setFrame(ui::Rect(0, next, width, arrDate ? kStationHeightWithDate : kStationHeight));

    depButton_->setTitleColor(depStationData_.isPresent() ? VTColor::text() : kEmptyTitle);
    arrButton_->setTitleColor(arrStationData_.isPresent() ? VTColor::text() : kEmptyTitle);

    const bool normal = mode == VTTransitSearchMode::kNormal;
    // Normal mode needs a clock time at either end. The train modes need only a day, so the
    // departure's date button replaces both time buttons and the arrival has none.
    depButton_->timeButton()->setAlpha(normal ? 1 : 0);
    arrButton_->timeButton()->setAlpha(normal ? 1 : 0);
    depButton_->dateButton()->setAlpha(normal ? 0 : 1);
    arrButton_->dateButton()->setAlpha(0);
    setSearchButtonMode(mode);

    // Both end frames are final at this point, so the line meets the new centres.
    const double depCentre = depButton_->center().y;
    lineView_->setFrame(ui::Rect(36, depCentre, 5, arrButton_->center().y - depCentre));
  });
}

// ---- Swap -------------------------------------------------------------------------------

void VTTransitTopViewController::pushChangeStationButton() {
  // A second swap during the animation would start from moving buttons. The flag is released in
  // finishChangeStation.
  if (isChangeAnimated_) return;
  isChangeAnimated_ = true;
  const ui::TimingFunction timing(0.5, 0.8, 0.5, 0.8);
  const ui::Rect d = depButton_->frame(), a = arrButton_->frame();

  // The departure button travels from s over f to e. At x = 0 and width 320, f.x is 500, which
  // puts the button's left edge at 340, just off the right side of the page, so the two buttons
  // pass each other unseen.
  const ui::Point s(d.x() + d.width() / 2, d.y() + d.height() / 2);
  const ui::Point f(d.x() + 1.5 * d.width() + 20, d.height() / 2 + (a.y() - d.y()) / 2);
  // Half of the moving button's own height is added, so its top edge lands where the other
  // button's top was, even when their heights differ because of a date.
  const ui::Point e(a.x() + d.width() / 2, a.y() + d.height() / 2);
  ui::BezierPath down;
  down.moveTo(s).curveTo(f, s, ui::Point(f.x, s.y)).curveTo(e, f, ui::Point(f.x, e.y));
  auto switchDown = ui::KeyframeAnimation::position(down, kSwapDuration);
  switchDown->setTimingFunction(timing);
  depButton_->layer().addAnimation(switchDown, "switchDown");
  // The animation moves the layer only for show. Setting the centre as well keeps the button at
  // the end point once the animation is removed.
  depButton_->setCenter(e);

  const ui::Point s2(a.x() + a.width() / 2, a.y() + a.height() / 2);
  // The arrival button swings out the other way: at x = 0 and width 320 its centre reaches -180,
  // so its right edge is at -20.
  const ui::Point f2(a.x() - a.width() / 2 - 20, a.height() / 2 + (a.y() - d.y()) / 2);
  const ui::Point e2(d.x() + a.width() / 2, d.y() + a.height() / 2);
  ui::BezierPath up;
  up.moveTo(s2).curveTo(f2, s2, ui::Point(f2.x, s2.y)).curveTo(e2, f2, ui::Point(f2.x, e2.y));
  auto switchUp = ui::KeyframeAnimation::position(up, kSwapDuration);
  switchUp->setTimingFunction(timing);
  // Only this animation has a delegate, so the swap is completed once. Both run for the same
  // duration.
  switchUp->setDelegate(this);
  switchUp->setIdentifier("switchUp");
  arrButton_->layer().addAnimation(switchUp, "switchUp");
  arrButton_->setCenter(e2);

  // The half turn ends with the line looking as it did at the start, so nothing has to be reset.
  lineView_->layer().addAnimation(ui::KeyframeAnimation::rotation({0, ui::kPi / 2, ui::kPi}, kSwapDuration), "rolling");
  // The journey now runs the other way, so the via stations reverse too: A, v, w, B becomes B, w,
  // v, A.
  viaStationModel_->reverseStationListTableView(*viaTableView_);
}

void VTTransitTopViewController::animationDidStop(const ui::KeyframeAnimation& anim, bool) {
  if (anim.identifier() == "switchUp") finishChangeStation();
}

void VTTransitTopViewController::finishChangeStation() {
  // The buttons have already changed places on screen. Swapping the pointers along with the
  // records makes depButton_ the upper one again, so the layout below does not throw them back.
  std::swap(depButton_, arrButton_);
  std::swap(depStationData_, arrStationData_);
  // Each button already shows its station's name, but an empty one still shows the prompt of its
  // old end. Setting both titles corrects that.
  setStationTitle(*depButton_, depStationData_, kDepartureTitle);
  setStationTitle(*arrButton_, arrStationData_, kArrivalTitle);
  // A picked time stays with its station: a departure time at A becomes an arrival time at A once
  // A is the arrival. Without a date the type is left alone.
  if (selectDate_) {
    selectDateType_ =
        selectDateType_ == VTTransitDateType::kDeparture ? VTTransitDateType::kArrival : VTTransitDateType::kDeparture;
  }
  reloadInputArea();
  isChangeAnimated_ = false;
  saveCondition();
}

// ---- Shake --------------------------------------------------------------------------------

void VTTransitTopViewController::fallingAnimationStationButton() {
  // A shake during a running fall is ignored; the flag is released when the pieces have been laid
  // out again.
  if (isFallingAnimated_) return;
  isFallingAnimated_ = true;
  ui::View::beginAnimations("FallingAnimation");
  ui::View::setAnimationDuration(kFallDuration);
  ui::View::setAnimationCurve(ui::AnimationCurve::EaseIn);
  // The handler is bound to a weak pointer, so it does not run on a screen that has gone before
  // the fall ends.
  ui::View::setAnimationDidStopHandler(
      base::bindWeak(weakFactory_.weakPtr(), [this](const std::string&, bool) { didEndFallingAnimation(); }));
  // The targets at y = 600 and 700 lie far below the 280-point input area, which clips, so each
  // piece falls out of sight.
  depButton_->setCenter(ui::Point(160, 700));
  depButton_->setTransform(ui::AffineTransform::makeRotation(degrees(179)));
  arrButton_->setCenter(ui::Point(200, 700));
  arrButton_->setTransform(ui::AffineTransform::makeRotation(degrees(-140)));
  addStationButton_->setCenter(ui::Point(200, 700));
  addStationButton_->setTransform(ui::AffineTransform::makeRotation(degrees(-90)));
  lineView_->setCenter(ui::Point(250, 700));
  lineView_->setTransform(ui::AffineTransform::makeRotation(degrees(140)));
  viaTableView_->setCenter(ui::Point(160, 600));
  viaTableView_->setTransform(ui::AffineTransform::makeRotation(degrees(100)));
  ui::View::commitAnimations();
}

void VTTransitTopViewController::didEndFallingAnimation() {
  // The input is changed while the pieces are out of sight.
  shakeRule();
  for (ui::View* v : std::initializer_list<ui::View*>{depButton_.get(), arrButton_.get(), addStationButton_.get(),
                                                      lineView_.get(), viaTableView_.get()}) {
    // From above the top edge, the layout that follows animates the pieces down into place. It
    // also undoes their rotation.
    v->setCenter(ui::Point(160, -300));
  }
  reloadInputArea();
  isFallingAnimated_ = false;
}

void VTTransitTopViewController::shakeRule() {
  // A shake on an input that holds anything only clears it. Filling takes a shake on an empty
  // input.
  if (depStationData_.isPresent() || arrStationData_.isPresent() || viaStationModel_->count() > 0 || selectDate_) {
    clearInformation();
    return;
  }
  // The type is remembered first because clearInformation resets it. Clearing is still useful with
  // an empty input, as it also returns the mode to normal.
  const int rememberedType = selectDateType_;
  clearInformation();
  // A non-zero type is something to clear first; the next shake fills the input.
  if (rememberedType != VTTransitDateType::kDeparture) return;
  if (!svc::LocationManager::locationServicesEnabled()) {
    VTToast::sharedManager().showToast(kNoLocationServiceMessage, 1.0);
    // Without a position only the arrival can be suggested; the departure stays empty.
    setFirstSavedStationAsArrival();
    return;
  }
  locateForShake();
}

// The manager is made on first need and then kept. The first call asks for permission and the
// updates start from didChangeAuthorizationStatus; later calls start the updates directly.
void VTTransitTopViewController::locateForShake() {
  const bool first = !locationManager_;
  if (first) {
    locationManager_ = std::make_unique<svc::LocationManager>();
    locationManager_->setDesiredAccuracy(svc::kLocationAccuracyNearestTenMeters);
  }
  if (!isSearchLocation_) {
    isSearchLocation_ = true;
    // Setting the delegate reports the permission as it stands; a granted one starts the updates.
    if (first) locationManager_->setDelegate(this);
    locationManager_->requestWhenInUseAuthorization();
  } else {
    locationManager_->startUpdatingLocation();
  }
}

void VTTransitTopViewController::didChangeAuthorizationStatus(svc::LocationManager& manager,
                                                              svc::AuthorizationStatus status) {
  // Any other status, such as not yet decided or denied, starts nothing.
  if (status == svc::AuthorizationStatus::authorizedAlways || status == svc::AuthorizationStatus::authorizedWhenInUse) {
    manager.startUpdatingLocation();
  }
}

void VTTransitTopViewController::didUpdateLocations(svc::LocationManager& manager,
                                                    const std::vector<svc::Location>& locations) {
  if (locations.empty()) return;
  // One position is enough, so the updates stop before it is used. The last entry is taken because
  // it is the most recent.
  manager.stopUpdatingLocation();
  locationFound(locations.back());
}

void VTTransitTopViewController::didUpdateToLocation(svc::LocationManager& manager, const svc::Location& newLocation,
                                                     const std::optional<svc::Location>&) {
  // This callback delivers a single position instead of a list and continues the same way.
  manager.stopUpdatingLocation();
  locationFound(newLocation);
}

void VTTransitTopViewController::didFailWithError(svc::LocationManager& manager, const svc::Error&) {
  manager.stopUpdatingLocation();
  VTToast::sharedManager().showToast(kNoLocationMessage, 1.0);
  // A failed fix still suggests an arrival, as when location services are off.
  setFirstSavedStationAsArrival();
}

void VTTransitTopViewController::locationFound(const svc::Location& location) {
  const svc::LocationCoordinate2D coordinate = location.coordinate();
  // The address arrives later, so the callback is bound to a weak pointer and dropped when the
  // screen has gone by then. The coordinate is captured by value for the same reason.
  svc::Geocoder().reverseGeocodeLocation(
      location, base::bindWeak(weakFactory_.weakPtr(), [this, coordinate](const std::vector<svc::Placemark>& placemarks,
                                                                          const std::optional<svc::Error>& error) {
        if (error) {
          VTToast::sharedManager().showToast(kNoAddressMessage, 1.0);
          setFirstSavedStationAsArrival();
          return;
        }
        // A reply without an error but without an address changes nothing, not even the arrival.
        if (placemarks.empty()) return;
        for (const svc::Placemark& p : placemarks) {
          std::string address;
          for (const std::string* part :
               {&p.administrativeArea, &p.subAdministrativeArea, &p.locality, &p.thoroughfare}) {
            address += *part;
          }
          // The suffix is added only to a non-empty address, so an unknown one stays empty instead
          // of consisting of the suffix alone.
          if (!address.empty()) address += "周辺";
          std::erase(address, ' ');
          char latitude[32], longitude[32];
          // The record takes coordinates as text; "%f" writes six decimals.
          std::snprintf(latitude, sizeof latitude, "%f", coordinate.latitude);
          std::snprintf(longitude, sizeof longitude, "%f", coordinate.longitude);
          base::Value point = base::Value::dictionary();
          const VTMutablePlaceRecord record(point);
          record.setAddress(address);
          record.setLatitude(latitude);
          record.setLongitude(longitude);
          // Each placemark goes in as the departure, so with several the last one remains. The
          // call also lays out and saves.
          selectStation(VTPlaceViewController::placeForPlace(point), std::string(kDepStation));
        }
        setFirstSavedStationAsArrival();
      }));
}

void VTTransitTopViewController::setFirstSavedStationAsArrival() {
  // The list is asked for with false, so it is not limited to stations and the suggested arrival
  // may be a place.
  base::Value saved = VTMyDataManager::sharedManager().getStationBookmarkListIsStationOnly(false);
  // With no saved entry the arrival stays as it is.
  if (saved.isArray() && !saved.empty()) selectStation(saved[0].clone(), std::string(kArrStation));
}

// ---- Pages ----------------------------------------------------------------------------------

void VTTransitTopViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  // Records which scroll view the user is moving. Scrolling set off by code does not pass through
  // here, which is how scrollViewDidScroll tells leader from follower.
  if (&scrollView == backgroundScrollView_.get()) pageScrollerDragged_ = true;
  if (&scrollView == titleScrollView_.get()) titleStripDragged_ = true;
}

void VTTransitTopViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // Each scroll view moves the other, and the flags stop the echo. When the pages lead, the
  // strip's own event finds titleStripDragged_ false and ends there; when the strip leads, the
  // pages do not write back to it.
  if (&scrollView == backgroundScrollView_.get()) {
    const double x = scrollView.contentOffset().x;
    if (pageScrollerDragged_ || pageChangeInProgress_) {
      // Offsets are scaled by width: with pages of 320 and a strip of 160, a page offset of 160
      // moves the strip to 80.
      titleScrollView_->setContentOffset(ui::Point(x / kPageWidth * titleScrollView_->frame().width(), 0));
    }
    // The badge turns in proportion to the offset: 90 degrees at x = 0, 45 at x = 160 and 0 at x =
    // 320.
    modeView_->setTransform(ui::AffineTransform::makeRotation(degrees((kPageWidth - x) / kPageWidth * 90)));
    // While the page control itself started the move, its mode is already the target. Writing the
    // passing page back would undo the choice halfway.
    if (!pageChangeInProgress_) {
      const double width = scrollView.frame().width();
      int page = static_cast<int>(x / width);
      // Rounds to the nearer page: at x = 200 the quotient gives page 0, and the remaining 200 is
      // more than 160, so the page is 1. Exactly 160 still counts as page 0.
      if (x - kPageWidth * page > kPageWidth / 2) ++page;
      modeControl_->setCurrentMode(page);
      reloadInputArea();
    }
  } else if (&scrollView == titleScrollView_.get() && titleStripDragged_) {
    // The reverse scaling: a strip offset of 80 out of 160 puts the pages at 160 out of 320.
    const double x = scrollView.contentOffset().x / scrollView.frame().width() * backgroundScrollView_->frame().width();
    backgroundScrollView_->setContentOffset(ui::Point(x, 0));
  }
}

void VTTransitTopViewController::changePageAction() {
  // Set before the offset changes, because the scroll events of this move already have to find it.
  pageChangeInProgress_ = true;
  backgroundScrollView_->setContentOffset(
      ui::Point(backgroundScrollView_->frame().width() * modeControl_->currentMode(), 0), true);
  reloadInputArea();
}

// All three flags are cleared together when a movement ends. A flag left standing would make the
// next scroll follow the wrong leader or keep the page control from updating.
void VTTransitTopViewController::clearPageFlags() {
  pageScrollerDragged_ = false;
  titleStripDragged_ = false;
  pageChangeInProgress_ = false;
}

// Animated moves started by code end here, such as the one from changePageAction or the return to
// the input page in viewDidAppear.
void VTTransitTopViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { clearPageFlags(); }

// A drag that ends by slowing down to a page ends the same way.
void VTTransitTopViewController::scrollViewDidEndDecelerating(ui::ScrollView&) { clearPageFlags(); }
