#include "Base/UserDefaults.h"

#include <filesystem>
#include <mutex>

#include "Base/Archive.h"
#include "Base/Digest.h"
#include "Base/Files.h"
#include "Base/Log.h"

namespace base {

namespace {

std::mutex gStandardLock;
std::unique_ptr<UserDefaults> gStandard;

std::string standardPath() { return Paths::join(Paths::preferences(), "defaults.archive"); }

constexpr std::string_view kFrameMagic{"VTKD\x01", 5};
constexpr std::size_t kDigestLength = 64;

std::string framed(const Value& root) {
  std::string body = archive::encode(root);
  std::string out(kFrameMagic);
  out += digest::sha256Hex(body);
  out += body;
  return out;
}

enum class FileState { Missing, Damaged, Good };

// The tree of a defaults file, checked against its frame.
FileState readDefaults(const std::string& path, Value& out) {
  auto bytes = files::read(path);
  if (!bytes) return files::exists(path) ? FileState::Damaged : FileState::Missing;
  std::string_view b = *bytes;
  Value v;
  if (b.substr(0, kFrameMagic.size()) == kFrameMagic) {
    if (b.size() < kFrameMagic.size() + kDigestLength) return FileState::Damaged;
    std::string_view sum = b.substr(kFrameMagic.size(), kDigestLength);
    std::string_view body = b.substr(kFrameMagic.size() + kDigestLength);
    if (digest::sha256Hex(body) != sum) return FileState::Damaged;
    v = archive::decode(body);
  } else {
    v = archive::decode(b);
  }
  if (!v.isDictionary()) return FileState::Damaged;
  out = std::move(v);
  return FileState::Good;
}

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

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)), root_(Value::dictionary()) {
  const FileState state = readDefaults(path_, root_);
  if (state == FileState::Good) return;
  bool keptAside = false;
  if (state == FileState::Damaged) {
    // Kept aside for whoever looks into it; the file's place stays empty
    // until the next write, which therefore keeps the last good copy.
    files::remove(damagedPath(path_));
    keptAside = files::rename(path_, damagedPath(path_));
  }
  // Missing too when a write stopped between its two steps (see save()).
  // With neither file the store starts empty.
  root_ = Value::dictionary();
  const bool recovered = readDefaults(lastGoodPath(path_), root_) == FileState::Good;
  if (state == FileState::Damaged) {
    Log::write("user defaults: " + path_ + " is damaged" + (keptAside ? ", kept as " + damagedPath(path_) : "") +
               (recovered ? "; read the last good copy" : "; no good copy, starting empty"));
  }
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
  // The file in place, when it passes its check, becomes the last good copy
  // (one atomic rename) before the new one is written atomically; should
  // the write not happen, the last good copy is what the next launch reads.
  Value current;
  if (readDefaults(path_, current) == FileState::Good) files::rename(path_, lastGoodPath(path_));
  return files::writeAtomically(path_, framed(root_));
}

}  // namespace base
