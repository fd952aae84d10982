#include "Base/UserDefaults.h"

#include <filesystem>
#include <mutex>

#include "Base/Archive.h"
#include "Base/Files.h"

namespace base {

namespace {

std::mutex gStandardLock;
std::unique_ptr<UserDefaults> gStandard;

std::string standardPath() { return Paths::join(Paths::preferences(), "defaults.archive"); }

}  // namespace

UserDefaults& UserDefaults::standard() {
  std::lock_guard<std::mutex> lock(gStandardLock);
  if (!gStandard) gStandard = std::make_unique<UserDefaults>(standardPath());
  return *gStandard;
}

void UserDefaults::resetStandard() {
  std::lock_guard<std::mutex> lock(gStandardLock);
  // Reloaded in place: references taken before the "restart" stay valid.
  if (gStandard) {
    *gStandard = UserDefaults(standardPath());
  } else {
    gStandard = std::make_unique<UserDefaults>(standardPath());
  }
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)), root_(archive::readFile(path_)) {
  // A missing or unreadable file starts an empty store.
  if (!root_.isDictionary()) root_ = Value::dictionary();
}

// Reads hand out copies: changing what was read must not change the store
// behind its file's back.
Value UserDefaults::object(std::string_view key) const { return root_[key].clone(); }

std::string UserDefaults::string(std::string_view key) const { return root_[key].string(); }

std::optional<std::string> UserDefaults::stringIfPresent(std::string_view key) const {
  const Value& v = root_[key];
  if (!v.isString()) return std::nullopt;
  return v.string();
}

std::int64_t UserDefaults::integer(std::string_view key) const { return root_[key].intValue(); }
double UserDefaults::real(std::string_view key) const { return root_[key].doubleValue(); }
bool UserDefaults::boolean(std::string_view key) const { return root_[key].boolValue(); }
Date UserDefaults::date(std::string_view key) const { return root_[key].date(); }
Bytes UserDefaults::data(std::string_view key) const { return root_[key].bytes(); }

Value UserDefaults::array(std::string_view key) const {
  const Value& v = root_[key];
  return v.isArray() ? v.clone() : Value();
}

Value UserDefaults::dictionary(std::string_view key) const {
  const Value& v = root_[key];
  return v.isDictionary() ? v.clone() : Value();
}

bool UserDefaults::has(std::string_view key) const { return root_.has(key); }

bool UserDefaults::set(std::string_view key, Value v) {
  if (v.isAbsent()) return remove(key);
  root_.set(std::string(key), std::move(v));
  return save();
}

bool UserDefaults::remove(std::string_view key) {
  root_.remove(key);
  return save();
}

bool UserDefaults::save() {
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty()) files::createDirectories(parent.string());
  return archive::writeFile(path_, root_);
}

}  // namespace base
