/*
 * Builds and fills one row of a route page. The reuse identifier picks at construction which
 * subviews exist, and later code tells the styles apart by that identifier or by which pointers
 * are null. setLine writes the leg's texts and the first button states, setPreLine adds what comes
 * from the leg before, and adjustTransferPosition then works out times and boarding data from
 * both, so their order matters. Touches run through weakly bound handlers to the drawer code or
 * the delegate. The legs are borrowed pointers, read again after setLine has returned.
 */
#include "RouteDetail/VTTransitStationCell.h"

#include <cmath>
#include <cstdio>

#include "Base/Check.h"
#include "Base/WeakPtr.h"
#include "Common/Money.h"
#include "Model/VTLineEntry.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "UI/Image.h"
#include "UI/ImageView.h"
#include "UI/Layer.h"
#include "View/VTStyle.h"
#include "View/border.h"

namespace {

// The platform's dark-text and dark-grey colours.
const ui::Color kDarkText = ui::Color::black();
const ui::Color kDarkGray = ui::Color::darkGray();
// Also the distance the drawer slides: its parked position and the shift in
// setFunctionViewOpenAnimated must both use this width.
constexpr double kRowWidth = 320;

// "1時間5分": hours when there is a whole hour, then minutes unless none.
std::string hoursAndMinutes(int minutes) {
  // 65 gives "1時間5分", 120 gives "2時間", and 0 gives an empty text.
  std::string text;
  if (minutes > 59) text += std::to_string(minutes / 60) + "時間";
  if (minutes % 60 != 0) text += std::to_string(minutes % 60) + "分";
  return text;
}

// The colour of a leg's half of the bar: its palette's colour, clear when
// the database has none for it, grey 0.5 for a leg without a palette.
ui::Color barColour(const base::Value& line) {
  const auto palette = VTLineEntry(line).sectionPalette();
  if (!palette) return ui::Color::gray();
  return VTSQLiteManager::sharedManager().colorForSectionPalette(*palette).value_or(ui::Color::clear());
}

// A point without a platform gives an empty text, which also wipes the platform a reused row
// showed before.
std::string platformText(const VTStationPoint& point) {
  const auto platform = point.platformName();
  return platform ? *platform + "番ホーム" : "";
}

// Writes the estimate mark in both cases, so a reused row does not keep the "#" of an earlier
// station.
void showTime(VTStationCellTimeLabel& label, const VTStationPoint& point, const char* unit) {
  label.setText(point.timeText());
  label.setUnitText(unit);
  label.setEstimateText(point.isEstimate() ? "#" : "");
  label.setNeedsDisplay();
}

}  // namespace

// The identifier is the reuse key and the style at once. One that matches no style builds no
// subviews, and setLine recognises such a row by its null nameLabel_.
VTTransitStationCell::VTTransitStationCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier), cellIdentifier_(reuseIdentifier) {
  // The height must be right before the content view copies the bounds: 31 for a riding row, 60
  // for the others.
  setFrame(ui::Rect(0, 0, kRowWidth, isStyle(kStyleRiding) ? kRidingHeight : kHeight));
  contentView().setFrame(bounds());
  if (isStyle(kStyleDeparture)) {
    makeDarpertureItem();
  } else if (isStyle(kStyleTransfer)) {
    makeTransferItem();
  } else if (isStyle(kStyleRiding)) {
    makeRidingItem();
  } else if (isStyle(kStyleArrival)) {
    makeArrivalItem();
  }
  // The built-in labels are hidden because the row draws its own; the detail label may not exist
  // in this cell style.
  textLabel().setAlpha(0);
  if (detailTextLabel()) detailTextLabel()->setAlpha(0);
  // Platform labels lie above and below the row, over its neighbours.
  setClipsToBounds(false);
  // Both levels have to stop clipping: the platform labels hang on the cell itself, the riding
  // time label on the content view.
  contentView().setClipsToBounds(false);
}

std::shared_ptr<VTTransitStationCell> VTTransitStationCell::make(const std::string& reuseIdentifier) {
  return std::make_shared<VTTransitStationCell>(reuseIdentifier);
}

// ---- Building the row ----------------------------------------------------------

