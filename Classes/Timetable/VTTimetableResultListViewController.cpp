/*
 * Fetches a station's or bus stop's timetable, or takes a stored reply, and lists the departures
 * of one day type in a table with a section per hour. A reply is parsed into result_, loaded into
 * document_, drawn, and then recorded in the history and in the last-result file. The day types in
 * document_ point into result_, so document_ is cleared before a new reply is put there. The
 * segmented control alone holds the chosen day: the table callbacks, the labels and the mail ask
 * for it anew through selectedDay() or currentTimetable(). kind_ separates bus from train in the
 * texts, the filter, the banners and the screen a tap opens.
 */
#include "Timetable/VTTimetableResultListViewController.h"

#include <cstdio>

#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/Log.h"
#include "BuildSettings.h"
#include "Common/VTResumeKey.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrainDocManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "Reminder/VTMailToManager.h"
#include "Timetable/VTTimetableFilterViewController.h"
#include "Timetable/VTTimetableResultInfoViewController.h"
#include "Timetable/VTTimetableTrainViewController.h"
#include "UI/Image.h"
#include "UI/ImageView.h"
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "UI/Storyboard.h"
#include "View/ScreenImage.h"
#include "View/VTLabel.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"
#include "View/border.h"

namespace {
using Doc = VTRouteDocument;

const ui::Color kBackground = ui::Color::fromRGB255(251, 251, 251);
const ui::Color kTableBackground = ui::Color::fromRGB255(239, 240, 240);
const ui::Color kSectionBackground = ui::Color::fromRGB255(170, 170, 170).withAlpha(0.7);
// The platform's dark text colour.
const ui::Color kDarkText = ui::Color::black();
const ui::Color kRevisionText = ui::Color::fromRGB255(82, 88, 95);
constexpr const char* kDepartureCell = "TrainCell2";
constexpr const char* kMessageCell = "ErrCell";
constexpr const char* kBannerCell = "CellDFP";
constexpr double kToastDuration = 1;
constexpr double kRefusedToastDuration = 4;

// A departure row: the first-train mark, the time and two lines of text.
class DepartureCell : public ui::TableViewCell {
 public:
  DepartureCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kDepartureCell) {
    setBackgroundView(VTStyle::view(bounds(), ui::Color::white()));
    setSelectedBackgroundView(VTStyle::view(bounds(), VTColor::systemBlue()));
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    border::setBottomBorderColor(*this, VTColor::rowLine(), 0.5);
    mark = VTStyle::imageView(ui::Rect(6, 6, 12, 32), "ico_a_11");
    time = VTStyle::label(ui::Rect(22, 0, 60, 43), VTFont::light(23), VTColor::text(), ui::TextAlignment::Right);
    upper = VTStyle::label(ui::Rect(88, 7, 170, 15), VTFont::bold(13), VTColor::text());
    lower = VTStyle::label(ui::Rect(88, 23, 170, 15), VTFont::system(13), VTColor::text());
    // The selected background is blue, so the dark texts turn white while the row is highlighted.
    for (const auto& label : {time, upper, lower}) label->setHighlightedTextColor(ui::Color::white());
    contentView().addSubview(mark);
    contentView().addSubview(time);
    contentView().addSubview(upper);
    contentView().addSubview(lower);
  }
  std::shared_ptr<ui::ImageView> mark;
  std::shared_ptr<ui::Label> time, upper, lower;
};

// The segments' look: an outlined rounded square, the same filled, and a thin divider, all in blue.
void styleSegments(ui::SegmentedControl& control) {
  const ui::Color blue = VTColor::systemBlue();
  // One small view is drawn into an image twice, first as an outline and then filled with blue,
  // which gives both segment backgrounds the same shape.
  auto scratch = std::make_shared<ui::View>(ui::Rect(0, 0, 25, 25));
  scratch->setBackgroundColor(ui::Color::clear());
  border::setCornerRadius(*scratch, 5);
  border::setBorderColor(*scratch, blue, 1);
  // Ten points at the left and right stay unstretched, which covers the 5-point corners; of the 25
  // points of width only the middle 5 stretch. The control is laid out 25 points high, like the
  // image, so the corners keep their shape.
  const ui::EdgeInsets caps(0, 10, 0, 10);
  auto normal = ScreenImage::screenImage(*scratch)->resizableImage(caps, ui::ImageResizingMode::Stretch);
  scratch->setBackgroundColor(blue);
  auto selected = ScreenImage::screenImage(*scratch)->resizableImage(caps, ui::ImageResizingMode::Stretch);
  auto divider = ui::Image::imageWithColor(blue, ui::Size(1, 10));
  control.setTintColor(blue);
  control.setBackgroundImage(normal, ui::ControlStateNormal);
  control.setBackgroundImage(selected, ui::ControlStateSelected);
  // Three pairs are enough: one segment is selected at a time, so two selected ones never stand
  // side by side.
  control.setDividerImage(divider, ui::ControlStateNormal, ui::ControlStateNormal);
  control.setDividerImage(divider, ui::ControlStateSelected, ui::ControlStateNormal);
  control.setDividerImage(divider, ui::ControlStateNormal, ui::ControlStateSelected);
  ui::TextAttributes on;
  on.font = VTFont::bold(13);
  on.color = ui::Color::white();
  on.shadowOffset = ui::Size(0, 0);
  control.setTitleTextAttributes(on, ui::ControlStateSelected);
  ui::TextAttributes off = on;
  off.color = blue;
  control.setTitleTextAttributes(off, ui::ControlStateNormal);
}

