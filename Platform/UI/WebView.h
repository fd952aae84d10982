// A web view without an HTML engine: it loads pages through the HTTP client
// and shows each page's title and text (tags stripped, entities decoded,
// white space collapsed) as plain text in a scroll view, with each link a
// row that a tap follows (after the paragraph it stands in). Navigation keeps a history for goBack /
// goForward. Scripts are recorded; the one kind of statement pages are given
// here, replacing an element's link (`document.getElementById('back').href =
// 'http://back/';`), is applied to the page shown, and anything else answers
// nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Http.h"
#include "Base/WeakPtr.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"

namespace ui {

class WebView;

enum class WebViewNavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4, Other = 5 };

class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // Answer false to stop the load before it starts.
  virtual bool webViewShouldStartLoadWithRequest(WebView& webView, const base::http::Request& request,
                                                 WebViewNavigationType type) {
    return true;
  }
  virtual void webViewDidStartLoad(WebView& webView) {}
  virtual void webViewDidFinishLoad(WebView& webView) {}
  virtual void webViewDidFailLoadWithError(WebView& webView, const base::http::Error& error) {}
};

struct WebLink {
  std::string href;  // as written in the page
  std::string text;
  std::string id;
};

// A page reduced to what this web view shows.
struct WebPageText {
  std::string title;
  std::string text;  // paragraphs separated by "\n"
  std::vector<WebLink> links;
};
// An address in a page made absolute against the page's own.
std::string resolveURL(const std::string& base, const std::string& href);
// Title and text of an HTML document, read in one pass over at most its
// first kMaxPageBytes.
inline constexpr std::size_t kMaxPageBytes = 4 * 1024 * 1024;
WebPageText extractPageText(const std::string& html);
// Decodes character references (&amp; &#12354; &#x3042; ...); unknown ones stay as written.
std::string decodeHTMLEntities(const std::string& s);

// Empties the shared URL cache. Responses are never cached here (the HTTP
// client runs without one), so there is nothing to drop; the call exists so
// screens that clear it before loading behave as written.
void clearSharedURLCache();

class WebView : public View {
 public:
  WebView();
  explicit WebView(const Rect& frame);
  ~WebView() override;

  WebViewDelegate* delegate() const { return delegate_; }
  void setDelegate(WebViewDelegate* d) { delegate_ = d; }

  void loadRequest(const base::http::Request& request);
  // Shows a document given as text (its base URL only names it in the history).
  void loadHTMLString(const std::string& html, const std::string& baseURL = "");
  void reload();
  void stopLoading();
  bool isLoading() const { return requestId_ != 0 || pendingLocal_; }
  // The request of the page shown (or being loaded).
  const std::optional<base::http::Request>& request() const { return request_; }

  // Follows the page's link with this text or id as a tap on it would (the
  // delegate hears a LinkClicked request first). False when there is none.
  bool clickLink(const std::string& textOrId);
  // The row of the page's link with this text or id, null when there is none.
  Button* linkButton(const std::string& textOrId) const;

  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
  void goBack();
  void goForward();

  // Scripts: recorded; statements that set an element's link
  // (document.getElementById(ID).href = URL) change the page's link with that
  // id, and the answer is the last value set. Any other statement is skipped
  // and answers nothing; a missing element ends the script there, as an
  // error would. The completion of evaluateJavaScript comes on the run loop.
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
  void evaluateJavaScript(const std::string& script,
                          std::function<void(const std::string& result, const std::optional<base::http::Error>&)> completion);
  const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool b) { scalesPageToFit_ = b; }
  ScrollView& scrollView() { return *scroll_; }
  // What the page shows now.
  const WebPageText& page() const { return page_; }
  int lastStatusCode() const { return status_; }

  void layoutSubviews() override;

 private:
  struct HistoryEntry {
    base::http::Request request;
    std::optional<std::string> html;  // for documents loaded from text
  };
  void start(const HistoryEntry& entry, WebViewNavigationType type, bool record, int historyIndex);
  void show(const std::string& html);
  void follow(std::size_t linkIndex);
  // The first link with this text or id.
  std::optional<std::size_t> linkIndex(const std::string& textOrId) const;
  std::string runScript(const std::string& script);

  WebViewDelegate* delegate_ = nullptr;
  std::shared_ptr<ScrollView> scroll_;
  std::shared_ptr<Label> titleLabel_;
  std::vector<std::shared_ptr<View>> blocks_;  // paragraphs and link rows, in reading order
  std::vector<std::shared_ptr<Button>> linkButtons_;  // the link rows (tag: the link's index)
  std::optional<base::http::Request> request_;
  base::http::RequestId requestId_ = 0;
  bool pendingLocal_ = false;
  std::vector<HistoryEntry> history_;
  int index_ = -1;
  std::vector<std::string> scripts_;
  bool scalesPageToFit_ = false;
  WebPageText page_;
  int status_ = 0;
  base::WeakPtrFactory<WebView> weakFactory_{this};
};

}  // namespace ui
