/*
 * Builds the sheet in two steps: loadView lays out the bar, blank labels and the picker, then
 * viewDidLoad styles the Save button, adds the panel and fills the labels. The timetable and the
 * selected index are read once, in viewDidLoad, so both setters have to be called before the view
 * loads. barBottom_ carries the bar's lower edge from the first step to the second, which places
 * the panel there.
 */
#include "Timetable/VTTimetableAlermViewController.h"

#include "Common/VTSystemVersion.h"
#include "Model/VTRouteDocument.h"
#include "Timetable/VTDepartureMessageBody.h"
#include "Timetable/VTDeparturePanel.h"
#include "UI/Image.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

namespace {

using Doc = VTRouteDocument;

const ui::Color kPanelLine = ui::Color::fromRGB255(209, 210, 212);

}  // namespace

VTTimetableAlermViewController::VTTimetableAlermViewController() { setNibName(kNibName); }

void VTTimetableAlermViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(ui::Color::fromRGB255(240, 240, 240));
  // From iOS 7 on, a view extends under the status bar, so the bar starts 20 points down; on older
  // systems it starts at 0. Everything below follows through barBottom_.
  const double top = VTSystemVersion::isAbove("7.0") ? 20 : 0;
  bar_ = VTStyle::navigationBar(root->bounds().width(), "", top);
  barBottom_ = top + ui::NavigationBar::kHeight;
  // The controller owns the bar, which holds the buttons and their handlers, so the handlers refer
  // back weakly; a strong reference would form a cycle and keep the sheet alive.
  base::WeakPtr<VTTimetableAlermViewController> weak = weakFactory_.weakPtr();
  bar_->topItem()->setLeftBarButtonItem(
      VTStyle::barButton("閉じる", base::bindWeak(weak, [this](auto&) { pushCloseButton(); })));
  saveButton_ = VTStyle::barButton("保存", base::bindWeak(weak, [this](auto&) { pushSaveButton(); }));
  bar_->topItem()->setRightBarButtonItem(saveButton_);
  root->addSubview(bar_);

  // Leaves 88 points under the bar for the panel that viewDidLoad adds. The same 88 is the panel's
  // height and its separator's position there, so the values must change together.
  const double y = barBottom_ + 88;
  timeLabel_ = VTDeparturePanel::label(ui::Rect(0, y + 10, 320, 40), ui::Font("HelveticaNeue-Bold", 36), "");
  kindLabel_ = VTDeparturePanel::label(ui::Rect(0, y + 54, 320, 18), ui::Font::boldSystemFont(14), "");
  boundForLabel_ = VTDeparturePanel::label(ui::Rect(0, y + 74, 320, 22), ui::Font::boldSystemFont(18), "");
  datePicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, y + 104, 320, ui::PickerView::kDefaultHeight));
  datePicker_->setDatePickerMode(ui::DatePickerMode::Time);
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{timeLabel_, kindLabel_, boundForLabel_, datePicker_}) {
    root->addSubview(v);
  }
  setView(root);
}

void VTTimetableAlermViewController::viewDidLoad() {
  const ui::EdgeInsets caps(5, 5, 5, 5);
  // The 5-point caps keep the image's edges unstretched at any button width. When an image is not
  // found, the button simply keeps its default background for that state.
  if (auto normal = ui::Image::imageNamed("btn_nv_03_1.png")) {
    saveButton_->setBackgroundImage(normal->resizableImage(caps), ui::ControlStateNormal);
  }
  if (auto highlighted = ui::Image::imageNamed("btn_nv_03_2.png")) {
    saveButton_->setBackgroundImage(highlighted->resizableImage(caps), ui::ControlStateHighlighted);
  }
  // The bar's blue tint would vanish on the blue button: its title is white.
  ui::TextAttributes title;
  title.color = ui::Color::white();
  saveButton_->setTitleTextAttributes(title, ui::ControlStateNormal);

  const base::Value& info = timetable_["timetableInfo"];
  const std::string direction = Doc::text(info["direction"]["directionName"]);
  auto panel = panel_.build(ui::Rect(0, barBottom_, 320, 88), kPanelLine,
                            Doc::text(info["line"]["lineName"]) + " " + direction,
                            Doc::text(info["station"]["stationName"]), Doc::text(info["weekPattern"]));
  panel->addSubview(VTDeparturePanel::separator(88, kPanelLine));
  view()->addSubview(panel);

  const auto trains = Doc::nodes(timetable_["timetableDataList"]["timetableData"]);
  // An index outside the day's list, which includes index 0 of an empty list, ends here: the panel
  // is already in place, and the time, kind and destination stay blank.
  if (selectIndex_ < 0 || static_cast<std::size_t>(selectIndex_) >= trains.size()) return;
  const base::Value& train = *trains[static_cast<std::size_t>(selectIndex_)];
  timeLabel_->setText(VTTimetableDeparture::twoDigitTime(train));
  kindLabel_->setText(VTTimetableDeparture::kind(train));
  boundForLabel_->setText(VTTimetableDeparture::boundFor(train, info));
}

void VTTimetableAlermViewController::pushCloseButton() { dismissViewController(true); }

void VTTimetableAlermViewController::pushSaveButton() { dismissViewController(true); }
