/*
 * Edits a private copy of one nearest-station entry and hands it to the delegate only when Done is
 * pushed. The table is drawn from that copy: until it holds a station code only the station row
 * shows, and selectStation replaces the copy and reloads the table to bring in the rest. The means
 * picker writes into the copy when a row is picked, a number field when its editing ends, so the
 * paths that leave or cover the fields end their editing first. The shared label, fields and
 * picker are made in viewDidLoad, which must run before the methods that touch them.
 */
#include "Place/VTPlaceNearEditViewController.h"

#include <cmath>
#include <iterator>

#include "Base/Text.h"
#include "Common/Money.h"
#include "Model/VTNearStationRecord.h"
#include "Place/VTPlaceEditorTable.h"
#include "Place/VTPlaceViewController.h"
#include "Place/VTSelectStationController.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/TableViewCell.h"
#include "View/VTLabel.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

namespace {

const ui::Color kBackground = ui::Color::fromRGB255(222, 223, 224);
constexpr double kStationRowHeight = 51;
constexpr double kRowHeight = 46;
constexpr double kFooterHeight = 60;
constexpr double kPickerDuration = 0.3;
// The picker's bottom edge stays this far above the bottom of the view.
constexpr double kPickerBottomGap = 44;
// Where the table goes while a field is typed in.
constexpr double kEditingOffset = 30;

// Three voiced kana are written as the plain kana and the combining voiced sound mark.
constexpr const char* kFooter =
    "所要時間の初期値は、直線距離から換算した概算値て\u3099す。また出口や改札は考慮されません。よくこ\u3099確認の上、"
    "設定してくた\u3099さい。";

// The rows of section 1. They also index kRowTitles, so both must keep the same order.
enum Row { kMeansRow = 0, kTimeRow = 1, kFareRow = 2 };
constexpr const char* kRowTitles[] = {"移動手段", "所要時間", "費用"};

// Finds the picker row of a stored means by exact text: "自転車" gives 3. A name that is not in
// kMeans, an empty one included, falls back to row 0, so the picker always has a valid row to
// select.
int meansIndex(const std::string& name) {
  const auto& means = VTPlaceNearEditViewController::kMeans;
  for (std::size_t i = 0; i < std::size(means); ++i) {
    if (name == means[i]) return static_cast<int>(i);
  }
  return 0;
}

std::shared_ptr<ui::TextField> numberField(const ui::Rect& frame) {
  auto field = std::make_shared<ui::TextField>(frame);
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  field->setReturnKeyType(ui::ReturnKeyType::Done);
  field->setFont(VTFont::light(18));
  field->setTextColor(VTColor::linkBlue());
  field->setTextAlignment(ui::TextAlignment::Right);
  return field;
}

}  // namespace

// The editor must be owned by a shared_ptr, as it is here, because opening the station picker
// calls shared_from_this.
std::shared_ptr<VTPlaceNearEditViewController> VTPlaceNearEditViewController::editingNearStation(
    const base::Value* station, svc::LocationCoordinate2D coodinate, std::weak_ptr<VTPlaceNearEditDelegate> target,
    ui::IndexPath identifier) {
  return std::make_shared<VTPlaceNearEditViewController>(station, coodinate, std::move(target), identifier);
}

// The entry is cloned, so edits do not reach the caller's value, and the pointer is not kept. A
// new entry starts with only the prompt as its name and no station code.
VTPlaceNearEditViewController::VTPlaceNearEditViewController(const base::Value* station,
                                                             svc::LocationCoordinate2D coordinate,
                                                             std::weak_ptr<VTPlaceNearEditDelegate> target,
                                                             ui::IndexPath identifier)
    : isNewEntry_(station == nullptr),
      working_(station ? station->clone() : base::Value::dictionary({{VTNearStationRecord::kName, kChooseStation}})),
      coordinate_(coordinate),
      nearStationDelegate_(std::move(target)),
      identifier_(identifier) {}

// forgetEditor covers just the table and the picker, so the fields are released here. All of them
// are null if the view never loaded.
VTPlaceNearEditViewController::~VTPlaceNearEditViewController() {
  VTPlaceEditorTable::forgetEditor(tableView_.get(), picker_.get());
  if (timeField_) timeField_->setDelegate(nullptr);
  if (fareField_) fareField_->setDelegate(nullptr);
}

