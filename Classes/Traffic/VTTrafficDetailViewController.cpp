/*
 * Builds the screen of one line as a table of three sections: the line's name, its announcements
 * and its travellers' reports. loadView makes the views; viewDidLoad then looks up the line, takes
 * its entry from the shared status document and sends the request for the reports. The reply or
 * its failure comes back through the network delegate methods, which change commentArray_ and
 * isReport_ and reload the table. The table methods read only this state, so row counts, heights
 * and cells have to follow the same conditions. Likes use the same delegate and are told apart by
 * the request's identifier.
 */
#include "Traffic/VTTrafficDetailViewController.h"

#include <cstdio>

#include "Common/VTResumeKey.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrafficBookmarkRecord.h"
#include "Model/VTTrafficLineRow.h"
#include "Network/VTNetworkManager.h"
#include "Traffic/VTReportCellData.h"
#include "Traffic/VTReportDetailViewController.h"
#include "Traffic/VTReportIconLoader.h"
#include "Traffic/VTReportLikeButton.h"
#include "Traffic/VTReportLikeRequest.h"
#include "Traffic/VTReportListDocument.h"
#include "Traffic/VTReportSelectStationViewController.h"
#include "Traffic/VTTrafficData.h"
#include "Traffic/VTTrafficStoryboard.h"
#include "Traffic/VTTrafficStyle.h"
#include "UI/Controls.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"
#include "View/VTTableSectionView.h"
#include "View/VTToast.h"
#include "View/border.h"

namespace {

constexpr double kToolbarHeight = 50;
// The width of a 320-point row less a margin of 12 on each side. Labels are laid out with the same
// width that measure uses, so a change here moves both together.
constexpr double kTextWidth = 296;

// Measures within a box of kTextWidth by 480. Row heights and label frames both come from here, so
// a row fits its text only while both sides pass the same text and font size.
ui::Size measure(const std::string& text, double fontSize, ui::LineBreakMode mode) {
  return ui::textMetrics().sizeOfText(text, VTFont::system(fontSize), ui::Size(kTextWidth, 480), mode);
}

// "%d月%d日 %d:%02d 発表" of a 12-digit time; "" for a time too short to read.
// Read as the top screen reads a status time: what it cannot read shows no time here either.
std::string announcementTime(const std::string& time) {
  const auto parts = VTTrafficData::readTime(time);
  if (!parts) return "";
  char out[64];
  // "202405070905" gives "5月7日 9:05 発表": month, day and hour lose their leading zero, and only the
  // minute is padded.
  std::snprintf(out, sizeof out, "%d月%d日 %d:%02d 発表", parts->month, parts->day, parts->hour, parts->minute);
  return out;
}

// Element i of a field that is an array, or the field itself when it is text.
std::string fieldAt(const base::Value& field, std::size_t i) {
  // An entry holds TIME and TEXT either as parallel arrays, one element per announcement, or as
  // plain texts for a single one. A plain text is returned whatever i is.
  if (field.isArray()) return field[i].text();
  return field.text();
}

// Gives a reused cell back as it was last left, so the caller has to set again whatever differs
// between its uses, such as the label's text and frame. The label carries tag 1, by which
// labelWithTag finds it.
std::shared_ptr<ui::TableViewCell> labelledCell(ui::TableView& table, const std::string& identifier) {
  auto cell = table.dequeueReusableCellWithIdentifier(identifier);
  if (cell) return cell;
  cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto label = VTStyle::multilineLabel(ui::Rect(12, 0, kTextWidth, 20), VTFont::system(14), VTColor::text());
  label->setTag(1);
  cell->contentView().addSubview(label);
  return cell;
}

// Null when the tag is missing or belongs to a view that is not a label. The callers use the
// result unchecked, so an identifier must stay tied to cells built with the tags they ask for.
ui::Label* labelWithTag(ui::TableViewCell& cell, int tag) {
  return dynamic_cast<ui::Label*>(cell.contentView().viewWithTag(tag));
}

}  // namespace

