// The saved-data manager: the user's histories, saved lists and settings.
// Object-store lists (route conditions, route results, train and bus
// timetables) come from the object store it extends; station, bus-stop and
// line lists and the settings live in the user defaults, written through at
// every change.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Model/VTCoreDataManager.h"
#include "Model/VTSettingTransitParameter.h"

class VTTransitConditionObject;
class VTTransitResultObject;
class VTTimetableResultObject;
class VTBusTimetableResultObject;

class VTMyDataManager : public VTCoreDataManager {
 public:
  static constexpr int kListLimit = 20;
  static constexpr int kTrafficLimit = 10;

  static VTMyDataManager& sharedManager();

  // ---- Object-store lists ----------------------------------------------------------
  ObjectArray transitConditionHistoryArray();   // newest first
  ObjectArray transitConditionBookmarkArray();  // newest first
  ObjectArray transitResultHistoryArray();      // newest first
  ObjectArray transitResultBookmarkArray();     // saved order
  ObjectArray timetableResultHistoryArray();    // newest first
  ObjectArray timetableResultBookmarkArray();   // saved order
  ObjectArray busTimetableResultHistoryArray();  // newest first
  ObjectArray busTimetableResultBookmarkArray();  // saved order

  std::shared_ptr<VTTransitConditionObject> insertNewForTransitConditionHistory();
  std::shared_ptr<VTTransitConditionObject> insertNewForTransitConditionBookmark();
  std::shared_ptr<VTTransitResultObject> insertNewForTransitResultHistory();
  std::shared_ptr<VTTransitResultObject> insertNewForTransitResultBookmark();
  std::shared_ptr<VTTimetableResultObject> insertNewForTimetableResultHistory();
  std::shared_ptr<VTTimetableResultObject> insertNewForTimetableResultBookmark();
  std::shared_ptr<VTBusTimetableResultObject> insertNewForBusTimetableResultHistory();
  std::shared_ptr<VTBusTimetableResultObject> insertNewForBusTimetableResultBookmark();

  bool isAppendingTransitConditionHistory() { return isAppending("TransitConditionHistory"); }
  bool isAppendingTransitConditionBookmark() { return isAppending("TransitConditionBookmark"); }
  bool isAppendingTransitResultHistory() { return isAppending("TransitResultHistory"); }
  bool isAppendingTransitResultBookmark() { return isAppending("TransitResultBookmark"); }
  bool isAppendingTimetableResultHistory() { return isAppending("TimetableResultHistory"); }
  bool isAppendingTimetableResultBookmark() { return isAppending("TimetableResultBookmark"); }
  bool isAppendingBusTimetableResultHistory() { return isAppending("BusTimetableResultHistory"); }
  bool isAppendingBusTimetableResultBookmark() { return isAppending("BusTimetableResultBookmark"); }

  // Also delete the data object of each result entry.
  void deleteObject(const std::shared_ptr<VTStoredObject>& object) override;
  void deleteObjects(const ObjectArray& objects) override;

  // Recording a history entry: an equal older entry is removed (else the
  // oldest when the list is full), the new one stands first, and the store
  // is saved. Answer whether the save succeeded.
  bool recordTransitConditionHistory(const base::Value& condition);
  bool recordTransitResultHistory(const base::Value& condition, const base::Value& request, const base::Value& document);
  // Timetables compare their parameters without DT.
  bool recordTimetableResultHistory(const base::Value& request, const base::Value& document);
  bool recordBusTimetableResultHistory(const base::Value& request, const base::Value& document);
  static base::Value paramsWithoutDate(const base::Value& request);

  // The sweep of data objects no entry refers to (when the app goes to the background).
  void clearRelationShipData();
  bool clearRelationShipEntryName(const std::string& listEntity, const std::string& dataEntity);

  // ---- User-defaults lists ------------------------------------------------------------
  base::Value getStationHistoryList();
  base::Value getStationHistoryListIsStationOnly(bool stationOnly);
  base::Value putStationHistory(const base::Value& record);
  base::Value setStationHistoryList(const base::Value& list);
  void removeStationHistoryAll();
  base::Value removeStationHistoryIndex(std::size_t index);
  base::Value removeStationHistoryObject(const base::Value& record, bool stationOnly);
  bool hasHistoryObject(const base::Value& record);
  bool replaceHistoryObject(const base::Value& record, const base::Value& oldRecord);
  bool isAppendingStationHistory();

