/*
 * Shows one web page in a frame with a back and a close button, starting at the URL given
 * beforehand. Each request passes through the delegate, which turns a special URL into closing the
 * screen, hands mail links to the system and lets the rest load. When a page finishes, the bar
 * takes over its title and history state.
 */
#include "Personal/VTSupportViewController.h"

#include "Personal/VTTroubleReportViewController.h"
#include "Personal/VTWebPage.h"
#include "Services/URLOpener.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

void VTSupportViewController::loadView() {
  auto frame = VTWebPageFrame::make("", [this] { backAction(); }, [this] { closeAction(); });
  webView_ = frame.webView;
  navigationBar_ = frame.navigationBar;
  backButton_ = frame.backButton;
  closeButton_ = frame.closeButton;
  auto root = frame.root;
  setView(root);
}

void VTSupportViewController::viewDidLoad() {
  // The delegate is set before the request, so the first page goes through the same checks as
  // later ones.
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
  // The prefix "mailto:" is seven characters long; a shorter URL simply compares unequal.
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
  // url_ is the page the screen was opened with, not the one just loaded, so following a link does
  // not change this test.
  if (url_ == VTWebPage::termsURL() || url_ == VTWebPage::privacyURL()) {
    webView.stringByEvaluatingJavaScriptFromString("document.getElementById('back').href = 'http://back/';");
  }
}

void VTSupportViewController::backAction() {
  // Steps through the page history first and closes the screen once there is none left.
  if (webView_->canGoBack()) {
    webView_->goBack();
  } else {
    dismissViewController(true);
  }
}

void VTSupportViewController::closeAction() { dismissViewController(true); }
