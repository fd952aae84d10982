#include "UI/ViewController.h"

#include <algorithm>

#include "Base/Check.h"
#include "UI/NavigationBar.h"
#include "UI/Nib.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/Window.h"

namespace ui {

Window* currentKeyWindow();

namespace {

// A card turned over: `out` turns edge-on about its middle in the first half
// of the time, then `in` turns from edge-on to face the viewer; each is out
// of sight while the other turns. The views are held until the turn ends.
// (There is no depth here: the turn is a scale to a sliver, a little
// shorter mid-way as a far-off card would be.)
void flipViews(std::shared_ptr<View> out, std::shared_ptr<View> in, bool aboutHorizontalAxis, double duration,
               std::function<void(bool)> done) {
  const AffineTransform edgeOn = aboutHorizontalAxis ? AffineTransform::makeScale(0.92, 0.001)
                                                     : AffineTransform::makeScale(0.001, 0.92);
  in->setHidden(true);
  View::animate(
      duration / 2, 0, AnimationOptionCurveEaseIn, [&] { out->setTransform(edgeOn); },
      [out, in, edgeOn, duration, done](bool) {
        out->setHidden(true);
        out->setTransform(AffineTransform());
        in->setTransform(edgeOn);
        in->setHidden(false);
        View::animate(
            duration / 2, 0, AnimationOptionCurveEaseOut, [&] { in->setTransform(AffineTransform()); },
            [out, done](bool finished) {
              out->setHidden(false);
              if (done) done(finished);
            });
      });
}

}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
  if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
  for (auto& c : children_) c->parent_ = nullptr;
  if (presented_) presented_->presenting_ = nullptr;
}

View* ViewController::view() {
  if (!view_) {
    loadView();
    if (!view_) setView(std::make_shared<View>(Screen::mainScreen().bounds()));
    if (!nibName_.empty() || storyboard_) awakeFromNibTree(*view_);
    viewDidLoad();
  }
  return view_.get();
}

std::shared_ptr<View> ViewController::sharedView() {
  view();
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
  view_ = std::move(view);
  if (view_) view_->setViewController(this);
}

void ViewController::loadView() { setView(std::make_shared<View>(Screen::mainScreen().bounds())); }

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  if (appearing) {
    if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
    view();
    appearance_ = Appearance::Appearing;
    transitionAnimated_ = animated;
    viewWillAppear(animated);
  } else {
    if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
    appearance_ = Appearance::Disappearing;
    transitionAnimated_ = animated;
    viewWillDisappear(animated);
  }
  // Children whose views are shown inside this one's view follow it.
  auto children = children_;
  for (auto& c : children) {
    if (c->isViewLoaded() && view_ && c->view_->isDescendantOfView(view_.get())) {
      c->beginAppearanceTransition(appearing, animated);
    }
  }
}

void ViewController::endAppearanceTransition() {
  bool animated = transitionAnimated_;
  Appearance settled;
  if (appearance_ == Appearance::Appearing) {
    appearance_ = settled = Appearance::Appeared;
    viewDidAppear(animated);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = settled = Appearance::Disappeared;
    viewDidDisappear(animated);
  } else {
    return;
  }
  const bool shown = settled == Appearance::Appeared;
  auto children = children_;
  for (auto& c : children) {
    // A screen that turned back from its own did-appear (a first-run guide
    // presented as it appears) leads its children from that new transition;
    // ending theirs here would end the new one before it has run.
    if (appearance_ != settled) return;
    if (c->parent_ != this) continue;
    if (c->appearance_ == (shown ? Appearance::Appearing : Appearance::Disappearing)) {
      c->endAppearanceTransition();
      continue;
    }
    const bool inside = c->isViewLoaded() && view_ && c->view_->isDescendantOfView(view_.get());
    if (!inside) continue;
    // A child whose view came in while this screen was in transition, and
    // that its container therefore left alone, takes this screen's state
    // now. One its container is moving out is left to that container.
    const bool behind = shown ? c->appearance_ == Appearance::Disappeared
                              : (c->appearance_ == Appearance::Appearing || c->appearance_ == Appearance::Appeared);
    if (behind) {
      c->beginAppearanceTransition(shown, animated);
      c->endAppearanceTransition();
    }
  }
}

// --- Containment ---

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
  if (!child || child.get() == this) return;
  if (child->parent_ == this) return;
  child->willMoveToParentViewController(this);
  if (child->parent_) child->removeFromParentViewControllerSilently();
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewControllerSilently() {
  ViewController* p = parent_;
  if (!p) return;
  auto self = shared_from_this();
  parent_ = nullptr;
  std::erase_if(p->children_, [this](const auto& c) { return c.get() == this; });
}

void ViewController::removeFromParentViewController() {
  if (!parent_) return;
  auto self = shared_from_this();
  removeFromParentViewControllerSilently();
  didMoveToParentViewController(nullptr);
}

