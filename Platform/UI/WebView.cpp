/*
 * Shows a web page with native labels and buttons: the markup is boiled down to a title, plain
 * paragraphs and a list of links. Loads pass through start, which asks the delegate, updates the
 * history, then fetches the page or takes the text stored in the history entry. Both ways end in
 * show, which fills page_ through extractPageText and rebuilds the rows that layoutSubviews
 * places. Taps, clickLink and runScript all work on the link list in page_, so the buttons and
 * that list must be replaced together. Scripts can do one thing, set a link's address, which the
 * next tap then uses.
 */
#include "UI/WebView.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "Base/Log.h"
#include "Base/RunLoop.h"
#include "Base/Text.h"
#include "UI/TextMetrics.h"

namespace ui {

namespace {

// Appends one code point in one to four bytes; 0xA5, for example, becomes 0xC2 0xA5. Values below
// 0x09, surrogates and anything past 0x10FFFF turn into U+FFFD, which keeps the kParagraph byte
// out of decoded references.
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
  // A space is only remembered here and written when the next visible character comes, so leading
  // and trailing space vanish: "  a \n b " gives "a b".
  std::string out;
  bool space = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // In UTF-8 the no-break space is the two bytes 0xC2 0xA0, so both must match, and the second
    // is skipped below.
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

// Names are in lower case because the scanner lowers a tag's name before looking it up. Table
// cells are not listed, so the cells of one row run into one paragraph.
const char* const kBlockTags[] = {"p", "br", "div", "li", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6", "tr",
                                  "table", "section", "article", "header", "footer", "dt", "dd", "dl", "blockquote",
                                  "pre", "hr", "title", "body", "form", "nav"};

// Where "</name" (any case) begins at or after `from`; the end of the page
// when it never does. One pass, without copying the rest of the page.
std::size_t findClosingTag(std::string_view html, std::size_t from, std::string_view name) {
  // Only the page's side is lowered in the comparison, so the name must be passed in lower case.
  for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
    // Too few bytes are left to hold the name, and later matches would have fewer still.
    if (html.size() - at - 2 < name.size()) break;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(html[at + 2 + k])) == name[k];
    if (same) return at;
  }
  return html.size();
}

// The value of an attribute in a tag's text (quoted or bare), decoded; "" when absent.
std::string attributeOf(const std::string& tag, const std::string& attr) {
  // The search runs on a lowered copy, so attr must be in lower case, while the value is cut from
  // the original tag because addresses are case-sensitive.
  std::string low = base::text::lower(tag);
  std::size_t pos = 0;
  while ((pos = low.find(attr, pos)) != std::string::npos) {
    // White space must come before the name, or a search for "href" would stop at "data-href".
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
      // The value ends at the same kind of quote that opened it, so the other kind may stand
      // inside. With no closing quote the rest of the tag is the value.
      std::size_t end = tag.find(tag[v], v + 1);
      return decodeHTMLEntities(tag.substr(v + 1, end == std::string::npos ? std::string::npos : end - v - 1));
    }
    std::size_t end = v;
    while (end < tag.size() && !isSpace(tag[end])) ++end;
    return decodeHTMLEntities(tag.substr(v, end - v));
  }
  return "";
}

// One statement of a page script, as far as this web view understands it.
struct ScriptStatement {
  // The statement without its leading blanks, kept so that runScript can log what it does not run.
  std::string text;
  bool linkAssignment = false;  // document.getElementById(elementId).href = value
  std::string elementId, value;
};

void skipBlanks(const std::string& s, std::size_t& i) {
  while (i < s.size() && isSpace(s[i])) ++i;
}

// Moves i past the word only on a match; after a failure just the blanks before it are consumed.
// At the end of the text the comparison fails without reading further.
bool expect(const std::string& s, std::size_t& i, std::string_view word) {
  skipBlanks(s, i);
  if (s.compare(i, word.size(), word) != 0) return false;
  i += word.size();
  return true;
}

// A JavaScript string literal in single or double quotes.
std::optional<std::string> stringLiteral(const std::string& s, std::size_t& i) {
  // On success i stands just past the closing quote. A missing opening quote or a literal that
  // never closes gives nullopt.
  skipBlanks(s, i);
  if (i >= s.size() || (s[i] != '\'' && s[i] != '"')) return std::nullopt;
  char quote = s[i++];
  std::string out;
  while (i < s.size()) {
    char c = s[i++];
    if (c == quote) return out;
    if (c == '\\' && i < s.size()) {
      char e = s[i++];
      // Only \n and \t are translated; any other escaped character stands for itself, which covers
      // \' and \\.
      out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      continue;
    }
    out += c;
  }
  return std::nullopt;
}

