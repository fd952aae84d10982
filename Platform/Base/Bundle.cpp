/*
 * Finds bundled resources, preferring the localised copy, and builds property lists and localised
 * texts on top of that lookup. Property lists are parsed at each request, whereas string tables
 * are loaded on first use and kept in tables_ for later lookups.
 */
#include "Base/Bundle.h"

#include "Base/Files.h"
#include "Base/Log.h"
#include "Base/PropertyList.h"
#include "Base/SharedManager.h"

namespace base {

Bundle& Bundle::mainBundle() {
  return sharedManager<Bundle>([] { return new Bundle(); });
}

std::string Bundle::pathForResource(std::string_view name, std::string_view type) const {
  if (name.empty()) return {};
  std::string file(name);
  if (!type.empty()) {
    file += '.';
    file += type;
  }
  // For name "Localizable" and type "strings" this tries ja.lproj/Localizable.strings, then
  // Localizable.strings.
  std::string localized = Paths::resource(std::string(kLanguage) + ".lproj/" + file);
  if (!localized.empty()) return localized;
  return Paths::resource(file);
}

Value Bundle::propertyListForResource(std::string_view name) const {
  std::string path = pathForResource(name, "plist");
  if (path.empty()) {
    Log::debug() << "bundle: no property list " << name;
    return Value();
  }
  return propertyListWithContentsOfFile(path);
}

std::string Bundle::localizedStringForKey(std::string_view key, std::string_view value, std::string_view table) {
  std::string_view name = table.empty() ? std::string_view("Localizable") : table;
  auto it = tables_.find(name);
  if (it == tables_.end()) {
    // A missing or malformed table is remembered as absent: texts show as
    // their keys, and the file is not read again.
    Value loaded;
    std::string path = pathForResource(name, "strings");
    if (auto bytes = path.empty() ? std::nullopt : files::read(path)) loaded = stringsTableFromData(*bytes);
    it = tables_.emplace(std::string(name), std::move(loaded)).first;
  }
  const Value& text = it->second[key];
  // An entry that is not a string counts as missing, so the caller gets value, or the key itself
  // when value is empty.
  if (text.isString()) return std::string(text.string());
  return std::string(value.empty() ? key : value);
}

std::string localizedString(std::string_view key) { return Bundle::mainBundle().localizedStringForKey(key); }

}  // namespace base
