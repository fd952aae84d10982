/*
 * Builds and refills the table row for one leg of a route. The constructor makes the parts that
 * depend on the row style; setLine then works out the kind of leg, picks the bar or the icon strip
 * and makes, moves or removes the buttons that kind needs. Most taps leave through report as a
 * function number for the delegate. The charge button takes a longer path: pushExpButton opens a
 * sheet, actionSheet marks the picked charge in the leg itself, and the delegate hears of it
 * afterwards.
 */
#include "RouteDetail/VTTransitLineCell.h"

#include "Common/Money.h"
#include "Model/VTLineEntry.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrainDoc.h"
#include "RouteDetail/VTAirLineGroups.h"
#include "UI/Image.h"
#include "View/VTStyle.h"

namespace {

// The same left edge as the name and kind labels, so buttons line up under the text; they end at
// 90 + 215 = 305.
constexpr double kButtonX = 90;
constexpr double kButtonWidth = 215;
constexpr double kButtonHeight = 33;

}  // namespace

bool VTTransitLineCell::isChargeStyle(const std::string& style) {
  return style == kStyleExp || style == kStyleTravel || style == kStyleKeisei;
}

VTTransitLineCell::VTTransitLineCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier), cellIdentifier_(reuseIdentifier) {
  // Settled once for the life of the cell: the table reuses cells by this identifier, so a charge
  // row is not turned into a plain one later.
  const bool charges = isChargeStyle(reuseIdentifier);
  textLabel().setAlpha(0);
  if (detailTextLabel()) detailTextLabel()->setAlpha(0);

  lineView_ = std::make_shared<ui::View>(ui::Rect(70, 0, 5, charges ? 94 : 67));
  lineView_->setBackgroundColor(ui::Color::white());
  // Bar and icon both start invisible; setLine reveals one of them through showBar, showIcon or
  // the stretched flight strip, and hides the other.
  lineView_->setAlpha(0);
  contentView().addSubview(lineView_);
  lineIcon_ = std::make_shared<ui::ImageView>(ui::Rect(61, 1, 20, 67));
  lineIcon_->setAlpha(0);
  contentView().addSubview(lineIcon_);

  nameLabel_ = VTStyle::label(ui::Rect(90, 17, 178, 18), VTFont::light(15), VTColor::text());
  nameLabel_->setShadowOffset(ui::Size(0, 0));
  nameLabel_->setText("路線名");
  contentView().addSubview(nameLabel_);
  kindLabel_ = VTStyle::label(ui::Rect(90, 38, 178, 15), VTFont::light(13), ui::Color::white(1.0 / 3.0));
  kindLabel_->setText("種別 行き先");
  contentView().addSubview(kindLabel_);

  trafficButton_ = std::make_shared<ui::Button>(ui::Rect(21, charges ? 37 : 17, 28, 31));
  trafficButton_->setImage(ui::Image::imageNamed("ico_a_04.png"), ui::ControlStateNormal);
  trafficButton_->setHidden(true);
  // The lambda holds a raw this, so it is tied to the cell's weak pointer rather than to a shared
  // one, which would make the cell keep itself alive through its own button.
  trafficButton_->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { pushTrafficButton(); }),
                            ui::ControlEventTouchUpInside);
  contentView().addSubview(trafficButton_);

  if (charges) {
    chargeButton_ = VTStyle::textButton(ui::Rect(kButtonX, 55, kButtonWidth, kButtonHeight), "料金");
    // setLine looks this tag up to learn whether the row has a charge button, and places the
    // travel button by the answer.
    chargeButton_->setTag(kChargeButtonTag);
    chargeButton_->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { pushExpButton(); }),
                             ui::ControlEventTouchUpInside);
    contentView().addSubview(chargeButton_);
  }
}

std::shared_ptr<VTTransitLineCell> VTTransitLineCell::make(const std::string& reuseIdentifier) {
  return std::make_shared<VTTransitLineCell>(reuseIdentifier);
}

// ---- Showing a leg ----------------------------------------------------------------