// Statements split at semicolons outside string literals.
std::vector<ScriptStatement> parseScript(const std::string& script) {
  std::vector<std::string> parts;
  std::string cur;
  char quote = 0;
  for (std::size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (quote) {
      // Both the backslash and the character after it are copied here, so an escaped quote does
      // not end the literal and a semicolon behind it does not split the statement. The escapes
      // themselves are decoded later, by stringLiteral.
      if (c == '\\' && i + 1 < script.size()) {
        cur += c;
        c = script[++i];
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      parts.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  // The last statement needs no semicolon. When the script does end in one, this part is blank and
  // is dropped below.
  parts.push_back(cur);
  std::vector<ScriptStatement> out;
  for (const std::string& text : parts) {
    std::size_t i = 0;
    skipBlanks(text, i);
    if (i == text.size()) continue;
    ScriptStatement st;
    st.text = text.substr(i);
    std::optional<std::string> id, value;
    // Each step moves i on for the next one, so the order of the chain is the grammar. Blanks are
    // allowed between the parts, and the first mismatch leaves the statement marked as not
    // understood.
    if (expect(text, i, "document") && expect(text, i, ".") && expect(text, i, "getElementById") &&
        expect(text, i, "(") && (id = stringLiteral(text, i)) && expect(text, i, ")") && expect(text, i, ".") &&
        expect(text, i, "href") && expect(text, i, "=") && (value = stringLiteral(text, i))) {
      skipBlanks(text, i);
      // Nothing may follow the literal: "... .href = 'a' + b" must not be taken for an assignment
      // of 'a'.
      if (i == text.size()) {
        st.linkAssignment = true;
        st.elementId = *id;
        st.value = *value;
      }
    }
    out.push_back(std::move(st));
  }
  return out;
}

const Color kLinkColor = Color::fromRGB255(0, 102, 204);

}  // namespace

std::string resolveURL(const std::string& base, const std::string& href) {
  if (href.empty()) return base;
  auto colon = href.find(':');
  auto slash = href.find('/');
  // A colon after the first slash belongs to the path, so "a/b:c" is still relative while
  // "mailto:x" is complete.
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return href;  // has a scheme
  auto schemeEnd = base.find("://");
  // A base such as "about:blank" has no host to build on, so the address stays as it is.
  if (schemeEnd == std::string::npos) return href;
  std::size_t hostEnd = base.find('/', schemeEnd + 3);
  std::string origin = base.substr(0, hostEnd);
  if (href.rfind("//", 0) == 0) return base.substr(0, schemeEnd + 1) + href;
  if (href[0] == '/') return origin + href;
  std::string path = hostEnd == std::string::npos ? "/" : base.substr(hostEnd);
  // The query goes first, since a slash inside it would otherwise be taken for the last one of the
  // path.
  path = path.substr(0, path.find_first_of("?#"));
  return origin + path.substr(0, path.rfind('/') + 1) + href;
}

// Decodes in a single pass, so "&amp;lt;" becomes "&lt;" and not "<". References that are unknown,
// malformed or without a semicolon nearby stay in the text as written.
std::string decodeHTMLEntities(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    // A reference is short: look for its end only that far, so a text of
    // many bare "&" stays linear.
    std::size_t semi = std::string_view(s).substr(i, 11).find(';');
    // The search ran on a window that begins at i, so the offset found is made absolute again.
    if (semi != std::string::npos) semi += i;
    if (semi == std::string::npos) {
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
        // Checking the value before each further digit keeps it far from overflowing 32 bits.
        // "&#x110000;" passes the loop and becomes U+FFFD in appendUtf8, while a seventh digit, as
        // in "&#x1100000;", makes the reference malformed and it stays as text.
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
      // Only the "&" is written here; the loop then goes on through the rest of the reference as
      // ordinary text.
      out += s[i];
      continue;
    }
    appendUtf8(out, cp);
    // Leaves i on the semicolon, which the loop's own step then passes.
    i = semi;
  }
  return out;
}

// Scans the markup once, sorting text into the title or the body and noting links on the way.
// Entities are decoded only after the tags are gone, so an encoded "<" is never read as the start
// of a tag.
WebPageText extractPageText(const std::string& wholePage) {
  // Past the cap a page is cut: what a screen shows comes far earlier.
  const std::string_view html = std::string_view(wholePage).substr(0, kMaxPageBytes);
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
      std::string chunk(html.substr(i, next == std::string::npos ? std::string::npos : next - i));
      // Line breaks in the source are only white space; blocks make paragraphs.
      std::replace(chunk.begin(), chunk.end(), '\n', ' ');
      (inTitle ? titleRaw : raw) += chunk;
      if (next == std::string::npos) break;
      i = next;
      continue;
    }
    if (html.compare(i, 4, "<!--") == 0) {
      std::size_t end = html.find("-->", i + 4);
      // A comment that never closes swallows the rest of the page.
      i = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    std::size_t end = html.find('>', i);
    // A "<" with no ">" after it ends the scan, and what follows it is dropped.
    if (end == std::string::npos) break;
    std::string tag(html.substr(i + 1, end - i - 1));
    bool closing = !tag.empty() && tag[0] == '/';
    std::size_t nameStart = closing ? 1 : 0;
    std::size_t nameEnd = nameStart;
    while (nameEnd < tag.size() && !isSpace(tag[nameEnd]) && tag[nameEnd] != '/') ++nameEnd;
    std::string name = base::text::lower(tag.substr(nameStart, nameEnd - nameStart));
    i = end + 1;
    // Script and style content is not page text and may hold "<" of its own, so it is jumped over
    // whole. The scan resumes at the closing tag, which adds nothing.
    if (!closing && (name == "script" || name == "style")) {
      i = findClosingTag(html, i, name);
      continue;
    }
    if (name == "title") {
      inTitle = !closing;
      continue;
    }
    if (name == "a") {
      if (!closing) {
        // The link is listed at once with empty text, to be filled in when it closes. If another
        // link opens before that, the earlier one stays without text and gets no row.
        page.links.push_back(WebLink{attributeOf(tag, "href"), "", attributeOf(tag, "id")});
        // The link's text is whatever raw gains from here on, so it also remains part of the
        // paragraph around it; show relies on that to find the link there.
        linkStart = raw.size();
        inLink = true;
      } else if (inLink) {
        page.links.back().text = collapse(decodeHTMLEntities(raw.substr(linkStart)));
        inLink = false;
      }
      continue;
    }
    // Opening and closing tags each add a mark. The empty stretches this leaves between
    // neighbouring tags are dropped when the paragraphs are cut.
    if (std::find(std::begin(kBlockTags), std::end(kBlockTags), name) != std::end(kBlockTags)) raw += kParagraph;
  }
  // A link still open at the end takes all the text since its start.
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
      // Collapsing has turned each newline within a paragraph into a space, so a newline in
      // page.text can only separate paragraphs, and show splits on it.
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
  // The title label lives inside the scroll view and stays through all loads; only its text
  // changes, unlike the rows in blocks_.
  scroll_->addSubview(titleLabel_);
}

