// A button: per-state title, colours, images and background images; its
// title label and image view are laid out inside the content insets.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "UI/Color.h"
#include "UI/Control.h"
#include "UI/Image.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

namespace ui {

enum class ButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };

class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom);
  explicit Button(const Rect& frame, ButtonType type = ButtonType::Custom);
  static std::shared_ptr<Button> buttonWithType(ButtonType type);

  ButtonType buttonType() const { return type_; }

  // Values per state; a state without its own falls back to the normal one.
  void setTitle(const std::string& title, unsigned state = ControlStateNormal);
  std::string titleForState(unsigned state) const;
  void setTitleColor(const Color& c, unsigned state = ControlStateNormal);
  Color titleColorForState(unsigned state) const;
  void setTitleShadowColor(const Color& c, unsigned state = ControlStateNormal);
  std::optional<Color> titleShadowColorForState(unsigned state) const;
  void setImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
  std::shared_ptr<Image> imageForState(unsigned state) const;
  void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
  std::shared_ptr<Image> backgroundImageForState(unsigned state) const;

  std::string currentTitle() const { return titleForState(state()); }
  Color currentTitleColor() const { return titleColorForState(state()); }
  std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
  std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

  EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(EdgeInsets e) { contentInsets_ = e; setNeedsLayout(); }
  EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(EdgeInsets e) { titleInsets_ = e; setNeedsLayout(); }
  EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(EdgeInsets e) { imageInsets_ = e; setNeedsLayout(); }
  bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool b) { adjustsImageWhenHighlighted_ = b; }
  // A disabled button without images of its own for the disabled state
  // draws its images faded (kDisabledImageAlpha), so it looks unavailable.
  static constexpr double kDisabledImageAlpha = 0.4;
  bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
  void setAdjustsImageWhenDisabled(bool b) { adjustsImageWhenDisabled_ = b; refresh(); }
  const Color& tintColor() const { return tint_; }
  void setTintColor(const Color& c) { tint_ = c; stateDidChange(); }

  // The title label (its font, line count and line breaks are the button's to set).
  Label& titleLabel();
  ImageView& imageView();

  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;
  std::string visibleText() const override { return currentTitle(); }

 protected:
  void stateDidChange() override;

 private:
  void refresh();
  // The info and detail buttons draw a circled "i" of this size while they have no image of their own.
  bool drawsInfoGlyph() const;
  static constexpr double kInfoGlyphSize = 22;
  // Whether the images of the current state are drawn faded.
  bool fadesImages() const;
  template <typename T>
  static const T* lookup(const std::map<unsigned, T>& m, unsigned state);

  ButtonType type_;
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, Color> titleColors_;
  std::map<unsigned, Color> shadowColors_;
  std::map<unsigned, std::shared_ptr<Image>> images_;
  std::map<unsigned, std::shared_ptr<Image>> backgrounds_;
  EdgeInsets contentInsets_, titleInsets_, imageInsets_;
  bool adjustsImageWhenHighlighted_ = true;
  bool adjustsImageWhenDisabled_ = true;
  Color tint_ = Color::fromRGB255(0, 122, 255);
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
};

}  // namespace ui
