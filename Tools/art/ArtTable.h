// The table of the application's images (Tools/art/images.tsv): one row per
// bundle name with its size in points, its kind, how screens stretch it and
// the frame they put it in. vt-art draws from it; the render tests check the
// committed PNGs against it. Header-only so that both can read it without a
// library of their own.
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace art {

// One way a screen stretches an image.
struct Caps {
  enum class Form { Stretch, Insets };
  Form form = Form::Stretch;
  // Stretch: left and top caps. Insets: top, left, bottom, right.
  double top = 0, left = 0, bottom = 0, right = 0;
};

struct ArtEntry {
  std::string name;
  double width = 0, height = 0;  // points
  std::string kind;              // tab, icon, button, mark, bar, background, pattern, guide
  std::vector<Caps> caps;        // empty: drawn whole
  std::optional<std::pair<double, double>> frame;  // where a screen puts it, when not its own size
  std::string role;
  int line = 0;  // in the table file, for messages
};

struct ArtTable {
  std::vector<ArtEntry> entries;
  std::string error;  // first problem found; entries is empty then
  bool ok() const { return error.empty(); }
};

namespace detail {

inline std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  if (!s.empty() && s.back() == sep) out.emplace_back();
  return out;
}

inline std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A positive number written in full ("12", "0.5"); nullopt otherwise.
inline std::optional<double> number(const std::string& s, bool allowZero) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v < 0 || (!allowZero && v == 0)) return std::nullopt;
  return v;
}

inline std::optional<Caps> parseCaps(const std::string& text) {
  std::vector<std::string> words;
  for (const std::string& w : split(trim(text), ' ')) {
    if (!w.empty()) words.push_back(w);
  }
  if (words.empty()) return std::nullopt;
  std::vector<double> values;
  for (std::size_t i = 1; i < words.size(); ++i) {
    auto v = number(words[i], true);
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  Caps caps;
  if (words[0] == "stretch" && values.size() == 2) {
    caps.form = Caps::Form::Stretch;
    caps.left = values[0];
    caps.top = values[1];
    return caps;
  }
  if (words[0] == "insets" && values.size() == 4) {
    caps.form = Caps::Form::Insets;
    caps.top = values[0];
    caps.left = values[1];
    caps.bottom = values[2];
    caps.right = values[3];
    return caps;
  }
  return std::nullopt;
}

inline std::optional<std::pair<double, double>> parseSize(const std::string& text) {
  std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = number(text.substr(0, x), false), h = number(text.substr(x + 1), false);
  if (!w || !h) return std::nullopt;
  return std::make_pair(*w, *h);
}

inline bool knownKind(const std::string& k) {
  for (const char* known : {"tab", "icon", "button", "mark", "bar", "background", "pattern", "guide"}) {
    if (k == known) return true;
  }
  return false;
}

}  // namespace detail

// Reads the table from its text. Lines starting with '#' and blank lines are
// skipped; the first other line is the header.
inline ArtTable parseArtTable(const std::string& text) {
  ArtTable table;
  auto fail = [&table](int line, const std::string& why) {
    table.entries.clear();
    table.error = "line " + std::to_string(line) + ": " + why;
    return table;
  };
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  bool header = true;
  std::vector<std::string> names;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.empty() || raw[0] == '#') continue;
    std::vector<std::string> f = detail::split(raw, '\t');
    if (f.size() != 7) return fail(lineNo, "expected 7 tab-separated columns, found " + std::to_string(f.size()));
    if (header) {
      if (f[0] != "name") return fail(lineNo, "the first row must be the header");
      header = false;
      continue;
    }
    ArtEntry e;
    e.line = lineNo;
    e.name = f[0];
    if (e.name.empty() || e.name.find_first_of("/. ") != std::string::npos) return fail(lineNo, "bad name");
    for (const std::string& n : names) {
      if (n == e.name) return fail(lineNo, "duplicate name " + e.name);
    }
    names.push_back(e.name);
    auto w = detail::number(f[1], false), h = detail::number(f[2], false);
    if (!w || !h) return fail(lineNo, e.name + ": bad size");
    e.width = *w;
    e.height = *h;
    e.kind = f[3];
    if (!detail::knownKind(e.kind)) return fail(lineNo, e.name + ": unknown kind " + e.kind);
    if (f[4] != "-") {
      for (const std::string& part : detail::split(f[4], ';')) {
        auto caps = detail::parseCaps(part);
        if (!caps) return fail(lineNo, e.name + ": bad caps \"" + part + "\"");
        e.caps.push_back(*caps);
      }
    }
    if (f[5] != "-") {
      e.frame = detail::parseSize(f[5]);
      if (!e.frame) return fail(lineNo, e.name + ": bad frame " + f[5]);
    }
    e.role = f[6];
    table.entries.push_back(std::move(e));
  }
  if (header) return fail(lineNo, "no header");
  return table;
}

inline ArtTable readArtTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ArtTable t;
    t.error = "cannot read " + path;
    return t;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseArtTable(text.str());
}

}  // namespace art
