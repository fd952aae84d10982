#include "View/VTProgressView.h"

#include "Base/SharedManager.h"
#include "View/VTStyle.h"

VTProgressView& VTProgressView::sharedManager() {
  return base::sharedManager<VTProgressView>([] { return new VTProgressView(); });
}

VTProgressView::VTProgressView() {
  dialogView_ = VTStyle::view(ui::Rect(), ui::Color::black().withAlpha(0.7));
  indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::White);
  indicator_->setFrame(ui::Rect(0, 0, kIndicatorSize, kIndicatorSize));
  indicator_->setBackgroundColor(ui::Color::black().withAlpha(0.7));
}

VTProgressView::~VTProgressView() { removeIndicator(); }

void VTProgressView::showIndicatorTargetView(ui::View& view) {
  // The middle of the view's own area: its centre point is in its parent's
  // coordinates, and would put the indicator off the middle of a view that
  // does not stand at its parent's origin.
  indicator_->setCenter(view.bounds().center());
  view.addSubview(indicator_);
  indicator_->startAnimating();
}

void VTProgressView::removeIndicator() {
  indicator_->removeFromSuperview();
  indicator_->stopAnimating();
}
