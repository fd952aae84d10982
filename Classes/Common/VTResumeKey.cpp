/*
 * Keeps a single string in the user defaults and turns such strings into a tab number and a result
 * flag.
 */
#include "Common/VTResumeKey.h"

#include <map>

#include "Base/UserDefaults.h"

std::optional<VTResumeKey::Target> VTResumeKey::targetFor(const std::string& value) {
  // Built once, on the first call: kBusTimeTableResult gives tab 2 with its last result,
  // kTrafficTop tab 3 without one.
  static const std::map<std::string, Target> table = {
      {kTransitTop, {0, false}},      {kTransitResult, {0, true}},       {kTimeTableTop, {1, false}},
      {kTimeTableResult, {1, true}},  {kBusTimeTableTop, {2, false}},    {kBusTimeTableResult, {2, true}},
      {kTrafficTop, {3, false}},      {kSettingTop, {4, false}},
  };
  auto it = table.find(value);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// The value is not checked against the table here.
void VTResumeKey::write(const std::string& value) { base::UserDefaults::standard().set(kKey, base::Value(value)); }

std::optional<std::string> VTResumeKey::read() { return base::UserDefaults::standard().stringIfPresent(kKey); }

void VTResumeKey::remove() { base::UserDefaults::standard().remove(kKey); }
