/*
 * Lays text out with nothing but the virtual line width and line height, so a metrics class
 * supplies those two and gets wrapping, truncation and sizes from here. layout() splits the text
 * into paragraphs, wraps them if the mode asks for it, applies the line limit, shortens what is
 * too wide, and then measures the result. The size and line count queries read their answers from
 * that same layout, so they agree with it. Inside, text travels as views into the caller's string
 * and is joined into new strings for the finished lines. The process-wide metrics object sits in a
 * function-local static that can be exchanged.
 */
#include "UI/TextMetrics.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {

// Created on first use, so it also works during static initialisation elsewhere. Hands out the
// pointer by reference so that setTextMetrics can replace it.
std::shared_ptr<TextMetrics>& currentMetrics() {
  static std::shared_ptr<TextMetrics> m = std::make_shared<FixedTextMetrics>();
  return m;
}

// The code point starting at s[i] (assumes well-formed enough UTF-8).
std::uint32_t codePointAt(std::string_view s) {
  auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80 || s.size() < 2) return c;
  if ((c >> 5) == 0x6 && s.size() >= 2) return ((c & 0x1Fu) << 6) | (s[1] & 0x3Fu);
  if ((c >> 4) == 0xE && s.size() >= 3) return ((c & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
  if (s.size() >= 4) return ((c & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
  return c;
}

bool isSpace(std::string_view cp) { return cp == " " || cp == "\t"; }
// Ideographs, kana and full-width forms may break on either side.
bool breaksAnywhere(std::string_view cp) { return codePointAt(cp) >= 0x2E80; }

// Japanese line-breaking rules: closing punctuation, the long-vowel mark and
// small kana never start a line; opening brackets never end one.
bool mayNotStartLine(std::string_view cp) {
  static constexpr std::string_view kNoStart[] = {
      "、", "。", "，", "．", "・", "：", "；", "？", "！", "）", "」", "』", "】", "〕", "〉", "》", "ー",
      "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ"};
  for (auto c : kNoStart)
    if (cp == c) return true;
  return false;
}
bool mayNotEndLine(std::string_view cp) {
  static constexpr std::string_view kNoEnd[] = {"（", "「", "『", "【", "〔", "〈", "《"};
  for (auto c : kNoEnd)
    if (cp == c) return true;
  return false;
}

// Joins [from, to) and gives an empty string when nothing is in the range, which truncate relies
// on once it keeps no characters.
std::string join(const std::vector<std::string_view>& cps, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < cps.size(); ++i) out.append(cps[i]);
  return out;
}

// Used wherever a line is measured, so that spaces hanging past the edge do not force a break.
std::string trimTrailingSpaces(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Breaks one paragraph into lines no wider than width (width <= 0: one line).
std::vector<std::string> wrapParagraph(const TextMetrics& m, std::string_view para, const Font& font,
                                       double width, bool byWord) {
  std::vector<std::string> lines;
  std::vector<std::string_view> cps = splitCodePoints(para);
  // An empty paragraph still yields one empty line, which keeps a blank line's height in the
  // layout.
  if (width <= 0 || cps.empty()) {
    lines.emplace_back(para);
    return lines;
  }
  auto fits = [&](std::size_t from, std::size_t to) {
    return m.lineWidth(trimTrailingSpaces(join(cps, from, to)), font) <= width + 1e-9;
  };
  std::size_t start = 0;
  // The run starts with one code point before any width test, so each round moves forward even
  // when a single character is wider than the line.
  while (start < cps.size()) {
    // Longest run from start that fits.
    std::size_t end = start + 1;
    while (end < cps.size() && fits(start, end + 1)) ++end;
    if (end >= cps.size()) {
      lines.push_back(join(cps, start, cps.size()));
      break;
    }
    // Stays in the middle of the word if the search below finds no place to break.
    std::size_t cut = end;
    if (byWord) {
      // Back up to the last break opportunity inside [start, end].
      std::size_t k = end;
      // With advance 10 and width 80, "hello world" fits up to 8 code points; k backs up from 8 to
      // 6, just after the space, giving "hello " and "world". cps[k] is in range because the case
      // of end reaching the size has already left the loop.
      while (k > start) {
        bool opportunity = isSpace(cps[k - 1]) || breaksAnywhere(cps[k - 1]) || breaksAnywhere(cps[k]);
        if (opportunity && !mayNotStartLine(cps[k]) && !mayNotEndLine(cps[k - 1])) break;
        --k;
      }
      if (k > start) cut = k;
    }
    // Spaces at the break belong to the line they end.
    while (cut < cps.size() && isSpace(cps[cut])) ++cut;
    // Lines keep their trailing spaces, so joining them again restores the words' spacing; whoever
    // measures them has to trim.
    lines.push_back(join(cps, start, cut));
    start = cut;
  }
  return lines;
}

std::vector<std::string_view> paragraphs(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // Runs one step past the last character to push the final piece, even an empty one: "a\n" gives
  // "a" and "".
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      std::string_view p = text.substr(start, i - start);
      if (!p.empty() && p.back() == '\r') p.remove_suffix(1);
      out.push_back(p);
      start = i + 1;
    }
  }
  return out;
}

}  // namespace