VTTransitLineCell::LegKind VTTransitLineCell::legKind() const {
  // The tests run in order and the first match wins. A walk without coordinates at both ends
  // cannot offer a map, so it falls through the other tests and ends as Rail if none of them
  // matches. line_ must already be set.
  const VTLineEntry leg(*line_);
  const bool coordinates = leg.stationFrom().hasCoordinate() && leg.stationTo().hasCoordinate();
  if (coordinates && leg.isWalk()) return LegKind::WalkWithMap;
  if (leg.isAir()) return LegKind::Air;
  if (leg.isShinkansen()) return LegKind::Shinkansen;
  if (leg.isSkyliner()) return LegKind::Skyliner;
  if (leg.isBusOrTaxi()) return LegKind::BusOrTaxi;
  return LegKind::Rail;
}

void VTTransitLineCell::showBar(double height) {
  const auto palette = VTLineEntry(*line_).sectionPalette();
  // Without a palette the plain grey; a palette the database does not know
  // leaves the bar without colour.
  const ui::Color colour = palette ? VTSQLiteManager::sharedManager().colorForSectionPalette(*palette).value_or(ui::Color::clear())
                                   : ui::Color::gray();
  lineView_->setBackgroundColor(colour);
  // Just the height follows the leg; position and width stay as the constructor set them.
  ui::Rect f = lineView_->frame();
  f.size.height = height;
  lineView_->setFrame(f);
  lineView_->setAlpha(1);
  lineIcon_->setAlpha(0);
}

void VTTransitLineCell::showIcon(const std::string& image, const ui::Rect& frame) {
  lineIcon_->setImage(ui::Image::imageNamed(image));
  lineIcon_->setFrame(frame);
  lineIcon_->setAlpha(1);
  lineView_->setAlpha(0);
}

// Made on first need and kept for later legs. setLine hides it with alpha 0, so the caller has to
// set the alpha back to 1.
ui::Button& VTTransitLineCell::ensureWorkMapButton() {
  if (!workMapButton_) {
    workMapButton_ = VTStyle::textButton(ui::Rect(kButtonX, 17, kButtonWidth, kButtonHeight), "徒歩ルート");
    workMapButton_->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { pushWorkMapButton(); }),
                              ui::ControlEventTouchUpInside);
    contentView().addSubview(workMapButton_);
  }
  return *workMapButton_;
}

ui::Button& VTTransitLineCell::ensureReserveButton() {
  if (!reserveButton_) {
    reserveButton_ = VTStyle::textButton(ui::Rect(kButtonX, 60, kButtonWidth, kButtonHeight), "空席確認・予約");
    reserveButton_->setTag(kReserveButtonTag);
    reserveButton_->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { pushReserveButton(); }),
                              ui::ControlEventTouchUpInside);
    contentView().addSubview(reserveButton_);
  }
  return *reserveButton_;
}

// Takes the button out of the view tree instead of hiding it, because the flight case finds it by
// tag, and a hidden button would still be found and push the travel button down to y 99.
void VTTransitLineCell::removeReserveButton() {
  if (!reserveButton_) return;
  reserveButton_->removeFromSuperview();
  reserveButton_.reset();
}

// One button serves three offers, so title, frame and target are set again on each call, whether
// or not the button was just made.
void VTTransitLineCell::showTravelButton(const std::string& title, double y, int function) {
  if (!travelButton_) {
    travelButton_ = VTStyle::textButton(ui::Rect(kButtonX, y, kButtonWidth, kButtonHeight), title);
    contentView().addSubview(travelButton_);
  }
  travelButton_->setTitle(title, ui::ControlStateNormal);
  travelButton_->setFrame(ui::Rect(kButtonX, y, kButtonWidth, kButtonHeight));
  travelButton_->setAlpha(1);
  // A reused button still carries the target of the earlier leg; without this a tap would report
  // both functions.
  travelButton_->removeAllTargets();
  travelFunction_ = function;
  // Captures the function by value, so the target keeps the number of this leg even if
  // travelFunction_ changes.
  auto push = [this, function] {
    switch (function) {
      case kKeisei: pushKeiseiButton(); break;
      case kTravelAir: pushTravelAirButton(); break;
      default: pushTravelButton(); break;
    }
  };
  travelButton_->addTarget(base::bindWeak(weakFactory_.weakPtr(), [push](ui::Control&) { push(); }),
                           ui::ControlEventTouchUpInside);
}

void VTTransitLineCell::removeTravelButton() {
  if (!travelButton_) return;
  travelButton_->removeFromSuperview();
  travelButton_.reset();
}

