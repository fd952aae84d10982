#include "View/VTIndicatorView.h"

#include "UI/Nib.h"
#include "View/VTStyle.h"

void VTIndicatorView::registerLayout() {
  ui::Nib::registerViews(kNibName, [](ui::Responder* owner) -> std::vector<std::shared_ptr<ui::View>> {
    auto content = VTStyle::view(ui::Rect(0, 0, 120, 100), ui::Color::black().withAlpha(0.7));
    auto indicator = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    indicator->setCenter(ui::Point(60, 40));
    content->addSubview(indicator);
    auto message = VTStyle::label(ui::Rect(5, 70, 110, 20), VTFont::bold(13), ui::Color::white(),
                                  ui::TextAlignment::Center);
    content->addSubview(message);
    if (auto* view = dynamic_cast<VTIndicatorView*>(owner)) {
      view->contentView_ = content;
      view->indicatorView_ = indicator;
      view->messageLabel_ = message;
    }
    return {content};
  });
}

VTIndicatorView::VTIndicatorView(const ui::Rect& frame) : ui::View(frame) {
  // No screen asks for the file at launch, so it is registered on first use.
  if (!ui::Nib::hasViews(kNibName)) registerLayout();
  ui::Nib::loadNibNamed(kNibName, this);
  if (!contentView_) return;
  // The file's panel decides the view's frame; the caller places it after.
  setFrame(contentView_->frame());
  addSubview(contentView_);
  contentView_->layer().setCornerRadius(kCornerRadius);
  contentView_->setClipsToBounds(true);
}