// The pieces point into text, so they are valid just as long as it is.
std::vector<std::string_view> splitCodePoints(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    // The first byte tells the length; a stray continuation byte counts as a piece of its own. The
    // min below stops a sequence cut off by the end of the text from reading past it.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

TextLayout TextMetrics::layout(std::string_view text, const Font& font, double maxWidth, double maxHeight,
                               LineBreakMode mode, int maxLines) const {
  TextLayout out;
  if (text.empty()) return out;
  double lh = lineHeight(font);
  std::size_t cap = maxLines > 0 ? static_cast<std::size_t>(maxLines) : SIZE_MAX;
  if (maxHeight > 0 && lh > 0) {
    // A height of 30 with lines of 12 allows 2 lines. The small addend keeps an exact multiple
    // from rounding down a line, and at least one line is allowed however low the box.
    auto byHeight = static_cast<std::size_t>(std::floor(maxHeight / lh + 1e-9));
    cap = std::min(cap, std::max<std::size_t>(byHeight, 1));
  }
  // With a line limit the other modes wrap too, by words; without one they leave paragraphs whole.
  bool wrapping = mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharWrap || maxLines > 0;
  bool byWord = mode != LineBreakMode::CharWrap;

  std::vector<std::string> all;
  for (std::string_view para : paragraphs(text)) {
    if (wrapping) {
      for (auto& l : wrapParagraph(*this, para, font, maxWidth, byWord)) all.push_back(std::move(l));
    } else {
      all.emplace_back(para);
    }
  }

  // The wrapping modes are missing here: they drop surplus lines without leaving a mark.
  bool truncating = mode == LineBreakMode::TruncateTail || mode == LineBreakMode::TruncateHead ||
                    mode == LineBreakMode::TruncateMiddle || mode == LineBreakMode::Clip;
  if (all.size() > cap) {
    out.truncated = true;
    if (truncating && cap >= 1) {
      // The last line carries everything that is left, then gets cut to the width.
      std::string rest;
      for (std::size_t i = cap - 1; i < all.size(); ++i) {
        // Unwrapped lines are whole paragraphs and need a space between them: "ab", "cd", "ef"
        // with a limit of 2 become "ab" and "cd ef". Wrapped lines bring their own trailing
        // spaces.
        if (!rest.empty() && i > cap - 1 && !wrapping) rest += ' ';
        rest += all[i];
      }
      all.resize(cap);
      all[cap - 1] = rest;
    } else {
      all.resize(cap);
    }
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::string& l = all[i];
    if (truncating && maxWidth > 0 && lineWidth(trimTrailingSpaces(l), font) > maxWidth + 1e-9) {
      bool last = i + 1 == all.size();
      // In wrapped text the ellipsis belongs to the last line, so an earlier line that is too
      // wide, such as one wide character, is cut plainly. Unwrapped paragraphs are each shortened
      // in the requested mode.
      l = truncate(trimTrailingSpaces(l), font, maxWidth, last || !wrapping ? mode : LineBreakMode::Clip);
      out.truncated = true;
    } else if (truncating && out.truncated && i + 1 == all.size() && mode != LineBreakMode::Clip) {
      // Text was left out after this line: it still shows the ellipsis.
      std::string withEllipsis = trimTrailingSpaces(l) + kEllipsis;
      // When the line with its ellipsis is too wide, truncate cuts ahead of that ellipsis and adds
      // its own, so one remains: "ab…" with room for two characters becomes "a…".
      l = maxWidth > 0 && lineWidth(withEllipsis, font) > maxWidth
              ? truncate(withEllipsis + "x", font, maxWidth, LineBreakMode::TruncateTail)
              : withEllipsis;
    }
  }
  double w = 0;
  for (const auto& l : all) w = std::max(w, lineWidth(trimTrailingSpaces(l), font));
  // A lone ellipsis can be wider than the limit, so the reported width is capped. The wrapping
  // modes report the true width of a character that does not fit.
  if (maxWidth > 0 && mode != LineBreakMode::WordWrap && mode != LineBreakMode::CharWrap) w = std::min(w, maxWidth);
  out.size = Size(w, lh * static_cast<double>(all.size()));
  out.lines = std::move(all);
  return out;
}

Size TextMetrics::sizeOfText(std::string_view text, const Font& font, Size limit, LineBreakMode mode) const {
  return layout(text, font, limit.width, limit.height, mode, 0).size;
}

int TextMetrics::numberOfLines(std::string_view text, const Font& font, double width, LineBreakMode mode) const {
  double lh = lineHeight(font);
  if (lh <= 0) return 0;
  Size s = layout(text, font, width, 99999, mode, 0).size;
  return static_cast<int>(s.height / lh + 1e-9);
}

// Takes away one code point at a time until the rest fits along with the ellipsis. If nothing
// fits, the ellipsis comes back alone, even when it is wider than the width.
std::string TextMetrics::truncate(std::string_view text, const Font& font, double width,
                                  LineBreakMode mode) const {
  if (lineWidth(text, font) <= width + 1e-9) return std::string(text);
  std::vector<std::string_view> cps = splitCodePoints(text);
  std::size_t n = cps.size();
  auto fits = [&](const std::string& s) { return lineWidth(s, font) <= width + 1e-9; };
  switch (mode) {
    case LineBreakMode::TruncateHead: {
      std::size_t keep = n;
      while (keep > 0 && !fits(kEllipsis + join(cps, n - keep, n))) --keep;
      return kEllipsis + join(cps, n - keep, n);
    }
    case LineBreakMode::TruncateMiddle: {
      std::size_t keep = n;
      while (keep > 0) {
        // An odd count gives the extra character to the head: "abcdefgh" with room for six keeps
        // five, as "abc…gh".
        std::size_t head = (keep + 1) / 2, tail = keep / 2;
        std::string s = join(cps, 0, head) + kEllipsis + join(cps, n - tail, n);
        if (fits(s)) return s;
        --keep;
      }
      return kEllipsis;
    }
    // Spaces before the ellipsis go, which can free room: "ab cd" with room for four becomes
    // "ab…".
    case LineBreakMode::TruncateTail: {
      std::size_t keep = n;
      while (keep > 0 && !fits(trimTrailingSpaces(join(cps, 0, keep)) + kEllipsis)) --keep;
      return trimTrailingSpaces(join(cps, 0, keep)) + kEllipsis;
    }
    // Clip and the wrapping modes cut plainly, and the result is empty when not even one character
    // fits.
    default: {
      std::size_t keep = n;
      while (keep > 0 && !fits(join(cps, 0, keep))) --keep;
      return join(cps, 0, keep);
    }
  }
}

// Do not keep the reference across setTextMetrics, which releases this holder's share of the old
// object.
TextMetrics& textMetrics() { return *currentMetrics(); }

// Null brings back a FixedTextMetrics with default values.
void setTextMetrics(std::shared_ptr<TextMetrics> metrics) {
  currentMetrics() = metrics ? std::move(metrics) : std::make_shared<FixedTextMetrics>();
}

// Counts code points other than line breaks, so "a\nb" is 20 wide at advance 10.
double FixedTextMetrics::lineWidth(std::string_view text, const Font&) const {
  std::size_t n = 0;
  for (std::string_view cp : splitCodePoints(text)) {
    if (cp != "\n" && cp != "\r") ++n;
  }
  return advance_ * static_cast<double>(n);
}

// A positive fixed height wins over the font; otherwise a 12 point font with factor 1.2 gives
// 14.4.
double FixedTextMetrics::lineHeight(const Font& font) const {
  return fixedLineHeight_ > 0 ? fixedLineHeight_ : font.pointSize() * lineHeightFactor_;
}

}  // namespace ui