void setButtonImages(ui::Button* button, const char* normal, const char* highlighted) {
  // The bus list has no third toolbar button, yet viewDidLoad(), viewWillAppear() and
  // viewDidAppear() pass it here regardless, so a null button has to be accepted.
  if (!button) return;
  button->setImage(ui::Image::imageNamed(normal), ui::ControlStateNormal);
  button->setImage(ui::Image::imageNamed(highlighted), ui::ControlStateHighlighted);
}
}  // namespace

VTTimetableResultListViewController::VTTimetableResultListViewController(const VTTimetableKind& kind)
    : kind_(kind), document_(kind.isBus) {}

// ---- Request and reply ---------------------------------------------------------------

base::Value VTTimetableResultListViewController::makeEngineParameter(const base::Value& params) const {
  return VTStationTimetableDocument::makeEngineParameter(params, kind_.isBus, base::Date::now());
}

void VTTimetableResultListViewController::veloraEngineRequest(const base::Value& params) {
  // `params` can be params_ itself, as on a reload. The new request is complete before the
  // assignment replaces the old one, and from then on params_ is what gets saved, recorded and
  // handed to the next screens.
  params_ = makeEngineParameter(params);
  // The reply is handled even after the list left: the request keeps it alive until then.
  auto self = std::static_pointer_cast<VTTimetableResultListViewController>(shared_from_this());
  VTNetworkManager::sharedManager()
      .setHttpRequestQueue(VTAuthApiRequestQueue::getRequestQueueWithDictionary(params_, self, kind_.requestIdentifier))
      .requestStart();
}

void VTTimetableResultListViewController::httpResponse(const std::string& body,
                                                       const std::shared_ptr<VTNetworkRequestQueue>& request) {
  // The request was queued under the kind's identifier; a reply to anything else is ignored.
  if (request->identifier != kind_.requestIdentifier) return;
  if (body.empty()) {
    // This returns before anything is cleared, so a list that fail() does not pop keeps its
    // earlier timetable.
    fail(kNoBody, kToastDuration);
    return;
  }
  // The day types point into the reply that is being replaced.
  document_.clear();
  result_ = base::json::parse(body);
  // A refusal is told apart before the success test because it has its own message, shown for 4
  // seconds where the other failures get 1.
  if (Doc::isRefused(result_)) {
    fail(kRefused, kRefusedToastDuration);
    return;
  }
  if (Doc::isSuccess(result_)) {
    drawTimetable();
    return;
  }
  // A body that is not JSON, or a reply without a status, tells the table's
  // default message rather than an empty toast.
  fail(VTTrainDocManager::errorMessageForDocument(VTTrainDocManager::ErrorTable::Timetable, result_).value_or(""),
       kToastDuration);
}

void VTTimetableResultListViewController::httpResponseError(const base::http::Error&,
                                                            const std::shared_ptr<VTNetworkRequestQueue>&) {
  // The list stays as it was; the user may reload.
}

// Shows the message and goes back one screen, but only while this list is the top one. A reply can
// arrive after the user has left or opened a departure, and an unconditional pop would then close
// some other screen.
void VTTimetableResultListViewController::fail(const std::string& message, double duration) {
  VTToast::sharedManager().showToast(message, duration);
  ui::NavigationController* navigation = navigationController();
  if (navigation && navigation->topViewController() == this) navigation->popViewController(true);
}

// ---- Drawing -----------------------------------------------------------------------

void VTTimetableResultListViewController::drawTimetable() {
  if (!result_.isDictionary()) return;
  // The order counts. Loading fills document_, from which the day is chosen; the chosen segment
  // decides what the reload shows; the scroll needs the reloaded sections. Saving comes last and
  // takes the name from the station label that loadTimetable() has set.
  loadTimetable();
  defualtWeek();
  if (tableView_) tableView_->reloadData();
  defualtScrollPosition();
  recordShown();
  saveLastResult();
}

void VTTimetableResultListViewController::loadTimetable() {
  if (!result_.isDictionary()) return;
  // Only the train list filters. The bus list passes an empty filter whatever filter_ holds. The
  // labels are skipped when they do not exist yet, so the reply can be loaded without a view.
  document_.load(result_, kind_.isBus ? VTTimetableFilter{} : filter_);
  if (stationLabel_) stationLabel_->setText(document_.stationName());
  if (lineLabel_) lineLabel_->setText(document_.lineName());
}

