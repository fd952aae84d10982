// The drawing properties every view carries: border, corner radius, mask,
// shadow, simple coloured sublayers (hairlines), tiled drawing and key-frame
// animations.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/Animation.h"
#include "UI/Color.h"
#include "UI/Geometry.h"

namespace ui {

class View;

class Layer {
 public:
  Layer() = default;
  explicit Layer(View* owner) : owner_(owner) {}
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  ~Layer();

  // A plain coloured rectangle to add as a sublayer (0.5-point lines).
  static std::shared_ptr<Layer> make(Rect frame, Color background);

  // The view this layer belongs to (null for a sublayer).
  View* owner() const { return owner_; }

  // A view's layer answers the view's frame and background colour.
  Rect frame() const;
  void setFrame(const Rect& r);
  Color backgroundColor() const;
  void setBackgroundColor(const Color& c);
  bool isHidden() const { return hidden_; }
  void setHidden(bool h) { hidden_ = h; }

  const Color& borderColor() const { return borderColor_; }
  void setBorderColor(const Color& c);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double w);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double r);
  // The same flag as the view's clipsToBounds.
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool b);

  const Color& shadowColor() const { return shadowColor_; }
  void setShadowColor(const Color& c);
  // 0 (no shadow) .. 1; values outside are clamped.
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double o);
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size s);
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double r);
  // A rectangle the shadow takes its shape from instead of the layer's outline.
  const std::optional<Rect>& shadowPath() const { return shadowPath_; }
  void setShadowPath(std::optional<Rect> r);
  bool hasShadow() const { return shadowOpacity_ > 0 && shadowColor_.a > 0; }

  // --- Tiled drawing ---
  // A tile size makes the owner's drawRect run once for every tile of that
  // size (points of the view's own coordinates, laid from its bounds' origin)
  // that meets the visible part, clipped to the tile and given the tile's
  // rectangle, so a view thousands of points long, or zoomed, never needs one
  // picture of its whole size. An empty size draws in one piece.
  Size tileSize() const { return tileSize_; }
  void setTileSize(Size s);
  bool isTiled() const { return tileSize_.width > 0 && tileSize_.height > 0; }
  // Tiles may be drawn on worker threads at once, while the main thread waits
  // for them: drawRect then only reads what the view holds (no views made, no
  // run-loop calls, no weak pointers of Base).
  bool drawsTilesConcurrently() const { return drawsTilesConcurrently_; }
  void setDrawsTilesConcurrently(bool b);

  // Sublayers are drawn above the view's own drawing and below its subviews.
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  void addSublayer(std::shared_ptr<Layer> layer);
  void removeFromSuperlayer();
  Layer* superlayer() const { return superlayer_; }

  // Key-frame animations by key; adding under a key in use replaces the old
  // one, which stops with finished = false.
  void addAnimation(std::shared_ptr<KeyframeAnimation> anim, const std::string& key);
  std::shared_ptr<KeyframeAnimation> animationForKey(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  void removeAnimationForKey(const std::string& key);
  // Removes key-frame and block animations of the owner view alike.
  void removeAllAnimations();

  // Implementation: the running key-frame animations with their start times.
  struct Running {
    std::shared_ptr<KeyframeAnimation> anim;
    double startTime = 0;  // clock seconds when it begins (after its delay)
    unsigned long long timerId = 0;
    bool ended = false;  // finished and kept (removedOnCompletion false)
  };
  const std::map<std::string, Running>& runningAnimations() const { return running_; }
  // The position / z rotation the key-frame animations show now, if any.
  std::optional<Point> presentationPosition() const;
  std::optional<double> presentationRotation() const;

 private:
  void changed();
  void finishAnimation(const std::string& key, bool finished);

  View* owner_ = nullptr;
  Layer* superlayer_ = nullptr;
  Rect frame_;
  Color background_;
  bool hidden_ = false;
  Color borderColor_ = Color::black();
  double borderWidth_ = 0;
  double cornerRadius_ = 0;
  bool masksToBounds_ = false;
  Color shadowColor_ = Color::black();
  double shadowOpacity_ = 0;
  Size shadowOffset_ = Size(0, -3);
  double shadowRadius_ = 3;
  std::optional<Rect> shadowPath_;
  Size tileSize_;
  bool drawsTilesConcurrently_ = false;
  std::vector<std::shared_ptr<Layer>> sublayers_;
  std::map<std::string, Running> running_;
};

}  // namespace ui