void VTTransitStationCell::makeCommonItem() {
  baseView_ = std::make_shared<ui::View>(ui::Rect(0, 0, kRowWidth, kHeight));
  baseView_->setBackgroundColor(ui::Color::clear());
  // Because this view clips, labels that lie outside the 60 points of the row cannot be its
  // children.
  baseView_->setClipsToBounds(true);
  contentView().addSubview(baseView_);
  auto backing = VTStyle::view(ui::Rect(0, 0, kRowWidth, kHeight), ui::Color::white(1, 0.7));
  backing->setUserInteractionEnabled(false);
  baseView_->addSubview(backing);
  // The drawer waits just right of the row, hidden by the clipping.
  functionView_ = VTStyle::view(ui::Rect(kRowWidth, 0, kRowWidth, kHeight), ui::Color::fromRGB255(60, 66, 70));
  baseView_->addSubview(functionView_);
  infoView_ = std::make_shared<ui::Control>(ui::Rect(0, 0, kRowWidth, kHeight));
  infoView_->setBackgroundColor(ui::Color::clear());
  // The lambda captures a bare this, so the weak pointer bound with it is what ties the handler to
  // the row's lifetime.
  infoView_->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { pushStationInfo(); }),
                       ui::ControlEventTouchUpInside);
  baseView_->addSubview(infoView_);
  fareLabel_ = std::make_shared<VTStationCellFareLabel>(ui::Rect(245, 5, 63, 22));
  infoView_->addSubview(fareLabel_);
  infoView_->addSubview(VTStyle::imageView(ui::Rect(290, 46, 16, 4), "ico_a_44_2.png"));
  layer().addSublayer(ui::Layer::make(ui::Rect(0, kHeight, kRowWidth, 0.5), VTColor::separator()));
  // Comes after functionView_ is made, since the buttons are added to it.
  setButtonView();
}

// A tag other than 0 makes the left 75 points a button, and pushNextPrevButton later reads that
// tag to tell departure from arrival. The caller adds the time labels to timeArea_ afterwards.
void VTTransitStationCell::makeTimeArea(int buttonTag) {
  if (buttonTag) {
    auto button = VTStyle::imageButton(ui::Rect(0, 0, 75, kHeight), "btn_a_92_1.png", "btn_a_92_2.png");
    button->setTag(buttonTag);
    button->addTarget(base::bindWeak(weakFactory_.weakPtr(),
                                     [this](ui::Control& c) { pushNextPrevButton(base::downcast<ui::Button>(c)); }),
                      ui::ControlEventTouchUpInside);
    timeArea_ = button;
  } else {
    // Takes no touches: a tap there opens the drawer like the rest of the row.
    timeArea_ = std::make_shared<ui::View>(ui::Rect(0, 0, 75, kHeight));
    timeArea_->setUserInteractionEnabled(false);
  }
  infoView_->addSubview(timeArea_);
}

// Added to the cell, not to baseView_, because its frames start at y -14 or 62, outside the row.
std::shared_ptr<ui::Label> VTTransitStationCell::makeHomeLabel(const ui::Rect& frame) {
  auto label = VTStyle::label(frame, VTFont::light(10), kDarkText, ui::TextAlignment::Center);
  label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  addSubview(label);
  return label;
}

// Starts 2 points below the 60 point row, so it goes on the content view, where it is not clipped.
std::shared_ptr<ui::Label> VTTransitStationCell::makeSectionLabel() {
  auto label = VTStyle::label(ui::Rect(78, 62, 100, 12), VTFont::system(9), VTColor::text());
  contentView().addSubview(label);
  return label;
}

