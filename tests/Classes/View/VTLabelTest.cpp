// Alignment of wrapping texts and the sliding display of long texts.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "UI/GraphicsContext.h"
#include "View/VTLabel.h"

TEST_F(KitTest, LabelAlignsWrappingTextLeftAndKeepsItsDefault) {
  VTLabel label(ui::Rect(0, 0, 200, 60));
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::WordWrap);
  label.setTextAlignment(ui::TextAlignment::Center);
  label.setIsMultiLineWithAlignmentLeft(true);
  label.setText("aaaaaaaaaa aaaaaaaaaa aaaa");  // two lines at 200 points
  EXPECT_EQ(label.textAlignment(), ui::TextAlignment::Left);
  EXPECT_EQ(label.defaultTextAlignment(), ui::TextAlignment::Center);
  label.setText("short");
  EXPECT_EQ(label.textAlignment(), ui::TextAlignment::Center);

  // Without the switch a wrapping text keeps the default.
  label.setIsMultiLineWithAlignmentLeft(false);
  label.setText("aaaaaaaaaa aaaaaaaaaa aaaa");
  EXPECT_EQ(label.textAlignment(), ui::TextAlignment::Center);
}

TEST_F(KitTest, LabelInsetsShrinkTheTextRectAndTheWrappingWidth) {
  VTLabel label(ui::Rect(0, 0, 200, 40));
  label.setContentEdgeInsets(ui::EdgeInsets(5, 20, 5, 20));
  label.setText("abc");
  ui::RecordingGraphicsContext ctx;
  label.drawRect(ctx, label.bounds());
  ASSERT_EQ(ctx.texts().size(), 1u);
  EXPECT_EQ(ctx.texts()[0].rect, ui::Rect(20, 5, 160, 30));

  // 180 points of text wraps inside 160 points.
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::WordWrap);
  label.setTextAlignment(ui::TextAlignment::Right);
  label.setIsMultiLineWithAlignmentLeft(true);
  label.setText("aaaaaaaa aaaaaaaaa");
  EXPECT_EQ(label.textAlignment(), ui::TextAlignment::Left);
}

TEST_F(KitTest, SlidingLabelMovesThreePointsATenthAndComesBackFromTheRight) {
  auto label = std::make_shared<VTLabel>(ui::Rect(0, 0, 100, 20));
  window->addSubview(label);
  label->setText(std::string(25, 'x'));  // 250 points
  label->setIsAnimation(true);
  EXPECT_DOUBLE_EQ(VTLabel::slideOffset(), 20);  // a fifth of the width

  ui::RecordingGraphicsContext ctx;
  label->drawRect(ctx, label->bounds());
  ASSERT_EQ(ctx.texts().size(), 1u);
  EXPECT_DOUBLE_EQ(ctx.texts()[0].rect.x(), 20);
  advance(0.1);  // the scheduled step
  EXPECT_DOUBLE_EQ(VTLabel::slideOffset(), 17);

  // Passing below -250 restarts at the label's width.
  VTLabel::setSlideOffset(-249);
  label->slide();
  EXPECT_DOUBLE_EQ(VTLabel::slideOffset(), 100);

  // Turned off: a step already scheduled runs once, then drawing is normal and schedules nothing.
  ctx.clear();
  label->drawRect(ctx, label->bounds());
  label->setIsAnimation(false);
  advance(0.1);
  const double after = VTLabel::slideOffset();
  ctx.clear();
  label->drawRect(ctx, label->bounds());
  advance(0.5);
  EXPECT_DOUBLE_EQ(VTLabel::slideOffset(), after);
}

TEST_F(KitTest, SlidingLabelWithTextAsWideAsItselfDoesNotMove) {
  auto label = std::make_shared<VTLabel>(ui::Rect(0, 0, 100, 20));
  label->setText(std::string(10, 'x'));
  label->setIsAnimation(true);
  ui::RecordingGraphicsContext ctx;
  label->drawRect(ctx, label->bounds());
  ASSERT_EQ(ctx.texts().size(), 1u);
  EXPECT_DOUBLE_EQ(ctx.texts()[0].rect.x(), 20);
  advance(0.5);
  EXPECT_DOUBLE_EQ(VTLabel::slideOffset(), 20);
}
