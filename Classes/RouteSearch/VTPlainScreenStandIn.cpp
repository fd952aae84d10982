/*
 * Builds a screen from a titled bar, a close button and a text label. The text is kept in
 * bodyText_ as well as in the label, so setBodyText works both before and after loadView.
 */
#include "RouteSearch/VTPlainScreenStandIn.h"

#include "UI/NavigationBar.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

VTPlainScreenStandIn::VTPlainScreenStandIn(std::string title) { setTitle(title); }

void VTPlainScreenStandIn::setBodyText(std::string text) {
  bodyText_ = std::move(text);
  // Without a label yet, the text waits in bodyText_ until loadView picks it up.
  if (bodyLabel_) bodyLabel_->setText(bodyText_);
}

void VTPlainScreenStandIn::pushCloseButton() { dismissViewController(true); }

void VTPlainScreenStandIn::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTColor::groupedBackground());
  auto bar = VTStyle::navigationBar(root->bounds().width(), title());
  // The bar belongs to this screen's view, so the screen outlives its button.
  std::weak_ptr<ui::ViewController> self = weak_from_this();
  bar->topItem()->setLeftBarButtonItem(VTStyle::barButton("閉じる", [self](auto&) {
    // The cast holds because self was taken from this same object.
    if (auto s = self.lock()) static_cast<VTPlainScreenStandIn&>(*s).pushCloseButton();
  }));
  root->addSubview(bar);
  bodyLabel_ = VTStyle::multilineLabel(ui::Rect(16, 84, root->bounds().width() - 32, 300), VTFont::hiraKaku(14),
                                       VTColor::text());
  bodyLabel_->setText(bodyText_);
  root->addSubview(bodyLabel_);
  setView(root);
}