namespace {

std::shared_ptr<VTStationCellTimeLabel> makeTimeLabel(const ui::Rect& frame, const ui::Color& colour) {
  auto label = std::make_shared<VTStationCellTimeLabel>(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(colour);
  label->setTextAlignment(ui::TextAlignment::Left);
  return label;
}

std::shared_ptr<VTStationCellNameLabel> makeNameLabel(const ui::Rect& frame) {
  auto label = std::make_shared<VTStationCellNameLabel>(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(VTFont::light(22));
  label->setTextColor(VTColor::text());
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setNumberOfLines(2);
  return label;
}

}  // namespace

// Makes the departure labels and leaves the arrival ones null; setLine relies on this when it
// picks which labels to write.
void VTTransitStationCell::makeDarpertureItem() {
  makeCommonItem();
  makeTimeArea(kDepartureTimeTag);
  depTimeLabel_ = makeTimeLabel(ui::Rect(0, 21, 68, 18), ui::Color::white());
  timeArea_->addSubview(depTimeLabel_);
  nameLabel_ = makeNameLabel(ui::Rect(83, 0, 165, 60));
  infoView_->addSubview(nameLabel_);
  depHomeLabel_ = makeHomeLabel(ui::Rect(3, 62, 64, 12));
  sectionLabel_ = makeSectionLabel();
}

// The one style with both times: arrival at y 11 to 29 and departure at 31 to 49. setLine fills
// the departure half, setPreLine the arrival half.
void VTTransitStationCell::makeTransferItem() {
  makeCommonItem();
  makeTimeArea(0);
  arrTimeLabel_ = makeTimeLabel(ui::Rect(0, 11, 68, 18), kDarkText);
  timeArea_->addSubview(arrTimeLabel_);
  depTimeLabel_ = makeTimeLabel(ui::Rect(0, 31, 68, 18), VTColor::text());
  timeArea_->addSubview(depTimeLabel_);
  nameLabel_ = makeNameLabel(ui::Rect(83, 10, 165, 40));
  infoView_->addSubview(nameLabel_);
  arrHomeLabel_ = makeHomeLabel(ui::Rect(3, -14, 64, 12));
  depHomeLabel_ = makeHomeLabel(ui::Rect(3, 62, 64, 12));
  transferLabel_ = VTStyle::label(ui::Rect(83, 40, 165, 12), VTFont::system(10), kDarkGray);
  infoView_->addSubview(transferLabel_);
  sectionLabel_ = makeSectionLabel();
}

// Has no section label, so adjustTransferPosition skips the riding time here: no leg starts at the
// arrival.
void VTTransitStationCell::makeArrivalItem() {
  // Must run first, as it fills functionButtons_, whose fourth button is dereferenced below.
  makeCommonItem();
  makeTimeArea(kArrivalTimeTag);
  arrTimeLabel_ = makeTimeLabel(ui::Rect(0, 21, 68, 18), ui::Color::white());
  timeArea_->addSubview(arrTimeLabel_);
  nameLabel_ = makeNameLabel(ui::Rect(83, 0, 165, 60));
  infoView_->addSubview(nameLabel_);
  arrHomeLabel_ = makeHomeLabel(ui::Rect(3, -14, 64, 12));
  // The fourth drawer button asks for the return trip.
  functionButtons_[kSearchAgainTag]->setBackgroundImage(ui::Image::imageNamed("btn_a_77_1.png"),
                                                        ui::ControlStateNormal);
  functionButtons_[kSearchAgainTag]->setBackgroundImage(ui::Image::imageNamed("btn_a_77_2.png"),
                                                        ui::ControlStateHighlighted);
}

// Makes no info view, drawer or time area. Those pointers stay null, and the drawer and button
// code tests for that.
void VTTransitStationCell::makeRidingItem() {
  baseView_ = std::make_shared<ui::View>(ui::Rect(80, 0, 240, kRidingHeight));
  baseView_->setBackgroundColor(ui::Color::patternImage(ui::Image::imageNamed("oth_a_03.png")));
  contentView().addSubview(baseView_);
  nameLabel_ = std::make_shared<VTStationCellNameLabel>(ui::Rect(0, 0, 235, kRidingHeight));
  nameLabel_->setBackgroundColor(ui::Color::clear());
  nameLabel_->setFont(VTFont::system(13));
  nameLabel_->setTextColor(VTColor::text());
  nameLabel_->setTextAlignment(ui::TextAlignment::Left);
  nameLabel_->setClipsToBounds(true);
  border::setCornerRadius(*nameLabel_, 3);
  baseView_->addSubview(nameLabel_);
  // The bar is split at y 16, and the halves of 16 and 15 points add up to kRidingHeight. This
  // upper half takes the colour of the leg before, the lower one that of the row's own leg.
  depLineView_ = VTStyle::view(ui::Rect(70, 0, 5, 16), ui::Color::white());
  contentView().addSubview(depLineView_);
  arrLineView_ = VTStyle::view(ui::Rect(70, 16, 5, 15), ui::Color::white());
  contentView().addSubview(arrLineView_);
  fareLabel_ = std::make_shared<VTStationCellFareLabel>(ui::Rect(245, 0, 63, kRidingHeight));
  contentView().addSubview(fareLabel_);
}

// The image is a base name: "btn_a_24" loads "btn_a_24_1.png" and "btn_a_24_2.png". The caller
// attaches the handler and stores the button.
std::shared_ptr<ui::Button> VTTransitStationCell::makeActionButton(int tag, double x, const std::string& image) {
  auto button = VTStyle::imageButton(ui::Rect(x, 5, 50, 50), image + "_1.png", image + "_2.png");
  button->setTag(tag);
  functionView_->addSubview(button);
  return button;
}

// Tags double as indexes into functionButtons_, with slot 0 left for the close button, so a new
// tag needs a larger array. The buttons are 50 wide and start 52 apart, from x 5 to 265.
void VTTransitStationCell::setButtonView() {
  struct Item {
    int tag;
    double x;
    const char* image;
  } items[] = {{kTimetableTag, 5, "btn_a_24"},   {kBoardingTag, 57, "btn_a_25"}, {kExitMapTag, 109, "btn_a_26"},
               {kSearchAgainTag, 161, "btn_a_76"}, {kReportTag, 213, "btn_a_28"}};
  for (const auto& item : items) {
    auto button = makeActionButton(item.tag, item.x, item.image);
    button->addTarget(base::bindWeak(weakFactory_.weakPtr(),
                                     [this](ui::Control& c) { pushFunctionButton(base::downcast<ui::Button>(c)); }),
                      ui::ControlEventTouchUpInside);
    functionButtons_[static_cast<std::size_t>(item.tag)] = button;
  }
  // Tag 0 has no function id, so this button toggles the drawer directly and does not go through
  // pushFunctionButton, which would send -1.
  auto close = makeActionButton(0, 265, "btn_a_29");
  close->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { pushStationInfo(); }),
                   ui::ControlEventTouchUpInside);
  functionButtons_[0] = close;
}