void VTTimetableResultListViewController::defualtWeek() {
  if (!result_.isDictionary()) return;
  // The holiday lookup goes in as a function, which leaves the choice of the day type to the
  // document and the database access here.
  const auto today = document_.defaultWeek(result_, base::Date::now(), [](base::Date date) {
    return VTSQLiteManager::sharedManager().checkHoliday(date);
  });
  if (today && segmentedControl_) segmentedControl_->setSelectedSegmentIndex(static_cast<int>(*today));
  // With no day type for today the segment is left alone, and the labels are tried with the
  // weekday entry.
  const VTDayType shown = today.value_or(VTDayType::Weekday);
  // Without a direction entry for the day both labels stay as they were.
  if (document_.direction(shown)) showDayLabels(shown);
}

// An absent day type empties the labels, which is how changeWeekSegment() clears them when no
// segment is chosen. The bus list has no revision date.
void VTTimetableResultListViewController::showDayLabels(const std::optional<VTDayType>& type) {
  if (directionLabel_) directionLabel_->setText(type ? document_.directionName(*type) : "");
  if (revisionDateLabel_ && !kind_.isBus) revisionDateLabel_->setText(type ? document_.revisionText(*type) : "");
}

void VTTimetableResultListViewController::defualtScrollPosition() {
  if (!tableView_ || tableView_->numberOfSections() == 0) return;
  // Each group of the day is one table section, so the group and row found here serve as section
  // and row unchanged. The next departure lands at the top of the table, without animation because
  // the table has only just been filled.
  const auto [group, row] = VTStationTimetableDocument::nextDeparture(currentTimetable(), base::Date::now());
  tableView_->scrollToRowAtIndexPath(ui::IndexPath(group, row), ui::TableViewScrollPosition::Top, false);
}

void VTTimetableResultListViewController::recordShown() {
  VTStationTimetableStore::recordHistory(kind_, params_, result_);
  // The toast appears only if the store reports that it changed the bookmark; the history above is
  // recorded on each drawing.
  if (isBookmarked_ && VTStationTimetableStore::updateBookmark(kind_, params_, result_)) {
    VTToast::sharedManager().showToast(VTStationTimetableStore::kUpdated, kToastDuration);
  }
}

void VTTimetableResultListViewController::saveLastResult() {
  if (!result_.isDictionary()) return;
  base::Value archive = base::Value::dictionary({{"result", result_.clone()}, {"params", params_.clone()}});
  const std::string name = stationLabel_ ? stationLabel_->text() : document_.stationName();
  // An empty name is left out of the archive, so whoever reads the file has to cope with a missing
  // "name".
  if (!name.empty()) archive.set("name", name);
  // A failed write keeps the older file; nothing is reported.
  base::archive::writeFile(base::Paths::join(base::Paths::documents(), kind_.lastResultFile), archive);
}

// The segments 平日, 土曜 and 休日 have the indexes 0, 1 and 2, and these are the values of the day
// types too: defualtWeek() casts the other way. Reordering either one breaks both casts. An index
// outside that range gives no day, and the callers then act as for a day without a timetable.
std::optional<VTDayType> VTTimetableResultListViewController::selectedDay() const {
  const int index = selectedSegment();
  if (index < 0 || index > 2) return std::nullopt;
  return static_cast<VTDayType>(index);
}

int VTTimetableResultListViewController::selectedSegment() const {
  return segmentedControl_ ? segmentedControl_->selectedSegmentIndex() : ui::SegmentedControl::kNoSegment;
}

// Null when no day is chosen or the document has none for it. Callers fetch the pointer each time
// and do not keep it, since document_ is cleared and loaded again with each new reply.
const VTDayTimetable* VTTimetableResultListViewController::currentTimetable() const {
  const auto day = selectedDay();
  return day ? document_.day(*day) : nullptr;
}

const base::Value* VTTimetableResultListViewController::currentDirectionWeek() const {
  const auto day = selectedDay();
  return day ? document_.direction(*day) : nullptr;
}

// The table's switch between departures and the message row. A missing day and a day with no
// groups left, for instance after filtering, both count as none. The callbacks test this before
// they dereference currentTimetable().
bool VTTimetableResultListViewController::hasGroups() const {
  const VTDayTimetable* day = currentTimetable();
  return day && !day->groups.empty();
}

// ---- Actions -----------------------------------------------------------------------

void VTTimetableResultListViewController::pushReloadButton() {
  // Emptied before the table reloads, so the old departures vanish at once and the message row
  // stands in their place until the reply comes. The train list keeps result_ meanwhile, so a save
  // still stores the earlier reply.
  document_.clear();
  // The bus list drops its reply at once, so a save before the new one arrives has nothing to save.
  if (kind_.isBus) result_ = base::Value();
  if (tableView_) tableView_->reloadData();
  veloraEngineRequest(params_);
}

