/*
 * Builds a tab root's view on loading and writes its resume value on each appearance. The status
 * text is kept in pendingStatus_ as well as in the label, so setStatusText works both before and
 * after loadView.
 */
#include "View/VTTabRootViewController.h"

#include "Common/VTResumeKey.h"
#include "UI/NavigationBar.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

VTTabRootViewController::VTTabRootViewController(std::string title, std::string resumeValue)
    : resumeValue_(std::move(resumeValue)) {
  setTitle(title);
}

void VTTabRootViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTColor::groupedBackground());
  root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  const double w = root->bounds().width();

  navigationBar_ = VTStyle::navigationBar(w, title());
  root->addSubview(navigationBar_);

  // The bar ends at 20 + 44 = 64, so the label starts 32 points below it; a 320-point screen makes
  // it 288 wide.
  statusLabel_ = VTStyle::multilineLabel(ui::Rect(16, 96, w - 32, 120), VTFont::hiraKaku(15), ui::Color::white(0.3),
                                         ui::TextAlignment::Center);
  statusLabel_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  statusLabel_->setText(pendingStatus_);
  root->addSubview(statusLabel_);
  setView(root);
}

void VTTabRootViewController::viewDidAppear(bool) { VTResumeKey::write(resumeValue_); }

void VTTabRootViewController::setStatusText(const std::string& text) {
  pendingStatus_ = text;
  if (statusLabel_) statusLabel_->setText(text);
}
