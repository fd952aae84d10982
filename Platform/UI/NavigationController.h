// A stack of screens under a navigation bar.
#pragma once

#include <memory>
#include <vector>

#include "UI/NavigationBar.h"
#include "UI/ViewController.h"

namespace ui {

class NavigationController;

class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  virtual void willShowViewController(NavigationController& nav, ViewController& vc, bool animated) {}
  virtual void didShowViewController(NavigationController& nav, ViewController& vc, bool animated) {}
};

// Seconds a push or pop takes when animated.
inline constexpr double kNavigationTransitionDuration = 0.35;

class NavigationController : public ViewController, public NavigationBarDelegate {
 public:
  NavigationController();
  explicit NavigationController(std::shared_ptr<ViewController> root);
  // With a bar of the caller's own class (a subclass of NavigationBar) in
  // place of the plain one; the controller sizes it and becomes its delegate.
  NavigationController(std::shared_ptr<ViewController> root, std::shared_ptr<NavigationBar> bar);
  ~NavigationController() override;

  void pushViewController(std::shared_ptr<ViewController> vc, bool animated);
  // Answers the screen taken off (null at the root).
  std::shared_ptr<ViewController> popViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* vc, bool animated);
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated = false);
  std::vector<std::shared_ptr<ViewController>> viewControllers() const { return childViewControllers(); }
  ViewController* topViewController() const;
  // The top screen, or what it presents.
  ViewController* visibleViewController() const;

  NavigationBar& navigationBar() { return *bar_; }
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  NavigationControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(NavigationControllerDelegate* d) { delegate_ = d; }
  // Whether a push or pop is moving now.
  bool isTransitioning() const { return transitioning_; }

  void loadView() override;
  void viewWillLayoutSubviews() override;
  unsigned supportedInterfaceOrientations() const override;

  // NavigationBarDelegate
  BarPosition positionForBar(NavigationBar& bar) override { return BarPosition::TopAttached; }
  void navigationBarDidTapBack(NavigationBar& bar) override;

 private:
  Rect contentFrame() const;
  void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool push, bool animated,
                  std::vector<std::shared_ptr<ViewController>> removed);
  // Whether the screen is one of the two the move under way is animating.
  bool isMoving(const ViewController* vc) const;
  std::shared_ptr<NavigationBar> bar_;
  bool barHidden_ = false;
  bool transitioning_ = false;
  // The latest move: a push or pop started while another is animating
  // supersedes it, and the earlier one's end leaves the views and the
  // appearance of these two to it.
  unsigned long transitionSerial_ = 0;
  std::weak_ptr<ViewController> movingFrom_, movingTo_;
  NavigationControllerDelegate* delegate_ = nullptr;
};

}  // namespace ui