// A report row: a card (tag 2) on the row's base (tag 20) with the reporter's
// icon (7), the age (3), station (4), line (5), direction (6), comment (8),
// the congestion image (9), the operation pill (10), check (11) and text
// (12), and the like button (13), mark (14) and count (15).
class VTTrafficDetailViewController::ReportCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ReportCell";

  ReportCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame(ui::Rect(0, 0, 320, 138));
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    base_ = VTStyle::view(ui::Rect(0, 0, 320, 138), ui::Color::clear());
    base_->setTag(20);
    contentView().addSubview(base_);
    // The card is 122 high. In the first row it starts at 9, which leaves 7 below it in a base of
    // 138; place moves it to the top for the other rows.
    card_ = VTStyle::view(ui::Rect(0, 9, 320, 122), ui::Color::clear());
    card_->setTag(2);
    base_->addSubview(card_);
    background = std::make_shared<ui::ImageView>(card_->bounds());
    background->setImage(ui::Image::imageNamed("btn_a_69_1")->stretchableImage(0, 10));
    background->setHighlightedImage(ui::Image::imageNamed("btn_a_69_2")->stretchableImage(0, 10));
    background->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    background->setTag(16);
    card_->addSubview(background);

    icon = std::make_shared<ui::ImageView>(ui::Rect(12, 10, 44, 44));
    icon->setTag(7);
    icon->setClipsToBounds(true);
    icon->layer().setCornerRadius(2);
    card_->addSubview(icon);
    // add puts its label into card_, so the card has to exist by now. Order matters further down
    // too: a view added later lies over the earlier ones, as the operation text does over the
    // pill.
    line = add(ui::Rect(64, 8, 150, 20), VTFont::bold(15), VTColor::text(), 5);
    age = add(ui::Rect(214, 10, 94, 14), VTFont::system(11), VTTrafficStyle::mutedText(), 3);
    age->setTextAlignment(ui::TextAlignment::Right);
    direction = add(ui::Rect(64, 28, 240, 15), VTFont::system(12), VTColor::text(), 6);
    station = add(ui::Rect(64, 43, 240, 14), VTFont::system(11), VTTrafficStyle::mutedText(), 4);
    congestion = std::make_shared<ui::ImageView>(ui::Rect(64, 60, 48, 27));
    congestion->setTag(9);
    card_->addSubview(congestion);
    check = std::make_shared<ui::ImageView>(ui::Rect(222, 67, 12, 12));
    check->setTag(11);
    card_->addSubview(check);
    pill = std::make_shared<ui::ImageView>(ui::Rect(236, 64, 72, 18));
    pill->setTag(10);
    card_->addSubview(pill);
    operation = add(ui::Rect(243, 69, 61, 9), VTFont::bold(8), ui::Color::white(), 12);
    operation->setTextAlignment(ui::TextAlignment::Center);
    operation->setShadowOffset(ui::Size(0, 1));
    comment = add(ui::Rect(12, 92, 226, 26), VTFont::system(12), ui::Color::fromRGB255(68, 68, 68), 8);
    comment->setNumberOfLines(2);
    likeButton = std::make_shared<VTReportLikeButton>(ui::Rect(246, 90, 64, 26));
    likeButton->setTag(13);
    likeButton->setBackgroundImage(ui::Image::imageNamed("btn_a_56_1")->stretchableImage(14, 14), ui::ControlStateNormal);
    // The disabled state shares the pressed picture, so the button of a report already liked,
    // which reportTableViewCell disables, stays looking pressed.
    for (unsigned state : {ui::ControlStateHighlighted, ui::ControlStateDisabled}) {
      likeButton->setBackgroundImage(ui::Image::imageNamed("btn_a_56_2")->stretchableImage(14, 14), state);
    }
    card_->addSubview(likeButton);
    likeMark = std::make_shared<ui::ImageView>(ui::Rect(254, 93, 20, 20));
    likeMark->setTag(14);
    // The mark and the count lie on top of the like button's frame (x 246 to 310). With
    // interaction off they let a touch through to the button; otherwise they would cover most of
    // it.
    likeMark->setUserInteractionEnabled(false);
    card_->addSubview(likeMark);
    likeCount = add(ui::Rect(276, 93, 30, 20), VTFont::bold(13), VTColor::text(), 15);
    likeCount->setUserInteractionEnabled(false);
  }

  // The frames of the first row and of the others.
  void place(bool first) {
    // Heights are 9 + 122 + 7 = 138 for the first row and 122 + 7 = 129 for the others.
    // tableViewHeightForRowAtIndexPath returns the same two numbers, and the pairs must change
    // together.
    base_->setFrame(ui::Rect(0, 0, 320, first ? 138 : 129));
    card_->setFrame(ui::Rect(0, first ? 9 : 0, 320, 122));
  }

  std::shared_ptr<ui::Label> add(const ui::Rect& frame, const ui::Font& font, const ui::Color& color, int tag) {
    auto label = VTStyle::label(frame, font, color);
    label->setTag(tag);
    card_->addSubview(label);
    return label;
  }

  // Weak, so a cell waiting for reuse does not keep a report alive. showIcon compares it with the
  // report a finished download was for.
  std::weak_ptr<VTReportCellData> record;  // the report the row shows
  std::shared_ptr<ui::ImageView> background, icon, congestion, check, pill, likeMark;
  std::shared_ptr<ui::Label> line, age, direction, station, operation, comment, likeCount;
  std::shared_ptr<VTReportLikeButton> likeButton;

 private:
  std::shared_ptr<ui::View> base_, card_;
};