void VTTransitLineCell::setLine(base::Value* line) {
  // Without a leg the row shows an empty one.
  noLine_ = base::Value::dictionary();
  line_ = line ? line : &noLine_;
  // Reads through line_ rather than the argument, which may be null.
  const VTLineEntry leg(*line_);

  // 1-3. Name, kind and destination.
  nameLabel_->setText("");
  // Place of the name above a kind line; with no kind line it moves down from 17 to 22, nearer the
  // middle of the row.
  nameLabel_->setFrame(ui::Rect(kButtonX, 17, 200, 15));
  kindLabel_->setText("");
  // A leg named kMove has no line name worth showing, so its rail kind stands in.
  if (leg.hasLineName()) nameLabel_->setText(leg.lineName() == VTLineEntry::kMove ? leg.railKind() : leg.lineName());
  std::string kind;
  if (!leg.kind().empty()) kind += leg.kind() + " ";
  kind += VTTrainDoc::boundForText(leg.boundFor());
  if (kind.empty()) {
    nameLabel_->setFrame(ui::Rect(kButtonX, 22, 200, 15));
  } else {
    kindLabel_->setText(kind);
  }

  // 4. The buttons of an earlier leg go out of sight.
  if (workMapButton_) workMapButton_->setAlpha(0);
  if (reserveButton_) reserveButton_->setAlpha(0);
  // A walk leg hides the name under its button, so a reused row has to bring it back here.
  nameLabel_->setAlpha(1);

  // 5-7. The look of the kind of leg.
  const bool chargeRow = contentView().viewWithTag(kChargeButtonTag) != nullptr;
  const bool travelPair =
      VTSQLiteManager::sharedManager().isTravelStation(leg.stationFrom().codeValue(), leg.stationTo().codeValue());
  // The travel button was not hidden above, so each case must either show or remove it, and must
  // also choose between bar and icon.
  switch (legKind()) {
    case LegKind::WalkWithMap:
      showIcon("oth_a_06.png", ui::Rect(61, 1, 20, 67));
      ensureWorkMapButton().setAlpha(1);
      nameLabel_->setAlpha(0);
      removeTravelButton();
      break;
    case LegKind::Air: {
      const auto prefix = leg.namePrefix();
      const bool seats = prefix && VTAirLineGroups::groupForPrefix(*prefix);
      if (seats) {
        ensureReserveButton().setAlpha(1);
      } else {
        removeReserveButton();
      }
      if (travelPair) {
        // The reserve button spans y 60 to 93, so the travel button goes below it at 99; alone it
        // sits at 55.
        showTravelButton("航空券＋ホテル", contentView().viewWithTag(kReserveButtonTag) ? 99 : 55, kTravelAir);
      } else {
        removeTravelButton();
      }
      // Strip heights by button count: none 67, one 100, two 142. A flight with seats and a travel
      // pair gives 1 + 1 = 2, hence 142, which is also the row height the route page uses for it.
      const int buttons = (seats ? 1 : 0) + (travelPair ? 1 : 0);
      if (buttons == 0) {
        showIcon("oth_a_07.png", ui::Rect(61, 1, 20, 67));
      } else {
        // The strip stretches below its top 60 points to the buttons' height.
        lineIcon_->setImage(ui::Image::imageNamed("oth_a_07")->stretchableImage(0, 60));
        lineIcon_->setFrame(ui::Rect(61, 1, 20, buttons == 2 ? 142 : 100));
        lineIcon_->setAlpha(1);
        lineView_->setAlpha(0);
      }
      break;
    }
    case LegKind::Shinkansen:
      // Bar heights match the row heights of the route page: 142 with both buttons, 94 with one,
      // 67 with none. The charge button ends at 55 + 33 = 88 and a travel button below it at 99 +
      // 33 = 132, so both fit.
      showBar(travelPair && chargeRow ? 142 : (travelPair || chargeRow ? 94 : 67));
      if (travelPair) {
        showTravelButton("新幹線＋宿泊予約", chargeRow ? 99 : 55, kTravel);
      } else {
        removeTravelButton();
      }
      break;
    case LegKind::Skyliner: {
      // The button title comes from the database; without one the offer is left out and the bar is
      // shorter.
      const auto name = VTSQLiteManager::sharedManager().getOptionServiceButtonName(kSkylinerService);
      showBar(name ? 142 : 94);
      if (name) {
        showTravelButton(*name, 99, kKeisei);
      } else {
        removeTravelButton();
      }
      break;
    }
    case LegKind::BusOrTaxi:
      showIcon("oth_a_08.png", ui::Rect(61, 1, 20, 67));
      removeTravelButton();
      break;
    case LegKind::Rail:
      showBar(chargeRow ? 94 : 67);
      removeTravelButton();
      break;
  }

  // 8. Service status.
  if (leg.hasTrafficInfo()) {
    trafficButton_->setImage(ui::Image::imageNamed(leg.hasBlockLineStatus() ? "ico_a_05.png" : "ico_a_04.png"),
                             ui::ControlStateNormal);
    trafficButton_->setHidden(false);
  } else {
    trafficButton_->setHidden(true);
  }

  // 9. The chosen charge.
  setChargeTitle();
}