void VTTimetableResultListViewController::changeWeekSegment() {
  // The control already holds the new day, so reloading is enough: the callbacks look the
  // timetable up again. The scroll position is not set here, only after a drawing.
  tableView_->reloadData();
  showDayLabels(selectedDay());
}

void VTTimetableResultListViewController::pushToolBarButton(int tag) {
  if (tag == kShareTag) {
    // The member keeps hold of the sheet after this method returns; the answer arrives in
    // clickedButtonAtIndex(), which knows the sheet by its tag.
    shareSheet_ = ui::ActionSheet::make(kShareTitle, this, kShareClose, "", {kShareMail});
    shareSheet_->setTag(kShareTag);
    // The sheet lies over the whole tab container, tab bar included.
    ui::ViewController* root = this;
    while (root->parentViewController()) root = root->parentViewController();
    shareSheet_->showInView(root->view());
  } else if (tag == kSaveTag) {
    // save() returns the text to show, so its outcome is told by the toast alone.
    VTToast::sharedManager().showToast(VTStationTimetableStore::save(kind_, params_, result_), kToastDuration);
  }
}

void VTTimetableResultListViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  // Index 0 is the mail entry, the one choice besides closing.
  if (sheet.tag() != kShareTag || buttonIndex != 0) return;
  // The shown day only, without what the filter hides.
  const VTDayTimetable* day = currentTimetable();
  const base::Value timetable = day ? day->toValue() : base::Value();
  // Points at the local value above, so it is good only until this method returns. It is null when
  // no day is shown.
  const base::Value* shown = day ? &timetable : nullptr;
  VTMailToManager& mail = VTMailToManager::sharedManager();
  if (kind_.isBus) {
    // Bus departures carry a mark in place of the destination's name, so the mail also gets the
    // table that turns marks into names.
    base::Value boundFor = base::Value::dictionary();
    for (const auto& [mark, name] : document_.boundForMap()) boundFor.set(mark, name);
    mail.sendMailTo(*this, shown, boundFor);
  } else {
    mail.sendMailTo(*this, shown);
  }
}

void VTTimetableResultListViewController::pushFilterOpen() {
  // Buses have no filter at any step: loadView() makes no button for it and loadTimetable() passes
  // an empty one.
  if (kind_.isBus) return;
  auto filter = ui::Nib::instantiateViewController<VTTimetableFilterViewController>(kFilterNibName);
  if (!filter) return;
  filter->setResultViewController(std::static_pointer_cast<VTTimetableResultListViewController>(shared_from_this()));
  presentViewController(filter, true);
}

// ---- Views -------------------------------------------------------------------------

void VTTimetableResultListViewController::loadView() {
  auto root = VTStyle::view(ui::Rect(0, 0, 320, 460), kBackground);
  // The header band and the toolbar take the top of the view; the table fills the rest and grows
  // with it.
  const double top = kHeaderBandHeight + kToolBarHeight;
  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, top, 320, root->bounds().height() - top),
                                               ui::TableViewStyle::Plain);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);

  // Made here but neither placed nor styled: viewDidLoad() gives it a frame and puts it into the
  // header band, which does not exist yet. The toolbar is likewise added to the view only there.
  segmentedControl_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"平日", "土曜", "休日"});
  segmentedControl_->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { changeWeekSegment(); }),
                               ui::ControlEventValueChanged);

  toolBarView_ = std::make_shared<ui::View>(ui::Rect(0, kHeaderBandHeight, 320, kToolBarHeight));
  // Builds a button, puts it into the toolbar and returns it for the member. The actions capture a
  // bare `this`, so the handler is bound to the weak pointer, which ties it to the list's
  // lifetime.
  auto button = [this](const ui::Rect& frame, int tag, std::function<void()> action) {
    auto b = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTag(tag);
    b->addTarget(base::bindWeak(weakFactory_.weakPtr(), [action](ui::Control&) { action(); }),
                 ui::ControlEventTouchUpInside);
    toolBarView_->addSubview(b);
    return b;
  };
  toolbarButton1_ = button(ui::Rect(0, 0, 64, kToolBarHeight), kShareTag, [this] { pushToolBarButton(kShareTag); });
  toolbarButton2_ = button(ui::Rect(64, 0, 64, kToolBarHeight), kSaveTag, [this] { pushToolBarButton(kSaveTag); });
  setButtonImages(toolbarButton1_.get(), "btn_tl_01_1", "btn_tl_01_2");
  if (!kind_.isBus) {
    // Right-aligned at x = 256. The tag is 0 because this action opens the filter directly and
    // does not pass through pushToolBarButton(). The button stays hidden until viewDidLoad().
    toolbarButton3_ = button(ui::Rect(320 - 64, 0, 64, kToolBarHeight), 0, [this] { pushFilterOpen(); });
    toolbarButton3_->setHidden(true);
  }
  setView(root);
}

