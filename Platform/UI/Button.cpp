/*
 * Stores titles, colours and images by control state and shows the ones that match the current
 * state. Setters and state changes go through refresh, which looks the values up, copies them into
 * the label and the image view, and asks for layout and drawing. layoutSubviews then places the
 * two side by side, while drawRect paints the background image and the info glyph itself. The
 * label and the image view exist from the start but join the view tree only when first needed.
 */
#include "UI/Button.h"

#include <algorithm>
#include <cmath>

#include "UI/GraphicsContext.h"

namespace ui {

Button::Button(ButtonType type) : Button(Rect(), type) {}

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setFont(Font::systemFont(type == ButtonType::Custom ? 18 : 15));
  titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
  imageView_ = std::make_shared<ImageView>();
  imageView_->setContentMode(ContentMode::Center);
}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }

// Tries the exact state, then selected, then highlighted, then normal; null means not even normal
// has a value. With values for normal and highlighted only, highlighted plus selected gives the
// highlighted one. The pointer leads into the map and is good until that entry goes.
template <typename T>
const T* Button::lookup(const std::map<unsigned, T>& m, unsigned state) {
  auto it = m.find(state);
  if (it != m.end()) return &it->second;
  // Highlighted while selected shows the selected look when it has no own value.
  if ((state & ControlStateSelected) && (it = m.find(ControlStateSelected)) != m.end()) return &it->second;
  if ((state & ControlStateHighlighted) && (it = m.find(ControlStateHighlighted)) != m.end() &&
      !(state & ControlStateDisabled))
    return &it->second;
  it = m.find(ControlStateNormal);
  return it == m.end() ? nullptr : &it->second;
}

void Button::setTitle(const std::string& title, unsigned state) { titles_[state] = title; refresh(); }
std::string Button::titleForState(unsigned state) const {
  auto* t = lookup(titles_, state);
  return t ? *t : std::string();
}
void Button::setTitleColor(const Color& c, unsigned state) { titleColors_[state] = c; refresh(); }
// Built-in colours apply only when the lookup finds nothing, so a normal colour set by the owner
// also rules the disabled and highlighted states that have none of their own.
Color Button::titleColorForState(unsigned state) const {
  if (auto* c = lookup(titleColors_, state)) return *c;
  if (type_ == ButtonType::Custom) return Color::white();
  if (state & ControlStateDisabled) return Color::white(0.5, 0.5);
  return (state & ControlStateHighlighted) ? tint_.withAlpha(0.2) : tint_;
}
void Button::setTitleShadowColor(const Color& c, unsigned state) { shadowColors_[state] = c; refresh(); }
std::optional<Color> Button::titleShadowColorForState(unsigned state) const {
  if (auto* c = lookup(shadowColors_, state)) return *c;
  return std::nullopt;
}
// A null image still counts as an entry: set for highlighted, it shows no image there instead of
// falling back to the normal one.
void Button::setImage(std::shared_ptr<Image> image, unsigned state) { images_[state] = std::move(image); refresh(); }
std::shared_ptr<Image> Button::imageForState(unsigned state) const {
  auto* i = lookup(images_, state);
  return i ? *i : nullptr;
}
void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
  backgrounds_[state] = std::move(image);
  refresh();
}
std::shared_ptr<Image> Button::backgroundImageForState(unsigned state) const {
  auto* i = lookup(backgrounds_, state);
  return i ? *i : nullptr;
}

Label& Button::titleLabel() {
  if (!titleLabel_->superview()) addSubview(titleLabel_);
  return *titleLabel_;
}

ImageView& Button::imageView() {
  // Index 0 keeps the image behind the title.
  if (!imageView_->superview()) insertSubview(imageView_, 0);
  return *imageView_;
}

void Button::stateDidChange() {
  refresh();
  Control::stateDidChange();
}

void Button::refresh() {
  unsigned s = state();
  std::string title = titleForState(s);
  if (!title.empty() && !titleLabel_->superview()) addSubview(titleLabel_);
  titleLabel_->setText(title);
  titleLabel_->setTextColor(titleColorForState(s));
  titleLabel_->setShadowColor(titleShadowColorForState(s));
  auto img = imageForState(s);
  if (img && !imageView_->superview()) insertSubview(imageView_, 0);
  imageView_->setImage(img);
  imageView_->setAlpha(fadesImages() ? kDisabledImageAlpha : 1.0);
  setNeedsLayout();
  setNeedsDisplay();
}