VTTrafficDetailViewController::VTTrafficDetailViewController() = default;
VTTrafficDetailViewController::~VTTrafficDetailViewController() = default;

// The delegate pointer handed to requests. It shares ownership with the pointer that already holds
// the controller, so it can be called only once a shared_ptr owns this object, not from the
// constructor.
std::shared_ptr<VTNetworkManagerDelegate> VTTrafficDetailViewController::self() {
  return std::dynamic_pointer_cast<VTTrafficDetailViewController>(shared_from_this());
}

// Decides by the address alone whether an icon needs the network. An empty address counts as the
// verified icon, and showIcon downloads only when the result is "".
std::string VTTrafficDetailViewController::bundleIconName(const std::string& url) {
  if (url.empty()) return "ico_report_verified.png";
  // The other icon's path is looked for anywhere in the address, so one with a host in front
  // matches as well. The verified path does not contain it, since the names part after
  // "icon_report".
  if (url.find(kOtherIconPath) != std::string::npos) {
    return url.find(kVerifiedIconPath) != std::string::npos ? "ico_report_verified.png" : "ico_report_other.png";
  }
  // rfind with position 0 tests for a prefix: the address has to begin with the verified path.
  if (url.rfind(kVerifiedIconPath, 0) == 0) return "ico_report_verified.png";
  return "";
}

// ---- Life cycle ----------------------------------------------------------------

void VTTrafficDetailViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), ui::Color::white());
  const ui::Rect bounds = root->bounds();
  toolbarView_ = VTStyle::view(ui::Rect(0, 0, bounds.width(), kToolbarHeight), VTColor::lightBar());
  toolbarView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  reportButton_ = VTStyle::textButton(ui::Rect(12, 8, 132, 34), "リポートする");
  auto weak = weakFactory_.weakPtr();
  // The handler captures a bare this and goes through the weak pointer. The controller owns the
  // button, so a handler that owned the controller would keep both alive for good.
  reportButton_->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushReportButton(); }),
                           ui::ControlEventTouchUpInside);
  toolbarView_->addSubview(reportButton_);
  // 76 is the width of 64 plus a right margin of 12, which puts the button at x 244 on a view 320
  // wide. The flexible left margin keeps it at the right edge when the width changes.
  myDataButton_ = std::make_shared<ui::Button>(ui::Rect(bounds.width() - 76, 8, 64, 34));
  myDataButton_->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
  myDataButton_->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushBookMarkButton(); }),
                           ui::ControlEventTouchUpInside);
  toolbarView_->addSubview(myDataButton_);

  detailTableView_ = std::make_shared<ui::TableView>(
      ui::Rect(0, kToolbarHeight, bounds.width(), bounds.height() - kToolbarHeight), ui::TableViewStyle::Plain);
  detailTableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // The table calls back into this object for rows, heights, cells and selection, and the values
  // it reads are filled in later by viewDidLoad.
  detailTableView_->setDataSource(this);
  detailTableView_->setDelegate(this);
  root->addSubview(detailTableView_);
  root->addSubview(toolbarView_);
  setView(root);
}