void ViewController::reorderChildren(const std::vector<std::shared_ptr<ViewController>>& order) {
  std::vector<std::shared_ptr<ViewController>> out;
  for (auto& o : order) {
    if (std::find(children_.begin(), children_.end(), o) != children_.end()) out.push_back(o);
  }
  for (auto& c : children_) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  children_ = std::move(out);
}

NavigationController* ViewController::navigationController() const {
  for (ViewController* p = parent_; p; p = p->parent_) {
    if (auto* n = dynamic_cast<NavigationController*>(p)) return n;
  }
  return dynamic_cast<NavigationController*>(const_cast<ViewController*>(this)) && parent_ == nullptr
             ? nullptr
             : nullptr;
}

TabBarController* ViewController::tabBarController() const {
  for (ViewController* p = parent_; p; p = p->parent_) {
    if (auto* t = dynamic_cast<TabBarController*>(p)) return t;
  }
  // A presented screen belongs to the tab bar controller of its presenter.
  const ViewController* root = this;
  while (root->parent_) root = root->parent_;
  if (root->presenting_) {
    if (auto* t = dynamic_cast<TabBarController*>(root->presenting_)) return t;
    return root->presenting_->tabBarController();
  }
  return nullptr;
}

void ViewController::transitionFromViewController(std::shared_ptr<ViewController> from,
                                                  std::shared_ptr<ViewController> to, double duration,
                                                  unsigned options, std::function<void()> animations,
                                                  std::function<void(bool)> completion) {
  VT_CHECK(from && to && from->parent_ == this && to->parent_ == this && from != to)
      << "a transition moves between two children of the same screen";
  std::shared_ptr<View> fromView = from->sharedView();
  std::shared_ptr<View> toView = to->sharedView();
  View* container = fromView->superview() ? fromView->superview() : view();
  container->insertSubviewAbove(toView, fromView.get());
  const bool shown = isAppeared();
  const bool animated = duration > 0;
  if (shown) {
    from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
  }
  // The block's animations and the transition's own end together; the move
  // is over when both have.
  struct Pending {
    int left = 2;
    bool finished = true;
  };
  auto pending = std::make_shared<Pending>();
  auto partDone = [pending, from, to, fromView, shown, completion](bool finished) {
    pending->finished = pending->finished && finished;
    if (--pending->left > 0) return;
    fromView->removeFromSuperview();
    fromView->setAlpha(1);
    if (shown) {
      from->endAppearanceTransition();
      to->endAppearanceTransition();
    }
    if (completion) completion(pending->finished);
  };
  const unsigned kind = (options >> 20) & 0x7u;
  const unsigned curve = options & (3u << 16);
  switch (kind) {
    case 1:  // flip from the left
    case 2:  // flip from the right
    case 6:  // flip from the top
    case 7:  // flip from the bottom
      if (animated) {
        flipViews(fromView, toView, kind >= 6, duration, partDone);
        break;
      }
      partDone(true);
      break;
    case 0:
      partDone(true);
      break;
    default:  // cross-dissolve; a curl shows as one too
      toView->setAlpha(0);
      View::animate(duration, 0, curve, [&] {
        toView->setAlpha(1);
        fromView->setAlpha(0);
      }, partDone);
      break;
  }
  View::animate(duration, 0, curve, std::move(animations), partDone);
}

// --- Editing ---

void ViewController::setEditing(bool editing, bool) {
  editing_ = editing;
  updateEditButtonItem();
}

void ViewController::updateEditButtonItem() {
  if (!editButtonItem_) return;
  editButtonItem_->setTitle(editing_ ? "完了" : "編集");
  editButtonItem_->setStyle(editing_ ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered);
}

std::shared_ptr<BarButtonItem> ViewController::editButtonItem() {
  if (!editButtonItem_) {
    std::weak_ptr<ViewController> weak = weak_from_this();
    editButtonItem_ = BarButtonItem::withSystemItem(BarButtonSystemItem::Edit, [weak](BarButtonItem&) {
      if (auto self = weak.lock()) self->setEditing(!self->isEditing(), true);
    });
    updateEditButtonItem();
  }
  return editButtonItem_;
}

// --- Titles ---

void ViewController::setTitle(const std::string& t) {
  title_ = t;
  navigationItem().setTitle(t);
}

NavigationItem& ViewController::navigationItem() { return *sharedNavigationItem(); }

std::shared_ptr<NavigationItem> ViewController::sharedNavigationItem() {
  if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>(title_);
  return navigationItem_;
}

TabBarItem& ViewController::tabBarItem() { return *sharedTabBarItem(); }

