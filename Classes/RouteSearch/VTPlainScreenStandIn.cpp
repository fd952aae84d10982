#include "RouteSearch/VTPlainScreenStandIn.h"

#include "UI/NavigationBar.h"
#include "View/VTNavigationBar.h"

VTPlainScreenStandIn::VTPlainScreenStandIn(std::string title) { setTitle(title); }

void VTPlainScreenStandIn::setBodyText(std::string text) {
  bodyText_ = std::move(text);
  if (bodyLabel_) bodyLabel_->setText(bodyText_);
}

void VTPlainScreenStandIn::pushCloseButton() { dismissViewController(true); }

void VTPlainScreenStandIn::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
  auto bar = std::make_shared<VTNavigationBar>(ui::Rect(0, 20, root->bounds().width(), ui::NavigationBar::kHeight));
  auto item = std::make_shared<ui::NavigationItem>(title());
  // The bar belongs to this screen's view, so the screen outlives its button.
  std::weak_ptr<ui::ViewController> self = weak_from_this();
  item->setLeftBarButtonItem(ui::BarButtonItem::withTitle("閉じる", ui::BarButtonItemStyle::Plain, [self](auto&) {
    if (auto s = self.lock()) static_cast<VTPlainScreenStandIn&>(*s).pushCloseButton();
  }));
  bar->setItems({item});
  root->addSubview(bar);
  bodyLabel_ = std::make_shared<ui::Label>(ui::Rect(16, 84, root->bounds().width() - 32, 300));
  bodyLabel_->setNumberOfLines(0);
  bodyLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
  bodyLabel_->setFont(ui::Font("HiraKakuProN-W3", 14));
  bodyLabel_->setTextColor(ui::Color::white(0.25));
  bodyLabel_->setText(bodyText_);
  root->addSubview(bodyLabel_);
  setView(root);
}
