/*
 * Checks a web view that turns HTML into a title, plain text and links, and loads pages through a
 * delegate that may refuse them. The first tests call the text and address functions directly; the
 * rest load pages from a loopback server or from a string and turn the main run loop until loading
 * ends. Page, history and links may be read only after that wait, while the delegate's question
 * about a followed link is asked at once. Scripts are not run in general: an assignment of a
 * string to an element's link takes effect, and the other scripts tried here change nothing.
 */
#include "UI/WebView.h"

#include <gtest/gtest.h>

#include "Support/LoopbackServer.h"
#include "WidgetHarness.h"

namespace {

using ui::WebView;

TEST(WebPageTextTest, TitleAndTextOfADocument) {
  // Runs of white space become one space, and the end of a block becomes one line break however
  // many follow. Entities that cannot be decoded stay as written. The yen sign's bytes end their
  // own literal because a hex escape would otherwise swallow the digits of 100. Within a script
  // only the complete closing tag counts, so neither "</p>" nor "</scrip" ends it.
  struct Case {
    const char* name;
    std::string html, title, text;
  } cases[] = {
      {"title and paragraphs", "<html><head><title> 運行 情報 </title></head><body><p>山手線は\n  平常運転</p><p>中央線</p></body></html>",
       "運行 情報", "山手線は 平常運転\n中央線"},
      {"entities", "<p>A &amp; B &lt;x&gt; &quot;q&quot; &#39;s&#39; &#12354;&#x3044; &yen;100 &unknown; &#;</p>",
       "", "A & B <x> \"q\" 's' あい \xC2\xA5" "100 &unknown; &#;"},
      {"scripts, styles and comments vanish", "<style>p{color:red}</style><script>var a='<p>';</script><!-- c --><b>bold</b> text",
       "", "bold text"},
      {"non-breaking spaces collapse too", "<div>a&nbsp;&nbsp; b</div><br><br><div>c</div>", "", "a b\nc"},
      {"unclosed tag at the end", "text <a href=", "", "text"},
      {"a script's end in any case", "<SCRIPT>x</p></scrip</ScRiPt><p>after</p>", "", "after"},
      {"a script never closed hides the rest", "<p>before</p><script>var a = '</scrip", "", "before"},
      {"bare ampersands", "&&& &;& &amp", "", "&&& &;& &amp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = ui::extractPageText(c.html);
    EXPECT_EQ(page.title, c.title);
    EXPECT_EQ(page.text, c.text);
  }
}

// A page is read up to its first kMaxPageBytes: what lies past them is not
// shown, however the page goes on.
TEST(WebPageTextTest, APageIsReadUpToItsCap) {
  std::string html = "<title>運行情報</title><p>山手線</p><p>";
  // Fills the page to two bytes short of the cap, so of "END" only "EN" is read. Sizes are in
  // bytes, which matters because the Japanese text takes several bytes a character. The padding
  // itself collapses and leaves no trace in the text.
  html += std::string(ui::kMaxPageBytes - html.size() - 2, ' ');
  html += "END</p><p>past the cap</p>";
  const auto page = ui::extractPageText(html);
  EXPECT_EQ(page.title, "運行情報");
  EXPECT_EQ(page.text, "山手線\nEN");
}

TEST(WebPageTextTest, LinksAndAddresses) {
  // Covers double-quoted, single-quoted and unquoted attributes. Entities in an address are
  // decoded, so "&amp;" arrives as a plain ampersand.
  auto page = ui::extractPageText("<p>See <a href=\"/faq?x=1&amp;y=2\">the FAQ</a> or <a id='back' href=../top.html>戻る</a>"
                                  "<a href=\"mailto:help@example.jp\">mail</a>");
  ASSERT_EQ(page.links.size(), 3u);
  EXPECT_EQ(page.links[0].href, "/faq?x=1&y=2");
  EXPECT_EQ(page.links[0].text, "the FAQ");
  EXPECT_EQ(page.links[1].id, "back");
  EXPECT_EQ(page.links[1].text, "戻る");
  // Links are inline, so two with nothing between them run together in the text.
  EXPECT_EQ(page.text, "See the FAQ or 戻るmail");
  // The last part of the base path gives way to a relative address and the base's query is
  // dropped. "../" is joined on without being folded away, "//" borrows only the scheme, and an
  // address with its own scheme is kept whole.
  struct Case {
    const char* base;
    const char* href;
    const char* expected;
  } cases[] = {
      {"http://h:8/a/b/c.html", "/faq", "http://h:8/faq"},
      {"http://h:8/a/b/c.html?q=1", "d.html", "http://h:8/a/b/d.html"},
      {"http://h:8/a/b/c.html", "../top.html", "http://h:8/a/b/../top.html"},
      {"http://h:8", "x", "http://h:8/x"},
      {"https://h/a", "//cdn/x", "https://cdn/x"},
      {"http://h/a", "mailto:help@example.jp", "mailto:help@example.jp"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::resolveURL(c.base, c.href), c.expected) << c.href;
}

// Writes down each delegate call in order, so a test can compare the whole sequence at once, and
// refuses any address that contains the text in refuse.
struct Browser : ui::WebViewDelegate {
  std::vector<std::string> calls;
  std::string refuse;
  bool webViewShouldStartLoadWithRequest(WebView&, const base::http::Request& r, ui::WebViewNavigationType t) override {
    // Keeps only what follows the last slash, slash included, so the expected lists need not know
    // the server's address. A mailto address has no slash and is recorded whole.
    auto slash = r.url.rfind('/');
    calls.push_back("should " + (slash == std::string::npos ? r.url : r.url.substr(slash)) + (t == ui::WebViewNavigationType::BackForward ? " back" : ""));
    // The empty check has to come first: searching for an empty string succeeds in any address,
    // which would refuse every load.
    return refuse.empty() || r.url.find(refuse) == std::string::npos;
  }
  void webViewDidStartLoad(WebView&) override { calls.push_back("start"); }
  void webViewDidFinishLoad(WebView&) override { calls.push_back("finish"); }
  void webViewDidFailLoadWithError(WebView&, const base::http::Error& e) override {
    calls.push_back("fail " + std::to_string(e.code));
  }
};

class WebViewTest : public widgets_test::WidgetTest {
 protected:
  void SetUp() override {
    // Creates the window that the web view is added to below.
    WidgetTest::SetUp();
    server.get("/news", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      res.setContent("<title>お知らせ</title><p>First &amp; foremost</p><a href=\"faq\">FAQ</a>"
                    "<a href=\"mailto:a@b.jp\">mail</a>",
                    "text/html; charset=utf-8");
    });
    server.get("/faq", [](const tests::HttpRequest&, tests::HttpResponse& res) {
      res.setContent("<title>FAQ</title><p>Q</p><p>A</p>", "text/html");
    });
    ASSERT_TRUE(server.start());
    web = std::make_shared<WebView>(ui::Rect(0, 0, 320, 400));
    web->setDelegate(&browser);
    window->addSubview(web);
  }
  void TearDown() override {
    // The window belongs to the base class and still holds the web view when browser is destroyed,
    // so the delegate is detached first.
    web->setDelegate(nullptr);
    WidgetTest::TearDown();
  }
  void load(const std::string& path) {
    base::http::Request r;
    r.url = server.baseURL() + path;
    web->loadRequest(r);
    waitIdle();
  }
  void waitIdle() {
    // Loading moves on only while the main run loop turns. A refused load leaves nothing to wait
    // for.
    base::RunLoop::main().runUntil([&] { return !web->isLoading(); }, 10);
  }
  tests::LoopbackServer server;
  Browser browser;
  std::shared_ptr<WebView> web;
};

TEST_F(WebViewTest, LoadsShowsAndGoesBack) {
  ui::clearSharedURLCache();
  load("/news");
  EXPECT_EQ(web->page().title, "お知らせ");
  EXPECT_EQ(web->page().text, "First & foremost\nFAQmail");
  EXPECT_EQ(web->lastStatusCode(), 200);
  EXPECT_FALSE(web->canGoBack());
  load("/faq");
  EXPECT_EQ(web->page().text, "Q\nA");
  // The finished page has been laid out in the scroll view, not just parsed.
  EXPECT_GT(web->scrollView().contentSize().height, 0);
  ASSERT_TRUE(web->canGoBack());
  web->goBack();
  waitIdle();
  EXPECT_EQ(web->page().title, "お知らせ");
  EXPECT_FALSE(web->canGoBack());
  EXPECT_TRUE(web->canGoForward());
  // Going back is a load like any other: the delegate is asked again, this time with the
  // back-forward type, and then hears start and finish.
  EXPECT_EQ(browser.calls, (std::vector<std::string>{"should /news", "start", "finish", "should /faq", "start", "finish",
                                                     "should /news back", "start", "finish"}));
}

TEST_F(WebViewTest, DelegateVetoAndFailures) {
  browser.refuse = "/faq";
  load("/faq");
  EXPECT_EQ(browser.calls, std::vector<std::string>{"should /faq"});
  // The refused load never became the current request, and the delegate heard neither start nor
  // failure.
  EXPECT_FALSE(web->request().has_value());

  // Going back to a page the delegate refuses stays where it is.
  browser.refuse.clear();
  // Builds a history of /faq then /news, so that going back leads to the page about to be refused.
  load("/faq");
  load("/news");
  browser.refuse = "/faq";
  web->goBack();
  waitIdle();
  EXPECT_EQ(web->page().title, "お知らせ");
  EXPECT_TRUE(web->canGoBack());
  EXPECT_FALSE(web->canGoForward());

  browser.calls.clear();
  base::http::Request r;
  r.url = "http://127.0.0.1:1/nothing";  // nobody listens on port 1
  web->loadRequest(r);
  waitIdle();
  // The load counts as started before the connection is tried, so start is reported and the
  // failure then takes the place of finish.
  EXPECT_EQ(browser.calls, (std::vector<std::string>{"should /nothing", "start",
                                                     "fail " + std::to_string(base::http::kCannotConnectToHost)}));
}

TEST_F(WebViewTest, FollowingLinksAsksTheDelegate) {
  load("/news");
  browser.refuse = "mailto:";
  browser.calls.clear();
  // The result says whether a link with this text was found, not whether the delegate let it load.
  // The page stays, so its other link can be followed next.
  EXPECT_TRUE(web->clickLink("mail"));
  EXPECT_EQ(browser.calls, std::vector<std::string>{"should mailto:a@b.jp"});
  EXPECT_TRUE(web->clickLink("FAQ"));
  waitIdle();
  EXPECT_EQ(web->page().title, "FAQ");
  EXPECT_TRUE(web->canGoBack());
  EXPECT_FALSE(web->clickLink("nothing like this"));
}

TEST_F(WebViewTest, DocumentsFromTextAndScripts) {
  web->loadHTMLString("<title>Local</title><p>offline page</p>");
  // Even a page given as text is loaded through the run loop and is not ready when the call
  // returns.
  EXPECT_TRUE(web->isLoading());
  waitIdle();
  EXPECT_EQ(web->page().title, "Local");
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "");
  // A starting value unlike the expected answer shows that the callback really ran.
  std::string result = "unset";
  web->evaluateJavaScript("window.scrollTo(0,0)", [&](const std::string& r, const auto& err) {
    result = r;
    EXPECT_FALSE(err);
  });
  base::RunLoop::main().drain();
  EXPECT_EQ(result, "");
  // Scripts are recorded in order whichever call they came through, including those that had no
  // effect.
  EXPECT_EQ(web->evaluatedScripts(), (std::vector<std::string>{"document.title", "window.scrollTo(0,0)"}));
}

TEST_F(WebViewTest, ScriptsReplaceAnElementsLink) {
  web->loadHTMLString("<a id='back' href='javascript:history.back()'>戻る</a><a id='top' href='/'>トップ</a>",
                      "http://faq.example/");
  waitIdle();
  // The cases share one page, so each starts from the links the last one left. The result is the
  // value of the last assignment. A missing element stops the script, so 'y' is never assigned and
  // "it's" stays to the end. An expression such as 'z' + 1 is not a plain string and changes
  // nothing.
  struct Case {
    const char* script;
    const char* result;
    const char* backHref;
  } cases[] = {
      {"document.getElementById('back').href = 'http://back/';", "http://back/", "http://back/"},
      {"document.getElementById( \"back\" ).href=\"a;b\"", "a;b", "a;b"},  // a semicolon inside a string
      {"document.getElementById('top').href = '/1'; document.getElementById('back').href = 'it\\'s';", "it's", "it's"},
      {"document.getElementById('none').href = 'x'; document.getElementById('back').href = 'y';", "", "it's"},
      {"document.title", "", "it's"},
      {"window.location = 'http://elsewhere/'", "", "it's"},
      {"document.getElementById('back').href = 'z' + 1", "", "it's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(c.script), c.result);
    EXPECT_EQ(web->page().links.at(0).href, c.backHref);
  }
  // Set by the first statement of the third case, which shows that both statements of that script
  // took effect.
  EXPECT_EQ(web->page().links.at(1).href, "/1");
  std::string answer = "unset";
  web->evaluateJavaScript("document.getElementById('top').href = '/2'",
                          [&](const std::string& r, const auto&) { answer = r; });
  // The link changes during the call itself; only the answer waits for the run loop, which
  // advance(0) turns without moving the clock.
  EXPECT_EQ(web->page().links.at(1).href, "/2");
  advance(0);
  EXPECT_EQ(answer, "/2");
}

// The FAQ viewer's way with its page: when the FAQ page has loaded it points
// the page's own back link at a sentinel address with a script, and refuses
// that address when the link is followed, closing instead.
struct FaqViewer : ui::WebViewDelegate {
  std::string faqURL;
  bool closed = false;
  std::vector<std::string> loaded;
  bool webViewShouldStartLoadWithRequest(WebView&, const base::http::Request& r, ui::WebViewNavigationType) override {
    // This address is only a signal and is caught before anything is fetched.
    if (r.url == "http://back/") {
      closed = true;
      return false;
    }
    // With the cache emptied before every permitted load, going back fetches the page anew, with
    // its original link, and the finish call below points it again.
    ui::clearSharedURLCache();
    return true;
  }
  void webViewDidFinishLoad(WebView& web) override {
    loaded.push_back(web.page().title);
    // Other pages are left alone. faqURL must be set before loading, and the request is optional,
    // so it is tested before use.
    if (web.request() && web.request()->url == faqURL) {
      web.stringByEvaluatingJavaScriptFromString("document.getElementById('back').href = 'http://back/';");
    }
  }
};

TEST_F(WebViewTest, FaqBackLinkClosesTheViewer) {
  server.get("/ios/info/faq.html", [](const tests::HttpRequest&, tests::HttpResponse& res) {
    res.setContent("<title>よくある質問</title><p><a id=\"back\" href=\"javascript:history.back()\">戻る</a></p>"
                    "<p><a href=\"q1.html\">乗換案内について</a></p>",
                    "text/html; charset=utf-8");
  });
  server.get("/ios/info/q1.html", [](const tests::HttpRequest&, tests::HttpResponse& res) {
    res.setContent("<title>乗換案内について</title><p>駅名を入力して検索します。</p>", "text/html; charset=utf-8");
  });
  FaqViewer viewer;
  viewer.faqURL = server.baseURL() + "/ios/info/faq.html";
  web->setDelegate(&viewer);
  load("/ios/info/faq.html");
  ASSERT_EQ(web->page().links.size(), 2u);
  // The script ran in the finish call, so the link is already replaced by the time the wait ends.
  EXPECT_EQ(web->page().links[0].href, "http://back/");

  // Into a question and back: the FAQ page loads afresh and is pointed again.
  ASSERT_TRUE(web->clickLink("乗換案内について"));
  waitIdle();
  EXPECT_EQ(web->page().links.size(), 0u);
  web->goBack();
  waitIdle();
  EXPECT_EQ(viewer.loaded, (std::vector<std::string>{"よくある質問", "乗換案内について", "よくある質問"}));
  // Going back through the history does not use the sentinel address, so the viewer stays open.
  EXPECT_FALSE(viewer.closed);

  // A finger on the page's back link.
  ui::Button* back = web->linkButton("戻る");
  ASSERT_NE(back, nullptr);
  // A link's button can be found by its text or by its id, and both lead to the same button.
  EXPECT_EQ(web->linkButton("back"), back);
  // The button needs its final frame before its place in the window is worked out for the tap.
  window->layoutIfNeeded();
  tap(back->convertRect(back->bounds(), nullptr).center());
  // No wait is needed: the delegate is asked while the lifted finger is being handled.
  EXPECT_TRUE(viewer.closed);
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->request()->url, viewer.faqURL);  // refused: the page and its history stay
  // The question page is still ahead in the history after the earlier step back.
  EXPECT_TRUE(web->canGoForward());
  // viewer is local to this test and is gone before TearDown runs, so the web view is handed back
  // to the fixture's delegate.
  web->setDelegate(&browser);
}

}  // namespace