  base::Value getStationBookmarkList();
  base::Value getStationBookmarkListIsStationOnly(bool stationOnly);
  base::Value putStationBookmark(const base::Value& record);
  base::Value putStationBookmark(const base::Value& record, bool stationOnly);
  base::Value setStationBookmarkList(const base::Value& list);
  void removeStationBookmarkAll();
  base::Value removeStationBookmarkIndex(std::size_t index);
  base::Value removeStationBookmarkObject(const base::Value& record, bool stationOnly);
  bool hasBookmarkObject(const base::Value& record);
  bool replaceBookmarkObject(const base::Value& record, const base::Value& oldRecord);
  bool isAppendingStationBookmark();

  base::Value getBusstopHistoryList();
  base::Value putBusstopHistory(const base::Value& record);
  base::Value setBusstopHistoryList(const base::Value& list);
  void removeBusstopHistoryAll();
  base::Value removeBusstopHistoryIndex(std::size_t index);
  base::Value removeBusstopHistoryObject(const base::Value& record);
  bool hasBusstopHistoryObject(const base::Value& record);
  bool isAppendingBusstopHistory();

  base::Value getBusstopBookmarkList();
  base::Value putBusstopBookmark(const base::Value& record);
  base::Value setBusstopBookmarkList(const base::Value& list);
  void removeBusstopBookmarkAll();
  base::Value removeBusstopBookmarkIndex(std::size_t index);
  base::Value removeBusstopBookmarkObject(const base::Value& record);
  bool hasBusstopBookmarkObject(const base::Value& record);
  bool isAppendingBusstopBookmark();

  base::Value getTrafficBookmarkList();
  base::Value putTrafficBookmark(const base::Value& record);
  base::Value setTrafficBookmarkList(const base::Value& list);
  void removeTrafficBookmarkAll();
  base::Value removeTrafficBookmarkIndex(std::size_t index);

  // Records whose code, as an integer, is above 0 (stations, not places).
  static base::Value filterStationOnly(const base::Value& list);
  // Removes every dictionary whose value for the key equals the record's.
  static void removeDictionary(base::Value& list, const base::Value& record, const std::string& key);

  // ---- Settings -------------------------------------------------------------------------
  std::optional<std::string> stringForTransitParameterKey(const std::string& code);
  void setTransitParameterString(const std::string& text, const std::string& code);
  base::Value dictionaryForTransitParameters();
  void setTransitParameters(const base::Value& parameters);

  bool isTransitStartAndList();
  void setTransitStartAndList(bool on);
  bool isInputStationWithNotKeyboard();
  void setInputStationWithNotKeyboard(bool on);
  bool isIgnoreOrientationLock();
  void setIgnoreOrientationLock(bool on);
  bool isShowChangeAndSectionTime();
  void setShowChangeAndSectionTime(bool on);
  bool isShowTimeViewFirst();
  void setShowTimeViewFirst(bool on);
  bool isShowFareIc();
  void setIsShowFareIc(bool on);

  // The commuter pass.
  void setCommuter(const std::string& routeKey);
  void removeCommuter();
  base::Value getCommuter();  // {key, label}, each missing when not stored
  void setCommuterSetting(bool on);
  bool isCommuterSetting();
  // The label of a route key: for the 2nd, 4th ... groups of four hex digits,
  // the station's name, ",", its code; 10900 adds nothing, 10901 drops the
  // last character.
  static std::string getCommuterLabel(const std::string& routeKey);
  // Tests and tools: where station names come from (the local database by default).
  static void setStationLookup(std::function<base::Value(std::int64_t code)> lookup);

  void setTwitterAccount(const std::optional<std::string>& identifier);
  std::optional<std::string> identiferForTwitterAccount();

 private:
  VTMyDataManager() = default;
  bool isAppending(const std::string& entity) { return countForEntityNmae(entity) < kListLimit; }
  template <typename T>
  std::shared_ptr<T> insertListObject(const std::string& entity);
  bool recordHistory(const std::string& entity, const VTPredicate& predicate,
                     const std::function<void(VTStoredObject&)>& fill);
  bool defaultedSwitch(const char* key, bool fallback);
};
