// The FAQ viewer: the service's FAQ page in a web view over the app. The
// page's own back link is pointed at a sentinel address that closes the
// viewer; the back button goes back through the pages seen.
#pragma once

#include <memory>

#include "UI/Controls.h"
#include "UI/NavigationBar.h"
#include "UI/ViewController.h"
#include "UI/WebView.h"

class VTNavigationBar;

// The address the pages' back links are pointed at: asking for it closes the viewer.
inline constexpr const char* kWebViewBackSentinel = "http://back/";

class VTTroubleReportViewController : public ui::ViewController, public ui::WebViewDelegate {
 public:
  static constexpr const char* kNibName = "VTTroubleReportViewController";

  void loadView() override;
  void viewDidLoad() override;

  void pushBackButton();
  void pushCloseButton();

  bool webViewShouldStartLoadWithRequest(ui::WebView& webView, const base::http::Request& request,
                                         ui::WebViewNavigationType type) override;
  void webViewDidStartLoad(ui::WebView& webView) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;

  ui::WebView* webView() const { return webView_.get(); }
  ui::BarButtonItem* backButton() const { return backButton_.get(); }
  ui::BarButtonItem* closeButton() const { return closeButton_.get(); }
  ui::ActivityIndicatorView* activityIndicator() const { return activityIndicator_.get(); }

 private:
  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::WebView> webView_;
  std::shared_ptr<ui::BarButtonItem> backButton_, closeButton_;
  std::shared_ptr<ui::ActivityIndicatorView> activityIndicator_;
};