// The range is checked while the tag is still signed, since a negative one would become a huge
// index. Tag 0 returns the close button.
ui::Button* VTTransitStationCell::functionButton(int tag) const {
  if (tag < 0 || tag >= static_cast<int>(functionButtons_.size())) return nullptr;
  return functionButtons_[static_cast<std::size_t>(tag)].get();
}

// Does nothing on a row without the button, so callers need not test the style.
void VTTransitStationCell::setFunctionButtonEnabled(int tag, bool enabled) {
  if (ui::Button* b = functionButton(tag)) b->setEnabled(enabled);
}

// ---- Configuration -------------------------------------------------------------

std::string VTTransitStationCell::fareText() const {
  const bool ic = VTMyDataManager::sharedManager().isShowFareIc();
  // Reads isCommuter_ at the moment setLine runs; a later change of the flag does not reach the
  // fare until setLine is called again. line_ must already be set.
  const auto amount = VTLineEntry(*line_).amountText(VTLineEntry::basicFareKey(ic, isCommuter_));
  return amount ? Money::moneyValue(*amount) : "";
}

void VTTransitStationCell::setLine(const base::Value* line) {
  // Without a leg the row reads an empty one: every text empty.
  static const base::Value kNoLine = base::Value::dictionary();
  // After this line_ is not null, which fareText depends on. The static empty entry lives as long
  // as the program, so keeping its address is fine.
  line_ = line ? line : &kNoLine;
  const VTLineEntry entry(*line_);
  if (isStyle(kStyleRiding)) {
    nameLabel_->setText("  " + entry.stationFrom().name());
    arrLineView_->setBackgroundColor(barColour(*line_));
    fareLabel_->setText(fareText());
    return;
  }
  if (!nameLabel_) return;  // a style this row does not know
  // The arrival row shows the end of its leg; the other styles show where their leg begins.
  const VTStationPoint station = isArrival() ? entry.stationTo() : entry.stationFrom();
  nameLabel_->setText(station.name());
  if (isArrival()) {
    showTime(*arrTimeLabel_, station, "着");
    arrHomeLabel_->setText(platformText(station));
    // The fare belongs to the row where the leg starts, so the arrival row clears its own.
    fareLabel_->setText("");
  } else {
    showTime(*depTimeLabel_, station, "発");
    depHomeLabel_->setText(platformText(station));
    fareLabel_->setText(fareText());
  }
  setFunctionButtonEnabled(kTimetableTag, entry.timetableLinkKey().has_value() && !isArrival());
  // Looks at this leg alone. adjustTransferPosition may turn the button on again for a later leg
  // of the same train, so it has to run after setLine.
  setFunctionButtonEnabled(kBoardingTag, entry.hasTrainFormation() && !isArrival());
  setFunctionButtonEnabled(kExitMapTag, station.hasCoordinate());
  setFunctionButtonEnabled(kReportTag, !station.isPlace());
}

