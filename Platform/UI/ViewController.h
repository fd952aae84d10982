// A screen: owns its view (made on first use), hears its lifecycle, holds
// child screens and presents others modally.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/Responder.h"
#include "UI/View.h"

namespace ui {

class BarButtonItem;
class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class Storyboard;
class StoryboardSegue;

enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2 };
enum class ModalPresentationStyle { FullScreen = 0, PageSheet = 1, FormSheet = 2, CurrentContext = 3, OverFullScreen = 5 };

enum InterfaceOrientationMask : unsigned {
  InterfaceOrientationMaskPortrait = 1u << 1,
  InterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
  InterfaceOrientationMaskLandscapeRight = 1u << 3,
  InterfaceOrientationMaskLandscapeLeft = 1u << 4,
  InterfaceOrientationMaskLandscape = (1u << 3) | (1u << 4),
  InterfaceOrientationMaskAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
  InterfaceOrientationMaskAllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
};

// Seconds a modal presentation or dismissal takes when animated.
inline constexpr double kModalTransitionDuration = 0.4;

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
 public:
  ViewController();
  ~ViewController() override;

  // --- The view ---
  // Loads the view on first use (loadView, then viewDidLoad).
  View* view();
  std::shared_ptr<View> sharedView();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view);
  // Makes the view; the default is a plain view of the screen's size.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) {}
  virtual void viewDidAppear(bool animated) {}
  virtual void viewWillDisappear(bool animated) {}
  virtual void viewDidDisappear(bool animated) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  // Whether the view is on screen (between did-appear and will-disappear).
  bool isAppeared() const { return appearance_ == Appearance::Appeared; }
  // Whether the view is coming on screen (between will-appear and did-appear)
  // or going off it (between will-disappear and did-disappear).
  bool isAppearing() const { return appearance_ == Appearance::Appearing; }
  bool isDisappearing() const { return appearance_ == Appearance::Disappearing; }

  // Drives the will/did appear/disappear calls; repeated calls in the same
  // direction are ignored, so a screen hears each change once. Children whose
  // views lie in this one's view follow it: at the begin those inside then,
  // at the end every child inside now, so that a child whose view came in
  // while this screen was still coming on (pushed while a modal over it was
  // closing) appears with it, and one that came in while it was going off
  // goes off with it.
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();
  // (A screen whose view is taken out of the window while it is on screen
  // or coming on disappears then, whatever its container said: the view
  // tree sees to that, View::removeFromSuperview.)

  // --- Containment ---
  // Calls willMoveToParentViewController(this); the caller calls didMove when the child is in place.
  virtual void addChildViewController(std::shared_ptr<ViewController> child);
  // Leaves the parent and calls didMoveToParentViewController(null).
  void removeFromParentViewController();
  // Leaves the parent without the did-move call (containers call it at the end of a transition).
  void removeFromParentViewControllerSilently();
  virtual void willMoveToParentViewController(ViewController* parent) {}
  virtual void didMoveToParentViewController(ViewController* parent) {}
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  ViewController* parentViewController() const { return parent_; }
  // Moves from one child's view to another's, both children of this screen:
  // `to`'s view goes in beside `from`'s, `animations` run over `duration`
  // with the transition of the options (AnimationOptionTransition...), then
  // `from`'s view leaves and `completion` runs. Each child hears its
  // appearance change while this screen is on screen; the caller adds and
  // removes the children (willMove before, didMove in the completion).
  void transitionFromViewController(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                                    double duration, unsigned options, std::function<void()> animations,
                                    std::function<void(bool finished)> completion = {});

  // --- Modal presentation ---
  // Presents over the top-most presented screen of this one's chain.
  virtual void presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                                     std::function<void()> completion = {});
  // Dismisses the screen this one presents; when it presents nothing, asks
  // its presenter to dismiss it.
  virtual void dismissViewController(bool animated, std::function<void()> completion = {});
  ViewController* presentedViewController() const { return presented_.get(); }
  ViewController* presentingViewController() const;
  ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
  void setModalTransitionStyle(ModalTransitionStyle s) { transitionStyle_ = s; }
  ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle s) { presentationStyle_ = s; }
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }

  virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskPortrait; }
  virtual bool shouldAutorotate() const { return true; }

  // --- Editing ---
  bool isEditing() const { return editing_; }
  // Sets the editing state and the edit button's look; screens with a table
  // pass it on.
  virtual void setEditing(bool editing, bool animated);
  // The platform's edit button: "編集" while the screen is not editing,
  // "完了" (done style) while it is; a tap toggles setEditing(!isEditing(), true).
  std::shared_ptr<BarButtonItem> editButtonItem();

  // --- Titles and bars ---
  const std::string& title() const { return title_; }
  virtual void setTitle(const std::string& t);
  NavigationItem& navigationItem();
  std::shared_ptr<NavigationItem> sharedNavigationItem();
  TabBarItem& tabBarItem();
  std::shared_ptr<TabBarItem> sharedTabBarItem();
  void setTabBarItem(std::shared_ptr<TabBarItem> item);
  // The nearest navigation / tab bar controller among the ancestors.
  NavigationController* navigationController() const;
  TabBarController* tabBarController() const;
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool b) { hidesBottomBarWhenPushed_ = b; }

  // --- Layout files ---
  // The layout file this screen was made from (UI/Nib.h), empty for a screen
  // made in code. The views of a screen made from a layout file (or from a
  // storyboard) hear awakeFromNib() when they are loaded, before viewDidLoad.
  const std::string& nibName() const { return nibName_; }
  void setNibName(std::string name) { nibName_ = std::move(name); }
  // Sent once the screen itself was made from its layout file.
  virtual void awakeFromNib() {}

  // --- Storyboard ---
  Storyboard* storyboard() const { return storyboard_.get(); }
  void setStoryboard(std::shared_ptr<Storyboard> sb) { storyboard_ = std::move(sb); }
  // Runs the segue registered under the identifier for this screen's scene.
  void performSegueWithIdentifier(const std::string& identifier, const std::any& sender = {});
  virtual bool shouldPerformSegueWithIdentifier(const std::string& identifier, const std::any& sender) { return true; }
  virtual void prepareForSegue(StoryboardSegue& segue, const std::any& sender) {}
  // The scene identifier this screen was made from.
  const std::string& restorationIdentifier() const { return sceneId_; }
  void setRestorationIdentifier(std::string id) { sceneId_ = std::move(id); }

  Responder* nextResponder() const override;

  // Used by containers: the controller this one was presented by.
  void setPresentingViewController(ViewController* vc) { presenting_ = vc; }
  // Dismisses what this one presents (and what that presents in turn).
  void dismissPresented(bool animated, std::function<void()> completion);

 protected:
  // Puts the children in this order (containers keep their stacks in it).
  void reorderChildren(const std::vector<std::shared_ptr<ViewController>>& order);

 private:
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  void updateEditButtonItem();

  std::shared_ptr<View> view_;
  Appearance appearance_ = Appearance::Disappeared;
  bool transitionAnimated_ = false;
  std::vector<std::shared_ptr<ViewController>> children_;
  ViewController* parent_ = nullptr;
  std::shared_ptr<ViewController> presented_;
  ViewController* presenting_ = nullptr;
  ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
  ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
  bool beingPresented_ = false;
  bool beingDismissed_ = false;
  bool editing_ = false;
  std::shared_ptr<BarButtonItem> editButtonItem_;
  std::string title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  std::shared_ptr<TabBarItem> tabBarItem_;
  bool hidesBottomBarWhenPushed_ = false;
  std::shared_ptr<Storyboard> storyboard_;
  std::string sceneId_;
  std::string nibName_;
};

}  // namespace ui
