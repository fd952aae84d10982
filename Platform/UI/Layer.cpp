/*
 * Stores the drawing properties of a view or of a plain coloured rectangle, and runs key-frame
 * animations by key. The setters here correct values that have a range, store them and report
 * through changed(), except where an owner view holds the value. An animation sits in running_
 * from addAnimation() until finishAnimation(), which its timer, a replacement or a removal
 * reaches. Nothing is stepped here: the presentation methods work out the current value from the
 * clock when asked.
 */
#include "UI/Layer.h"

#include <algorithm>

#include "Base/RunLoop.h"
#include "UI/AnimationInternal.h"
#include "UI/View.h"

namespace ui {

Layer::~Layer() {
  // The timer callbacks capture this, so none may stay pending once the layer is gone.
  for (auto& [key, r] : running_) {
    if (r.timerId) base::RunLoop::main().cancel(r.timerId);
  }
  for (auto& s : sublayers_) s->superlayer_ = nullptr;
}

std::shared_ptr<Layer> Layer::make(Rect frame, Color background) {
  auto l = std::make_shared<Layer>();
  l->frame_ = frame;
  l->background_ = background;
  return l;
}

void Layer::changed() { View::noteChange(); }

// With an owner, frame and colour live in the view, and frame_ and background_ are neither read
// nor written.
Rect Layer::frame() const { return owner_ ? owner_->frame() : frame_; }
void Layer::setFrame(const Rect& r) {
  if (owner_) {
    owner_->setFrame(r);
  } else {
    frame_ = r;
    changed();
  }
}
Color Layer::backgroundColor() const { return owner_ ? owner_->backgroundColor() : background_; }
void Layer::setBackgroundColor(const Color& c) {
  if (owner_) {
    owner_->setBackgroundColor(c);
  } else {
    background_ = c;
    changed();
  }
}

void Layer::setBorderColor(const Color& c) { borderColor_ = c; changed(); }
void Layer::setBorderWidth(double w) { borderWidth_ = std::max(0.0, w); changed(); }
void Layer::setCornerRadius(double r) { cornerRadius_ = std::max(0.0, r); changed(); }
void Layer::setMasksToBounds(bool b) { masksToBounds_ = b; changed(); }
void Layer::setShadowColor(const Color& c) { shadowColor_ = c; changed(); }
void Layer::setShadowOpacity(double o) { shadowOpacity_ = std::clamp(o, 0.0, 1.0); changed(); }
void Layer::setShadowOffset(Size s) { shadowOffset_ = s; changed(); }
void Layer::setShadowRadius(double r) { shadowRadius_ = std::max(0.0, r); changed(); }
void Layer::setShadowPath(std::optional<Rect> r) { shadowPath_ = r; changed(); }
void Layer::setTileSize(Size s) {
  // A side of 0 makes isTiled() false, so Size(-5, 256) is stored as 0 by 256 and draws in one
  // piece.
  tileSize_ = Size(std::max(0.0, s.width), std::max(0.0, s.height));
  changed();
}
void Layer::setDrawsTilesConcurrently(bool b) { drawsTilesConcurrently_ = b; changed(); }

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
  if (!layer || layer.get() == this) return;
  // Leaving the old parent first keeps a layer in one list at a time; adding it again to the same
  // parent moves it to the end.
  layer->removeFromSuperlayer();
  layer->superlayer_ = this;
  sublayers_.push_back(std::move(layer));
  changed();
}

void Layer::removeFromSuperlayer() {
  Layer* parent = superlayer_;
  if (!parent) return;
  superlayer_ = nullptr;
  auto& list = parent->sublayers_;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& l) { return l.get() == this; }), list.end());
  changed();
}

void Layer::addAnimation(std::shared_ptr<KeyframeAnimation> anim, const std::string& key) {
  if (!anim) return;
  if (running_.count(key)) finishAnimation(key, false);
  Running r;
  r.anim = anim;
  // With a delay of 0.5 and a duration of 2, an animation added at 10 s starts at 10.5 and its
  // timer fires at 12.5.
  r.startTime = detail::nowSeconds() + anim->beginDelay();
  r.timerId = base::RunLoop::main().callAfter(anim->beginDelay() + anim->duration(), [this, key] {
    auto it = running_.find(key);
    if (it == running_.end()) return;
    it->second.timerId = 0;
    finishAnimation(key, true);
  });
  // The entry is stored before the delegate hears of the start, so animationForKey() finds it from
  // inside that call.
  running_[key] = r;
  if (anim->delegate()) anim->delegate()->animationDidStart(*anim);
  changed();
}

std::shared_ptr<KeyframeAnimation> Layer::animationForKey(const std::string& key) const {
  auto it = running_.find(key);
  return it == running_.end() ? nullptr : it->second.anim;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& [k, r] : running_) {
    if (!r.ended) keys.push_back(k);
  }
  return keys;
}

void Layer::removeAnimationForKey(const std::string& key) {
  if (running_.count(key)) finishAnimation(key, false);
}

void Layer::removeAllAnimations() {
  std::vector<std::string> keys;
  // The keys are copied because finishAnimation() erases from running_ and calls out to code that
  // may change it too.
  for (const auto& [k, r] : running_) keys.push_back(k);
  for (const auto& k : keys) finishAnimation(k, false);
  if (owner_) owner_->removeAllBlockAnimations();
}

void Layer::finishAnimation(const std::string& key, bool finished) {
  auto it = running_.find(key);
  if (it == running_.end()) return;
  // The copy keeps the animation alive after the erase. The callbacks run last, because they may
  // add or remove animations and invalidate the iterator.
  Running r = it->second;
  if (r.timerId) base::RunLoop::main().cancel(r.timerId);
  bool wasEnded = r.ended;
  if (finished && !r.anim->isRemovedOnCompletion()) {
    it->second.ended = true;
    it->second.timerId = 0;
  } else {
    running_.erase(it);
  }
  changed();
  if (wasEnded) return;  // its stop was reported when it ended
  if (auto* d = r.anim->delegate()) d->animationDidStop(*r.anim, finished);
  if (r.anim->completion) r.anim->completion(finished);
}

std::optional<Point> Layer::presentationPosition() const {
  double now = detail::nowSeconds();
  for (const auto& [k, r] : running_) {
    if (r.anim->keyPath() != KeyframeAnimation::KeyPath::Position) continue;
    if (now < r.startTime) continue;
    // Started at 10.5 with a duration of 2, an animation asked at 11 is at 0.25. An ended or
    // zero-length one shows its final value.
    double t = r.ended ? 1 : (r.anim->duration() > 0 ? (now - r.startTime) / r.anim->duration() : 1);
    return r.anim->positionAt(std::clamp(t, 0.0, 1.0));
  }
  return std::nullopt;
}

std::optional<double> Layer::presentationRotation() const {
  double now = detail::nowSeconds();
  for (const auto& [k, r] : running_) {
    if (r.anim->keyPath() != KeyframeAnimation::KeyPath::RotationZ) continue;
    if (now < r.startTime) continue;
    double t = r.ended ? 1 : (r.anim->duration() > 0 ? (now - r.startTime) / r.anim->duration() : 1);
    return r.anim->angleAt(std::clamp(t, 0.0, 1.0));
  }
  return std::nullopt;
}

}  // namespace ui
