#include "Personal/VTSupportViewController.h"

#include "Personal/VTTroubleReportViewController.h"
#include "Personal/VTWebPage.h"
#include "Services/URLOpener.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

void VTSupportViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), ui::Color::white());
  const double width = root->bounds().width();
  const double top = 20 + ui::NavigationBar::kHeight;
  webView_ = std::make_shared<ui::WebView>(ui::Rect(0, top, width, root->bounds().height() - top));
  webView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  root->addSubview(webView_);
  navigationBar_ = VTStyle::navigationBar(width, "");
  backButton_ = VTStyle::barButton("戻る", [this](ui::BarButtonItem&) { backAction(); });
  closeButton_ = VTStyle::barButton("閉じる", [this](ui::BarButtonItem&) { closeAction(); });
  navigationBar_->topItem()->setLeftBarButtonItem(backButton_);
  navigationBar_->topItem()->setRightBarButtonItem(closeButton_);
  root->addSubview(navigationBar_);
  setView(root);
}

void VTSupportViewController::viewDidLoad() {
  webView_->setDelegate(this);
  base::http::Request page;
  page.url = url_;
  webView_->loadRequest(page);
}

bool VTSupportViewController::webViewShouldStartLoadWithRequest(ui::WebView&, const base::http::Request& request,
                                                                ui::WebViewNavigationType) {
  if (request.url == kWebViewBackSentinel) {
    dismissViewController(true);
    return false;
  }
  if (request.url.compare(0, 7, "mailto:") == 0) {
    svc::URLOpener::sharedManager().openURL(request.url);
    return false;
  }
  ui::clearSharedURLCache();
  return true;
}

void VTSupportViewController::webViewDidFinishLoad(ui::WebView& webView) {
  backButton_->setEnabled(webView.canGoBack());
  navigationBar_->topItem()->setTitle(webView.page().title);
  if (url_ == VTWebPage::termsURL() || url_ == VTWebPage::privacyURL()) {
    webView.stringByEvaluatingJavaScriptFromString("document.getElementById('back').href = 'http://back/';");
  }
}

void VTSupportViewController::backAction() {
  if (webView_->canGoBack()) {
    webView_->goBack();
  } else {
    dismissViewController(true);
  }
}

void VTSupportViewController::closeAction() { dismissViewController(true); }
