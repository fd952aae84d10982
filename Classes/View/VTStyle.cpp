/*
 * Builds the colours and ready-styled views of the screens and holds no state of its own. The
 * richer factories start from simpler ones: multilineLabel from label, line from view, textButton
 * from imageButton, so a change to a base factory reaches those built on it. The caller places the
 * returned view in its own view tree. plainCell differs in that it restyles a cell it is given.
 */
#include "View/VTStyle.h"

#include "View/Custom.h"
#include "View/VTNavigationBar.h"

namespace VTColor {
ui::Color systemBlue() { return ui::Color::fromRGB255(0, 122, 255); }
ui::Color linkBlue() { return ui::Color::fromRGB255(0, 107, 223); }
ui::Color text() { return ui::Color::white(0.2); }
// 0.8 of 255 is 204, one step below rowLine's 205; they are separate values, so changing one
// leaves the other as it is.
ui::Color separator() { return ui::Color::white(0.8); }
ui::Color rowLine() { return ui::Color::fromRGB255(205, 205, 205); }
ui::Color sectionHeader() { return ui::Color::fromRGB255(170, 170, 170); }
ui::Color lightBar() { return ui::Color::fromRGB255(247, 247, 247); }
ui::Color lightBarLine() { return ui::Color::fromRGB255(175, 175, 175); }
ui::Color darkBar() { return ui::Color::fromRGB255(53, 56, 57); }
ui::Color groupedBackground() { return ui::Color::fromRGB255(239, 239, 244); }
ui::Color buttonTitle() { return ui::Color::fromRGB255(92, 99, 106); }
ui::Color bubble() { return ui::Color::black().withAlpha(0.7); }
}  // namespace VTColor

namespace VTStyle {

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                 ui::TextAlignment alignment) {
  auto l = std::make_shared<ui::Label>(frame);
  l->setBackgroundColor(ui::Color::clear());
  l->setFont(font);
  l->setTextColor(color);
  l->setTextAlignment(alignment);
  return l;
}

std::shared_ptr<ui::Label> multilineLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                          ui::TextAlignment alignment) {
  auto l = label(frame, font, color, alignment);
  // Zero lifts the line limit, so the text wraps within the frame's width; the frame itself is not
  // resized to the text here.
  l->setNumberOfLines(0);
  l->setLineBreakMode(ui::LineBreakMode::WordWrap);
  return l;
}

std::shared_ptr<ui::View> view(const ui::Rect& frame, const ui::Color& color) {
  auto v = std::make_shared<ui::View>(frame);
  v->setBackgroundColor(color);
  return v;
}

// The thickness comes from the frame alone: a rect 0.5 high gives a half-point line.
std::shared_ptr<ui::View> line(const ui::Rect& frame, const ui::Color& color) { return view(frame, color); }

std::shared_ptr<ui::ImageView> imageView(const ui::Rect& frame, const std::string& imageName) {
  auto v = std::make_shared<ui::ImageView>(frame);
  v->setImage(ui::Image::imageNamed(imageName));
  return v;
}

std::shared_ptr<ui::Button> imageButton(const ui::Rect& frame, const std::string& normalImage,
                                        const std::string& highlightedImage, double leftCap, double topCap) {
  auto b = std::make_shared<ui::Button>(frame);
  auto image = [&](const std::string& name) {
    auto i = ui::Image::imageNamed(name);
    // One cap above 0 is enough to make the image stretchable: 16 and 0 stretches, 0 and 0 returns
    // the image untouched. The same caps serve both states.
    return leftCap > 0 || topCap > 0 ? i->stretchableImage(leftCap, topCap) : i;
  };
  b->setBackgroundImage(image(normalImage), ui::ControlStateNormal);
  // An empty name skips the lookup, so no separate pressed image is set.
  if (!highlightedImage.empty()) b->setBackgroundImage(image(highlightedImage), ui::ControlStateHighlighted);
  return b;
}

std::shared_ptr<ui::Button> textButton(const ui::Rect& frame, const std::string& title) {
  auto b = imageButton(frame, "btn_a_09_1.png", "btn_a_09_2.png", 16, 16);
  b->setTitle(title);
  b->titleLabel().setFont(VTFont::light(15));
  b->setTitleColor(VTColor::buttonTitle(), ui::ControlStateNormal);
  b->setTitleColor(ui::Color::white(), ui::ControlStateHighlighted);
  b->setTitleShadowColor(ui::Color::white(), ui::ControlStateNormal);
  b->setTitleShadowColor(ui::Color::clear(), ui::ControlStateHighlighted);
  return b;
}

std::shared_ptr<VTNavigationBar> navigationBar(double width, const std::string& title, double y) {
  auto bar = std::make_shared<VTNavigationBar>(ui::Rect(0, y, width, ui::NavigationBar::kHeight));
  // The given width is only the starting one; the mask lets the bar follow later changes of its
  // parent's width.
  bar->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  bar->setItems({std::make_shared<ui::NavigationItem>(title)});
  return bar;
}

std::shared_ptr<ui::BarButtonItem> barButton(const std::string& title, ui::BarButtonItem::Action action) {
  return ui::BarButtonItem::withTitle(title, ui::BarButtonItemStyle::Bordered, std::move(action));
}

void plainCell(ui::TableViewCell& cell) {
  Custom::setBottomBorderColor(cell, VTColor::rowLine());
  Custom::setBottomBorderWidth(cell, 0.5);
  ui::Label& text = cell.textLabel();
  text.setTextColor(VTColor::text());
  text.setHighlightedTextColor(ui::Color::white());
  text.setFont(VTFont::system(18));
  text.setShadowOffset(ui::Size(0, 0));
  text.setBackgroundColor(ui::Color::clear());
  // A background already in place is kept, so styling a cell again does not replace it; the
  // selected background is made anew on each call.
  if (!cell.backgroundView()) cell.setBackgroundView(VTStyle::view(cell.bounds(), ui::Color::white()));
  cell.setSelectedBackgroundView(VTStyle::view(cell.bounds(), VTColor::systemBlue()));
}

}  // namespace VTStyle
