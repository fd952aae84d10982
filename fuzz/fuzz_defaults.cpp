// Any bytes as the defaults file, and as its last good copy: the store opens
// whatever it finds, its typed reads hand out values of their type, and a
// write leaves a file that reads back as the store held it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/Log.h"
#include "Base/UserDefaults.h"

namespace {

// Keys the app keeps there: a list, switches, the resume value, settings.
const char* const kKeys[] = {"TERMINAL_ID", "STATION_HISTORY", "VTResumeKey", "IS_MESSAGE_READ",
                             "VTSettingTransitParameter", "fuzz"};

void put(const std::string& path, std::string_view bytes, bool present) {
  base::files::remove(path);
  if (present) writeInputFile(path, bytes);
}

// The store's whole view of one key, compared by bytes (a NaN is unequal to itself).
std::string seen(const base::UserDefaults& d, const char* key) {
  std::string out = base::archive::encode(d.object(key));
  if (!d.array(key).isAbsent() && !d.array(key).isArray()) std::abort();
  if (!d.dictionary(key).isAbsent() && !d.dictionary(key).isDictionary()) std::abort();
  out += d.string(key);
  out += std::to_string(d.integer(key)) + (d.boolean(key) ? "t" : "f");
  (void)d.real(key);
  (void)d.date(key);
  (void)d.data(key);
  return out;
}

}  // namespace

// Runs are short: libFuzzer's leak search after each and its entropic
// schedule's bookkeeping would be a large share of them.
VT_FUZZ_CHEAP_RUNS()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  base::Log::setEnabled(false);
  const std::string path = fuzzFolder() + "/defaults.archive";
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte says which files there are (bit 0: a last good copy too,
  // bit 1: no file in place); with a last good copy, two bytes (little end
  // first) give the length of the file's part, the copy takes the rest.
  const bool split = (data[0] & 1) && rest.size() >= 2;
  std::size_t cut = rest.size();
  if (split) {
    cut = static_cast<std::uint8_t>(rest[0]) | static_cast<std::size_t>(static_cast<std::uint8_t>(rest[1])) << 8;
    rest.remove_prefix(2);
    if (cut > rest.size()) cut = rest.size();
  }
  put(path, rest.substr(0, cut), !(data[0] & 2));
  put(base::UserDefaults::lastGoodPath(path), rest.substr(cut), split);
  base::files::remove(base::UserDefaults::damagedPath(path));

  base::UserDefaults store(path);
  if (!store.set("fuzz", 1)) std::abort();
  base::UserDefaults again(path);
  if (again.integer("fuzz") != 1) std::abort();
  std::string after;
  for (const char* key : kKeys) after += seen(again, key);
  std::string expected;
  for (const char* key : kKeys) expected += seen(store, key);
  if (after != expected) std::abort();
  return 0;
}