// The code decides and not the name, since a new entry already carries the prompt under kName.
bool VTPlaceNearEditViewController::hasStation() const { return working_.has(VTNearStationRecord::kCode); }

void VTPlaceNearEditViewController::viewDidLoad() {
  setTitle(kTitle);
  navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, [this](ui::BarButtonItem&) { pushDoneButton(); }));
  // A new entry has no station to hand back yet; selectStation enables Done once it accepts one.
  doneItem().setEnabled(!isNewEntry_);

  ui::View& root = *view();
  root.setBackgroundColor(kBackground);
  const ui::Rect bounds = root.bounds();
  tableView_ = VTPlaceEditorTable::make(root, this, this);
  // Both the table's colour and its background view are cleared so that the root's colour shows
  // through.
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setBackgroundView(nullptr);

  // The label and the two fields belong to the editor and not to a cell: the cell method places
  // them in whichever cell shows their row, so their text survives a change of cell.
  meansLabel_ = VTStyle::label(ui::Rect(120, 0, 170, kRowHeight), VTFont::bold(16), VTColor::linkBlue(),
                               ui::TextAlignment::Right);
  timeField_ = numberField(ui::Rect(120, 8, 150, 30));
  timeField_->setDelegate(this);
  fareField_ = numberField(ui::Rect(120, 8, 150, 30));
  fareField_->setDelegate(this);

  // The means picker rises over a dimming backdrop; a tap on the backdrop lowers it.
  backdrop_ = VTStyle::view(bounds, ui::Color::black().withAlpha(0.4));
  backdrop_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  backdrop_->setAlpha(0);
  backdrop_->setHidden(true);
  backdrop_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) {
    if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
    hidePicker();
  }));
  // The picker waits just below the backdrop's lower edge, in the backdrop's coordinates, and
  // slides up from there. The backdrop joins the root after the table so that it lies over it.
  picker_ = std::make_shared<ui::PickerView>(ui::Rect(0, bounds.height(), 320, ui::PickerView::kDefaultHeight));
  picker_->setBackgroundColor(ui::Color::white());
  picker_->setDataSource(this);
  picker_->setDelegate(this);
  backdrop_->addSubview(picker_);
  root.addSubview(backdrop_);
}

void VTPlaceNearEditViewController::viewWillAppear(bool animated) {
  // The station row is still selected when the station picker closes and this view comes back.
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, animated);
}

// ---- Actions ----

void VTPlaceNearEditViewController::endFieldEditing() {
  // Giving up first responder brings on textFieldDidEndEditing, which stores the typed text.
  timeField_->resignFirstResponder();
  fareField_->resignFirstResponder();
}

// The picker is turned to the entry's means while still out of sight, and the backdrop is unhidden
// before the animation, since a hidden view would show no fade.
void VTPlaceNearEditViewController::showPicker() {
  endFieldEditing();
  picker_->selectRow(meansIndex(VTNearStationRecord(working_).moveName()), 0, false);
  backdrop_->setHidden(false);
  const double bottom = backdrop_->bounds().height();
  ui::View::animate(kPickerDuration, [this, bottom] {
    backdrop_->setAlpha(1);
    // With a backdrop 568 high and a picker 216 high, the top comes to 568 - 44 - 216 = 308.
    picker_->setFrame(ui::Rect(0, bottom - kPickerBottomGap - picker_->bounds().height(), 320, picker_->bounds().height()));
  });
}

void VTPlaceNearEditViewController::hidePicker() {
  endFieldEditing();
  const double bottom = backdrop_->bounds().height();
  ui::View::animate(
      kPickerDuration,
      [this, bottom] {
        backdrop_->setAlpha(0);
        picker_->setFrame(ui::Rect(0, bottom, 320, picker_->bounds().height()));
      },
      [backdrop = std::weak_ptr<ui::View>(backdrop_)](bool) {
        // If showPicker ran during the fade, alpha is 1 again and the backdrop must stay visible.
        // The weak pointer allows for the editor being gone by then, as after Done pops it.
        if (auto b = backdrop.lock(); b && b->alpha() == 0) b->setHidden(true);
      });
  // Without a station the table has only section 0, so there is no means row to reload.
  if (hasStation()) tableView_->reloadRowsAtIndexPaths({ui::IndexPath(1, kMeansRow)}, ui::TableViewRowAnimation::None);
}