void VTTimetableResultListViewController::viewDidLoad() {
  ui::View& root = *view();
  root.setBackgroundColor(kBackground);
  root.setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // This title is used by the screens pushed on top of the list, not by the list's own back
  // button.
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, ui::BarButtonItem::Action()));
  tableView_->setSectionIndexBackgroundColor(ui::Color::clear());
  tableView_->setSectionIndexColor(ui::Color::gray());

  // Reset before anything is drawn, since loadTimetable() reads it: a stored reply first appears
  // unfiltered.
  filter_ = VTTimetableFilter{};
  if (toolbarButton3_) toolbarButton3_->setHidden(false);

  auto title = std::make_shared<ui::View>(ui::Rect(0, 0, 200, 44));
  title->setBackgroundColor(ui::Color::clear());
  // Both title labels have to exist before the reply is drawn at the end of this method.
  // loadTimetable() passes over a missing label in silence, and the title would stay blank.
  stationLabel_ = VTStyle::label(ui::Rect(0, 5, 200, 20), VTFont::bold(19), kDarkText,
                                 ui::TextAlignment::Center);
  stationLabel_->setShadowOffset(ui::Size(0, 0));
  lineLabel_ = VTStyle::label(ui::Rect(0, 27, 200, 14), VTFont::bold(12), kDarkText,
                              ui::TextAlignment::Center);
  title->addSubview(stationLabel_);
  title->addSubview(lineLabel_);
  navigationItem().setTitleView(title);
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withImage(
      ui::Image::imageNamed("ico_nv_11.png"), ui::BarButtonItemStyle::Bordered,
      base::bindWeak(weakFactory_.weakPtr(), [this](ui::BarButtonItem&) { pushReloadButton(); })));

  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBackgroundColor(kTableBackground);

  headerView_ = VTStyle::view(ui::Rect(0, 0, 320, kHeaderBandHeight), kBackground);
  border::setBottomBorderColor(*headerView_, VTColor::separator(), 0.5);
  headerView_->setClipsToBounds(false);
  headerView_->setUserInteractionEnabled(true);
  root.addSubview(headerView_);
  // A bus direction is centred over the full width. A train direction shares its line with the
  // revision date: it runs from 10 to 215, and the date from 220 to 310.
  if (kind_.isBus) {
    directionLabel_ = VTStyle::label(ui::Rect(0, 7, 320, 14), VTFont::bold(12), kDarkText,
                                     ui::TextAlignment::Center);
  } else {
    directionLabel_ = VTStyle::label(ui::Rect(10, 7, 205, 14), VTFont::bold(12), kDarkText);
    revisionDateLabel_ =
        VTStyle::label(ui::Rect(220, 11, 90, 11), VTFont::system(9), kRevisionText, ui::TextAlignment::Right);
    headerView_->addSubview(revisionDateLabel_);
  }
  directionLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  headerView_->addSubview(directionLabel_);
  segmentedControl_->setFrame(ui::Rect(5, 27, 310, 25));
  segmentedControl_->setUserInteractionEnabled(true);
  styleSegments(*segmentedControl_);
  headerView_->addSubview(segmentedControl_);

  toolBarView_->setBackgroundColor(kBackground);
  border::setBottomBorderColor(*toolBarView_, VTColor::separator(), 0.5);
  toolBarView_->setClipsToBounds(false);
  root.addSubview(toolBarView_);
  setButtonImages(toolbarButton2_.get(), "btn_tl_02_1", "btn_tl_02_2");
  setButtonImages(toolbarButton3_.get(), "btn_tl_14_1", "btn_tl_14_2");

  // Made once and loaded right away, long before the user reaches the last row. The banner goes
  // into footerCellView_ only when the table asks for that row's cell. Train banners also pass the
  // station as targeting.
  if (!footerAdView_) {
    footerAdView_ = makeBanner(kind_.isBus ? build::kAdUnitBusResultFooter : build::kAdUnitTrainResultFooter,
                               ui::Rect(0, 0, 300, kBannerRowHeight));
    footerCellView_ = std::make_shared<ui::View>(ui::Rect(0, 0, 300, kBannerRowHeight));
    if (kind_.isBus) {
      footerAdView_->loadAdvertising(shared_from_this());
    } else {
      footerAdView_->loadAdvertising(shared_from_this(), targeting());
    }
  }

  // A reply set before the view loads is drawn without a request; otherwise the timetable is
  // fetched with the parameters given.
  if (result_.isDictionary()) {
    drawTimetable();
    // Set after the drawing, so that the stored reply is not taken for an update of itself. A
    // reply fetched by a later reload then goes to the bookmark through recordShown().
    isBookmarked_ = true;
  } else {
    veloraEngineRequest(params_);
  }
}

