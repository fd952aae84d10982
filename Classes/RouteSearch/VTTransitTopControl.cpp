/*
 * Draws a three-part switch and keeps exactly one part selected for each valid index. A touch-down
 * on a button goes through changeSelect to setSelectedSegmentIndex, the single place that stores
 * the index, updates the buttons and sends the value-changed event. Code that sets the index takes
 * the same path, so listeners hear of it as they do of a tap.
 */
#include "RouteSearch/VTTransitTopControl.h"

#include "UI/Font.h"
#include "UI/Image.h"
#include "UI/Layer.h"
#include "View/VTStyle.h"

namespace {

constexpr unsigned kSelectedHighlighted = ui::ControlStateSelected | ui::ControlStateHighlighted;

}  // namespace

VTTransitTopControl::VTTransitTopControl(const ui::Rect& frame) : ui::Control(frame) {
  const double h = frame.height();
  layer().setCornerRadius(5);
  layer().setBorderWidth(1);
  layer().setBorderColor(VTColor::systemBlue());
  setClipsToBounds(true);

  // The tags are the search mode plus one, which changeSelect undoes. The widths 30, 130 and 30
  // are fixed, so the frame has to be 190 wide for the buttons to fill it.
  leftButton_ = makeButton(ui::Rect(0, 0, 30, h), 1);
  centerButton_ = makeButton(ui::Rect(30, 0, 130, h), 2);
  rightButton_ = makeButton(ui::Rect(160, 0, 30, h), 3);

  centerButton_->setTitle("乗り換え");
  centerButton_->titleLabel().setFont(VTFont::light(13));
  centerButton_->setTitleColor(VTColor::systemBlue());
  centerButton_->setTitleColor(ui::Color::white(), ui::ControlStateSelected);
  centerButton_->setTitleColor(ui::Color::white(), kSelectedHighlighted);

  leftButton_->setImage(ui::Image::imageNamed("ico_nv_12_1.png"));
  leftButton_->setImage(ui::Image::imageNamed("ico_nv_12_2.png"), ui::ControlStateSelected);
  leftButton_->setImage(ui::Image::imageNamed("ico_nv_12_2.png"), kSelectedHighlighted);
  leftButton_->setImageEdgeInsets(ui::EdgeInsets(0, 2, 0, 0));
  rightButton_->setImage(ui::Image::imageNamed("ico_nv_13_1.png"));
  rightButton_->setImage(ui::Image::imageNamed("ico_nv_13_2.png"), ui::ControlStateSelected);
  rightButton_->setImage(ui::Image::imageNamed("ico_nv_13_2.png"), kSelectedHighlighted);
  rightButton_->setImageEdgeInsets(ui::EdgeInsets(0, 0, 0, 2));

  layer().addSublayer(ui::Layer::make(ui::Rect(30, 0, 1, h), VTColor::systemBlue()));
  layer().addSublayer(ui::Layer::make(ui::Rect(159, 0, 1, h), VTColor::systemBlue()));

  // The index starts at -1, so this first call passes the equality check and marks the centre
  // button. No listener is attached yet.
  setSelectedSegmentIndex(VTTransitSearchMode::kNormal);
}

std::shared_ptr<ui::Button> VTTransitTopControl::makeButton(const ui::Rect& frame, int tag) {
  auto button = std::make_shared<ui::Button>(frame);
  button->setTag(tag);
  auto blue = ui::Image::imageWithColor(VTColor::systemBlue());
  button->setBackgroundImage(ui::Image::imageWithColor(ui::Color::clear()));
  button->setBackgroundImage(blue, ui::ControlStateSelected);
  button->setBackgroundImage(blue, kSelectedHighlighted);
  button->setAdjustsImageWhenHighlighted(false);
  ui::Button* raw = button.get();
  button->addTarget([this, raw](ui::Control&) { changeSelect(*raw); }, ui::ControlEventTouchDown);
  addSubview(button);
  return button;
}

void VTTransitTopControl::setSelectedSegmentIndex(int index) {
  if (index == selectedSegmentIndex_) return;
  selectedSegmentIndex_ = index;
  // An index outside 0 to 2 leaves the button states as they were.
  if (index >= VTTransitSearchMode::kFirstTrain && index <= VTTransitSearchMode::kLastTrain) {
    leftButton_->setSelected(index == VTTransitSearchMode::kFirstTrain);
    centerButton_->setSelected(index == VTTransitSearchMode::kNormal);
    rightButton_->setSelected(index == VTTransitSearchMode::kLastTrain);
  }
  sendActionsForControlEvents(ui::ControlEventValueChanged);
}

void VTTransitTopControl::changeSelect(ui::Button& button) { setSelectedSegmentIndex(button.tag() - 1); }

ui::View* VTTransitTopControl::hitTest(ui::Point p, const ui::Event* event) {
  const ui::Rect b = bounds();
  if (b.insetBy(-kTouchMargin, -kTouchMargin).contains(p)) {
    // Near the switch: the button under the nearest point of its top edge.
    if (p.x < 0) p.x = 0;
    // Clamping to width - 1 keeps the point inside the right button: at width 190, a touch at x =
    // 195 becomes 189. The buttons fill the full height, so y = 0 picks the same one as any other
    // y.
    if (p.x >= b.width()) p.x = b.width() - 1;
    p.y = 0;
  }
  return ui::Control::hitTest(p, event);
}
