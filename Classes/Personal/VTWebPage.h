// The pages of the service's smartphone web site that the settings open: the
// FAQ, the terms of use, the privacy policy and the usage support. Their
// host is a build setting; $VELORA_WEB_URL or setBaseURL (the simulator and
// the tests, which serve the pages from the local gateway) take its place.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "UI/NavigationBar.h"
#include "UI/View.h"
#include "UI/WebView.h"

class VTNavigationBar;

struct VTWebPage {
  static constexpr const char* kFAQPath = "/ios/info/faq.html";
  static constexpr const char* kTermsPath = "/ios/info/kiyaku.html";
  static constexpr const char* kPrivacyPath = "/ios/info/privacy.html";
  static constexpr const char* kSupportPath = "/app/support/?s=transfer&p=iosapp";

  // Scheme and host[:port], without a trailing "/".
  static std::string baseURL();
  // "" goes back to $VELORA_WEB_URL, else the build setting.
  static void setBaseURL(const std::string& url);

  static std::string faqURL() { return baseURL() + kFAQPath; }
  static std::string termsURL() { return baseURL() + kTermsPath; }
  static std::string privacyURL() { return baseURL() + kPrivacyPath; }
  static std::string supportURL() { return baseURL() + kSupportPath; }
};

// The frame the web page screens share: a white root holding the page under
// a bar titled `title`, "戻る" on its left and "閉じる" on its right.
struct VTWebPageFrame {
  std::shared_ptr<ui::View> root;
  std::shared_ptr<ui::WebView> webView;
  std::shared_ptr<VTNavigationBar> navigationBar;
  std::shared_ptr<ui::BarButtonItem> backButton, closeButton;

  static VTWebPageFrame make(const std::string& title, std::function<void()> back, std::function<void()> close);
};