WebView::~WebView() {
  // An id of zero means that no request is running.
  if (requestId_) base::http::cancel(requestId_);
}

void WebView::loadRequest(const base::http::Request& request) {
  // With record set, start works out the new place in the history itself, and the -1 is not used.
  start(HistoryEntry{request, std::nullopt}, WebViewNavigationType::Other, true, -1);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  base::http::Request r;
  r.url = baseURL.empty() ? "about:blank" : baseURL;
  // The text is stored in the history entry, so reload, goBack and goForward can show it again
  // without a request.
  start(HistoryEntry{r, html}, WebViewNavigationType::Other, true, -1);
}

void WebView::reload() {
  if (index_ < 0) return;
  // The entry passed lies inside history_. With record false, start itself does not resize that
  // vector.
  start(history_[index_], WebViewNavigationType::Reload, false, index_);
}

void WebView::goBack() {
  if (!canGoBack()) return;
  // The place in the history is only handed over here; start moves index_ once the delegate has
  // agreed.
  start(history_[index_ - 1], WebViewNavigationType::BackForward, false, index_ - 1);
}

void WebView::goForward() {
  if (!canGoForward()) return;
  start(history_[index_ + 1], WebViewNavigationType::BackForward, false, index_ + 1);
}

std::optional<std::size_t> WebView::linkIndex(const std::string& textOrId) const {
  for (std::size_t i = 0; i < page_.links.size(); ++i) {
    const WebLink& link = page_.links[i];
    // When several links share a text, the first in page order wins. Links without an id are never
    // matched by id.
    if (link.text == textOrId || (!link.id.empty() && link.id == textOrId)) return i;
  }
  return std::nullopt;
}

bool WebView::clickLink(const std::string& textOrId) {
  auto index = linkIndex(textOrId);
  if (index) follow(*index);
  // True means that the link exists, even if the delegate then refuses the load.
  return index.has_value();
}