void VTTrafficDetailViewController::viewDidLoad() {
  view()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  detailTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  // The line id has to be set by now: the row from the local database, the status entry, the
  // registration state and the report request are all looked up with it.
  lineArray_ = VTSQLiteManager::sharedManager().getTrafficLineData(lineIdString_);
  lineName_ = VTTrafficLineRow(lineArray_[0]).line();
  setTitle(lineName_);
  // True with an empty commentArray_ means the reply is still awaited, and the report section
  // shows its spinner. showNone turns it false.
  isReport_ = true;
  isTrafficArray_ = false;
  commentArray_.clear();
  // Only the button goes for this id; the reports are requested all the same.
  if (lineIdString_ == kNoReportLineId) reportButton_->setHidden(true);
  // Takes a clone instead of keeping the reference, because the shared holder's document can be
  // cleared or replaced by a new fetch while this screen is open.
  trafficDetail_ = VTTrafficData::sharedManager().getTrafficDetailAtLineId(lineIdString_).clone();
  // TIME alone decides the form of the entry, and announcementCount relies on this flag.
  isTrafficArray_ = trafficDetail_[VTTrafficData::kTime].isArray();
  setBookMarkButton();

  auto manager = VTNetworkManager::create();
  // Comes after the state above is reset, since the reply appends to commentArray_ and may turn
  // isReport_ off.
  manager->setHttpRequestQueue(VTReportListDocument::request(lineIdString_, self()));
  manager->requestStart();

  border::setBottomBorderColor(*toolbarView_, VTTrafficStyle::rowLine(), 0.5);
}

void VTTrafficDetailViewController::viewDidAppear(bool) {
  // Draws the rows afresh on each appearance. The report detail screen is given the same record
  // objects, so what changed in them shows here on return.
  detailTableView_->reloadData();
  VTResumeKey::write(VTResumeKey::kTrafficTop);
}

// ---- Registering --------------------------------------------------------------------

void VTTrafficDetailViewController::pushBookMarkButton() {
  // Toggles the registration. The stored list is searched first, so a line already in it can be
  // removed even when the list is full; the limit stops additions only.
  VTMyDataManager& myData = VTMyDataManager::sharedManager();
  const base::Value lines = myData.getTrafficBookmarkList();
  int found = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (VTTrafficBookmarkRecord(lines[i]).lineId() == lineIdString_) {
      found = static_cast<int>(i);
      break;
    }
  }
  VTToast& toast = VTToast::sharedManager();
  if (found < 0 && lines.size() < VTMyDataManager::kTrafficLimit) {
    myData.putTrafficBookmark(VTTrafficBookmarkRecord::make(VTTrafficLineRow(lineArray_[0]).line(), lineIdString_));
    toast.showToast(kRegistered, 1.0);
  } else if (found < 0) {
    toast.showToast(kRegisterLimit, 1.0);
  } else {
    // The index was found in the list read at the top of this method and is valid only while
    // nothing changes the stored list in between.
    myData.removeTrafficBookmarkIndex(static_cast<std::size_t>(found));
    toast.showToast(kUnregistered, 1.0);
  }
  // Reads the stored list again instead of assuming the outcome, so the button is also right after
  // a refused registration.
  setBookMarkButton();
}

// The picture name is a base plus a state digit: a registered line shows "btn_tl_09_1" at rest and
// "btn_tl_09_2" when pressed, an unregistered one the "btn_tl_02_" pair.
void VTTrafficDetailViewController::setBookMarkButton() {
  bool registered = false;
  const base::Value bookmarks = VTMyDataManager::sharedManager().getTrafficBookmarkList();
  for (const auto& line : bookmarks.items()) {
    registered = registered || VTTrafficBookmarkRecord(line).lineId() == lineIdString_;
  }
  const std::string base = registered ? "btn_tl_09_" : "btn_tl_02_";
  myDataButton_->setImage(ui::Image::imageNamed(base + "1"), ui::ControlStateNormal);
  myDataButton_->setImage(ui::Image::imageNamed(base + "2"), ui::ControlStateHighlighted);
  myDataButton_->setImage(ui::Image::imageNamed(base + "2"), ui::ControlStateSelected);
}

