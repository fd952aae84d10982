/*
 * Applies one fixed look to a custom button, with separate images and title colours for the normal
 * and highlighted states. The constructor goes through setVtButtonType, which ignores its
 * argument, so calling it again only reapplies the same look.
 */
#include "View/VTButton.h"

#include "View/VTStyle.h"

// The image names have in-class initializers, so they are already set when this body reads them.
VTButton::VTButton(int type) : ui::Button(ui::ButtonType::Custom) { setVtButtonType(type); }

void VTButton::setVtButtonType(int) {
  setBackgroundImage(ui::Image::imageNamed(defaultImageName_)->stretchableImage(7, 7), ui::ControlStateNormal);
  setBackgroundImage(ui::Image::imageNamed(pressedImageName_)->stretchableImage(7, 7), ui::ControlStateHighlighted);
  setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  setContentVerticalAlignment(ui::ContentVerticalAlignment::Top);
  titleLabel().setLineBreakMode(ui::LineBreakMode::TruncateTail);
  setTitleEdgeInsets(ui::EdgeInsets(16, 16, 16, 16));
  titleLabel().setFont(VTFont::bold(18));
  setTitleColor(ui::Color::darkGray(), ui::ControlStateNormal);
  setTitleColor(VTColor::separator(), ui::ControlStateHighlighted);
  setTitleShadowColor(ui::Color::white().withAlpha(0.8), ui::ControlStateNormal);
  setTitleShadowColor(ui::Color::clear(), ui::ControlStateHighlighted);
  titleLabel().setShadowOffset(ui::Size(0, 1));
}