std::shared_ptr<VTDfpAdView> VTTimetableResultListViewController::makeBanner(const char* unitPath,
                                                                             const ui::Rect& frame) {
  auto banner = std::make_shared<VTDfpAdView>();
  banner->setAdUnitId(unitPath, frame);
  banner->setAutoresizesSubviews(true);
  banner->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  return banner;
}

base::Value VTTimetableResultListViewController::targeting() const {
  // The station code as the key, "station" as the value.
  return base::Value::dictionary({{params_["SF"].text(), "station"}});
}

void VTTimetableResultListViewController::viewWillAppear(bool) {
  base::Log::debug() << "viewWillAppear";
  setButtonImages(toolbarButton3_.get(), "btn_tl_14_1", "btn_tl_14_2");
}

void VTTimetableResultListViewController::viewDidAppear(bool) {
  // Tapping a train leaves its row selected while the detail is open; the selection fades out on
  // the way back.
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
  VTResumeKey::write(kind_.resultResumeValue);
  setButtonImages(toolbarButton2_.get(), "btn_tl_02_1", "btn_tl_02_2");
  setButtonImages(toolbarButton3_.get(), "btn_tl_14_1", "btn_tl_14_2");
  // The top banner and the room for it are made on the first appearance only. Doing it again would
  // push the table down once more; later appearances just load a new advertisement.
  if (!adView_) {
    adView_ = makeBanner(kind_.isBus ? build::kAdUnitBusResult1st : build::kAdUnitTrainResult1st,
                         ui::Rect(0, 0, 320, kBannerHeight));
    ui::Rect table = tableView_->frame();
    adView_->setFrame(ui::Rect(0, table.y(), 320, kBannerHeight));
    // Invisible but already holding its place above the table; adViewDidLoad() fades it in once
    // there is something to show.
    adView_->setAlpha(0);
    // The banner above the table; the table still ends at the bottom of the view.
    table.size.height = view()->bounds().height() - table.y() - kBannerHeight;
    // Moved only after the height is worked out, because that sum uses the old top. Were the view
    // 460 high, the top 100 and the banner 50, the height would be 310 and the new top 150, which
    // ends at 460 again.
    table.origin.y += kBannerHeight;
    tableView_->setFrame(table);
    view()->addSubview(adView_);
  }
  if (kind_.isBus) {
    adView_->loadAdvertising(shared_from_this());
  } else {
    adView_->loadAdvertising(shared_from_this(), targeting());
  }
}

// Opening a departure ends the claim too; viewDidAppear() writes it again when the user comes
// back.
void VTTimetableResultListViewController::viewDidDisappear(bool) { VTResumeKey::remove(); }

// Counts from 1. The third is null for buses, and for both kinds all three are null before
// loadView().
ui::Button* VTTimetableResultListViewController::toolbarButton(int index) const {
  switch (index) {
    case 1: return toolbarButton1_.get();
    case 2: return toolbarButton2_.get();
    case 3: return toolbarButton3_.get();
    default: return nullptr;
  }
}

// ---- Banners -----------------------------------------------------------------------

void VTTimetableResultListViewController::adViewDidLoad(VTDfpAdView& banner) { banner.fadeInBanner(); }

void VTTimetableResultListViewController::adViewDidStoped(VTDfpAdView& banner) {
  // Once the flag is down there is nothing to take away, so a second stop does nothing.
  if (!banner.isShowBanner()) return;
  const double height = view()->bounds().height();
  ui::View::animate(
      VTDfpAdView::kFadeDuration,
      [&] {
        banner.setAlpha(0);
        ui::Rect f = banner.frame();
        f.origin.y = height;
        banner.setFrame(f);
        // The table is stretched from its present top to the bottom edge, in the same animation in
        // which the banner fades and slides down to that edge.
        ui::Rect table = tableView_->frame();
        table.size.height = height - table.y();
        tableView_->setFrame(table);
      },
      [b = std::weak_ptr<ui::View>(banner.sharedView())](bool) {
        // The flag falls only when the animation is over. The weak pointer covers a banner that
        // has gone by then.
        if (auto shown = std::dynamic_pointer_cast<VTDfpAdView>(b.lock())) shown->setIsShowBanner(false);
      });
}

// ---- Table -------------------------------------------------------------------------

int VTTimetableResultListViewController::numberOfSectionsInTableView(ui::TableView&) {
  // One section per hour group and a last one for the footer banner, so 19 groups make 20
  // sections. Without groups there are two, the message and the banner. The other callbacks rely
  // on the banner being last, at sections - 1.
  return hasGroups() ? static_cast<int>(currentTimetable()->groups.size()) + 1 : 2;
}

