/*
 * Builds a tab's root screen, a navigation bar above a centred status label, and writes the tab's
 * resume value when the screen has appeared. Status text is kept in pendingStatus_ as well as in
 * the label, so it can be set before or after loadView runs.
 */
#include "Application/VTTabRootViewController.h"

#include "Application/VTResumeKey.h"
#include "UI/NavigationBar.h"
#include "View/VTNavigationBar.h"

VTTabRootViewController::VTTabRootViewController(std::string title, std::string resumeValue)
    : resumeValue_(std::move(resumeValue)) {
  setTitle(title);
}

void VTTabRootViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);

  navigationBar_ = std::make_shared<VTNavigationBar>(ui::Rect(0, 20, root->bounds().width(), ui::NavigationBar::kHeight));
  navigationBar_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  navigationBar_->setItems({std::make_shared<ui::NavigationItem>(title())});
  root->addSubview(navigationBar_);

  // A margin of 16 points on each side: a root 320 wide gives a label 288 wide.
  statusLabel_ = std::make_shared<ui::Label>(ui::Rect(16, 96, root->bounds().width() - 32, 120));
  statusLabel_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  statusLabel_->setNumberOfLines(0);
  statusLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
  statusLabel_->setFont(ui::Font("HiraKakuProN-W3", 15));
  statusLabel_->setTextColor(ui::Color::white(0.3));
  statusLabel_->setTextAlignment(ui::TextAlignment::Center);
  statusLabel_->setText(pendingStatus_);
  root->addSubview(statusLabel_);
  setView(root);
}

void VTTabRootViewController::viewDidAppear(bool) { VTResumeKey::write(resumeValue_); }

void VTTabRootViewController::setStatusText(const std::string& text) {
  pendingStatus_ = text;
  // Before loadView there is no label; loadView later fills the new one from pendingStatus_.
  if (statusLabel_) statusLabel_->setText(text);
}