Button* WebView::linkButton(const std::string& textOrId) const {
  auto index = linkIndex(textOrId);
  for (auto& b : linkButtons_) {
    // The tag is the link's index, set in show. A link without text has no button, so the answer
    // for it is null. The button belongs to this view and is dropped at the next show.
    if (index && b->tag() == static_cast<int>(*index)) return b.get();
  }
  return nullptr;
}

// The link as it is now (a script may have replaced its address since the
// page was shown).
void WebView::follow(std::size_t linkIndex) {
  if (linkIndex >= page_.links.size()) return;
  base::http::Request r;
  r.url = resolveURL(request_ ? request_->url : "", page_.links[linkIndex].href);
  start(HistoryEntry{r, std::nullopt}, WebViewNavigationType::LinkClicked, true, -1);
}

void WebView::stopLoading() {
  if (requestId_) {
    base::http::RequestId id = requestId_;
    // Cleared before the cancel, so code that runs during it finds no request in flight.
    requestId_ = 0;
    base::http::cancel(id);
  }
}

// The common path of all loads. With record true the entry is added to the history and
// historyIndex is ignored; with record false the history keeps its entries and index_ moves to
// historyIndex.
void WebView::start(const HistoryEntry& entry, WebViewNavigationType type, bool record, int historyIndex) {
  // A vetoed page leaves everything, the place in the history included, as it was.
  if (delegate_ && !delegate_->webViewShouldStartLoadWithRequest(*this, entry.request, type)) return;
  stopLoading();
  request_ = entry.request;
  if (!record) index_ = historyIndex;
  if (record) {
    // With three pages and index_ at 1, two entries are kept and the new one lands at index 2.
    // Before the first load index_ is -1, so nothing is kept.
    history_.resize(index_ + 1);  // a new page drops the forward list
    history_.push_back(entry);
    index_ = static_cast<int>(history_.size()) - 1;
  }
  if (delegate_) delegate_->webViewDidStartLoad(*this);
  if (entry.html) {
    // Documents from text still finish on a later turn of the run loop, as loads do.
    pendingLocal_ = true;
    // Copied, because the entry may be a temporary of the caller that is gone when the posted task
    // runs.
    std::string html = *entry.html;
    base::post(weakFactory_.weakPtr(), [this, html] {
      pendingLocal_ = false;
      // There is no HTTP response for a document from text, so no status either.
      status_ = 0;
      show(html);
      if (delegate_) delegate_->webViewDidFinishLoad(*this);
    });
    return;
  }
  base::http::Callbacks cb;
  cb.onComplete = base::bindWeak(weakFactory_.weakPtr(), [this](base::http::Response response) {
    // Cleared before the delegate is told, so a load it starts from there does not cancel a
    // request that is already finished.
    requestId_ = 0;
    status_ = response.status;
    // The body is shown whatever the status: an error page from the server counts as a finished
    // load, and status_ tells the difference.
    show(response.body);
    if (delegate_) delegate_->webViewDidFinishLoad(*this);
  });
  // A failed load leaves the page shown before on screen, since show is not called.
  cb.onError = base::bindWeak(weakFactory_.weakPtr(), [this](base::http::Error error) {
    requestId_ = 0;
    if (delegate_) delegate_->webViewDidFailLoadWithError(*this, error);
  });
  requestId_ = base::http::send(entry.request, std::move(cb));
}