int VTTimetableResultListViewController::tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) {
  if (!hasGroups()) return 1;
  const auto& groups = currentTimetable()->groups;
  // The section just past the groups is the banner, with a single row.
  return section < static_cast<int>(groups.size()) ? static_cast<int>(groups[static_cast<std::size_t>(section)].size())
                                                   : 1;
}

std::optional<std::string> VTTimetableResultListViewController::tableViewTitleForHeaderInSection(ui::TableView&,
                                                                                                 int section) {
  if (!hasGroups()) return std::nullopt;
  const auto& groups = currentTimetable()->groups;
  if (section >= static_cast<int>(groups.size())) return std::nullopt;
  // The hour is read from the group's first departure, so a group must never be empty. Hour 7
  // gives "7 時". The banner and the message section have no title.
  return Doc::text((*groups[static_cast<std::size_t>(section)].front().node)["stationTo"]["time"]["hour"]) + " 時";
}

std::shared_ptr<ui::View> VTTimetableResultListViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                              int section) {
  // The title decides for the height as well: a section without one gets no view here and a height
  // of 0 below.
  const auto title = tableViewTitleForHeaderInSection(tableView, section);
  if (!title) return nullptr;
  auto header = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, kSectionHeaderHeight));
  header->setBackgroundColor(kSectionBackground);
  header->setTextColor(ui::Color::white());
  header->setFont(VTFont::bold(14));
  header->setContentEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
  header->setText(*title);
  return header;
}

double VTTimetableResultListViewController::tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) {
  return tableViewTitleForHeaderInSection(tableView, section) ? kSectionHeaderHeight : 0;
}

double VTTimetableResultListViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                            ui::IndexPath indexPath) {
  const int sections = numberOfSectionsInTableView(tableView);
  return indexPath.section == sections - 1 ? kBannerRowHeight : kRowHeight;
}

// One title per group in the same order, so a title's position is its section number. The banner
// section has none.
std::vector<std::string> VTTimetableResultListViewController::sectionIndexTitlesForTableView(ui::TableView&) {
  std::vector<std::string> titles;
  if (!hasGroups()) return titles;
  for (const auto& group : currentTimetable()->groups) {
    titles.push_back(Doc::text((*group.front().node)["stationTo"]["time"]["hour"]));
  }
  return titles;
}

VTTimetableResultListViewController::RowTexts VTTimetableResultListViewController::rowTexts(
    const VTDayTimetable::Departure& departure) const {
  const base::Value& node = *departure.node;
  const base::Value& time = node["stationTo"]["time"];
  char clock[16];
  // The hour is written without padding and the minute with two digits: 7 and 5 give "7:05".
  std::snprintf(clock, sizeof clock, "%d:%02d", static_cast<int>(Doc::integer(time["hour"])),
                static_cast<int>(Doc::integer(time["min"])));
  RowTexts texts;
  texts.time = clock;
  if (!kind_.isBus) {
    // The destination text also needs the day's own information, which is passed as absent if no
    // day is chosen.
    const VTDayTimetable* day = currentTimetable();
    texts.upper = Doc::text(node["kind"]);
    texts.lower = VTStationTimetableDocument::boundForLabel(
        VTStationTimetableDocument::destinationText(node, day ? day->timetableInfo() : base::Value::absent(), false));
    texts.firstTrain = VTStationTimetableDocument::isFirstTrain(node);
    return texts;
  }
  const auto& bound = document_.boundForMap();
  const base::Value& mark = node["stationTo"]["name"];
  // A bus without a mark is looked up under kUnmarkedBus. A mark the table does not know leaves
  // the line empty.
  const auto name = bound.find(Doc::hasText(mark) ? Doc::text(mark) : kUnmarkedBus);
  texts.upper = name == bound.end() ? "" : name->second;
  // The legends of the bus's signs in order; one sign without a legend empties the line.
  const auto& legends = document_.signRemarkMap();
  for (const base::Value* sign : Doc::nodes(node["signList"]["sign"])) {
    const auto legend = legends.find(Doc::text(*sign));
    if (legend == legends.end()) {
      texts.lower.clear();
      break;
    }
    // The separator is added only when something already stands in the line: two legends give
    // "first / second", one gives just "first".
    texts.lower += (texts.lower.empty() ? "" : " / ") + legend->second;
  }
  return texts;
}

std::string VTTimetableResultListViewController::messageText() const {
  // During a reload the bus list has dropped its reply, so the row stays blank and does not claim
  // that there are no buses.
  if (kind_.isBus) return result_.isDictionary() ? kNoBus : "";
  const base::Value* direction = currentDirectionWeek();
  // The status of the day's direction entry comes first, with 0 standing in when there is no
  // entry. If that code has no message, a day that exists but lists nothing is told as having no
  // train, and a missing day stays blank.
  const std::int64_t code = direction ? Doc::attr(*direction, "status").intValue() : 0;
  if (auto message = VTTrainDocManager::errorMessageForTrainTimetable(code)) return *message;
  return currentTimetable() ? kNoTrain : "";
}