// hidePicker comes first because it ends field editing: a number still being typed is then in
// working_ before the clone is taken.
void VTPlaceNearEditViewController::pushDoneButton() {
  hidePicker();
  // If the delegate is gone the edit is dropped, but the editor still closes.
  if (auto delegate = nearStationDelegate_.lock()) delegate->editingNearStation(working_.clone(), identifier_);
  if (navigationController()) navigationController()->popViewController(true);
}

void VTPlaceNearEditViewController::selectStation(base::Value station, const std::optional<std::string>&) {
  base::Value entry = VTPlaceViewController::makeDefaultNearStation(station, coordinate_);
  const double metres = VTNearStationRecord(entry).distance();
  // Whole kilometres, cut and not rounded: 12900 m is shown as 12 km and 800 m as 0 km.
  const int km = static_cast<int>(metres / 1000);
  // Exactly 10000 m is refused too. The former entry stays in working_, and Done stays off until a
  // nearer station is chosen.
  if (metres >= kMaxDistance) {
    doneItem().setEnabled(false);
    VTToast::sharedManager().showToast("距離が遠過ぎます。(約 " + std::to_string(km) + " km)", 2);
    return;
  }
  // The entry is replaced whole, so the means, minutes and fare set for the former station give
  // way to those of the default entry.
  working_ = std::move(entry);
  doneItem().setEnabled(true);
  tableView_->reloadData();
  VTToast::sharedManager().showToast("(" + std::to_string(km) + " km)", 2);
}

// ---- Table ----

int VTPlaceNearEditViewController::numberOfSectionsInTableView(ui::TableView&) { return hasStation() ? 3 : 1; }

// Section 0 is the station, section 1 the means, minutes and fare, section 2 the delete row.
int VTPlaceNearEditViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  return section == 1 ? 3 : 1;
}

double VTPlaceNearEditViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return indexPath.section == 0 ? kStationRowHeight : kRowHeight;
}

double VTPlaceNearEditViewController::tableViewHeightForFooterInSection(ui::TableView&, int section) {
  return section == 1 ? kFooterHeight : 0;
}

std::shared_ptr<ui::View> VTPlaceNearEditViewController::tableViewViewForFooterInSection(ui::TableView&, int section) {
  if (section != 1) return nullptr;
  auto footer = std::make_shared<VTLabel>(ui::Rect(0, 0, 320, kFooterHeight));
  footer->setNumberOfLines(3);
  footer->setFont(VTFont::bold(11));
  footer->setTextColor(VTColor::text());
  footer->setBackgroundColor(ui::Color::clear());
  footer->setContentEdgeInsets(ui::EdgeInsets(5, 26, 5, 26));
  footer->setText(kFooter);
  return footer;
}

std::shared_ptr<ui::TableViewCell> VTPlaceNearEditViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  // Each row has its own identifier, so a reused cell already carries the label or field of that
  // same row and not another's.
  const std::string identifier = "Cell " + std::to_string(indexPath.section) + "-" + std::to_string(indexPath.row);
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Default, identifier);
  const VTNearStationRecord entry(working_);
  ui::Label& text = cell->textLabel();
  text.setTextColor(VTColor::text());
  text.setBackgroundColor(ui::Color::clear());

  if (indexPath.section == 0) {
    text.setText(entry.name());
    text.setTextAlignment(ui::TextAlignment::Center);
    // isNewEntry_ is fixed at construction, so a new entry keeps the smaller font even after a
    // station is chosen.
    text.setFont(VTFont::bold(isNewEntry_ ? 14 : 24));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  if (indexPath.section == 2) {
    text.setText(kDelete);
    text.setTextAlignment(ui::TextAlignment::Center);
    text.setFont(VTFont::bold(20));
    text.setTextColor(ui::Color::red());
    return cell;
  }

  text.setText(kRowTitles[indexPath.row]);
  text.setFont(VTFont::bold(12));
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  if (indexPath.row == kMeansRow) {
    meansLabel_->setText(entry.moveName());
    // There is one label for the row, and adding it to a new cell takes it out of the old one.
    if (meansLabel_->superview() != &cell->contentView()) cell->contentView().addSubview(meansLabel_);
    return cell;
  }
  const bool time = indexPath.row == kTimeRow;
  auto& field = time ? timeField_ : fareField_;
  // A reload during typing must not overwrite text that is not stored yet.
  if (!field->isFirstResponder()) {
    field->setText(time ? working_[VTNearStationRecord::kMoveTime].text()
                        : Money::moneyValue(working_[VTNearStationRecord::kMoveFare].text()));
  }
  // The unit label goes in together with the field and right after it, once per cell; a reused
  // cell that still holds the field gets no second one.
  if (field->superview() != &cell->contentView()) {
    cell->contentView().addSubview(field);
    cell->contentView().addSubview(VTStyle::label(ui::Rect(274, 0, 26, kRowHeight), VTFont::bold(time ? 18 : 17),
                                                  VTColor::linkBlue()));
  }
  // Relies on the unit label being the last subview of the cell, so anything added after it would
  // break this lookup.
  if (auto* unit = dynamic_cast<ui::Label*>(cell->contentView().subviews().back().get())) unit->setText(time ? "分" : "円");
  return cell;
}

void VTPlaceNearEditViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.section == 0) {
    // The station picker gets a weak reference to this editor and answers through selectStation.
    auto self = std::static_pointer_cast<VTPlaceNearEditViewController>(shared_from_this());
    auto picker = VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(self),
                                                                        std::nullopt, coordinate_);
    picker->setIsStationOnly(true);
    picker->setIsNoEditable(true);
    presentViewController(picker, true);
  } else if (indexPath.section == 1) {
    if (indexPath.row == kMeansRow) {
      showPicker();
    } else {
      (indexPath.row == kTimeRow ? timeField_ : fareField_)->becomeFirstResponder();
    }
  } else if (auto delegate = nearStationDelegate_.lock()) {
    // The delegate gets only the identifier and does the deleting itself. If it is gone, nothing
    // happens and the editor stays open.
    delegate->deleteNearStationWithidentifier(identifier_);
    if (navigationController()) navigationController()->popViewController(true);
  }
}

// Dragging the table puts the keyboard away and stores the typed number.
void VTPlaceNearEditViewController::scrollViewWillBeginDragging(ui::ScrollView&) { endFieldEditing(); }

// ---- Means picker ----

int VTPlaceNearEditViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, int) {
  return static_cast<int>(std::size(kMeans));
}

std::optional<std::string> VTPlaceNearEditViewController::pickerViewTitleForRow(ui::PickerView&, int row, int) {
  return kMeans[row];
}

void VTPlaceNearEditViewController::pickerViewDidSelectRow(ui::PickerView&, int row, int) {
  const std::string chosen = kMeans[row];
  // Picking the means already set leaves the entry untouched.
  if (chosen == VTNearStationRecord(working_).moveName()) return;
  // The record is a temporary wrapper that writes through to working_. The label is set directly,
  // so the row is right before hidePicker reloads it.
  VTMutableNearStationRecord(working_).setMoveName(chosen);
  meansLabel_->setText(chosen);
}

// ---- Minutes and fare ----

void VTPlaceNearEditViewController::textFieldDidBeginEditing(ui::TextField& textField) {
  // The field is emptied so that typing starts afresh, which also keeps the formatted fare out of
  // the length count and the stored value. The one saved text serves both fields, as only one is
  // edited at a time.
  textBeforeEditing_ = textField.text();
  textField.setText("");
  tableView_->setContentOffset(ui::Point(0, kEditingOffset), true);
}

void VTPlaceNearEditViewController::textFieldDidEndEditing(ui::TextField& textField) {
  // Nothing typed means no change: the old text returns and working_ is not written.
  if (textField.text().empty()) {
    textField.setText(textBeforeEditing_);
    return;
  }
  // Kept as typed.
  if (&textField == timeField_.get()) {
    working_.set(VTNearStationRecord::kMoveTime, textField.text());
  } else {
    // The entry gets the fare as typed, while the field shows it formatted.
    VTMutableNearStationRecord(working_).setMoveFare(textField.text());
    textField.setText(Money::moneyValue(textField.text()));
  }
}

bool VTPlaceNearEditViewController::textFieldShouldChangeCharactersInRange(ui::TextField& textField,
                                                                           ui::TextRange range,
                                                                           const std::string& replacement) {
  // The length the text would have after the change, in UTF-16 units to match the range. With "12"
  // in the minutes field, typing one more digit gives 2 - 0 + 1 = 3 and is allowed; a fourth is
  // refused. A paste is counted the same way.
  const std::size_t length = base::text::utf16Length(textField.text()) - range.length + base::text::utf16Length(replacement);
  return length <= (&textField == timeField_.get() ? kMinutesLength : kFareLength);
}

bool VTPlaceNearEditViewController::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return false;
}
