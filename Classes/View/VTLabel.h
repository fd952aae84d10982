// The kit's label: content insets, left alignment for texts that wrap, and a
// sideways sliding display for a text wider than the label.
#pragma once

#include <memory>
#include <string>

#include "Base/WeakPtr.h"
#include "UI/Label.h"

class VTLabel : public ui::Label {
 public:
  // Points the sliding text moves per step, and seconds between steps.
  static constexpr double kSlideStep = 3;
  static constexpr double kSlideInterval = 0.1;

  VTLabel();
  explicit VTLabel(const ui::Rect& frame);

  // A label placed by a layout file remembers the alignment it was given there.
  void awakeFromNib() override;
  void setTextAlignment(ui::TextAlignment a) override;
  void setText(const std::string& text) override;

  ui::EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
  void setContentEdgeInsets(ui::EdgeInsets insets);
  bool isMultiLineWithAlignmentLeft() const { return isMultiLineWithAlignmentLeft_; }
  void setIsMultiLineWithAlignmentLeft(bool on) { isMultiLineWithAlignmentLeft_ = on; }
  bool isAnimation() const { return isAnimation_; }
  void setIsAnimation(bool on);
  ui::TextAlignment defaultTextAlignment() const { return defaultAlignment_; }

  void drawTextInRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
  // One step of the slide.
  void slide();

  // The slide offset every sliding label shares.
  static double slideOffset();
  static void setSlideOffset(double x);

 private:
  ui::EdgeInsets contentEdgeInsets_;
  bool isMultiLineWithAlignmentLeft_ = false;
  bool isAnimation_ = false;
  ui::TextAlignment defaultAlignment_ = ui::TextAlignment::Left;
  base::WeakPtrFactory<VTLabel> weakFactory_{this};
};
