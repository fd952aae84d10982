// Any bytes as the installed station database (localdata.db): every query
// the pickers, searches, maps, service-status screens and the calendar ask
// answers without crashing on whatever the file holds; near stations come
// nearest first and within the distance asked; and the install at launch
// keeps the newer file only when it is usable and replaces any other by the
// shipped copy.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "Base/Date.h"
#include "Base/Files.h"
#include "BuildPaths.h"
#include "Model/VTDatabaseArchive.h"
#include "Model/VTSQLiteManager.h"

namespace {

struct Folder {
  std::string installed, shipped;
  std::optional<std::string> shippedBytes;
  Folder() {
    const std::string& dir = useFuzzFolderAsHome();
    installed = dir + "/localdata.db";
    shipped = dir + "/shipped.db";
    // The compact seed stands for the shipped copy: a usable database of the
    // app's schema an eighth of the size, which each run that is not kept
    // copies into place and reads back.
    if (!base::files::copy(std::string(build::kSourceDir) + "/fuzz/corpus/stationdb/compact.db", shipped)) std::abort();
    check(VTDatabaseArchive::isUsableDatabase(shipped, false), "the shipped database is usable");
    shippedBytes = base::files::read(shipped);
    // Shipped after anything the runs install, so that a usable file they
    // leave is kept and a damaged one is replaced.
    base::files::setModificationDate(shipped, base::Date(1e9));
  }
};

// The queries, in groups. Each run asks one group, picked by the input's
// bytes, and the searches one text, or it installs the file as a launch does
// instead, so that a run opens the file once and does a few things instead
// of all of them (which made a run cost tens of milliseconds); every group,
// text and the install are tried on the inputs as a whole.
// The texts: a name, a reading's first letter, and one that means something
// to LIKE.
const char* const kTexts[] = {"東京", "と", "%_"};
using Query = void (*)(VTSQLiteManager&, const char* text);
const Query kQueries[] = {
    [](VTSQLiteManager& db, const char* text) {
      (void)db.getStationNameList2(text);
      (void)db.getStationNameHits(text, 50);
    },
    [](VTSQLiteManager& db, const char* text) {
      (void)db.getStationNameList(text);
      (void)db.getStationDataList(text);
      (void)db.getStationDateLiteList(text);
    },
    [](VTSQLiteManager& db, const char* text) {
      (void)db.stationDataForName(text);
      (void)db.getDirectionList(text);
      (void)db.getTrafficLineId(text);
      for (std::int64_t code : {22828, 20001, 1, 0, -1}) (void)db.stationDataForCode(code);
    },
    [](VTSQLiteManager& db, const char*) {
      (void)db.getTrafficLineStationList("11");
      const base::Value box = db.searchStationList(36, 35, 140, 139);
      for (const auto& station : box.items()) {
        const double lat = std::strtod(std::string(station["latitude"].string()).c_str(), nullptr);
        const double lon = std::strtod(std::string(station["longitude"].string()).c_str(), nullptr);
        check(std::fabs(lat) <= 90 && std::fabs(lon) <= 180, "a station of the map lies on the globe");
      }
      for (const double distance : {1000.0, 1e9}) {
        const VTSQLiteManager::Region region{35.681, 139.767, 0.5, 0.5};
        const base::Value near = db.getStationsRegion(region, distance);
        double last = 0;
        for (const auto& station : near.items()) {
          const double d = station["distance"].doubleValue();
          check(std::isfinite(d) && d >= 0 && d <= distance, "a near station lies within the distance");
          check(d >= last, "near stations come nearest first");
          last = d;
        }
      }
    },
    [](VTSQLiteManager& db, const char*) {
      for (const auto& area : db.getTrafficAreaList()) {
        for (const auto& company : db.getTrafficCompanyList(area)) {
          const base::Value lines = db.getTrafficLineList(area, company);
          for (const auto& line : lines.items()) {
            (void)db.getTrafficLineData(line["line_id"].text());
          }
        }
      }
      (void)db.getTrafficInfoCompany("0");
    },
    [](VTSQLiteManager& db, const char*) {
      (void)db.getLocalDataRevision();
      (void)db.isTravelStation(22828, 23099);
      (void)db.getOptionServiceButtonName("congestion");
      (void)db.colorForSectionPalette("0001");
    },
    [](VTSQLiteManager& db, const char*) {
      const base::Date day(1736899200);  // 2025-01-15
      (void)db.getSQLCalenderWithDate(day);
      (void)db.checkHoliday(day);
      (void)db.getNextWeekDay(day);
      (void)db.getNextHoliday(day);
      (void)db.getNextSaturday(day);
      (void)db.getNextSunday(day);
    },
};

std::size_t sumOf(const std::uint8_t* data, std::size_t size) {
  std::size_t sum = size;
  for (std::size_t i = 0; i < size; i += 61) sum += data[i];
  return sum;
}

}  // namespace

// A run touches most of SQLite's parser: the entropic schedule's bookkeeping
// of every feature it touches was a twentieth of each. (The leak search after
// each run goes too; leaks are still looked for when the process ends.)
VT_FUZZ_CHEAP_RUNS()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) base::files::remove(folder.installed + suffix);
  writeInputFile(folder.installed, std::string_view(reinterpret_cast<const char*>(data), size));

  const std::size_t sum = sumOf(data, size);
  const std::size_t pick = sum % (std::size(kQueries) + 1);
  if (pick < std::size(kQueries)) {
    // What a damaged file that got past the check answers (damage after launch).
    if (auto db = VTSQLiteManager::create(folder.installed)) {
      kQueries[pick](*db, kTexts[sum / (std::size(kQueries) + 1) % std::size(kTexts)]);
    }
    return 0;
  }

  // The install at launch keeps the file only when it is usable and puts the
  // shipped copy (a usable one, checked once) in place of any other. The
  // file is newer than the shipped copy, as a downloaded one is.
  base::files::setModificationDate(folder.installed, base::Date(1e9 + 86400));
  VTSQLiteManager::formatDataBase(folder.installed, folder.shipped);
  const auto installed = base::files::read(folder.installed);
  if (installed == std::string(reinterpret_cast<const char*>(data), size)) {
    check(VTDatabaseArchive::isUsableDatabase(folder.installed, false), "only a usable database is kept");
  } else {
    check(installed == folder.shippedBytes, "a database that is not kept is replaced by the shipped copy");
  }
  return 0;
}
