// Tab bar, its items, and the controller that switches screens with it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/Color.h"
#include "UI/Image.h"
#include "UI/Label.h"
#include "UI/ViewController.h"
#include "UI/View.h"

namespace ui {

// Holds what one slot shows and a single change hook. The inline setters store the new value and
// then run onChange, except setTag, which stays silent. They do not compare with the old value, so
// setting the same title again still notifies.
class TabBarItem {
 public:
  TabBarItem() = default;
  TabBarItem(std::string title, std::shared_ptr<Image> image, int tag)
      : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; changed(); }
  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> i) { image_ = std::move(i); changed(); }
  const std::shared_ptr<Image>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<Image> i) { selectedImage_ = std::move(i); changed(); }
  // Both images at once, shown as they are (not tinted).
  void setFinishedSelectedImage(std::shared_ptr<Image> selected, std::shared_ptr<Image> unselected);
  EdgeInsets imageInsets() const { return imageInsets_; }
  void setImageInsets(EdgeInsets e) { imageInsets_ = e; changed(); }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  // A badge such as "NEW" or "3"; absent shows none.
  const std::optional<std::string>& badgeValue() const { return badge_; }
  void setBadgeValue(std::optional<std::string> b);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; changed(); }
  // An absent colour means none was set for that state. The item supplies no fallback of its own,
  // so the caller has to choose one.
  std::optional<Color> titleColor(bool selected) const { return selected ? selectedTitleColor_ : titleColor_; }
  void setTitleColor(std::optional<Color> c, bool selected) {
    (selected ? selectedTitleColor_ : titleColor_) = c;
    changed();
  }

  // There is one slot, so assigning a second callback replaces the first. It runs inside the
  // setter after the field is stored, which lets it read the new value.
  std::function<void()> onChange;

 private:
  void changed() {
    if (onChange) onChange();
  }
  std::string title_;
  std::shared_ptr<Image> image_, selectedImage_;
  EdgeInsets imageInsets_;
  int tag_ = 0;
  std::optional<std::string> badge_;
  bool enabled_ = true;
  std::optional<Color> titleColor_, selectedTitleColor_;
};

class TabBar;

// Both hooks have default bodies, so a delegate overrides just what it needs. Left alone, a tap is
// allowed to select.
class TabBarDelegate {
 public:
  virtual ~TabBarDelegate() = default;
  // Answers whether the tap may select the item.
  virtual bool tabBarShouldSelectItem(TabBar& bar, TabBarItem& item) { return true; }
  virtual void tabBarDidSelectItem(TabBar& bar, TabBarItem& item) {}
};

// One slot of the bar: image, title and badge.
class TabBarButton : public View {
 public:
  TabBarButton(TabBar* bar, std::shared_ptr<TabBarItem> item);
  TabBarItem& item() { return *item_; }
  bool isSelected() const;
  Rect imageRect() const;
  // On the icon's top right as on the phone, reaching past the slot where it
  // must, and kept whole inside the bar's width (the screen's).
  Rect badgeRect() const;
  EdgeInsets drawingOutsets() override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  // Replaces the inherited handling with nothing, so a finger going down has no effect on the
  // slot.
  void touchesBegan(const TouchSet& touches, const Event& event) override {}
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;
  std::string visibleText() const override { return item_->title(); }

 private:
  // Not owned. The bar holds its buttons through shared_ptr, so an owning pointer back to it would
  // form a cycle and neither would be freed.
  TabBar* bar_;
  std::shared_ptr<TabBarItem> item_;
};

class TabBar : public View {
 public:
  static constexpr double kHeight = 49;
  TabBar();
  explicit TabBar(const Rect& frame);
  ~TabBar() override;

  const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
  TabBarItem* selectedItem() const { return selected_; }
  void setSelectedItem(TabBarItem* item);
  TabBarDelegate* delegate() const { return delegate_; }
  void setDelegate(TabBarDelegate* d) { delegate_ = d; }
  const Color& tintColor() const { return tint_; }
  // The tints and the selection indicator invalidate through setNeedsDisplayAll, while the
  // background image calls setNeedsDisplay on the bar itself.
  void setTintColor(const Color& c) { tint_ = c; setNeedsDisplayAll(); }
  const Color& unselectedTintColor() const { return unselectedTint_; }
  void setUnselectedTintColor(const Color& c) { unselectedTint_ = c; setNeedsDisplayAll(); }
  std::shared_ptr<Image> backgroundImage() const { return background_; }
  void setBackgroundImage(std::shared_ptr<Image> i) { background_ = std::move(i); setNeedsDisplay(); }
  std::shared_ptr<Image> selectionIndicatorImage() const { return indicator_; }
  void setSelectionIndicatorImage(std::shared_ptr<Image> i) { indicator_ = std::move(i); setNeedsDisplayAll(); }
  // The slot showing an item.
  TabBarButton* buttonForItem(const TabBarItem* item) const;

  // A tap on a slot (asks the delegate, then selects).
  void userSelected(TabBarItem& item);

  void layoutSubviews() override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  void setNeedsDisplayAll();
  std::vector<std::shared_ptr<TabBarItem>> items_;
  std::vector<std::shared_ptr<TabBarButton>> buttons_;
  // Null while nothing is selected. It owns nothing, so it must not be left pointing at an item
  // that has been released.
  TabBarItem* selected_ = nullptr;
  // Not owned. Whoever sets it must pass null before the delegate is destroyed.
  TabBarDelegate* delegate_ = nullptr;
  Color tint_ = Color::fromRGB255(0, 122, 255);
  Color unselectedTint_ = Color::white(0.57);
  std::shared_ptr<Image> background_, indicator_;
};

class TabBarController;

// Speaks of screens where TabBarDelegate speaks of items. The default answer lets the switch go
// ahead.
class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  virtual bool shouldSelectViewController(TabBarController& tbc, ViewController& vc) { return true; }
  virtual void didSelectViewController(TabBarController& tbc, ViewController& vc) {}
};

// The controller is itself a TabBarDelegate, so it can receive the bar's questions and selections
// directly and pass them on in terms of screens through its own delegate.
class TabBarController : public ViewController, public TabBarDelegate {
 public:
  TabBarController();
  ~TabBarController() override;

  void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated = false);
  // Answers with the child controllers. No second list is kept here, so adding or removing a child
  // changes the answer. The vector is returned by value, and editing it leaves the controller as
  // it was.
  std::vector<std::shared_ptr<ViewController>> viewControllers() const { return childViewControllers(); }
  int selectedIndex() const { return selectedIndex_; }
  // Shows the screen at the index (no delegate questions: code chose it).
  void setSelectedIndex(int index);
  ViewController* selectedViewController() const;
  void setSelectedViewController(const ViewController* vc);
  TabBar& tabBar();
  TabBarControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(TabBarControllerDelegate* d) { delegate_ = d; }

  void loadView() override;
  void viewWillLayoutSubviews() override;
  unsigned supportedInterfaceOrientations() const override;

  // TabBarDelegate: a tap on an item.
  bool tabBarShouldSelectItem(TabBar& bar, TabBarItem& item) override;
  void tabBarDidSelectItem(TabBar& bar, TabBarItem& item) override;

 private:
  void show(int index);
  Rect contentFrame() const;
  std::shared_ptr<TabBar> bar_;
  // Starts at -1, meaning no screen is selected. Code that reads selectedIndex() must check for
  // this before using it as an index.
  int selectedIndex_ = -1;
  TabBarControllerDelegate* delegate_ = nullptr;
};

}  // namespace ui
