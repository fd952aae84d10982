/*
 * Shows the FAQ page in a web view under a bar with back and close buttons. loadView takes the
 * shared page frame apart into members and lays a spinner over it; viewDidLoad then starts the
 * request, and the delegate methods follow each load. The viewer closes by the close button, by
 * the back button once no earlier page is left, or by the page's own link to the sentinel address.
 */
#include "Personal/VTTroubleReportViewController.h"

#include "Personal/VTWebPage.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

namespace {
// The address must stay equal to kWebViewBackSentinel, trailing slash included, since the request
// is compared with it as a whole string.
constexpr const char* kBackScript = "document.getElementById('back').href = 'http://back/';";
}

void VTTroubleReportViewController::loadView() {
  auto frame = VTWebPageFrame::make("FAQ", [this] { pushBackButton(); }, [this] { pushCloseButton(); });
  webView_ = frame.webView;
  navigationBar_ = frame.navigationBar;
  backButton_ = frame.backButton;
  closeButton_ = frame.closeButton;
  auto root = frame.root;

  activityIndicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
  // Web view and spinner are both children of the root, so the web view's frame centre can be used
  // unconverted.
  activityIndicator_->setCenter(webView_->frame().center());
  activityIndicator_->setHidden(true);
  root->addSubview(activityIndicator_);
  setView(root);
}

void VTTroubleReportViewController::viewDidLoad() {
  // Set before the request, so the first load already reports to this controller.
  webView_->setDelegate(this);
  base::http::Request page;
  page.url = VTWebPage::faqURL();
  webView_->loadRequest(page);
}

bool VTTroubleReportViewController::webViewShouldStartLoadWithRequest(ui::WebView&, const base::http::Request& request,
                                                                      ui::WebViewNavigationType) {
  if (request.url == kWebViewBackSentinel) {
    dismissViewController(true);
    // Refusing the load keeps the web view from trying to fetch the sentinel, which is a signal
    // and not a page.
    return false;
  }
  // Each page is fetched afresh.
  ui::clearSharedURLCache();
  return true;
}

void VTTroubleReportViewController::webViewDidStartLoad(ui::WebView&) {
  activityIndicator_->setHidden(false);
  activityIndicator_->startAnimating();
}

void VTTroubleReportViewController::webViewDidFinishLoad(ui::WebView& webView) {
  backButton_->setEnabled(webView.canGoBack());
  activityIndicator_->stopAnimating();
  activityIndicator_->setHidden(true);
  if (webView.request() && webView.request()->url == VTWebPage::faqURL()) {
    // Runs after the load because the script needs the 'back' element to exist, and just on the
    // FAQ page, so links on other pages keep their targets.
    webView.stringByEvaluatingJavaScriptFromString(kBackScript);
  }
}

void VTTroubleReportViewController::pushBackButton() {
  if (webView_->canGoBack()) {
    webView_->goBack();
  } else {
    dismissViewController(true);
  }
}

void VTTroubleReportViewController::pushCloseButton() { dismissViewController(true); }
