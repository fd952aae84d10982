// Any bytes as the object store's SQLite file (the histories and saved
// lists of route conditions, route results and timetables): opening it and
// reading every list and every record's attributes and documents never
// crashes, and a history entry whose save reports success is there, first
// in its list, when the store is opened again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "Base/Archive.h"
#include "Base/Files.h"
#include "Base/Log.h"
#include "Base/SharedManager.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTResultDataObject.h"
#include "Model/VTStationRecord.h"
#include "Model/VTTimetableResultObject.h"
#include "Model/VTTransitCondition.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultObject.h"

namespace {

void makeHome() {
  static const bool made = [] {
    setenv("VELORA_HOME", fuzzFolder().c_str(), 1);
    base::Paths::ensureContainer();
    base::Log::setEnabled(false);
    // Station names for the records come from here, not from a database.
    VTMyDataManager::setStationLookup([](std::int64_t) { return base::Value(); });
    return true;
  }();
  (void)made;
}

// Reads everything a list screen and a reopened entry read.
void readAll(VTMyDataManager& my) {
  using Objects = VTCoreDataManager::ObjectArray;
  const Objects conditions[] = {my.transitConditionHistoryArray(), my.transitConditionBookmarkArray()};
  for (const auto& list : conditions) {
    for (const auto& o : list) {
      auto& c = static_cast<VTTransitConditionObject&>(*o);
      (void)c.title();
      (void)c.subtitle();
      const base::Value condition = c.dataDictionary();
      (void)VTTransitConditionObject::stringTitleForDictionary(condition);
      (void)VTTransitConditionObject::stringSubTitleForDictionary(condition);
      (void)c.position();
      (void)c.update();
    }
  }
  const Objects routes[] = {my.transitResultHistoryArray(), my.transitResultBookmarkArray()};
  for (const auto& list : routes) {
    for (const auto& o : list) {
      auto& r = static_cast<VTTransitResultObject&>(*o);
      (void)r.title();
      (void)r.subtitle();
      const base::Value params = r.paramsDictionary();
      const base::Value document = r.resultDictionary();
      (void)r.conditionDictionary();
      (void)VTTransitResultObject::titleForResult(document);
      (void)VTTransitResultObject::subtitleForResult(document, params);
      if (auto data = r.result()) (void)data->parent();
    }
  }
  const Objects timetables[] = {my.timetableResultHistoryArray(), my.timetableResultBookmarkArray()};
  for (const auto& list : timetables) {
    for (const auto& o : list) {
      auto& t = static_cast<VTTimetableResultObject&>(*o);
      (void)t.stationName();
      (void)t.paramsDictionary();
      (void)t.resultDictionary();
    }
  }
  const Objects buses[] = {my.busTimetableResultHistoryArray(), my.busTimetableResultBookmarkArray()};
  for (const auto& list : buses) {
    for (const auto& o : list) {
      auto& t = static_cast<VTBusTimetableResultObject&>(*o);
      (void)t.paramsDictionary();
      (void)t.resultDictionary();
    }
  }
}

base::Value condition() {
  return VTTransitCondition::make(VTStationRecord::make("東京", "とうきょう", "22828", "35.681", "139.767"),
                                  VTStationRecord::make("新宿", "しんじゅく", "23099", "35.690", "139.700"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  makeHome();
  base::SharedManagers::resetAll();
  const std::string path = VTMyDataManager::sharedManager().storePath();
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) base::files::remove(path + suffix);
  check(base::files::writeAtomically(path, std::string(reinterpret_cast<const char*>(data), size)),
        "the store file is written");
  base::SharedManagers::resetAll();

  VTMyDataManager& my = VTMyDataManager::sharedManager();
  readAll(my);
  if (!my.isStoreOpen()) return 0;
  // Moving the entries of a list about touches every position it holds.
  const auto saved = my.transitResultBookmarkArray();
  if (saved.size() >= 2) my.movePositionFromObject(saved.front(), saved.back());
  const bool recorded = my.recordTransitConditionHistory(condition());
  readAll(my);

  base::SharedManagers::resetAll();
  VTMyDataManager& again = VTMyDataManager::sharedManager();
  readAll(again);
  if (recorded) {
    const auto history = again.transitConditionHistoryArray();
    check(!history.empty(), "a saved entry is kept");
    const auto& first = static_cast<VTTransitConditionObject&>(*history.front());
    check(base::archive::encode(first.dataDictionary()) == base::archive::encode(condition()),
          "the saved entry reads back first in its list");
  }
  base::SharedManagers::resetAll();
  return 0;
}