std::shared_ptr<ui::TableViewCell> VTTimetableResultListViewController::departureCell(
    ui::TableView& tableView, const VTDayTimetable::Departure& departure) {
  auto cell = std::dynamic_pointer_cast<DepartureCell>(tableView.dequeueReusableCellWithIdentifier(kDepartureCell));
  if (!cell) cell = std::make_shared<DepartureCell>();
  const RowTexts texts = rowTexts(departure);
  // The cell may come from another row, so the mark and all three texts are set each time, the
  // empty ones included.
  cell->mark->setHidden(!texts.firstTrain);
  cell->time->setText(texts.time);
  cell->upper->setText(texts.upper);
  cell->lower->setText(texts.lower);
  return cell;
}

std::shared_ptr<ui::TableViewCell> VTTimetableResultListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  const int sections = numberOfSectionsInTableView(tableView);
  if (indexPath.section == sections - 1) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kBannerCell);
    // There is a single footer banner, so it is attached when the cell is made; a reused cell was
    // given it then.
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kBannerCell);
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      cell->setBackgroundColor(ui::Color::clear());
      footerAdView_->setFrame(ui::Rect(10, 0, 300, kBannerRowHeight));
      footerCellView_->addSubview(footerAdView_);
      footerCellView_->setFrame(ui::Rect(0, 0, 300, kBannerRowHeight));
      cell->contentView().addSubview(footerCellView_);
    }
    return cell;
  }
  if (!hasGroups()) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kMessageCell);
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kMessageCell);
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      cell->textLabel().setTextColor(ui::Color::red());
      cell->textLabel().setFont(VTFont::system(12));
      cell->textLabel().setNumberOfLines(0);
    }
    // Set on reused cells too, because the message changes with the day and with the state of the
    // request.
    cell->textLabel().setText(messageText());
    return cell;
  }
  // The banner section has returned above and groups exist, so the section number is a valid group
  // index here.
  const auto& group = currentTimetable()->groups[static_cast<std::size_t>(indexPath.section)];
  return departureCell(tableView, group[static_cast<std::size_t>(indexPath.row)]);
}

void VTTimetableResultListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                          ui::IndexPath indexPath) {
  // False for the banner row and for the message row; neither stays selected.
  const bool isDeparture = hasGroups() && indexPath.section < numberOfSectionsInTableView(tableView) - 1;
  if (!isDeparture) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    // The bus list tells a day without buses that it has no route to show.
    if (kind_.isBus && !currentTimetable()) VTToast::sharedManager().showToast(kNoBusRoute, kToastDuration);
    return;
  }
  const VTDayTimetable::Departure& departure =
      currentTimetable()->groups[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
  if (!kind_.isBus) {
    // The sender is the departure's index in the whole day, not its row. Rows are counted within
    // an hour and after filtering: with two trains hidden before it, the fourth shown in the first
    // hour has row 3 but index 5.
    performSegueWithIdentifier(kDetailSegue, departure.index);
    return;
  }
  const base::Value& key = (*departure.node)["trainTimetableKey"];
  // Without a key there is no single-bus timetable to ask for, so the tap ends in a toast.
  if (!Doc::hasText(key)) {
    VTToast::sharedManager().showToast(kNoBusRoute, kToastDuration);
    tableView.deselectRowAtIndexPath(indexPath, false);
    return;
  }
  auto oneBus = ui::Nib::instantiateViewController<VTBusTimetableOneBusViewController>(
      VTBusTimetableOneBusViewController::kNibName);
  // The segment number is sent as "0", "1" or "2". It is in range here, because a departure can be
  // tapped only while a day is chosen.
  oneBus->setParams(base::Value::dictionary(
      {{"TX", Doc::text(key)}, {"SF", params_["SF"].text()}, {"DW", std::to_string(selectedSegment())}}));
  // The node belongs to this list's reply, which a reload replaces, so the next screen gets a copy
  // of its own.
  oneBus->setSelectStation(departure.node->clone());
  if (navigationController()) navigationController()->pushViewController(oneBus, true);
}

void VTTimetableResultListViewController::prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) {
  auto* detail = dynamic_cast<VTTimetableResultInfoViewController*>(segue.destinationViewController());
  // The pointer form of any_cast gives null when the sender holds no int, where the other form
  // would throw. The detail is filled only for a tapped train with its day still present.
  const int* index = std::any_cast<int>(&sender);
  const VTDayTimetable* day = currentTimetable();
  if (!detail || !index || !day || !day->timetable) return;
  // The whole day as the reply has it (unfiltered), and the tapped departure's place in it.
  detail->setTimetable(*day->timetable);
  // The detail clones the timetable and the request, so a later reload of this list does not
  // change what it shows.
  detail->setParams(params_);
  detail->setSelectIndex(*index);
}
