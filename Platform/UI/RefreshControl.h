// Pull to refresh: a control above a scroll view's content. Pulling the
// content down past a threshold while dragging starts refreshing and sends
// ValueChanged; the scroll view then keeps the control in view (its top inset
// grows) until endRefreshing.
#pragma once

#include <string>

#include "UI/Color.h"
#include "UI/Control.h"

namespace ui {

class ScrollView;

class RefreshControl : public Control {
 public:
  static constexpr double kHeight = 60;
  // How far (points beyond the resting top) the content must be pulled.
  static constexpr double kTriggerDistance = 80;

  RefreshControl();

  bool isRefreshing() const { return refreshing_; }
  // Shows the control as refreshing without sending ValueChanged.
  void beginRefreshing();
  void endRefreshing();
  const Color& tintColor() const { return tint_; }
  void setTintColor(const Color& c) { tint_ = c; setNeedsDisplay(); }
  const std::string& attributedTitle() const { return title_; }
  void setAttributedTitle(const std::string& t) { title_ = t; setNeedsDisplay(); }

  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  friend class ScrollView;
  void attach(ScrollView* sv);
  void scrollViewDidScroll(ScrollView& sv);
  void scrollViewWillEndDragging(ScrollView& sv);
  void showInset(bool show);

  ScrollView* scrollView_ = nullptr;
  bool refreshing_ = false;
  bool insetShown_ = false;
  double pulled_ = 0;  // 0..1, how far toward the trigger
  Color tint_ = Color::gray();
  std::string title_;
};

}  // namespace ui