// ---- Reporting and liking ---------------------------------------------------------------

void VTTrafficDetailViewController::pushReportButton() {
  auto storyboard = ui::Storyboard::storyboardWithName(VTTrafficStoryboard::kReportName);
  auto step = std::dynamic_pointer_cast<VTReportSelectStationViewController>(
      storyboard ? storyboard->instantiateViewControllerWithIdentifier(VTTrafficStoryboard::kSelectStation) : nullptr);
  // Without the storyboard, a controller of the expected type or a navigation controller, the tap
  // does nothing.
  if (!step || !navigationController()) return;
  step->setLine(lineName_, lineIdString_);
  navigationController()->pushViewController(step, true);
}

void VTTrafficDetailViewController::pushLikeButton(VTReportLikeButton& button) {
  // The row was stored in the button when its cell was last filled, so it is checked against the
  // current list before it is used as an index.
  if (button.row() >= commentArray_.size()) return;
  VTReportLikeRequest::like(*commentArray_[button.row()], self());
  // The reply to a like is ignored by httpResponse, so the row is redrawn from the record now and
  // not when an answer arrives.
  detailTableView_->reloadData();
}

// ---- Replies ---------------------------------------------------------------------------

void VTTrafficDetailViewController::httpResponse(const std::string& body,
                                                 const std::shared_ptr<VTNetworkRequestQueue>& request) {
  if (request->identifier != VTReportListDocument::kIdentifier) return;  // likes are not read
  VTReportListDocument::Records records = VTReportListDocument::read(body);
  // Appends, so the list holds one reply's reports only because viewDidLoad empties it and sends a
  // single request. The records are shared pointers and are moved out of the reply.
  for (auto& r : records.usable) commentArray_.push_back(std::move(r));
  // A list without a report to show, also one whose items were all unusable,
  // shows the none row.
  if (commentArray_.empty()) showNone();
  detailTableView_->reloadData();
}

void VTTrafficDetailViewController::httpResponseError(const base::http::Error&,
                                                      const std::shared_ptr<VTNetworkRequestQueue>& request) {
  if (request->identifier != VTReportListDocument::kIdentifier) return;  // a failed like changes nothing
  // Ends the spinner, which would otherwise run on, because no second request follows from here.
  // The alert is kept in a member so that it outlives this call.
  showNone();
  detailTableView_->reloadData();
  alert_ = ui::AlertView::make(kFetchFailedTitle, kFetchFailed, nullptr, "OK");
  alert_->show();
}

// Switches the report section from the spinner to its blank row. Callers reload the table
// afterwards; this method does not.
void VTTrafficDetailViewController::showNone() {
  isReport_ = false;
  detailTableView_->setBackgroundColor(VTTrafficStyle::stepBackground());
}

// ---- Table -----------------------------------------------------------------------------

int VTTrafficDetailViewController::announcementCount() const {
  const base::Value& time = trafficDetail_[VTTrafficData::kTime];
  // With TIME as an array there is one announcement per element, even when TEXT is a plain text;
  // otherwise there is exactly one.
  return isTrafficArray_ ? static_cast<int>(time.size()) : 1;
}

int VTTrafficDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  switch (section) {
    case kLineSection: return 1;
    // The extra row in front names the source. Three announcements make four rows, and row 3 shows
    // element 2. Without an entry the single row holds the no-information text.
    case kTrafficSection: return trafficDetail_.isPresent() ? 1 + announcementCount() : 1;
    // The single row stands for the spinner or the blank row; reportTableViewCell picks between
    // them with the same two conditions.
    default: return isReport_ && !commentArray_.empty() ? static_cast<int>(commentArray_.size()) : 1;
  }
}

double VTTrafficDetailViewController::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
  return section == kLineSection ? 0 : 23;
}

