/*
 * Runs the top screen of a timetable tab, where one station or bus stop is held as the choice and
 * handed on to the direction list. A picker, or a shake of the device, ends in selectStation,
 * which updates the held record, the button and the saved defaults together. The search button
 * then passes a copy of that record through the segue. A kind object supplies the titles, keys and
 * messages, so the bus screen mainly swaps the picker. The same class slides the navigation view
 * sideways to uncover the drawer list and tracks whether it is open.
 */
#include "Timetable/VTTimetableTopViewController.h"

#include "Base/Text.h"
#include "Base/UserDefaults.h"
#include "Common/VTResumeKey.h"
#include "Model/VTStationRecord.h"
#include "Personal/VTGuideViewController.h"
#include "Personal/VTMyDataListViewController.h"
#include "Place/VTSelectBusstopController.h"
#include "Place/VTSelectStationController.h"
#include "Timetable/VTTimetableDirectionViewController.h"
#include "Timetable/VTTimetableViewController.h"
#include "UI/NavigationController.h"
#include "View/ScreenImage.h"
#include "View/VTStyle.h"
#include "View/VTToast.h"
#include "View/border.h"

namespace {
const ui::Color kBackground = ui::Color::fromRGB255(239, 240, 240);
const ui::Color kLine = ui::Color::fromRGB255(204, 204, 204);
const ui::Color kHighlight = ui::Color::fromRGB255(229, 229, 229);
const ui::Color kChosenTitle = ui::Color::fromRGB255(51, 51, 51);
const ui::Color kEmptyTitle = ui::Color::fromRGB255(186, 186, 186);
const ui::Color kSearchBlue = ui::Color::fromRGB255(0, 136, 255);
constexpr double kScreenWidth = 320;
constexpr double kChoiceHeight = 60;
constexpr double kBottomHeight = 80;
}  // namespace

// The kind is kept by reference, so the object passed in must outlive the screen. No views exist
// yet at this point, so only titles are set here.
VTTimetableTopViewController::VTTimetableTopViewController(const VTTimetableKind& kind) : kind_(kind) {
  initialization();
}

void VTTimetableTopViewController::initialization() {
  setTitle(kind_.title);
  navigationItem().setTitle(kind_.title);
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle(kBackTitle, ui::BarButtonItemStyle::Plain, ui::BarButtonItem::Action()));
}

void VTTimetableTopViewController::loadView() {
  auto root = VTStyle::view(ui::Rect(0, 0, kScreenWidth, 460), kBackground);
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  const double w = root->bounds().width();
  const double h = root->bounds().height();

  selectStationButton_ = std::make_shared<ui::Button>(ui::Rect(0, 20, w, kChoiceHeight));
  selectStationButton_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  selectStationButton_->titleLabel().setFont(VTFont::hiraKaku(20));
  root->addSubview(selectStationButton_);

  // Placed from the root's provisional height: 460 - 80 puts the bar at y = 380. The flexible top
  // margin then keeps it at the bottom edge when the root is resized.
  bottomView_ = VTStyle::view(ui::Rect(0, h - kBottomHeight, w, kBottomHeight), ui::Color::white());
  bottomView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  root->addSubview(bottomView_);
  searchButton_ = std::make_shared<ui::Button>(ui::Rect(20, 18, w - 40, 44));
  searchButton_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  searchButton_->setTitle("検索");
  searchButton_->setTitleColor(ui::Color::white());
  searchButton_->titleLabel().setFont(VTFont::hiraKakuBold(17));
  bottomView_->addSubview(searchButton_);
  setView(root);
}

