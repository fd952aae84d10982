// Navigation bar, its items and bar button items.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/Button.h"
#include "UI/Color.h"
#include "UI/Font.h"
#include "UI/Image.h"
#include "UI/Label.h"
#include "UI/TextAttributes.h"
#include "UI/View.h"

namespace ui {

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };
enum class BarButtonSystemItem { Done = 0, Cancel = 1, Edit = 2, Save = 3, Add = 4 };
enum class BarPosition { Any = 0, Bottom = 1, Top = 2, TopAttached = 3 };

class BarButtonItem {
 public:
  using Action = std::function<void(BarButtonItem&)>;
  static std::shared_ptr<BarButtonItem> withTitle(const std::string& title, BarButtonItemStyle style, Action action);
  static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<Image> image, BarButtonItemStyle style, Action action);
  static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
  static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action);

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t);
  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> i);
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle s);
  std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
  const std::shared_ptr<View>& customView() const { return customView_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e);
  std::optional<Color> tintColor() const { return tint_; }
  void setTintColor(std::optional<Color> c);
  // The bar's tint, used when the item has none of its own.
  void setBarTint(const Color& c);
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  void setAction(Action a) { action_ = std::move(a); }
  void setBackgroundImage(std::shared_ptr<Image> image, unsigned state);
  std::shared_ptr<Image> backgroundImageForState(unsigned state) const;
  // The title's font, colour and shadow in a control state; the normal
  // state's font is the one font of the title, and the other states take
  // what they leave unset from the normal state's (a highlighted title
  // fades).
  void setTitleTextAttributes(TextAttributes attributes, unsigned state);
  TextAttributes titleTextAttributesForState(unsigned state) const;
  // Runs the action (what a tap on the item does).
  void trigger();
  // The view that shows the item in a bar (the custom view, or a button made for it).
  std::shared_ptr<View> itemView();
  // Set by the bar showing the item: told when the item changes.
  std::function<void()> onChange;

 private:
  void changed();
  std::string title_;
  std::shared_ptr<Image> image_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  std::optional<BarButtonSystemItem> systemItem_;
  std::shared_ptr<View> customView_;
  bool enabled_ = true;
  std::optional<Color> tint_;
  Color barTint_ = Color::fromRGB255(0, 122, 255);
  int tag_ = 0;
  Action action_;
  std::map<unsigned, std::shared_ptr<Image>> backgrounds_;
  std::map<unsigned, TextAttributes> attributes_;
  std::shared_ptr<Button> button_;
};

class NavigationItem {
 public:
  NavigationItem() = default;
  explicit NavigationItem(std::string title) : title_(std::move(title)) {}

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t);
  const std::shared_ptr<View>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> v);
  std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
  std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
  const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
  void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
  void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
  // The item shown as the back button of the next item's screen.
  const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool b, bool animated = false);

  std::function<void()> onChange;

 private:
  void changed();
  std::string title_;
  std::shared_ptr<View> titleView_;
  std::vector<std::shared_ptr<BarButtonItem>> left_, right_;
  std::shared_ptr<BarButtonItem> back_;
  bool hidesBackButton_ = false;
};

class NavigationBar;

class NavigationBarDelegate {
 public:
  virtual ~NavigationBarDelegate() = default;
  virtual BarPosition positionForBar(NavigationBar& bar) { return BarPosition::Top; }
  // A tap on the back button; the navigation controller pops.
  virtual void navigationBarDidTapBack(NavigationBar& bar) {}
};

using TitleTextAttributes = TextAttributes;

class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;
  NavigationBar();
  explicit NavigationBar(const Rect& frame);
  ~NavigationBar() override;

  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);
  void pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated = false);
  std::shared_ptr<NavigationItem> popNavigationItem(bool animated = false);
  NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back().get(); }
  NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2].get(); }

  const Color& tintColor() const { return tint_; }
  void setTintColor(const Color& c);
  std::optional<Color> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<Color> c);
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool b) { translucent_ = b; }
  const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
  void setTitleTextAttributes(TitleTextAttributes a);
  std::shared_ptr<Image> backgroundImage() const { return background_; }
  void setBackgroundImage(std::shared_ptr<Image> image);
  std::shared_ptr<Image> shadowImage() const { return shadow_; }
  void setShadowImage(std::shared_ptr<Image> image);
  NavigationBarDelegate* delegate() const { return delegate_; }
  void setDelegate(NavigationBarDelegate* d) { delegate_ = d; }
  // Top-attached when the delegate says so (the bar then shares its look with the status bar).
  BarPosition barPosition();

  // The back button's title: the back item's own back button title, or its title.
  std::string backButtonTitle() const;
  // Views currently showing the bar's parts (for tests and the renderer).
  Label* titleLabel() const { return titleLabel_.get(); }
  Button* backButton() const { return backButton_.get(); }

  void layoutSubviews() override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;
  // A top-attached bar's background reaches up under the status bar.
  EdgeInsets drawingOutsets() override;

 private:
  void rebuild();
  void watch(NavigationItem* item);
  std::vector<std::shared_ptr<NavigationItem>> items_;
  Color tint_ = Color::fromRGB255(0, 122, 255);
  std::optional<Color> barTint_;
  bool translucent_ = true;
  TitleTextAttributes titleAttributes_;
  std::shared_ptr<Image> background_, shadow_;
  NavigationBarDelegate* delegate_ = nullptr;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Button> backButton_;
  std::vector<std::shared_ptr<View>> itemViews_;
};

}  // namespace ui
