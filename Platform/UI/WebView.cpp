#include "UI/WebView.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "Base/RunLoop.h"
#include "UI/TextMetrics.h"

namespace ui {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x09 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Marks a block boundary while the text is gathered (never in decoded text:
// character references to control characters decode to U+FFFD).
constexpr char kParagraph = '\x01';

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Runs of white space become one space; U+00A0 (from &nbsp;) counts as space.
std::string collapse(const std::string& s) {
  std::string out;
  bool space = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    bool nbsp = static_cast<unsigned char>(s[i]) == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0;
    if (isSpace(s[i]) || nbsp) {
      space = true;
      if (nbsp) ++i;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += s[i];
  }
  return out;
}

const char* const kBlockTags[] = {"p", "br", "div", "li", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6", "tr",
                                  "table", "section", "article", "header", "footer", "dt", "dd", "dl", "blockquote",
                                  "pre", "hr", "title", "body", "form", "nav"};

// The value of an attribute in a tag's text (quoted or bare), decoded; "" when absent.
std::string attributeOf(const std::string& tag, const std::string& attr) {
  std::string low = lower(tag);
  std::size_t pos = 0;
  while ((pos = low.find(attr, pos)) != std::string::npos) {
    bool startsWord = pos > 0 && isSpace(low[pos - 1]);
    std::size_t eq = pos + attr.size();
    while (eq < low.size() && isSpace(low[eq])) ++eq;
    if (!startsWord || eq >= low.size() || low[eq] != '=') {
      pos += attr.size();
      continue;
    }
    std::size_t v = eq + 1;
    while (v < tag.size() && isSpace(tag[v])) ++v;
    if (v >= tag.size()) return "";
    if (tag[v] == '"' || tag[v] == '\'') {
      std::size_t end = tag.find(tag[v], v + 1);
      return decodeHTMLEntities(tag.substr(v + 1, end == std::string::npos ? std::string::npos : end - v - 1));
    }
    std::size_t end = v;
    while (end < tag.size() && !isSpace(tag[end])) ++end;
    return decodeHTMLEntities(tag.substr(v, end - v));
  }
  return "";
}

}  // namespace

std::string resolveURL(const std::string& base, const std::string& href) {
  if (href.empty()) return base;
  auto colon = href.find(':');
  auto slash = href.find('/');
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return href;  // has a scheme
  auto schemeEnd = base.find("://");
  if (schemeEnd == std::string::npos) return href;
  std::size_t hostEnd = base.find('/', schemeEnd + 3);
  std::string origin = base.substr(0, hostEnd);
  if (href.rfind("//", 0) == 0) return base.substr(0, schemeEnd + 1) + href;
  if (href[0] == '/') return origin + href;
  std::string path = hostEnd == std::string::npos ? "/" : base.substr(hostEnd);
  path = path.substr(0, path.find_first_of("?#"));
  return origin + path.substr(0, path.rfind('/') + 1) + href;
}

std::string decodeHTMLEntities(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    std::size_t semi = s.find(';', i);
    if (semi == std::string::npos || semi - i > 10) {
      out += s[i];
      continue;
    }
    std::string name = s.substr(i + 1, semi - i - 1);
    std::uint32_t cp = 0;
    bool ok = true;
    if (!name.empty() && name[0] == '#') {
      bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      std::string digits = name.substr(hex ? 2 : 1);
      if (digits.empty()) ok = false;
      for (char c : digits) {
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (hex && std::isxdigit(static_cast<unsigned char>(c))) ? std::tolower(c) - 'a' + 10 : -1;
        if (v < 0 || cp > 0x10FFFF) {
          ok = false;
          break;
        }
        cp = cp * (hex ? 16 : 10) + v;
      }
    } else if (name == "amp") {
      cp = '&';
    } else if (name == "lt") {
      cp = '<';
    } else if (name == "gt") {
      cp = '>';
    } else if (name == "quot") {
      cp = '"';
    } else if (name == "apos") {
      cp = '\'';
    } else if (name == "nbsp") {
      cp = 0xA0;
    } else if (name == "copy") {
      cp = 0xA9;
    } else if (name == "yen") {
      cp = 0xA5;
    } else {
      ok = false;
    }
    if (!ok) {
      out += s[i];
      continue;
    }
    appendUtf8(out, cp);
    i = semi;
  }
  return out;
}

