#include "Common/KeyValueString.h"

#include <algorithm>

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

template <typename Escape>
std::string join(const base::Value& dictionary, Escape escape) {
  std::string out;
  for (const auto& key : sortedKeys(dictionary)) {
    if (!out.empty()) out += '&';
    out += key;
    out += '=';
    out += escape(dictionary[key].text());
  }
  return out;
}

}  // namespace

std::string keyValueString(const base::Value& dictionary) {
  return join(dictionary, [](const std::string& v) { return v; });
}

std::string keyValueStringURLEncoding(const base::Value& dictionary) {
  return join(dictionary, [](const std::string& v) { return base::url::escapeLegacyValue(v); });
}

base::Value dictionaryFromQuery(std::string_view text, const base::url::QueryReading& how) {
  base::Value out = base::Value::dictionary();
  for (auto& [key, value] : base::url::parseQuery(text, how)) out.set(key, base::Value(std::move(value)));
  return out;
}