// Replaces page_ and all rows in one go, because each button refers to its link by index and would
// point at the wrong one in a new page.
void WebView::show(const std::string& html) {
  page_ = extractPageText(html);
  titleLabel_->setText(page_.title);
  for (auto& v : blocks_) v->removeFromSuperview();
  blocks_.clear();
  linkButtons_.clear();

  auto addText = [&](const std::string& paragraph) {
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFont(14));
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreakMode::WordWrap);
    label->setText(paragraph);
    scroll_->addSubview(label);
    blocks_.push_back(std::move(label));
  };
  auto addLink = [&](std::size_t i) {
    auto b = std::make_shared<Button>();
    b->setTag(static_cast<int>(i));
    b->setTitle(page_.links[i].text);
    b->setTitleColor(kLinkColor);
    b->setTitleColor(kLinkColor.withAlpha(0.4), ControlStateHighlighted);
    b->titleLabel().setFont(Font::systemFont(14));
    b->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    b->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this, i](Control&) { follow(i); }), ControlEventTouchUpInside);
    scroll_->addSubview(b);
    linkButtons_.push_back(b);
    blocks_.push_back(std::move(b));
  };

  // Reading order: each paragraph, then the links found in it, one row each;
  // a paragraph that is one link alone is just that link's row. Links without
  // text have no row; links not found in the text come last.
  std::size_t next = 0;
  // Empty text would be found in every paragraph, so these links must be passed over before each
  // search.
  auto skipTextless = [&] {
    while (next < page_.links.size() && page_.links[next].text.empty()) ++next;
  };
  std::size_t start = 0;
  while (start < page_.text.size()) {
    std::size_t nl = page_.text.find('\n', start);
    std::string paragraph = page_.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    start = nl == std::string::npos ? page_.text.size() : nl + 1;
    std::vector<std::size_t> inside;
    std::size_t pos = 0;
    for (skipTextless(); next < page_.links.size(); ++next, skipTextless()) {
      // Links are looked for in page order and from behind the last one found, so two links with
      // the same text take two separate places. In "See A and B" the link "A" is found at 4, and
      // the search for "B" goes on from 5. The first link not found stays next in line for the
      // following paragraph.
      std::size_t at = paragraph.find(page_.links[next].text, pos);
      if (at == std::string::npos) break;
      inside.push_back(next);
      pos = at + page_.links[next].text.size();
    }
    if (inside.size() != 1 || paragraph != page_.links[inside[0]].text) addText(paragraph);
    for (std::size_t i : inside) addLink(i);
  }
  for (skipTextless(); next < page_.links.size(); ++next, skipTextless()) addLink(next);

  scroll_->setContentOffset(Point(0, 0));
  setNeedsLayout();
  // Lays out at once, so the rows have their frames before the delegate hears that the load
  // finished.
  layoutIfNeeded();
}

void WebView::layoutSubviews() {
  // Leaves 8 points on each side: a view 320 wide gives rows of 304. A very narrow view gives 0,
  // not a negative width.
  double w = std::max(0.0, bounds().width() - 16);
  double y = 8;
  Size t = page_.title.empty() ? Size() : titleLabel_->sizeThatFits(Size(w, 0));
  titleLabel_->setFrame(Rect(8, y, w, t.height));
  // A title 22 high puts the first row at 8 + 22 + 8 = 38; without a title the rows start at 8.
  if (t.height > 0) y += t.height + 8;
  for (auto& block : blocks_) {
    Size size = block->sizeThatFits(Size(w, 0));
    if (dynamic_cast<Button*>(block.get())) {
      // A link's row: as wide as its title, a little taller for a finger.
      block->setFrame(Rect(8, y, std::min(w, size.width), size.height + 8));
    } else {
      block->setFrame(Rect(8, y, w, size.height));
    }
    // Rows follow each other without a gap, in the order show put them into blocks_.
    y = block->frame().maxY();
  }
  scroll_->setFrame(bounds());
  // The extra 8 is the margin below the last row.
  scroll_->setContentSize(Size(bounds().width(), y + 8));
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  scripts_.push_back(script);
  return runScript(script);
}

// The script runs before this returns, as in the call above; only the completion waits for a later
// turn of the run loop, so it does not run inside the caller. The error handed over is nullopt in
// every case, and a script that stopped early answers "".
void WebView::evaluateJavaScript(const std::string& script,
                                 std::function<void(const std::string&, const std::optional<base::http::Error>&)> completion) {
  scripts_.push_back(script);
  std::string result = runScript(script);
  if (!completion) return;
  base::RunLoop::main().post([completion, result] { completion(result, std::nullopt); });
}

// Returns the value of the last statement, as JavaScript evaluation does. Statements that are not
// understood are logged and skipped, and the ones after them still run.
std::string WebView::runScript(const std::string& script) {
  std::string result;
  for (const ScriptStatement& st : parseScript(script)) {
    if (!st.linkAssignment) {
      base::Log::debug() << "web view: script statement not run: " << st.text;
      // The value of a skipped statement is unknown, so an earlier result must not stand in for
      // it.
      result.clear();
      continue;
    }
    auto link = std::find_if(page_.links.begin(), page_.links.end(), [&](const WebLink& l) { return l.id == st.elementId; });
    if (link == page_.links.end()) {
      // getElementById answered null: the script stops with an error.
      base::Log::debug() << "web view: script: no element " << st.elementId;
      // Assignments made earlier in the same script stay in effect.
      return "";
    }
    // Only the link list changes. The button needs no update, because follow reads the address
    // from here when it is tapped.
    link->href = st.value;
    result = st.value;
  }
  return result;
}

}  // namespace ui