void VTTimetableTopViewController::viewDidLoad() {
  view()->setBackgroundColor(kBackground);
  bottomView_->layer().addSublayer(ui::Layer::make(ui::Rect(0, 0, kScreenWidth, 0.5), kLine));

  border::setBottomBorderColor(*selectStationButton_, kLine, 0.5);
  BackgroundColorForState::setBackgroundColor(*selectStationButton_, kHighlight, ui::ControlStateHighlighted);
  selectStationButton_->setTitleColor(ui::Color::white(), ui::ControlStateHighlighted);

  // The radius first, so that the background images come out rounded.
  border::setCornerRadius(*searchButton_, 5);
  BackgroundColorForState::setBackgroundColor(*searchButton_, kSearchBlue, ui::ControlStateNormal);
  BackgroundColorForState::setBackgroundColor(*searchButton_, kSearchBlue.withAlpha(0.8), ui::ControlStateHighlighted);

  // The handlers capture a bare this, so each is bound to the weak pointer rather than left to run
  // after the screen is gone.
  auto weak = weakFactory_.weakPtr();
  selectStationButton_->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushSelectStation(); }),
                                  ui::ControlEventTouchUpInside);
  searchButton_->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushSearchButton(); }),
                           ui::ControlEventTouchUpInside);
  navigationItem().setLeftBarButtonItem(VTStyle::barButton(
      "マイデータ", base::bindWeak(weak, [this](ui::BarButtonItem&) { pushBookmarkButton(); })));
  reloadInputArea();
}

void VTTimetableTopViewController::viewDidAppear(bool) {
  // The guide takes this pass; the screen appears again when it closes.
  if (VTGuideViewController::presentGuideIfNeeded(*this, kind_.guideKey)) return;
  reloadInputArea();
  // motionEnded acts only while this screen is first responder, so without this call a shake would
  // do nothing. viewWillDisappear gives the status up again.
  becomeFirstResponder();
  VTResumeKey::write(kind_.topResumeValue);
}

void VTTimetableTopViewController::viewWillDisappear(bool) { resignFirstResponder(); }

void VTTimetableTopViewController::motionEnded(ui::EventSubtype, const ui::Event&) {
  if (isFirstResponder()) fallingAnimationStationButton();
}

void VTTimetableTopViewController::pushSelectStation() {
  // shared_from_this needs the screen to be owned by a shared_ptr already. The picker gets a weak
  // pointer, so it does not keep this screen alive.
  auto self = std::dynamic_pointer_cast<VTTimetableTopViewController>(shared_from_this());
  auto picker = VTSelectStationController::makeViewControllerDelegate(std::weak_ptr<VTSelectStationDelegate>(self),
                                                                      std::string(kind_.pickerIdentifier));
  picker->setIsStationOnly(true);
  presentViewController(picker, true);
}

void VTTimetableTopViewController::selectStation(base::Value station, const std::optional<std::string>&) {
  base::UserDefaults& defaults = base::UserDefaults::standard();
  // Anything but a dictionary means "no choice": the held record, the button text and the saved
  // entry are all cleared. The shake animation relies on this by passing an empty value.
  if (!station.isDictionary()) {
    searchStation_ = base::Value();
    reloadInputArea();
    defaults.remove(kind_.savedChoiceKey);
    return;
  }
  const VTStationRecord record(station);
  // A place (negative code) and a record without a name or code, which the
  // database gives for a name it does not know, leave the choice as it was:
  // there would be nothing to show or to search for.
  if (record.name().empty() || record.code().empty() || record.codeValue() < 0) return;
  searchStation_ = std::move(station);
  reloadInputArea();
  defaults.set(kind_.savedChoiceKey, searchStation_.clone());
}

// Only bus names are shortened, counted in UTF-16 units. A name of 14 units is shown whole; one of
// 15 becomes its first 13 plus the ellipsis, 14 in all.
std::string VTTimetableTopViewController::choiceTitle() const {
  const std::string name = VTStationRecord(searchStation_).name();
  if (!kind_.isBus || base::text::utf16Length(name) < VTBusTimetableTopViewController::kLongNameLength) return name;
  return base::text::utf16Prefix(name, VTBusTimetableTopViewController::kShownLength) + "…";
}

void VTTimetableTopViewController::reloadInputArea() {
  // A choice can be set before the view is loaded, when there is no button yet. viewDidLoad calls
  // this again, so the text still catches up.
  if (!selectStationButton_) return;
  const bool chosen = searchStation_.isDictionary();
  selectStationButton_->setTitle(chosen ? choiceTitle() : kind_.emptyChoiceTitle);
  selectStationButton_->setTitleColor(chosen ? kChosenTitle : kEmptyTitle);
}

