// A web page of the service over the app (the terms of use, the privacy
// policy): as the FAQ viewer, without its activity indicator; mail links go
// to the mail application. Give it the page with setUrl before it is shown.
#pragma once

#include <memory>
#include <string>

#include "UI/NavigationBar.h"
#include "UI/ViewController.h"
#include "UI/WebView.h"

class VTNavigationBar;

class VTSupportViewController : public ui::ViewController, public ui::WebViewDelegate {
 public:
  static constexpr const char* kNibName = "VTSupportViewController";

  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }

  void loadView() override;
  void viewDidLoad() override;

  void backAction();
  void closeAction();

  bool webViewShouldStartLoadWithRequest(ui::WebView& webView, const base::http::Request& request,
                                         ui::WebViewNavigationType type) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;

  ui::WebView* webView() const { return webView_.get(); }
  ui::BarButtonItem* backButton() const { return backButton_.get(); }

 private:
  std::string url_;
  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::WebView> webView_;
  std::shared_ptr<ui::BarButtonItem> backButton_, closeButton_;
};