WebPageText extractPageText(const std::string& html) {
  WebPageText page;
  std::string raw;  // text with "\n" at block boundaries
  std::string titleRaw;
  bool inTitle = false;
  bool inLink = false;
  std::size_t linkStart = 0;
  std::size_t i = 0;
  while (i < html.size()) {
    if (html[i] != '<') {
      std::size_t next = html.find('<', i);
      std::string chunk = html.substr(i, next == std::string::npos ? std::string::npos : next - i);
      // Line breaks in the source are only white space; blocks make paragraphs.
      std::replace(chunk.begin(), chunk.end(), '\n', ' ');
      (inTitle ? titleRaw : raw) += chunk;
      if (next == std::string::npos) break;
      i = next;
      continue;
    }
    if (html.compare(i, 4, "<!--") == 0) {
      std::size_t end = html.find("-->", i + 4);
      i = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    std::size_t end = html.find('>', i);
    if (end == std::string::npos) break;
    std::string tag = html.substr(i + 1, end - i - 1);
    bool closing = !tag.empty() && tag[0] == '/';
    std::size_t nameStart = closing ? 1 : 0;
    std::size_t nameEnd = nameStart;
    while (nameEnd < tag.size() && !isSpace(tag[nameEnd]) && tag[nameEnd] != '/') ++nameEnd;
    std::string name = lower(tag.substr(nameStart, nameEnd - nameStart));
    i = end + 1;
    if (!closing && (name == "script" || name == "style")) {
      std::size_t close = lower(html.substr(i)).find("</" + name);
      i = close == std::string::npos ? html.size() : i + close;
      continue;
    }
    if (name == "title") {
      inTitle = !closing;
      continue;
    }
    if (name == "a") {
      if (!closing) {
        page.links.push_back(WebLink{attributeOf(tag, "href"), "", attributeOf(tag, "id")});
        linkStart = raw.size();
        inLink = true;
      } else if (inLink) {
        page.links.back().text = collapse(decodeHTMLEntities(raw.substr(linkStart)));
        inLink = false;
      }
      continue;
    }
    if (std::find(std::begin(kBlockTags), std::end(kBlockTags), name) != std::end(kBlockTags)) raw += kParagraph;
  }
  if (inLink) page.links.back().text = collapse(decodeHTMLEntities(raw.substr(linkStart)));
  page.title = collapse(decodeHTMLEntities(titleRaw));
  // Decode first so an encoded space collapses like a written one; each
  // paragraph collapses on its own and empty ones vanish.
  std::string decoded = decodeHTMLEntities(raw);
  std::size_t start = 0;
  while (start <= decoded.size()) {
    std::size_t nl = decoded.find(kParagraph, start);
    std::string para = collapse(decoded.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (!para.empty()) {
      if (!page.text.empty()) page.text += '\n';
      page.text += para;
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return page;
}

void clearSharedURLCache() {}

WebView::WebView() : WebView(Rect()) {}

WebView::WebView(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::white());
  scroll_ = std::make_shared<ScrollView>(bounds());
  scroll_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  scroll_->setAlwaysBounceVertical(true);
  addSubview(scroll_);
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setFont(Font::boldSystemFont(18));
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setLineBreakMode(LineBreakMode::WordWrap);
  scroll_->addSubview(titleLabel_);
  textLabel_ = std::make_shared<Label>();
  textLabel_->setFont(Font::systemFont(14));
  textLabel_->setNumberOfLines(0);
  textLabel_->setLineBreakMode(LineBreakMode::WordWrap);
  scroll_->addSubview(textLabel_);
}

WebView::~WebView() {
  if (requestId_) base::http::cancel(requestId_);
}

void WebView::loadRequest(const base::http::Request& request) {
  start(HistoryEntry{request, std::nullopt}, WebViewNavigationType::Other, true, -1);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  base::http::Request r;
  r.url = baseURL.empty() ? "about:blank" : baseURL;
  start(HistoryEntry{r, html}, WebViewNavigationType::Other, true, -1);
}

void WebView::reload() {
  if (index_ < 0) return;
  start(history_[index_], WebViewNavigationType::Reload, false, index_);
}

void WebView::goBack() {
  if (!canGoBack()) return;
  start(history_[index_ - 1], WebViewNavigationType::BackForward, false, index_ - 1);
}

void WebView::goForward() {
  if (!canGoForward()) return;
  start(history_[index_ + 1], WebViewNavigationType::BackForward, false, index_ + 1);
}

bool WebView::clickLink(const std::string& textOrId) {
  for (const WebLink& link : page_.links) {
    if (link.text != textOrId && (link.id.empty() || link.id != textOrId)) continue;
    base::http::Request r;
    r.url = resolveURL(request_ ? request_->url : "", link.href);
    start(HistoryEntry{r, std::nullopt}, WebViewNavigationType::LinkClicked, true, -1);
    return true;
  }
  return false;
}

void WebView::stopLoading() {
  if (requestId_) {
    base::http::RequestId id = requestId_;
    requestId_ = 0;
    base::http::cancel(id);
  }
}

void WebView::start(const HistoryEntry& entry, WebViewNavigationType type, bool record, int historyIndex) {
  // A vetoed page leaves everything, the place in the history included, as it was.
  if (delegate_ && !delegate_->webViewShouldStartLoadWithRequest(*this, entry.request, type)) return;
  stopLoading();
  request_ = entry.request;
  if (!record) index_ = historyIndex;
  if (record) {
    history_.resize(index_ + 1);  // a new page drops the forward list
    history_.push_back(entry);
    index_ = static_cast<int>(history_.size()) - 1;
  }
  if (delegate_) delegate_->webViewDidStartLoad(*this);
  if (entry.html) {
    // Documents from text still finish on a later turn of the run loop, as loads do.
    pendingLocal_ = true;
    std::string html = *entry.html;
    base::post(weakFactory_.weakPtr(), [this, html] {
      pendingLocal_ = false;
      status_ = 0;
      show(html);
      if (delegate_) delegate_->webViewDidFinishLoad(*this);
    });
    return;
  }
  base::http::Callbacks cb;
  cb.onComplete = base::bindWeak(weakFactory_.weakPtr(), [this](base::http::Response response) {
    requestId_ = 0;
    status_ = response.status;
    show(response.body);
    if (delegate_) delegate_->webViewDidFinishLoad(*this);
  });
  cb.onError = base::bindWeak(weakFactory_.weakPtr(), [this](base::http::Error error) {
    requestId_ = 0;
    if (delegate_) delegate_->webViewDidFailLoadWithError(*this, error);
  });
  requestId_ = base::http::send(entry.request, std::move(cb));
}

void WebView::show(const std::string& html) {
  page_ = extractPageText(html);
  titleLabel_->setText(page_.title);
  textLabel_->setText(page_.text);
  scroll_->setContentOffset(Point(0, 0));
  setNeedsLayout();
  layoutIfNeeded();
}

void WebView::layoutSubviews() {
  double w = std::max(0.0, bounds().width() - 16);
  double y = 8;
  Size t = page_.title.empty() ? Size() : titleLabel_->sizeThatFits(Size(w, 0));
  titleLabel_->setFrame(Rect(8, y, w, t.height));
  if (t.height > 0) y += t.height + 8;
  Size b = textLabel_->sizeThatFits(Size(w, 0));
  textLabel_->setFrame(Rect(8, y, w, b.height));
  scroll_->setFrame(bounds());
  scroll_->setContentSize(Size(bounds().width(), y + b.height + 8));
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  scripts_.push_back(script);
  return "";
}

void WebView::evaluateJavaScript(const std::string& script,
                                 std::function<void(const std::string&, const std::optional<base::http::Error>&)> completion) {
  scripts_.push_back(script);
  if (!completion) return;
  base::RunLoop::main().post([completion] { completion("", std::nullopt); });
}

}  // namespace ui
