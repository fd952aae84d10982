// The application's bundle: its resources by name, its property lists and
// its tables of localised strings (the folder Paths::bundle(), with one
// localisation, Japanese, in "ja.lproj").
//
//   base::Value groups = base::Bundle::mainBundle().propertyListForResource("AirLineGroups");
//   std::string title = base::localizedString("警告");
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "Base/Value.h"

namespace base {

class Bundle {
 public:
  // The app's only localisation.
  static constexpr const char* kLanguage = "ja";

  // A shared manager: string tables are read once per process.
  static Bundle& mainBundle();

  // The path of the resource "name.type" (type without its dot; empty for a
  // name that has its extension), looked up in the localisation's folder
  // first, then at the top of the bundle. Empty when the bundle has none.
  std::string pathForResource(std::string_view name, std::string_view type) const;

  // The property list "name.plist", read afresh at each call: absent when the
  // bundle lacks it or it is malformed.
  Value propertyListForResource(std::string_view name) const;

  // The text of `key` in the string table `table` ("Localizable" when
  // empty). Without an entry: `value` when given, else the key itself.
  std::string localizedStringForKey(std::string_view key, std::string_view value = {}, std::string_view table = {});

 private:
  std::map<std::string, Value, std::less<>> tables_;
};

// The main bundle's text for key in its "Localizable" table, or the key.
std::string localizedString(std::string_view key);

}  // namespace base