void VTTimetableTopViewController::pushSearchButton() {
  if (!searchStation_.isDictionary()) {
    VTToast::sharedManager().showToast(kind_.noChoiceMessage, 1);
    return;
  }
  performSegueWithIdentifier(kDirectionSegue);
}

void VTTimetableTopViewController::prepareForSegue(ui::StoryboardSegue& segue, const std::any&) {
  // Other destinations are passed over by the cast. The direction screen gets a clone, separate
  // from the record held here.
  if (auto* direction = dynamic_cast<VTTimetableDirectionViewController*>(segue.destinationViewController())) {
    direction->setStationData(searchStation_.clone());
  }
}

void VTTimetableTopViewController::pushBookmarkButton() {
  if (isOpened_) {
    setBookmarkOpened(false, true);
  } else {
    setBookmarkOpened(true, false);
  }
}

// Changes made between beginAnimations and commitAnimations are animated together. Opening shifts
// the navigation view by 265, leaving 55 of a 320-wide screen in sight, and closing restores the
// identity transform.
void VTTimetableTopViewController::setBookmarkOpened(bool open, bool) {
  ui::NavigationController* navigation = navigationController();
  ui::View::beginAnimations("OpenBookmark");
  ui::View::setAnimationCurve(ui::AnimationCurve::EaseOut);
  ui::View::setAnimationDuration(kDrawerDuration);
  if (navigation) {
    navigation->view()->setTransform(open ? ui::AffineTransform::makeTranslation(kDrawerWidth, 0)
                                          : ui::AffineTransform::identity());
  }
  isOpened_ = open;
  // Touches on the shifted view are ignored while the drawer is open, so closing must turn them
  // back on.
  if (navigation) navigation->view()->setUserInteractionEnabled(!open);
  // The drawer list belongs to the navigation controller's parent. If that parent is of another
  // type, the slide still happens and the list is left alone.
  auto* container = navigation ? dynamic_cast<VTTimetableViewController*>(navigation->parentViewController()) : nullptr;
  if (auto* list = container ? container->myDataViewController() : nullptr) {
    if (open) {
      // The records are reloaded before the table, so that the rows are drawn from fresh data each
      // time the drawer opens. Closing ends any row editing instead.
      list->reloadData();
      list->tableView()->reloadData();
    } else {
      list->setEditing(false, true);
    }
  }
  ui::View::commitAnimations();
}

void VTTimetableTopViewController::fallingAnimationStationButton() {
  ui::Button& button = *selectStationButton_;
  // Taken before the fall moves the button, and captured by value so that the completion can bring
  // it back to the same place.
  const ui::Point home = button.center();
  auto weak = weakFactory_.weakPtr();
  ui::View::animate(
      kFallDuration, 0, ui::AnimationOptionCurveEaseIn,
      [&button] {
        button.setCenter(ui::Point(160, 700));
        button.setTransform(ui::AffineTransform::makeRotation(kFallAngle));
      },
      base::bindWeak(weak, [this, home](bool) {
        ui::Button& fallen = *selectStationButton_;
        // The button is off screen here, so its rotation is undone and it is moved above the top
        // edge unseen. The choice is cleared before the drop, so it comes back down with the empty
        // prompt.
        fallen.setTransform(ui::AffineTransform::identity());
        fallen.setCenter(ui::Point(160, -200));
        selectStation(base::Value(), std::nullopt);
        ui::View::animate(kDropDuration, [&fallen, home] { fallen.setCenter(home); });
      }));
}

// The cast goes to the bus class because that is where the bus-stop delegate is implemented. The
// picked stop returns through selectBusstop, which forwards to selectStation, so the same checks
// and saving apply.
void VTBusTimetableTopViewController::pushSelectBusstop() {
  auto self = std::dynamic_pointer_cast<VTBusTimetableTopViewController>(shared_from_this());
  presentViewController(VTSelectBusstopController::makeViewControllerDelegate(
                            std::weak_ptr<VTSelectBusstopDelegate>(self), std::string(kind().pickerIdentifier)),
                        true);
}