// Departure and arrival rows just store the pointer. The transfer row also needs it later in
// drawTransferTime, so it must be set before adjustTransferPosition.
void VTTransitStationCell::setPreLine(const base::Value* preLine) {
  preLine_ = preLine;
  if (!preLine_) return;
  const VTLineEntry entry(*preLine_);
  if (isStyle(kStyleTransfer)) {
    showTime(*arrTimeLabel_, entry.stationTo(), "着");
    arrHomeLabel_->setText(platformText(entry.stationTo()));
  } else if (isStyle(kStyleRiding)) {
    depLineView_->setBackgroundColor(barColour(*preLine_));
  }
}

void VTTransitStationCell::adjustTransferPosition(const std::vector<const base::Value*>& lines, std::size_t idx) {
  if (transferLabel_) transferLabel_->setText("");
  if (sectionLabel_) sectionLabel_->setText("");
  // drawTransferTime moves these two labels, so a reused row first gets back the positions from
  // makeTransferItem.
  if (isStyle(kStyleTransfer)) {
    border::setFrameY(*nameLabel_, 10);
    border::setFrameY(*transferLabel_, 40);
  }
  if (!line_) return;  // not configured yet
  if (VTMyDataManager::sharedManager().isShowChangeAndSectionTime()) {
    if (transferLabel_) drawTransferTime();
    if (sectionLabel_) drawLineTime(lines, idx);
  }

  // The boarding hand-over: which leg's train formation to show and what
  // follows that leg.
  if (isStyle(kStyleRiding)) return;
  const VTLineEntry entry(*line_);
  std::optional<std::size_t> trainLeg;
  // Emptied before the search, so that a row without boarding data hands over an empty dictionary
  // and not that of an earlier route.
  transferPositionInfoLine_ = base::Value::dictionary();
  if (entry.hasTrainFormation() && !isArrival()) {
    trainLeg = idx;
  } else {
    // Looks ahead along the same train for the first leg with formation data. With idx 2, legs 2
    // to 4 on one train and the data on leg 4, trainLeg becomes 4 and the leg that follows is 5. A
    // walk or a different train ends the search.
    for (std::size_t j = idx + 1; j < lines.size(); ++j) {
      const VTLineEntry next(*lines[j]);
      if (next.isNamedWalk() || !entry.isSameTrain(*lines[j])) break;
      if (next.hasTrainFormation()) {
        setFunctionButtonEnabled(kBoardingTag, true);
        // A copy, because status and the next leg's names are written into it below and the
        // route's own entry must stay as it is.
        transferPositionInfoLine_ = lines[j]->clone();
        trainLeg = j;
        break;
      }
    }
  }
  if (!trainLeg) return;
  // No leg follows, so nextStation and nextLine are left out.
  if (*trainLeg + 1 >= lines.size()) {
    transferPositionInfoLine_.set("status", "arrival");
    return;
  }
  const VTLineEntry after(*lines[*trainLeg + 1]);
  transferPositionInfoLine_.set("status", after.isNamedWalk() ? "walk" : "other");
  // This is where the following leg ends, not the station where the traveller changes to it.
  transferPositionInfoLine_.set("nextStation", after.stationTo().name());
  transferPositionInfoLine_.set("nextLine", after.lineName());
}

// The moving and waiting time of a change of trains: "移動5分 + 待ち3分", or
// "乗換8分" without a moving time.
void VTTransitStationCell::drawTransferTime() {
  if (!preLine_ || !line_) return;
  const int moving = VTLineEntry(*line_).changeMinutes();
  // A negative value means there is no change time to show; the label was already emptied by
  // adjustTransferPosition.
  if (moving < 0) return;
  const auto arrival = VTLineEntry(*preLine_).stationTo().moment();
  const auto departure = VTLineEntry(*line_).stationFrom().moment();
  // A moment that cannot be read leaves no time to wait.
  int between = moving;
  if (arrival && departure) {
    // Whole minutes, rounded towards zero: 479 seconds count as 7 minutes.
    between = static_cast<int>(std::trunc(departure->timeIntervalSince(*arrival))) / 60;
  }
  std::string text;
  if (moving >= 1) text = "移動" + hoursAndMinutes(moving);
  // Arriving 10:00 and leaving 10:08 with 5 minutes of moving leaves 3 to wait. If moving takes as
  // long as the gap or longer, the waiting part is dropped.
  const int waiting = between - moving;
  if (waiting >= 1) {
    const std::string second = (moving >= 1 ? "待ち" : "乗換") + hoursAndMinutes(waiting);
    text = text.empty() ? second : text + " + " + second;
  }
  transferLabel_->setText(text);
  if (text.empty()) return;
  struct Placement {
    double name, transfer;
  };
  static constexpr Placement kPlacements[] = {{2, 40}, {3, 39}, {4, 46}};
  // checkDrawPattern has to return 1, 2 or 3, since it indexes the table less one. The name must
  // already be set.
  const Placement& p = kPlacements[nameLabel_->checkDrawPattern() - 1];
  border::setFrameY(*nameLabel_, p.name);
  border::setFrameY(*transferLabel_, p.transfer);
}