std::vector<base::Value*> VTTransitLineCell::sheetCharges() const {
  // Null until the first setLine. The commuter switch is read on each call, and the pointers are
  // not owned here.
  if (!line_) return {};
  return VTMutableLineEntry(*line_).charges(VTMyDataManager::sharedManager().isCommuterSetting());
}

void VTTransitLineCell::setChargeTitle() {
  // Rows without a charge style have no such button. The first charge marked as chosen gives the
  // title.
  if (!chargeButton_) return;
  for (const base::Value* charge : sheetCharges()) {
    if (!VTLineEntry::isChosenCharge(*charge)) continue;
    chargeButton_->setTitle(VTLineEntry::chargeType(*charge) + "  " +
                                Money::moneyValue(VTLineEntry::chargeAmount(*charge)) + " 円",
                            ui::ControlStateNormal);
    return;
  }
}

// ---- Buttons --------------------------------------------------------------------

void VTTransitLineCell::report(int function) {
  // The delegate is a raw pointer and optional; without one a tap does nothing.
  if (delegate_) delegate_->pushLineFunctionId(function, *this);
}

void VTTransitLineCell::pushTrafficButton() { report(kTraffic); }
void VTTransitLineCell::pushWorkMapButton() { report(kWalkMap); }
void VTTransitLineCell::pushReserveButton() { report(kReserveAir); }
void VTTransitLineCell::pushTravelButton() { report(kTravel); }
void VTTransitLineCell::pushKeiseiButton() { report(kKeisei); }
void VTTransitLineCell::pushTravelAirButton() { report(kTravelAir); }

void VTTransitLineCell::pushExpButton() {
  const auto charges = sheetCharges();
  // A leg without choices in the list the user travels with offers no sheet.
  if (charges.empty()) return;
  base::Value rows = base::Value::array();
  // Filled in step with rows, so a row number in the sheet is also an index here.
  sheetChargeTypes_.clear();
  // The first row is marked when no charge is chosen; if several were, the last would win.
  int marked = 0;
  for (std::size_t i = 0; i < charges.size(); ++i) {
    const base::Value& charge = *charges[i];
    sheetChargeTypes_.push_back(VTLineEntry::chargeType(charge));
    rows.append(base::Value::dictionary({{"title", VTLineEntry::chargeType(charge)},
                                         {"subtitle", Money::moneyValue(VTLineEntry::chargeAmount(charge)) + "円"}}));
    if (VTLineEntry::isChosenCharge(charge)) marked = static_cast<int>(i);
  }
  // Needs a cell owned by a shared_ptr, as make returns. The sheet gets a weak pointer, so an open
  // sheet does not keep the row alive.
  auto self = std::static_pointer_cast<VTTransitLineCell>(shared_from_this());
  auto sheet = VTActionSheet::make(kChargeSheetTitle, std::weak_ptr<VTActionSheetDelegate>(self), std::move(rows));
  sheet->setSelectIndex(marked);
  sheet->show();
}

void VTTransitLineCell::actionSheet(std::nullptr_t, int buttonIndex) {
  // The size of the list kept from the sheet is the bound: with three rows, 0 to 2 pass, while -1
  // and 3 are ignored.
  if (!line_ || buttonIndex < 0 || buttonIndex >= static_cast<int>(sheetChargeTypes_.size())) return;
  // The row picked is the entry at that place of the list the sheet showed.
  if (!VTMutableLineEntry(*line_).chooseCharge(VTMyDataManager::sharedManager().isCommuterSetting(),
                                               static_cast<std::size_t>(buttonIndex))) {
    return;
  }
  // Reached after the leg was changed. The button title is not touched here; the route page
  // reloads its table, which runs setLine and setChargeTitle again.
  if (delegate_) delegate_->changeChargeIndex(buttonIndex, *line_);
}
