// UserDefaults: typed settings in one keyed-archive file under the app
// container (Library/Preferences), written through atomically on every change.
//
// The file is framed: "VTKD", a version byte, the SHA-256 (hex) of the
// archive, the archive. Every write puts the same framed state into two files,
// first PATH, then its copy PATH.last-good, each atomically; so a damaged
// file always has a good twin that holds everything saved. At load the file
// that passes its check is read (PATH first); one that fails it is moved
// aside (PATH.damaged, PATH.last-good.damaged), logged, and written again
// from its twin at once. recovery() tells whether PATH itself had to be
// restored, for the app to tell the user. A bare archive (written before the
// frame) is read as it is, and a copy one write behind (kept so by earlier
// versions, which wrote it before the new state) is brought up to date.
// Temporary files that a write killed half-way left beside them are removed.
//
// A caller may hold the writes for a while (the launch does, until its first
// frame is drawn): changes are kept and read back at once, and written
// together, as one write of the whole state, when the hold ends. Reloading the
// shared store (resetStandard) writes what a hold kept first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Base/Value.h"

namespace base {

class UserDefaults {
 public:
  // The shared store at Paths::preferences()/"defaults.archive".
  static UserDefaults& standard();
  // Reloads the shared store from disk (tests: a "restart").
  static void resetStandard();

  explicit UserDefaults(std::string path);

  // Reads of trees answer a clone: changing what was read must not change
  // the store behind its file's back.
  Value object(std::string_view key) const;  // absent when missing
  std::string string(std::string_view key) const;           // "" when missing or not text
  std::optional<std::string> stringIfPresent(std::string_view key) const;
  std::int64_t integer(std::string_view key) const;         // intValue(), 0 when missing
  double real(std::string_view key) const;
  bool boolean(std::string_view key) const;                  // boolValue(), false when missing
  Date date(std::string_view key) const;
  Bytes data(std::string_view key) const;
  Value array(std::string_view key) const;       // absent unless an array
  Value dictionary(std::string_view key) const;  // absent unless a dictionary
  bool has(std::string_view key) const;

  // Each write keeps the value it is given (a caller that keeps its own
  // passes a clone()) and writes the file through, unless writes are held.
  // Setting an absent value removes the key. Answers whether the file was
  // written (while writes are held: true, the change waits for the hold's end).
  bool set(std::string_view key, Value v);
  bool remove(std::string_view key);
  bool synchronize() { return true; }  // writes are already through

  // Holds the writes until endHold(), which writes the state once if a change
  // waits; answers false only when that write failed.
  void holdWrites() { held_ = true; }
  bool endHold();
  bool isHoldingWrites() const { return held_; }
  bool hasUnwrittenChanges() const { return unwritten_; }

  // What the load found: nothing wrong (None); PATH failed its check and the
  // copy gave back everything saved (RestoredFromCopy); PATH failed its check
  // and no good copy was there, so the store started empty (StartedEmpty).
  enum class Recovery { None, RestoredFromCopy, StartedEmpty };
  Recovery recovery() const { return recovery_; }

  const std::string& path() const { return path_; }
  // The second copy of the latest state. (Earlier versions kept the state
  // before the latest write under this name; the name stays so that both
  // find their copy.)
  static std::string lastGoodPath(const std::string& path) { return path + ".last-good"; }
  static std::string damagedPath(const std::string& path) { return path + ".damaged"; }

 private:
  std::string path_;
  Value root_;
  Recovery recovery_ = Recovery::None;
  bool held_ = false;
  bool unwritten_ = false;
  bool save();
  bool changed();
};

}  // namespace base
