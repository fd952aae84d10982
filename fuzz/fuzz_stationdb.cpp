// Any bytes as the installed station database (localdata.db): every query
// the pickers, searches, maps, service-status screens and the calendar ask
// answers without crashing on whatever the file holds; near stations come
// nearest first and within the distance asked; and the install at launch
// leaves a database that passes its check (the damaged one replaced by the
// shipped copy).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "Base/Date.h"
#include "Base/Files.h"
#include "Base/Log.h"
#include "BuildPaths.h"
#include "Model/VTDatabaseArchive.h"
#include "Model/VTSQLiteManager.h"

namespace {

struct Folder {
  std::string installed, shipped;
  Folder() {
    const std::string& dir = fuzzFolder();
    setenv("VELORA_HOME", dir.c_str(), 1);
    base::Paths::ensureContainer();
    base::Log::setEnabled(false);
    installed = dir + "/localdata.db";
    shipped = dir + "/shipped.db";
    if (!base::files::copy(std::string(build::kBuildResourceDir) + "/localdata.db", shipped)) std::abort();
    // Shipped after anything the runs install, so that a usable file they
    // leave is kept and a damaged one is replaced.
    base::files::setModificationDate(shipped, base::Date(1e9));
  }
};

void query(VTSQLiteManager& db) {
  // A name, a reading's first letter, and texts that mean something to LIKE.
  for (const char* text : {"東京", "と", "%_"}) {
    (void)db.getStationNameList2(text);
    (void)db.getStationNameHits(text, 50);
    (void)db.getStationNameList(text);
    (void)db.getStationDataList(text);
    (void)db.getStationDateLiteList(text);
    (void)db.stationDataForName(text);
    (void)db.getDirectionList(text);
    (void)db.getTrafficLineId(text);
  }
  for (std::int64_t code : {22828, 20001, 1, 0, -1}) (void)db.stationDataForCode(code);
  (void)db.getTrafficLineStationList("11");
  (void)db.searchStationList(36, 35, 140, 139);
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
  for (const auto& area : db.getTrafficAreaList()) {
    for (const auto& company : db.getTrafficCompanyList(area)) {
      const base::Value lines = db.getTrafficLineList(area, company);
      for (const auto& line : lines.items()) {
        (void)db.getTrafficLineData(line["line_id"].text());
      }
    }
  }
  (void)db.getTrafficInfoCompany("0");
  (void)db.getLocalDataRevision();
  (void)db.isTravelStation(22828, 23099);
  (void)db.getOptionServiceButtonName("congestion");
  (void)db.colorForSectionPalette("0001");
  const base::Date day(1736899200);  // 2025-01-15
  (void)db.getSQLCalenderWithDate(day);
  (void)db.checkHoliday(day);
  (void)db.getNextWeekDay(day);
  (void)db.getNextHoliday(day);
  (void)db.getNextSaturday(day);
  (void)db.getNextSunday(day);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) base::files::remove(folder.installed + suffix);
  check(base::files::writeAtomically(folder.installed, std::string(reinterpret_cast<const char*>(data), size)),
        "the database file is written");
  base::files::setModificationDate(folder.installed, base::Date(1e9 + 86400));

  // What a damaged file that got past the check answers (damage after launch).
  if (auto db = VTSQLiteManager::create(folder.installed)) query(*db);

  const bool usable = VTDatabaseArchive::isUsableDatabase(folder.installed, false);
  VTSQLiteManager::formatDataBase(folder.installed, folder.shipped);
  check(VTDatabaseArchive::isUsableDatabase(folder.installed, false), "the installed database is usable");
  if (usable) {
    check(base::files::read(folder.installed) == std::string(reinterpret_cast<const char*>(data), size),
          "a usable newer database is kept");
  }
  return 0;
}