// The riding time of the train boarded here, up to where the traveller
// leaves it (through a run of legs of the same train).
void VTTransitStationCell::drawLineTime(const std::vector<const base::Value*>& lines, std::size_t idx) {
  const VTLineEntry entry(*line_);
  if (entry.stationFrom().code() == VTStationPoint::kCodeDeparturePlace ||
      entry.stationTo().code() == VTStationPoint::kCodeArrivalPlace) {
    return;
  }
  // One estimated end is still accepted; the time is withheld when both are estimates.
  if (entry.stationFrom().isEstimate() && entry.stationTo().isEstimate()) return;
  const base::Value* last = line_;
  // Moves, walks and flights are timed as single legs. For a train on legs 1 to 3, last ends at
  // leg 3, so the time runs from the start of leg 1 to the end of leg 3.
  if (!entry.isMove() && !entry.isNamedWalk() && !entry.isAir()) {
    for (std::size_t j = idx + 1; j < lines.size(); ++j) {
      const VTLineEntry next(*lines[j]);
      if (next.lineName() == VTLineEntry::kMove || next.isNamedWalk() || !entry.isSameTrain(*lines[j])) break;
      last = lines[j];
    }
  }
  const auto from = entry.stationFrom().moment();
  const auto to = VTLineEntry(*last).stationTo().moment();
  if (!from || !to) return;
  const long long seconds = static_cast<long long>(std::trunc(to->timeIntervalSince(*from)));
  if (seconds < 0) return;
  std::string text;
  if (seconds >= 3600) text += std::to_string(seconds / 3600) + "時間";
  // Zero minutes are left out after whole hours but shown when they are all there is: 3600 seconds
  // give "1時間", 30 seconds give "0分".
  if ((seconds / 60) % 60 != 0 || seconds / 60 == 0) text += std::to_string((seconds / 60) % 60) + "分";
  sectionLabel_->setText(text);
}

// ---- The drawer -------------------------------------------------------------------

void VTTransitStationCell::pushStationInfo() { setFunctionViewOpenIsTaped(!isFunctionViewOpened_, true); }

// The delegate is called while this drawer still counts as closed, so a page that closes every
// drawer in the callback does not disturb this one: closing it again is a no-op.
void VTTransitStationCell::setFunctionViewOpenIsTaped(bool open, bool isTaped) {
  if (open && isTaped && delegate_) delegate_->stationCell(*this, true);
  setFunctionViewOpen(open);
}

void VTTransitStationCell::setFunctionViewOpen(bool open) { setFunctionViewOpenAnimated(open, true); }

void VTTransitStationCell::setFunctionViewOpenAnimated(bool open, bool animated) {
  // The slide is relative, so repeating the same state would push the views another 320 points
  // off; this test prevents it.
  if (open == isFunctionViewOpened_ || !infoView_) return;
  // Changed at once and not when the animation ends, so a second tap during the slide asks for the
  // opposite state.
  isFunctionViewOpened_ = open;
  // Opening moves the info view from x 0 to -320 and the drawer from 320 to 0; closing reverses
  // both.
  const double shift = open ? -kRowWidth : kRowWidth;
  auto slide = [this, shift] {
    for (ui::View* v : {static_cast<ui::View*>(infoView_.get()), functionView_.get()}) {
      ui::Rect f = v->frame();
      f.origin.x += shift;
      v->setFrame(f);
    }
  };
  if (animated) {
    ui::View::animate(kDrawerDuration, slide);
  } else {
    slide();
  }
}

void VTTransitStationCell::pushFunctionButton(ui::Button& button) {
  // Ids start at 0 and tags at 1: the timetable button with tag 1 sends 0, the report button with
  // tag 5 sends 4.
  if (delegate_) delegate_->pushStationFunctionId(button.tag() - 1, *this);
}

void VTTransitStationCell::pushNextPrevButton(ui::Button& button) {
  if (delegate_) delegate_->pushStationPrevNextKey("KEY", button.tag() == kDepartureTimeTag);
}