std::shared_ptr<ui::View> VTTrafficDetailViewController::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                        int section) {
  if (section == kLineSection) return nullptr;
  if (section == kTrafficSection) {
    auto header = std::make_shared<VTTableSectionView>(kTrafficHeader);
    const auto updated = VTTrafficData::sharedManager().getUpdateTime();
    // The document's time appears only beside an entry for this line. Without one, or with a time
    // that cannot be read, the label is emptied.
    header->setDetailLabel(trafficDetail_.isPresent() && updated ? *updated + " 更新" : "");
    return header;
  }
  auto header = std::make_shared<VTTableSectionView>(kReportHeader);
  // Counts the reports held, so it reads "全0件" while the reply is awaited and after a failure.
  header->setDetailLabel("全" + std::to_string(commentArray_.size()) + "件");
  return header;
}

double VTTrafficDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.section == kLineSection) return 66;
  if (indexPath.section == kTrafficSection) {
    // The label starts 14 below the top of the row, so the extra 30 leave 16 under the text.
    if (trafficDetail_.isAbsent()) return measure(kNoInformation, 14, ui::LineBreakMode::CharWrap).height + 30;
    if (indexPath.row == 0) return 33;
    const std::string text = fieldAt(trafficDetail_[VTTrafficData::kText], static_cast<std::size_t>(indexPath.row - 1));
    // The text starts at 30, under the time label, so 48 leaves 18 below it. An empty text is not
    // measured and gives a row of 48.
    return (text.empty() ? 0 : measure(text, 14, ui::LineBreakMode::CharWrap).height) + 48;
  }
  if (!isReport_) return 44;
  // The spinner row is as tall as a first report row, so its 44-point indicator at y 47 sits in
  // the middle: 47 + 44 + 47 = 138.
  return commentArray_.empty() || indexPath.row == 0 ? 138 : 129;
}

std::shared_ptr<ui::TableViewCell> VTTrafficDetailViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  if (indexPath.section == kLineSection) {
    auto cell = table.dequeueReusableCellWithIdentifier("LineNameCell");
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "LineNameCell");
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      auto label = VTStyle::label(ui::Rect(12, 0, 296, 66), VTFont::bold(22), VTColor::text());
      label->setTag(1);
      cell->contentView().addSubview(label);
    }
    labelWithTag(*cell, 1)->setText(lineName_);
    return cell;
  }
  if (indexPath.section == kTrafficSection) return trafficDetailTableViewCell(table, indexPath);
  return reportTableViewCell(table, indexPath);
}

std::shared_ptr<ui::TableViewCell> VTTrafficDetailViewController::trafficDetailTableViewCell(ui::TableView& table,
                                                                                            ui::IndexPath indexPath) {
  if (trafficDetail_.isAbsent()) {
    auto cell = labelledCell(table, "TrafficNoneCell");
    ui::Label* label = labelWithTag(*cell, 1);
    // Everything about the label is set again because reportTableViewCell takes cells with the
    // same identifier and blanks their text.
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    label->setText(kNoInformation);
    const ui::Size size = measure(kNoInformation, 14, ui::LineBreakMode::CharWrap);
    label->setFrame(ui::Rect(12, 14, size.width, size.height));
    return cell;
  }
  if (indexPath.row == 0) {
    auto cell = labelledCell(table, "CompanyCell");
    ui::Label* label = labelWithTag(*cell, 1);
    label->setFrame(ui::Rect(12, 0, kTextWidth, 33));
    label->setFont(VTFont::system(12));
    label->setTextAlignment(ui::TextAlignment::Right);
    const auto names = VTSQLiteManager::sharedManager().getTrafficInfoCompany(trafficDetail_[VTTrafficData::kCompany].text());
    // The lookup may return several names or none. The first is shown, and without any the prefix
    // stands alone.
    label->setText("情報提供元:" + (names.empty() ? std::string() : names.front()));
    return cell;
  }
  auto cell = table.dequeueReusableCellWithIdentifier("TrafficDetailCell");
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "TrafficDetailCell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto time = VTStyle::label(ui::Rect(12, 8, kTextWidth, 18), VTFont::system(12), VTTrafficStyle::mutedText());
    time->setTag(1);
    cell->contentView().addSubview(time);
    auto text = VTStyle::multilineLabel(ui::Rect(12, 30, kTextWidth, 20), VTFont::system(14), VTColor::text());
    text->setTag(2);
    cell->contentView().addSubview(text);
  }
  // Row 0 is the source row, so announcements start at row 1. A time that cannot be read leaves
  // its label empty while the text is still shown.
  const auto i = static_cast<std::size_t>(indexPath.row - 1);
  labelWithTag(*cell, 1)->setText(announcementTime(fieldAt(trafficDetail_[VTTrafficData::kTime], i)));
  const std::string text = fieldAt(trafficDetail_[VTTrafficData::kText], i);
  const ui::Size size = measure(text, 14, ui::LineBreakMode::WordWrap);
  ui::Label* textLabel = labelWithTag(*cell, 2);
  textLabel->setText(text);
  textLabel->setFrame(ui::Rect(12, 30, size.width, size.height));
  return cell;
}