std::shared_ptr<TabBarItem> ViewController::sharedTabBarItem() {
  if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>(title_, nullptr, 0);
  return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

Responder* ViewController::nextResponder() const {
  if (view_ && view_->superview()) return view_->superview();
  if (parent_) return parent_;
  return presenting_;
}

// --- Modal presentation ---

ViewController* ViewController::presentingViewController() const {
  const ViewController* root = this;
  while (root->parent_) root = root->parent_;
  return root->presenting_;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                                           std::function<void()> completion) {
  if (!vc || vc.get() == this || vc->presenting_) return;
  ViewController* host = this;
  while (host->parent_) host = host->parent_;
  while (host->presented_ && !host->presented_->beingDismissed_) host = host->presented_.get();
  // A screen on its way out presents nothing more: it would take what it
  // presents along when it goes and leave that view in the window with no
  // screen behind it. What comes now goes over the screen it uncovers, which
  // was told that it appears and now hears that it is covered again.
  while (host->beingDismissed_ && host->presenting_) host = host->presenting_;
  const bool uncovering = host->presented_ && host->presented_->beingDismissed_;
  Window* window = host->isViewLoaded() ? host->view()->window() : nullptr;
  if (!window) window = currentKeyWindow();
  host->presented_ = vc;
  vc->presenting_ = host;
  vc->beingPresented_ = true;

  View* v = vc->view();
  Rect target = window ? window->bounds() : Screen::mainScreen().bounds();
  v->setFrame(target);
  v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  bool hostShown = host->isAppeared() || (uncovering && host->isAppearing());
  if (hostShown) host->beginAppearanceTransition(false, animated);
  vc->beginAppearanceTransition(true, animated);
  if (window) {
    window->addPresentedView(vc->sharedView());
    window->layoutIfNeeded();
  }
  auto hostRef = host->weak_from_this();
  auto finish = [hostRef, vc, hostShown, completion](bool) {
    vc->beingPresented_ = false;
    if (auto h = hostRef.lock(); h && hostShown) h->endAppearanceTransition();
    vc->endAppearanceTransition();
    if (completion) completion();
  };
  if (!animated || !window) {
    finish(true);
    return;
  }
  if (vc->modalTransitionStyle() == ModalTransitionStyle::CoverVertical) {
    v->setFrame(target.offsetBy(0, target.height()));
    View::animate(kModalTransitionDuration, 0, AnimationOptionCurveEaseOut, [&] { v->setFrame(target); }, finish);
  } else if (vc->modalTransitionStyle() == ModalTransitionStyle::FlipHorizontal && host->isViewLoaded()) {
    flipViews(host->sharedView(), vc->sharedView(), false, kModalTransitionDuration, finish);
  } else {
    v->setAlpha(0);
    View::animate(kModalTransitionDuration, 0, AnimationOptionCurveEaseInOut, [&] { v->setAlpha(1); }, finish);
  }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  ViewController* host = this;
  if (!presented_) {
    ViewController* root = this;
    while (root->parent_) root = root->parent_;
    if (root->presented_) {
      host = root;
    } else if (root->presenting_) {
      // One already on its way out is left to that: its presenter may show
      // another screen by now.
      if (root->beingDismissed_) {
        if (completion) completion();
        return;
      }
      host = root->presenting_;
    } else {
      if (completion) completion();
      return;
    }
  }
  host->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
  auto victim = presented_;
  if (!victim || victim->beingDismissed_) {
    if (completion) completion();
    return;
  }
  // Whatever the screen presents goes with it, at once.
  if (victim->presented_) victim->dismissPresented(false, {});
  victim->beingDismissed_ = true;
  View* v = victim->view();
  bool onScreen = v->window() != nullptr;
  animated = animated && onScreen;
  victim->beginAppearanceTransition(false, animated);
  bool hostReturns = isViewLoaded() && view()->window() != nullptr;
  if (hostReturns) beginAppearanceTransition(true, animated);
  auto self = shared_from_this();
  auto finish = [self, victim, hostReturns, completion](bool) {
    victim->view()->removeFromSuperview();
    victim->view()->setAlpha(1);
    if (self->presented_ == victim) self->presented_.reset();
    victim->presenting_ = nullptr;
    victim->beingDismissed_ = false;
    victim->endAppearanceTransition();
    if (hostReturns) self->endAppearanceTransition();
    if (completion) completion();
  };
  if (!animated) {
    finish(true);
    return;
  }
  Rect f = v->frame();
  if (victim->modalTransitionStyle() == ModalTransitionStyle::CoverVertical) {
    double h = v->window() ? v->window()->bounds().height() : f.height();
    View::animate(kModalTransitionDuration, 0, AnimationOptionCurveEaseIn, [&] { v->setFrame(f.offsetBy(0, h)); }, finish);
  } else if (victim->modalTransitionStyle() == ModalTransitionStyle::FlipHorizontal && hostReturns) {
    flipViews(victim->sharedView(), sharedView(), false, kModalTransitionDuration, finish);
  } else {
    View::animate(kModalTransitionDuration, 0, AnimationOptionCurveEaseInOut, [&] { v->setAlpha(0); }, finish);
  }
}

}  // namespace ui
