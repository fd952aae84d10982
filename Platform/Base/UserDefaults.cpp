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
  // What a hold kept is written first, as the app's end would have.
  if (gStandard) {
    gStandard->endHold();
    *gStandard = UserDefaults(standardPath());
  } else {
    gStandard = std::make_unique<UserDefaults>(standardPath());
  }
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)), root_(Value::dictionary()) {
  const std::string copyPath = lastGoodPath(path_);
  // A write killed before its rename left its temporary behind; the file it
  // was to replace is whole, so the temporary is of no use.
  files::removeLeftoverTemporaries(std::vector<std::string>{path_, copyPath});

  Value main, copy;
  const FileState mainState = readDefaults(path_, main);
  const FileState copyState = readDefaults(copyPath, copy);
  // A damaged file is kept aside for whoever looks into it.
  auto keepAside = [](const std::string& file) {
    files::remove(damagedPath(file));
    const bool kept = files::rename(file, damagedPath(file));
    Log::write("user defaults: " + file + " is damaged" + (kept ? ", kept as " + damagedPath(file) : ""));
  };
  if (copyState == FileState::Damaged) keepAside(copyPath);
  if (mainState == FileState::Damaged) keepAside(path_);

  if (mainState == FileState::Good) {
    root_ = std::move(main);
    // The copy catches up: damaged, missing, or one write behind as earlier
    // versions kept it.
    if (copyState != FileState::Good || archive::encode(copy) != archive::encode(root_)) save();
    return;
  }
  if (copyState == FileState::Good) {
    root_ = std::move(copy);
    if (mainState == FileState::Damaged) {
      recovery_ = Recovery::RestoredFromCopy;
      Log::write("user defaults: restored " + path_ + " from " + copyPath);
    }
    // The file in place again, so that one more damaged file still has a twin.
    save();
    return;
  }
  // With neither file the store starts empty; after damage that is news.
  if (mainState == FileState::Damaged || copyState == FileState::Damaged) {
    recovery_ = Recovery::StartedEmpty;
    Log::write("user defaults: no good copy of " + path_ + ", starting empty");
  }
}

// Reads hand out copies: changing what was read must not change the store
// behind its file's back.
Value UserDefaults::object(std::string_view key) const { return root_[key].clone(); }

std::string UserDefaults::string(std::string_view key) const { return std::string(root_[key].string()); }

std::optional<std::string> UserDefaults::stringIfPresent(std::string_view key) const {
  const Value& v = root_[key];
  if (!v.isString()) return std::nullopt;
  return std::string(v.string());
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
  return changed();
}

bool UserDefaults::remove(std::string_view key) {
  root_.remove(key);
  return changed();
}

bool UserDefaults::changed() {
  if (!held_) return save();
  unwritten_ = true;
  return true;
}

bool UserDefaults::endHold() {
  held_ = false;
  if (!unwritten_) return true;
  unwritten_ = false;
  return save();
}

bool UserDefaults::save() {
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty()) files::createDirectories(parent.string());
  // The file first, then its copy: whenever they differ (a write stopped
  // between the two), the file holds the newer state and is the one read.
  const std::string bytes = framed(root_);
  if (!files::writeAtomically(path_, bytes)) return false;
  // The state is saved; without its copy it only lacks a twin until the
  // next write.
  if (!files::writeAtomically(lastGoodPath(path_), bytes)) {
    Log::write("user defaults: the copy " + lastGoodPath(path_) + " cannot be written");
  }
  return true;
}

}  // namespace base
