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

Size Button::sizeThatFits(Size) const {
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
  Rect content = bounds().inset(contentInsets_);
  auto img = imageView_->image();
  Size is = img ? img->size() : Size();
  bool hasTitle = !titleLabel_->text().empty();
  double titleRoom = std::max(0.0, content.width() - is.width);
  Size ts = hasTitle ? titleLabel_->sizeThatFits(Size(titleRoom, 0)) : Size();
  ts.width = std::min(ts.width, titleRoom);
  ts.height = std::min(ts.height, content.height());
  double total = is.width + ts.width;
  double x = content.x();
  TextAlignment align = TextAlignment::Center;
  switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Center: x = content.x() + (content.width() - total) / 2; break;
    case ContentHorizontalAlignment::Left: align = TextAlignment::Left; break;
    case ContentHorizontalAlignment::Right:
      x = content.maxX() - total;
      align = TextAlignment::Right;
      break;
    case ContentHorizontalAlignment::Fill: ts.width = titleRoom; break;
  }
  auto vpos = [&](double h) {
    switch (contentVerticalAlignment()) {
      case ContentVerticalAlignment::Top: return content.y();
      case ContentVerticalAlignment::Bottom: return content.maxY() - h;
      default: return content.y() + (content.height() - h) / 2;
    }
  };
  auto shift = [](Rect r, const EdgeInsets& e) {
    return Rect(r.x() + e.left, r.y() + e.top, std::max(0.0, r.width() - e.left - e.right),
                std::max(0.0, r.height() - e.top - e.bottom));
  };
  imageView_->setFrame(shift(Rect(x, vpos(is.height), is.width, is.height), imageInsets_));
  titleLabel_->setTextAlignment(align);
  titleLabel_->setFrame(shift(Rect(x + is.width, vpos(ts.height), ts.width, ts.height), titleInsets_));
}

bool Button::fadesImages() const {
  return !isEnabled() && adjustsImageWhenDisabled_ && !images_.count(ControlStateDisabled) &&
         !backgrounds_.count(ControlStateDisabled);
}

void Button::drawRect(GraphicsContext& ctx, const Rect&) {
  if (auto bg = currentBackgroundImage()) ctx.drawImageInRect(*bg, bounds(), fadesImages() ? kDisabledImageAlpha : 1.0);
}

}  // namespace ui
