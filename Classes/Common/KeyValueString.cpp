/*
 * Writes dictionaries as key=value text and reads such text back. The three writers share join and
 * differ only in how they escape keys and values; the pairs follow sortedKeys, so insertion order
 * matters only between keys that compare equal. The stored reader undoes the escapes of the stored
 * writer, while dictionaryFromQuery leaves the splitting to base::url::parseQuery.
 */
#include "Common/KeyValueString.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "Base/Text.h"
#include "Base/Url.h"

std::vector<std::string> sortedKeys(const base::Value& dictionary) {
  std::vector<std::string> keys = dictionary.keys();
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return base::text::localizedCaseInsensitiveCompare(a, b) < 0;
  });
  return keys;
}

namespace {

std::string asItIs(const std::string& text) { return text; }

template <typename EscapeKey, typename EscapeValue>
std::string join(const base::Value& dictionary, EscapeKey escapeKey, EscapeValue escapeValue) {
  std::string out;
  for (const auto& key : sortedKeys(dictionary)) {
    // Empty only before the first pair, since each pair adds at least its "=".
    if (!out.empty()) out += '&';
    out += escapeKey(key);
    out += '=';
    out += escapeValue(dictionary[key].text());
  }
  return out;
}

std::string escapeDelimiters(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // The escape sign needs escaping too: a value "%26" is stored as "%2526", or it would read
      // back as "&".
      case '%': out += "%25"; break;
      case '&': out += "%26"; break;
      case '=': out += "%3D"; break;
      default: out += c;
    }
  }
  return out;
}

// Only the three escapes the writer makes: any other "%" is text that was
// stored before values were escaped and stays as it is.
std::string unescapeDelimiters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the "%"; one nearer the end is copied as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      const std::string_view code = text.substr(i + 1, 2);
      const char c = code == "25" ? '%' : code == "26" ? '&' : code == "3D" ? '=' : 0;
      if (c) {
        out += c;
        // With the loop's own step this passes the whole escape, so a decoded "%" is not read
        // again: "%2526" gives "%26", not "&".
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::string keyValueString(const base::Value& dictionary) { return join(dictionary, asItIs, asItIs); }

std::string keyValueStringURLEncoding(const base::Value& dictionary) {
  return join(dictionary, asItIs, [](const std::string& v) { return base::url::escapeLegacyValue(v); });
}

std::string storedKeyValueString(const base::Value& dictionary) {
  return join(dictionary, escapeDelimiters, escapeDelimiters);
}

base::Value dictionaryFromStoredKeyValueString(std::string_view stored) {
  base::Value out = base::Value::dictionary();
  while (!stored.empty()) {
    const std::size_t amp = stored.find('&');
    const std::string_view piece = stored.substr(0, amp);
    // Without the npos case, amp + 1 would wrap to 0 and the loop would never end.
    stored = amp == std::string_view::npos ? std::string_view() : stored.substr(amp + 1);
    if (piece.empty()) continue;
    const std::size_t eq = piece.find('=');
    // Unescaping comes after the splitting, so an escaped "&" or "=" cannot cut a piece.
    const std::string key = unescapeDelimiters(piece.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : unescapeDelimiters(piece.substr(eq + 1));
    out.set(key, base::Value(value));
  }
  return out;
}

base::Value dictionaryFromQuery(std::string_view text, const base::url::QueryReading& how) {
  base::Value out = base::Value::dictionary();
  base::Dictionary& dict = out.mutableDict();
  // A repeated key keeps its first place and takes its last value, as set()
  // would; the index keeps a query of many keys linear.
  std::unordered_map<std::string, std::size_t> index;
  for (auto& [key, value] : base::url::parseQuery(text, how)) {
    // The size is the position a new key is about to take; for a known key, try_emplace keeps the
    // earlier position. The index holds its own copy, so key can still be moved below.
    auto [at, fresh] = index.try_emplace(key, dict.entries().size());
    if (fresh) {
      dict.appendUnchecked(std::move(key), base::Value(std::move(value)));
    } else {
      dict.entries()[at->second].second = base::Value(std::move(value));
    }
  }
  return out;
}
