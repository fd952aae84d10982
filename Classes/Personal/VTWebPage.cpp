/*
 * Settles which host the web pages come from and builds the screen layout their viewers share. The
 * host is looked up at each call: the override first, then the environment variable, then the
 * build setting. Each source passes through the same slash trimming, because the page paths begin
 * with "/".
 */
#include "Personal/VTWebPage.h"

#include <cstdlib>

#include "BuildSettings.h"
#include "UI/NavigationBar.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

namespace {

// A local static is built at first use, so the override can be set or read at any point of
// start-up. Empty means no override.
std::string& baseURLOverride() {
  static std::string url;
  return url;
}

std::string withoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

std::string VTWebPage::baseURL() {
  if (!baseURLOverride().empty()) return baseURLOverride();
  // A variable that is set but empty counts as unset and falls through to the build setting.
  if (const char* env = std::getenv("VELORA_WEB_URL"); env && *env) return withoutTrailingSlash(env);
  return withoutTrailingSlash(build::kWebBaseURL);
}

void VTWebPage::setBaseURL(const std::string& url) { baseURLOverride() = withoutTrailingSlash(url); }

VTWebPageFrame VTWebPageFrame::make(const std::string& title, std::function<void()> back,
                                    std::function<void()> close) {
  VTWebPageFrame f;
  f.root = VTStyle::view(ui::Screen::mainScreen().bounds(), ui::Color::white());
  const double width = f.root->bounds().width();
  // Room for the 20 point status bar and the navigation bar; the web view gets the rest of the
  // height.
  const double top = 20 + ui::NavigationBar::kHeight;
  f.webView = std::make_shared<ui::WebView>(ui::Rect(0, top, width, f.root->bounds().height() - top));
  f.webView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  f.root->addSubview(f.webView);
  f.navigationBar = VTStyle::navigationBar(width, title);
  // The button keeps the callback, so whatever it captures must live as long as the button can be
  // tapped.
  f.backButton = VTStyle::barButton("戻る", [back = std::move(back)](ui::BarButtonItem&) { back(); });
  f.closeButton = VTStyle::barButton("閉じる", [close = std::move(close)](ui::BarButtonItem&) { close(); });
  f.navigationBar->topItem()->setLeftBarButtonItem(f.backButton);
  f.navigationBar->topItem()->setRightBarButtonItem(f.closeButton);
  f.root->addSubview(f.navigationBar);
  return f;
}
