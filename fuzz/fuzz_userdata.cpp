// Any bytes as the user-defaults file (a keyed archive, as files written
// before the defaults got their frame are read) and as the notification
// scheduler's file: the typed readers the app keeps there (station, bus-stop
// and line lists, switches, route-search settings, the commuter pass, the
// resume value, the alarm points, the notices, the liked reports) and the
// scheduler never crash; a station put into the history stands first in a
// list no longer than its limit; the resume value selects one of the five
// tabs or none; the alarm points read back as an array; every notification
// the scheduler loads has an identifier, and its due ones are delivered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Common/VTResumeKey.h"
#include "FuzzCheck.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTStationRecord.h"
#include "Personal/VTInformationManager.h"
#include "Reminder/VTTransitAlarmManager.h"
#include "Services/LocalNotification.h"
#include "Traffic/VTReportManager.h"

namespace {

base::VirtualClock& setUp() {
  static base::VirtualClock& clock = [&]() -> base::VirtualClock& {
    useFuzzFolderAsHome();
    VTMyDataManager::setStationLookup([](std::int64_t) { return base::Value(); });
    return base::useVirtualClock(base::Date(1748822400));  // 2025-06-02 09:00 JST
  }();
  return clock;
}

void readLists(VTMyDataManager& my) {
  for (const base::Value& list :
       {my.getStationHistoryList(), my.getStationHistoryListIsStationOnly(true), my.getStationBookmarkList(),
        my.getStationBookmarkListIsStationOnly(true), my.getBusstopHistoryList(), my.getBusstopBookmarkList(),
        my.getTrafficBookmarkList()}) {
    check(list.isArray(), "a list reads as an array");
  }
  (void)my.isAppendingStationHistory();
  (void)my.isAppendingStationBookmark();
  (void)my.isAppendingBusstopHistory();
  (void)my.isAppendingBusstopBookmark();
}

}  // namespace

// Runs are short: libFuzzer's leak search after each and its entropic
// schedule's bookkeeping would be a large share of them.
VT_FUZZ_CHEAP_RUNS()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  base::VirtualClock& clock = setUp();
  clock.set(base::Date(1748822400));
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string defaultsPath = base::Paths::join(base::Paths::preferences(), "defaults.archive");
  for (const std::string& p : {defaultsPath, base::UserDefaults::lastGoodPath(defaultsPath),
                               base::UserDefaults::damagedPath(defaultsPath)})
    base::files::remove(p);
  writeInputFile(defaultsPath, bytes);
  base::UserDefaults::resetStandard();
  base::SharedManagers::resetAll();

  // As at launch, where the app reads these: the switches read for the first
  // time store their defaults, and the writes are held and made once.
  base::UserDefaults::standard().holdWrites();
  VTMyDataManager& my = VTMyDataManager::sharedManager();
  readLists(my);
  (void)my.isTransitStartAndList();
  (void)my.isInputStationWithNotKeyboard();
  (void)my.isIgnoreOrientationLock();
  (void)my.isShowChangeAndSectionTime();
  (void)my.isShowTimeViewFirst();
  (void)my.isShowFareIc();
  (void)my.isCommuterSetting();
  (void)my.dictionaryForTransitParameters();
  (void)my.stringForTransitParameterKey("SR");
  const base::Value commuter = my.getCommuter();
  (void)VTMyDataManager::getCommuterLabel(commuter["key"].text());
  (void)my.identiferForTwitterAccount();

  if (auto value = VTResumeKey::read()) {
    if (auto target = VTResumeKey::targetFor(*value)) check(target->tab >= 0 && target->tab < 5, "a resume value selects a tab");
  }

  VTTransitAlarmManager& alarms = VTTransitAlarmManager::sharedManager();
  const base::Value points = alarms.getAlarm();
  check(points.isArray(), "the alarm points read as an array");
  (void)alarms.checkRegistered(&points);
  (void)alarms.checkRegistered(nullptr);

  (void)VTInformationManager::noticesShownAt(VTInformationManager::sharedManager().ary_info(), clock.now());
  (void)VTReportManager::sharedManager().isStatusId("3");

  // The lists stay usable: a station put in the history stands first.
  const base::Value station = VTStationRecord::make("東京", "とうきょう", "22828", "35.681", "139.767");
  const base::Value history = my.putStationHistory(station);
  check(history.isArray() && history.size() >= 1 && history.size() <= VTMyDataManager::kListLimit,
        "the history holds the station within its limit");
  check(history[0]["name"].text() == "東京", "the station put in the history stands first");
  check(base::UserDefaults::standard().endHold(), "the held settings are written");

  // The scheduler's file.
  const std::string folder = base::Paths::join(base::Paths::library(), "FuzzNotifications");
  base::files::createDirectories(folder);
  writeInputFile(folder + "/Scheduled.archive", bytes);
  {
    svc::NotificationScheduler scheduler(folder);
    std::size_t delivered = 0;
    scheduler.setDeliveryHandler([&](const svc::LocalNotification&) { ++delivered; });
    const auto pending = scheduler.scheduledLocalNotifications();
    for (const auto& n : pending) check(!n.identifier().empty(), "a loaded notification has an identifier");
    base::RunLoop::main().advance(3 * 86400);
    check(delivered + scheduler.scheduledLocalNotifications().size() == pending.size(),
          "a notification is delivered or still pending");
  }
  base::RunLoop::main().reset();
  base::SharedManagers::resetAll();
  return 0;
}