// Ignores the offered size and the separate title and image insets. An image of 20 x 20, a title
// of 50 x 18 and content insets of 5 give 80 x 30; a background of 100 x 25 raises that to 100 x
// 30.
Size Button::sizeThatFits(Size) const {
  if (drawsInfoGlyph() && titleForState(state()).empty()) return Size(kInfoGlyphSize, kInfoGlyphSize);
  auto img = imageForState(state());
  Size is = img ? img->size() : Size();
  Size ts = titleForState(state()).empty() ? Size() : titleLabel_->sizeThatFits(Size());
  auto bg = backgroundImageForState(state());
  double w = is.width + ts.width + contentInsets_.left + contentInsets_.right;
  double h = std::max(is.height, ts.height) + contentInsets_.top + contentInsets_.bottom;
  if (bg) {
    w = std::max(w, bg->size().width);
    h = std::max(h, bg->size().height);
  }
  return Size(w, h);
}

void Button::layoutSubviews() {
  // The image and the title are placed side by side in the content rect, each
  // in that rect inset by its own edge insets: an inset moves its part (a
  // left inset of 16 on a left-aligned title starts it 16 points in) and
  // narrows the room it may take, but a title is not narrowed below its text
  // while there is room for it.
  const Rect content = bounds().inset(contentInsets_);
  const Rect imageArea = content.inset(imageInsets_);
  const Rect titleArea = content.inset(titleInsets_);
  auto img = imageView_->image();
  const Size is = img ? img->size() : Size();
  const bool hasTitle = !titleLabel_->text().empty();
  // The image takes its width first and the title gets what is left, never less than zero.
  const double titleRoom = std::max(0.0, titleArea.width() - is.width);
  Size ts = hasTitle ? titleLabel_->sizeThatFits(Size(titleRoom, 0)) : Size();
  ts.width = std::min(ts.width, titleRoom);
  ts.height = std::min(ts.height, std::max(0.0, titleArea.height()));
  const double total = is.width + ts.width;
  // These starting values are the left-aligned ones, which Fill uses too.
  double imageX = imageArea.x(), titleX = titleArea.x() + is.width;
  TextAlignment align = TextAlignment::Center;
  switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Center:
      // Without insets, in a width of 100 with a 20 wide image and a 50 wide title, the image
      // starts at 15 and the title at 35.
      imageX = imageArea.x() + (imageArea.width() - total) / 2;
      titleX = titleArea.x() + (titleArea.width() - total) / 2 + is.width;
      break;
    case ContentHorizontalAlignment::Left:
      align = TextAlignment::Left;
      break;
    case ContentHorizontalAlignment::Right:
      // With the same widths the image starts at 30 and the title at 50, ending at the right edge.
      imageX = imageArea.maxX() - total;
      titleX = titleArea.maxX() - ts.width;
      align = TextAlignment::Right;
      break;
    case ContentHorizontalAlignment::Fill:
      // Only the title's frame is stretched; its text stays centred and the image keeps its size.
      ts.width = titleRoom;
      break;
  }
  auto vpos = [&](const Rect& area, double h) {
    switch (contentVerticalAlignment()) {
      case ContentVerticalAlignment::Top: return area.y();
      case ContentVerticalAlignment::Bottom: return area.maxY() - h;
      default: return area.y() + (area.height() - h) / 2;
    }
  };
  imageView_->setFrame(Rect(imageX, vpos(imageArea, is.height), is.width, is.height));
  titleLabel_->setTextAlignment(align);
  titleLabel_->setFrame(Rect(titleX, vpos(titleArea, ts.height), ts.width, ts.height));
}

// The owner's own disabled image or background, even a null one, turns the fading off.
bool Button::fadesImages() const {
  return !isEnabled() && adjustsImageWhenDisabled_ && !images_.count(ControlStateDisabled) &&
         !backgrounds_.count(ControlStateDisabled);
}

bool Button::drawsInfoGlyph() const {
  const bool info = type_ == ButtonType::InfoLight || type_ == ButtonType::InfoDark ||
                    type_ == ButtonType::DetailDisclosure;
  return info && !imageForState(state()) && !currentBackgroundImage();
}

void Button::drawRect(GraphicsContext& ctx, const Rect&) {
  if (auto bg = currentBackgroundImage()) ctx.drawImageInRect(*bg, bounds(), fadesImages() ? kDisabledImageAlpha : 1.0);
  if (!drawsInfoGlyph()) return;
  // The info buttons' own look: a circled "i" in the title colour of the state.
  const Color color = titleColorForState(state());
  // The half point inset keeps the 1 point stroke, which straddles its path, inside the glyph's
  // square.
  const Rect circle = Rect(bounds().center().x - kInfoGlyphSize / 2, bounds().center().y - kInfoGlyphSize / 2,
                           kInfoGlyphSize, kInfoGlyphSize)
                          .inset(EdgeInsets(0.5, 0.5, 0.5, 0.5));
  ctx.setStrokeColor(color);
  ctx.setLineWidth(1);
  ctx.beginPath();
  ctx.addEllipseInRect(circle);
  ctx.strokePath();
  TextStyle style;
  style.font = Font::boldSystemFont(14);
  style.color = color;
  style.alignment = TextAlignment::Center;
  style.verticallyCentered = true;
  ctx.drawText("i", circle, style);
}

}  // namespace ui