std::shared_ptr<ui::TableViewCell> VTTrafficDetailViewController::reportTableViewCell(ui::TableView& table,
                                                                                     ui::IndexPath indexPath) {
  if (!isReport_) {
    auto cell = labelledCell(table, "TrafficNoneCell");
    // Clears what a reused cell may still hold from the traffic section, which shares this
    // identifier.
    labelWithTag(*cell, 1)->setText("");
    return cell;
  }
  if (commentArray_.empty()) {
    auto cell = table.dequeueReusableCellWithIdentifier("IndicatorCell");
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "IndicatorCell");
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      auto indicator = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
      indicator->setFrame(ui::Rect(138, 47, 44, 44));
      indicator->startAnimating();
      cell->contentView().addSubview(indicator);
    }
    return cell;
  }

  auto cell = std::dynamic_pointer_cast<ReportCell>(table.dequeueReusableCellWithIdentifier(ReportCell::kReuseIdentifier));
  if (!cell) {
    cell = std::make_shared<ReportCell>();
    // The target is added once, when the cell is made. Doing it on each reuse would add further
    // targets, so the row travels in the button instead and is set below.
    cell->likeButton->addTarget(
        base::bindWeak(weakFactory_.weakPtr(),
                       [this](ui::Control& c) { pushLikeButton(static_cast<VTReportLikeButton&>(c)); }),
        ui::ControlEventTouchUpInside);
  }
  // The index is in range because the row count equals the size of commentArray_ once reports are
  // there, and the cases without reports have returned above.
  const std::shared_ptr<VTReportCellData>& record = commentArray_[static_cast<std::size_t>(indexPath.row)];
  cell->record = record;
  cell->place(indexPath.row == 0);
  cell->age->setText(record->getTweetDate());
  cell->station->setText(record->getStation());
  cell->line->setText(record->getLineName());
  cell->direction->setText(record->getDirection());
  // Both branches set text and colour, as a reused cell keeps the last report's. Without a
  // comment, a guest's report gets a wording of its own.
  if (auto comment = record->getComment()) {
    cell->comment->setText(*comment);
    cell->comment->setTextColor(ui::Color::fromRGB255(68, 68, 68));
  } else {
    cell->comment->setText(record->getUserScreenName() == kGuestName ? kGuestComment : kNoComment);
    cell->comment->setTextColor(VTTrafficStyle::rowLine());
  }
  cell->congestion->setImage(ui::Image::imageNamed(
      record->getCongestionStatus() ? record->getCongestionStatusImageName() : std::string("ico_a_39")));
  // Both branches set the same five things for the same reason. Without a status the check is
  // removed and the text moves 5 points to the left.
  if (record->getTrafficStatus()) {
    cell->operation->setText(*record->getTrafficStatus());
    cell->operation->setFrame(ui::Rect(243, 69, 61, 9));
    cell->operation->setShadowColor(ui::Color::black().withAlpha(0.2));
    cell->check->setImage(ui::Image::imageNamed(record->getTrafficStatusCheckImage()));
    cell->pill->setImage(ui::Image::imageNamed(record->getTrafficStatusCellImage()));
  } else {
    cell->operation->setText(kNoReport);
    cell->operation->setFrame(ui::Rect(238, 69, 61, 9));
    cell->operation->setShadowColor(ui::Color::clear());
    cell->check->setImage(nullptr);
    cell->pill->setImage(ui::Image::imageNamed("oth_a_59"));
  }
  cell->likeCount->setText(std::to_string(record->getLikeCount()));
  cell->likeCount->setTextColor(record->getIsLike() ? VTColor::linkBlue() : VTColor::text());
  cell->likeButton->setSection(static_cast<unsigned>(indexPath.section));
  cell->likeButton->setRow(static_cast<unsigned>(indexPath.row));
  // A liked report cannot be liked again from the list.
  cell->likeButton->setEnabled(!record->getIsLike());
  cell->likeMark->setImage(ui::Image::imageNamed(record->getIsLike() ? "ico_a_19_2" : "ico_a_19_1"));
  showIcon(*cell, record, indexPath);
  return cell;
}

