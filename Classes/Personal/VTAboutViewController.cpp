/*
 * Lays out the about screen in loadView() and completes it in viewDidLoad(), which fills the
 * version label kept in lblVer_ and so depends on loadView() having run.
 */
#include "Personal/VTAboutViewController.h"

#include "Base/SystemInfo.h"
#include "Personal/VTSettingsStyle.h"
#include "UI/NavigationBar.h"
#include "View/VTStyle.h"

void VTAboutViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTSettingsStyle::listBackground());
  const double width = root->bounds().width();
  auto name = VTStyle::label(ui::Rect(0, 120, width, 28), VTFont::bold(22), VTColor::text(), ui::TextAlignment::Center);
  name->setText("ベロラ 乗換案内");
  root->addSubview(name);
  lblVer_ = VTStyle::label(ui::Rect(0, 156, width, 20), VTFont::system(15), VTColor::text(), ui::TextAlignment::Center);
  root->addSubview(lblVer_);
  // The 30-point margin on both sides is taken from the screen width, so a width of 320 leaves 260
  // for the text.
  auto note = VTStyle::multilineLabel(ui::Rect(30, 210, width - 60, 60), VTFont::system(12), VTColor::text(),
                                      ui::TextAlignment::Center);
  note->setText("経路・運賃・時刻は各交通事業者の公表する情報をもとにしています。\n© Velora Transit");
  root->addSubview(note);
  setView(root);
}

void VTAboutViewController::viewDidLoad() {
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("戻る", ui::BarButtonItemStyle::Plain, nullptr));
  lblVer_->setText("Version " + base::system::bundleVersion());
  lblVer_->setAlpha(0.6);
}