// Looks for the picture in order of cost: the record, the bundle, the loader's cache, then a
// download. Whatever is found is stored in the record, so the next drawing of the row stops at the
// first step.
void VTTrafficDetailViewController::showIcon(ReportCell& cell, const std::shared_ptr<VTReportCellData>& record,
                                             ui::IndexPath) {
  // A reused cell may still carry the spinner of a download begun for another report.
  for (auto sub : cell.icon->subviews()) sub->removeFromSuperview();
  if (record->getIconImage()) {
    cell.icon->setImage(record->getIconImage());
    return;
  }
  const std::string url = record->getIconUrl();
  const std::string bundled = bundleIconName(url);
  if (!bundled.empty()) {
    record->setIconImage(ui::Image::imageNamed(bundled));
    cell.icon->setImage(record->getIconImage());
    return;
  }
  VTReportIconLoader& loader = VTReportIconLoader::sharedManager();
  if (auto known = loader.cached(url)) {
    record->setIconImage(*known);
    cell.icon->setImage(*known);
    return;
  }
  cell.icon->setImage(nullptr);
  auto indicator = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
  indicator->setFrame(cell.icon->bounds());
  indicator->startAnimating();
  cell.icon->addSubview(indicator);
  // Weak, so a pending download does not keep a report alive after the list has let go of it.
  std::weak_ptr<VTReportCellData> weakRecord = record;
  loader.load(url, base::bindWeak(weakFactory_.weakPtr(), [this, weakRecord](const std::shared_ptr<ui::Image>& image) {
    auto shown = weakRecord.lock();
    if (!shown) return;
    // After a failed download the record stays without a picture. The spinner still goes and the
    // icon is left blank; the next drawing of the row starts the search again.
    if (image) shown->setIconImage(image);
    // Only the row that still shows this report takes the picture.
    for (const auto& visible : detailTableView_->visibleCells()) {
      auto* row = dynamic_cast<ReportCell*>(visible.get());
      // Compares records and not row numbers, because the cell may have been reused for another
      // report while the download ran.
      if (!row || row->record.lock() != shown) continue;
      for (auto sub : row->icon->subviews()) sub->removeFromSuperview();
      row->icon->setImage(image);
    }
  }));
}

void VTTrafficDetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, false);
  // The spinner and the blank row belong to the report section too but have no record behind them,
  // so they must not reach the index below.
  if (indexPath.section != kReportSection || !isReport_ || commentArray_.empty()) return;
  auto storyboard = ui::Storyboard::storyboardWithName(VTTrafficStoryboard::kReportName);
  auto detail = std::dynamic_pointer_cast<VTReportDetailViewController>(
      storyboard ? storyboard->instantiateViewControllerWithIdentifier(VTTrafficStoryboard::kReportDetail) : nullptr);
  if (!detail || !navigationController()) return;
  // Hands over the shared record itself, so both screens work on one object.
  detail->setVTReportCellData(commentArray_[static_cast<std::size_t>(indexPath.row)]);
  navigationController()->pushViewController(detail, true);
}
