/*
 * Keeps the user's histories, saved lists and settings in two places. Route conditions, route
 * results and timetables are objects in the inherited object store: recordHistory removes an old
 * entry, inserts and fills a new one, then saves. Station, bus-stop and line lists are arrays in
 * the user defaults, which the helpers below read whole, change in memory and write back whole,
 * answering the resulting list. Settings are single defaults keys or one dictionary. A result
 * entry owns a separate data object, so the delete overrides remove both, and
 * clearRelationShipData sweeps up data objects left without an entry.
 */
#include "Model/VTMyDataManager.h"

#include <cstdio>
#include <cstdlib>

#include "Base/Archive.h"
#include "Base/Check.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTResultDataObject.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTStationRecord.h"
#include "Model/VTStationTimetableRequest.h"
#include "Model/VTTimetableResultObject.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultObject.h"

namespace {

// The function-local static is built on the first call and shared by the whole process. While it
// is empty, getCommuterLabel asks the local database instead.
std::function<base::Value(std::int64_t)>& stationLookup() {
  static std::function<base::Value(std::int64_t)> lookup;
  return lookup;
}

base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

// Each answered list is a new array of its own.
base::Value readList(const char* key) {
  // A missing key or a value of another type reads as an empty array, so callers can take the
  // size, insert or append without checking first.
  base::Value stored = defaults().array(key);
  if (!stored.isArray()) return base::Value::array();
  return stored;
}

// Stores the list and answers it.
base::Value storeList(const char* key, base::Value list) {
  // The defaults get a clone, so the list handed back is separate from the stored one.
  defaults().set(key, list.clone());
  defaults().synchronize();
  return list;
}

// Compares whole records, unlike the history insert, which matches by name alone. Two records with
// the same name but another differing field are not equal here.
bool containsRecord(const base::Value& list, const base::Value& record) {
  for (const auto& r : list.items()) {
    if (r == record) return true;
  }
  return false;
}

// Puts the record at the front, so index 0 is the newest. The same-name entry has to go before the
// size is tested: with 20 entries and a name already present, removal leaves 19 and nothing else
// is lost.
base::Value addToHistory(const char* key, const base::Value& record) {
  base::Value list = readList(key);
  // An entry of the same name goes (a bus-stop record names itself under the same key).
  VTMyDataManager::removeDictionary(list, record, VTStationRecord::kName);
  // Makes room before the insert: a list of 20 loses its last entry, index 19, the oldest, and is
  // back at 20 afterwards.
  if (list.size() >= static_cast<std::size_t>(VTMyDataManager::kListLimit)) list.removeAt(list.size() - 1);
  list.insert(0, record.clone());
  return storeList(key, std::move(list));
}

// Appends at the end, so the list keeps the order of saving. A limit of 0 means no cap. A
// duplicate and a full list both answer the unchanged list without writing, so a caller who must
// tell them apart has to check beforehand.
base::Value addToSaved(const char* key, const base::Value& record, std::size_t limit = 0) {
  base::Value list = readList(key);
  if (containsRecord(list, record)) return list;
  if (limit && list.size() >= limit) return list;
  list.append(record.clone());
  return storeList(key, std::move(list));
}

// An index past the end changes nothing and answers the list as it is stored.
base::Value removeAt(const char* key, std::size_t index) {
  base::Value list = readList(key);
  if (index >= list.size()) return list;
  list.removeAt(index);
  return storeList(key, std::move(list));
}

// Drops all records equal to the given one, not just the first. The list is written back even if
// none matched.
base::Value removeRecord(const char* key, const base::Value& record) {
  base::Value list = readList(key);
  base::Value kept = base::Value::array();
  for (auto& r : list.mutableItems()) {
    // The record is moved out of the old list, which is discarded afterwards; the comparison has
    // to come before the move.
    if (!(r == record)) kept.append(std::move(r));
  }
  return storeList(key, std::move(kept));
}

// Replaces the first equal record in place, so its position in the list is kept. When no record
// matches, nothing is written and the answer is false.
bool replaceRecord(const char* key, const base::Value& record, const base::Value& oldRecord) {
  base::Value list = readList(key);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == oldRecord) {
      list.mutableItems()[i] = record.clone();
      storeList(key, std::move(list));
      return true;
    }
  }
  return false;
}

void setSwitch(const char* key, bool on) {
  defaults().set(key, on);
  defaults().synchronize();
}

}  // namespace

VTMyDataManager& VTMyDataManager::sharedManager() {
  // The lambda does the construction because the constructor is private and can be reached only
  // from inside the class.
  return base::sharedManager<VTMyDataManager>([] { return new VTMyDataManager(); });
}

// ---- Object-store lists ------------------------------------------------------------

VTCoreDataManager::ObjectArray VTMyDataManager::transitConditionHistoryArray() {
  // The final argument is the sort direction on position: false puts the highest position first,
  // which is the newest entry.
  return arrayForEntityhNmae("TransitConditionHistory", "position", false);
}
VTCoreDataManager::ObjectArray VTMyDataManager::transitConditionBookmarkArray() {
  // Saved conditions are read newest first, unlike the three other bookmark lists here, which are
  // read in saved order.
  return arrayForEntityhNmae("TransitConditionBookmark", "position", false);
}
VTCoreDataManager::ObjectArray VTMyDataManager::transitResultHistoryArray() {
  return arrayForEntityhNmae("TransitResultHistory", "position", false);
}
VTCoreDataManager::ObjectArray VTMyDataManager::transitResultBookmarkArray() {
  return arrayForEntityhNmae("TransitResultBookmark", "position", true);
}
VTCoreDataManager::ObjectArray VTMyDataManager::timetableResultHistoryArray() {
  return arrayForEntityhNmae("TimetableResultHistory", "position", false);
}
VTCoreDataManager::ObjectArray VTMyDataManager::timetableResultBookmarkArray() {
  return arrayForEntityhNmae("TimetableResultBookmark", "position", true);
}
VTCoreDataManager::ObjectArray VTMyDataManager::busTimetableResultHistoryArray() {
  return arrayForEntityhNmae("BusTimetableResultHistory", "position", false);
}
VTCoreDataManager::ObjectArray VTMyDataManager::busTimetableResultBookmarkArray() {
  return arrayForEntityhNmae("BusTimetableResultBookmark", "position", true);
}

// The template can be defined here rather than in the header because it is private and
// instantiated just by the insertNewFor... methods below. It creates the entry and, for an entity
// that has a data entity, a linked data object as well. It does not call saveContext;
// recordHistory does that once the entry is filled.
template <typename T>
std::shared_ptr<T> VTMyDataManager::insertListObject(const std::string& entity) {
  // Each list entity has its record class: a mismatch is the program's own fault.
  auto object = std::dynamic_pointer_cast<T>(insertNewObjectForEntityForName(entity));
  VT_CHECK(object != nullptr) << entity;
  std::string dataEntity = dataEntityForList(entity);
  // An empty name means the list entity keeps no separate data object, so the entry stands alone.
  if (!dataEntity.empty()) {
    auto data = std::dynamic_pointer_cast<VTResultDataObject>(insertNewObjectForEntityForName(dataEntity));
    VT_CHECK(data != nullptr) << dataEntity;
    object->setResult(data);
  }
  return object;
}

std::shared_ptr<VTTransitConditionObject> VTMyDataManager::insertNewForTransitConditionHistory() {
  return insertListObject<VTTransitConditionObject>("TransitConditionHistory");
}
std::shared_ptr<VTTransitConditionObject> VTMyDataManager::insertNewForTransitConditionBookmark() {
  return insertListObject<VTTransitConditionObject>("TransitConditionBookmark");
}
std::shared_ptr<VTTransitResultObject> VTMyDataManager::insertNewForTransitResultHistory() {
  return insertListObject<VTTransitResultObject>("TransitResultHistory");
}
std::shared_ptr<VTTransitResultObject> VTMyDataManager::insertNewForTransitResultBookmark() {
  return insertListObject<VTTransitResultObject>("TransitResultBookmark");
}
std::shared_ptr<VTTimetableResultObject> VTMyDataManager::insertNewForTimetableResultHistory() {
  return insertListObject<VTTimetableResultObject>("TimetableResultHistory");
}
std::shared_ptr<VTTimetableResultObject> VTMyDataManager::insertNewForTimetableResultBookmark() {
  return insertListObject<VTTimetableResultObject>("TimetableResultBookmark");
}
std::shared_ptr<VTBusTimetableResultObject> VTMyDataManager::insertNewForBusTimetableResultHistory() {
  return insertListObject<VTBusTimetableResultObject>("BusTimetableResultHistory");
}
std::shared_ptr<VTBusTimetableResultObject> VTMyDataManager::insertNewForBusTimetableResultBookmark() {
  return insertListObject<VTBusTimetableResultObject>("BusTimetableResultBookmark");
}

// The data object is fetched through the entry, so it has to be deleted before the entry itself.
// The cast gives null for objects that are not a VTManagedObject, and those are deleted alone.
void VTMyDataManager::deleteObject(const std::shared_ptr<VTStoredObject>& object) {
  if (auto* m = dynamic_cast<VTManagedObject*>(object.get())) {
    // The qualified call goes straight to the base version, past the override below, since a data
    // object needs no search for a further one.
    if (auto data = m->result()) VTCoreDataManager::deleteObjects({data});
  }
  VTCoreDataManager::deleteObject(object);
}

// Collects the data objects in a first pass, while the entries can still be asked for them, then
// deletes the data objects and the entries as two batches.
void VTMyDataManager::deleteObjects(const ObjectArray& objects) {
  ObjectArray data;
  for (const auto& o : objects) {
    if (auto* m = dynamic_cast<VTManagedObject*>(o.get())) {
      if (auto d = m->result()) data.push_back(d);
    }
  }
  if (!data.empty()) VTCoreDataManager::deleteObjects(data);
  VTCoreDataManager::deleteObjects(objects);
}

// Shared path of the four history recorders. The entity name must be one of the four tested below,
// and it decides the class of the object passed to fill, which is what makes the callers'
// static_casts valid.
bool VTMyDataManager::recordHistory(const std::string& entity, const VTPredicate& predicate,
                                    const std::function<void(VTStoredObject&)>& fill) {
  // The sort order does not matter here, because all the matches are deleted.
  ObjectArray equal = arrayForEntityhNmae(entity, "position", true, predicate);
  if (!equal.empty()) {
    // Removing an equal entry already frees a place, so the oldest is dropped only when there was
    // no match. With 20 entries and one match the count goes 20, 19, 20; without a match the
    // oldest makes way and the count is again 20.
    deleteObjects(equal);
  } else if (!isAppending(entity)) {
    ObjectArray newestFirst = arrayForEntityhNmae(entity, "position", false);
    // With the newest first, the back of the array is the oldest entry. The overridden
    // deleteObject takes its data object along.
    if (!newestFirst.empty()) deleteObject(newestFirst.back());
  }
  std::shared_ptr<VTStoredObject> entry;
  if (entity == "TransitConditionHistory") entry = insertNewForTransitConditionHistory();
  if (entity == "TransitResultHistory") entry = insertNewForTransitResultHistory();
  if (entity == "TimetableResultHistory") entry = insertNewForTimetableResultHistory();
  if (entity == "BusTimetableResultHistory") entry = insertNewForBusTimetableResultHistory();
  if (!entry) return false;
  // Filling comes before the save, so the removal, the new entry and its contents are saved by the
  // one call.
  fill(*entry);
  return saveContext();
}

bool VTMyDataManager::recordTransitConditionHistory(const base::Value& condition) {
  // Conditions are matched on their encoded form, so the whole condition has to be the same for an
  // older entry to be replaced.
  return recordHistory("TransitConditionHistory", VTPredicate::dataEquals(base::archive::encode(condition)),
                       [&](VTStoredObject& o) { static_cast<VTTransitConditionObject&>(o).setDataDictonary(condition); });
}

bool VTMyDataManager::recordTransitResultHistory(const base::Value& condition, const base::Value& request,
                                                 const base::Value& document) {
  // Only the request is matched. Repeating a search therefore replaces the earlier entry even when
  // the condition or the result document has changed.
  return recordHistory("TransitResultHistory", VTPredicate::paramsEquals(request),
                       [&](VTStoredObject& o) {
                         auto& r = static_cast<VTTransitResultObject&>(o);
                         r.setConditionDictionary(condition);
                         r.setParamsDictionary(request);
                         r.setResultDictionary(document, request);
                       });
}

// Works on a clone, because removeDate changes the value it wraps and the caller's request must
// keep its date.
base::Value VTMyDataManager::paramsWithoutDate(const base::Value& request) {
  base::Value copy = request.clone();
  VTMutableStationTimetableRequest(copy).removeDate();
  return copy;
}

bool VTMyDataManager::recordTimetableResultHistory(const base::Value& request, const base::Value& document) {
  // The same dateless parameters serve for matching and for storing. If the date stayed in either
  // one, requests for the same timetable on two days would not match; as it is, the later one
  // replaces the earlier.
  base::Value params = paramsWithoutDate(request);
  return recordHistory("TimetableResultHistory", VTPredicate::paramsEquals(params),
                       [&](VTStoredObject& o) {
                         auto& r = static_cast<VTTimetableResultObject&>(o);
                         r.setParamsDictionary(params);
                         r.setResultDictionary(document);
                       });
}

bool VTMyDataManager::recordBusTimetableResultHistory(const base::Value& request, const base::Value& document) {
  base::Value params = paramsWithoutDate(request);
  return recordHistory("BusTimetableResultHistory", VTPredicate::paramsEquals(params),
                       [&](VTStoredObject& o) {
                         auto& r = static_cast<VTBusTimetableResultObject&>(o);
                         r.setParamsDictionary(params);
                         r.setResultDictionary(document);
                       });
}

// Deletes data objects that no list entry refers to and answers whether it deleted some. It does
// not save, which is left to the caller.
bool VTMyDataManager::clearRelationShipEntryName(const std::string& listEntity, const std::string& dataEntity) {
  ObjectArray lists = arrayForEntityhNmae(listEntity, "position", true);
  ObjectArray data = arrayForEntityhNmae(dataEntity, "position", true);
  // Equal counts are taken as a one-to-one pairing, which skips the nested scan below. With 5
  // entries and 7 data objects the scan runs and collects the unreferenced ones.
  if (lists.size() == data.size()) return false;
  ObjectArray orphans;
  for (const auto& d : data) {
    bool referenced = false;
    for (const auto& l : lists) {
      // The cast is unchecked, so listEntity must name an entity whose records derive from
      // VTManagedObject.
      if (static_cast<VTManagedObject&>(*l).result() == d) {
        referenced = true;
        break;
      }
    }
    if (!referenced) orphans.push_back(d);
  }
  if (orphans.empty()) return false;
  VTCoreDataManager::deleteObjects(orphans);
  return true;
}

void VTMyDataManager::clearRelationShipData() {
  bool deleted = false;
  for (const auto& entity : entityNames()) {
    std::string dataEntity = dataEntityForList(entity);
    // The call stands on the left of || on purpose: with deleted first, short-circuiting would
    // skip the remaining entities after the first deletion.
    if (!dataEntity.empty()) deleted = clearRelationShipEntryName(entity, dataEntity) || deleted;
  }
  // One save covers all the entities, and none is made when nothing was deleted.
  if (deleted) saveContext();
}

// ---- User-defaults lists ---------------------------------------------------------------

void VTMyDataManager::removeDictionary(base::Value& list, const base::Value& record, const std::string& key) {
  const base::Value& wanted = record[key];
  // A record without the key removes nothing; there is no value to match against.
  if (wanted.isAbsent() || !list.isArray()) return;
  auto& items = list.mutableItems();
  std::erase_if(items, [&](const base::Value& r) { return r[key] == wanted; });
}

// Answers clones in a new array. Positions in it can differ from those in the stored list, so they
// must not be passed to the remove-by-index methods, which count in the full list.
base::Value VTMyDataManager::filterStationOnly(const base::Value& list) {
  base::Value out = base::Value::array();
  for (const auto& r : list.items()) {
    if (VTStationRecord(r).isStation()) out.append(r.clone());
  }
  return out;
}

using K = VTMyDataKeys;

base::Value VTMyDataManager::getStationHistoryList() { return readList(K::kStationHistory); }
base::Value VTMyDataManager::getStationHistoryListIsStationOnly(bool stationOnly) {
  base::Value list = getStationHistoryList();
  if (stationOnly) return filterStationOnly(list);
  return list;
}
base::Value VTMyDataManager::putStationHistory(const base::Value& record) { return addToHistory(K::kStationHistory, record); }
// The caller's list is cloned first, so the answered list is separate from the argument. No limit
// is applied here.
base::Value VTMyDataManager::setStationHistoryList(const base::Value& list) { return storeList(K::kStationHistory, list.clone()); }
void VTMyDataManager::removeStationHistoryAll() { defaults().remove(K::kStationHistory); }
base::Value VTMyDataManager::removeStationHistoryIndex(std::size_t index) { return removeAt(K::kStationHistory, index); }
// stationOnly narrows just the answer. The removal works on the full stored list, and records
// filtered out of the answer stay stored.
base::Value VTMyDataManager::removeStationHistoryObject(const base::Value& record, bool stationOnly) {
  base::Value list = removeRecord(K::kStationHistory, record);
  if (stationOnly) return filterStationOnly(list);
  return list;
}
bool VTMyDataManager::hasHistoryObject(const base::Value& record) {
  return containsRecord(readList(K::kStationHistory), record);
}
bool VTMyDataManager::replaceHistoryObject(const base::Value& record, const base::Value& oldRecord) {
  return replaceRecord(K::kStationHistory, record, oldRecord);
}
// False does not block putStationHistory; it means that a record with a new name will push out the
// oldest one.
bool VTMyDataManager::isAppendingStationHistory() { return readList(K::kStationHistory).size() < kListLimit; }

base::Value VTMyDataManager::getStationBookmarkList() { return readList(K::kStationBookmark); }
base::Value VTMyDataManager::getStationBookmarkListIsStationOnly(bool stationOnly) {
  base::Value list = getStationBookmarkList();
  if (stationOnly) return filterStationOnly(list);
  return list;
}
// No limit is passed, so the put itself never refuses a record for length. A caller that wants to
// hold the list to kListLimit has to ask isAppendingStationBookmark first.
base::Value VTMyDataManager::putStationBookmark(const base::Value& record) { return addToSaved(K::kStationBookmark, record); }
base::Value VTMyDataManager::putStationBookmark(const base::Value& record, bool stationOnly) {
  base::Value list = putStationBookmark(record);
  if (stationOnly) return filterStationOnly(list);
  return list;
}
base::Value VTMyDataManager::setStationBookmarkList(const base::Value& list) { return storeList(K::kStationBookmark, list.clone()); }
void VTMyDataManager::removeStationBookmarkAll() { defaults().remove(K::kStationBookmark); }
base::Value VTMyDataManager::removeStationBookmarkIndex(std::size_t index) { return removeAt(K::kStationBookmark, index); }
base::Value VTMyDataManager::removeStationBookmarkObject(const base::Value& record, bool stationOnly) {
  base::Value list = removeRecord(K::kStationBookmark, record);
  if (stationOnly) return filterStationOnly(list);
  return list;
}
bool VTMyDataManager::hasBookmarkObject(const base::Value& record) {
  return containsRecord(readList(K::kStationBookmark), record);
}
bool VTMyDataManager::replaceBookmarkObject(const base::Value& record, const base::Value& oldRecord) {
  return replaceRecord(K::kStationBookmark, record, oldRecord);
}
bool VTMyDataManager::isAppendingStationBookmark() { return readList(K::kStationBookmark).size() < kListLimit; }

base::Value VTMyDataManager::getBusstopHistoryList() { return readList(K::kBusstopHistory); }
base::Value VTMyDataManager::putBusstopHistory(const base::Value& record) { return addToHistory(K::kBusstopHistory, record); }
base::Value VTMyDataManager::setBusstopHistoryList(const base::Value& list) { return storeList(K::kBusstopHistory, list.clone()); }
void VTMyDataManager::removeBusstopHistoryAll() { defaults().remove(K::kBusstopHistory); }
base::Value VTMyDataManager::removeBusstopHistoryIndex(std::size_t index) { return removeAt(K::kBusstopHistory, index); }
base::Value VTMyDataManager::removeBusstopHistoryObject(const base::Value& record) {
  return removeRecord(K::kBusstopHistory, record);
}
bool VTMyDataManager::hasBusstopHistoryObject(const base::Value& record) {
  return containsRecord(readList(K::kBusstopHistory), record);
}
bool VTMyDataManager::isAppendingBusstopHistory() { return readList(K::kBusstopHistory).size() < kListLimit; }

base::Value VTMyDataManager::getBusstopBookmarkList() { return readList(K::kBusstopBookmark); }
base::Value VTMyDataManager::putBusstopBookmark(const base::Value& record) { return addToSaved(K::kBusstopBookmark, record); }
base::Value VTMyDataManager::setBusstopBookmarkList(const base::Value& list) { return storeList(K::kBusstopBookmark, list.clone()); }
void VTMyDataManager::removeBusstopBookmarkAll() { defaults().remove(K::kBusstopBookmark); }
base::Value VTMyDataManager::removeBusstopBookmarkIndex(std::size_t index) { return removeAt(K::kBusstopBookmark, index); }
base::Value VTMyDataManager::removeBusstopBookmarkObject(const base::Value& record) {
  return removeRecord(K::kBusstopBookmark, record);
}
bool VTMyDataManager::hasBusstopBookmarkObject(const base::Value& record) {
  return containsRecord(readList(K::kBusstopBookmark), record);
}
bool VTMyDataManager::isAppendingBusstopBookmark() { return readList(K::kBusstopBookmark).size() < kListLimit; }

base::Value VTMyDataManager::getTrafficBookmarkList() { return readList(K::kTrafficBookmark); }
base::Value VTMyDataManager::putTrafficBookmark(const base::Value& record) {
  // This is the one saved list whose cap is enforced by the put itself: with 10 lines stored, an
  // eleventh is not added and the old list comes back.
  return addToSaved(K::kTrafficBookmark, record, kTrafficLimit);
}
base::Value VTMyDataManager::setTrafficBookmarkList(const base::Value& list) { return storeList(K::kTrafficBookmark, list.clone()); }
void VTMyDataManager::removeTrafficBookmarkAll() { defaults().remove(K::kTrafficBookmark); }
base::Value VTMyDataManager::removeTrafficBookmarkIndex(std::size_t index) { return removeAt(K::kTrafficBookmark, index); }

// ---- Settings ------------------------------------------------------------------------------

base::Value VTMyDataManager::dictionaryForTransitParameters() {
  base::Value stored = defaults().dictionary(VTSettingTransitParameter::kKey);
  // An empty dictionary stands in when nothing usable is stored, so setTransitParameterString can
  // set a code in it straight away.
  if (!stored.isDictionary()) return base::Value::dictionary();
  return stored;
}

std::optional<std::string> VTMyDataManager::stringForTransitParameterKey(const std::string& code) {
  base::Value stored = defaults().dictionary(VTSettingTransitParameter::kKey);
  const base::Value& v = stored[code];
  // A code that is not stored gives nullopt, which lets the caller tell a setting never made from
  // one that holds text.
  if (v.isAbsent()) return std::nullopt;
  return v.text();
}

void VTMyDataManager::setTransitParameterString(const std::string& text, const std::string& code) {
  // The parameters are stored as one dictionary, so a single change reads it all, sets the code
  // and writes it all back; the other codes are kept.
  base::Value params = dictionaryForTransitParameters();
  params.set(code, text);
  setTransitParameters(params);
}

void VTMyDataManager::setTransitParameters(const base::Value& parameters) {
  defaults().set(VTSettingTransitParameter::kKey, parameters.clone());
  defaults().synchronize();
}

// Reading has a side effect: the first read of a missing key stores the fallback. From then on the
// stored value counts, so changing the fallback in code does not reach users who already have the
// key.
bool VTMyDataManager::defaultedSwitch(const char* key, bool fallback) {
  if (!defaults().has(key)) setSwitch(key, fallback);
  return defaults().boolean(key);
}

bool VTMyDataManager::isTransitStartAndList() { return defaults().boolean(K::kTransitStartAndList); }
void VTMyDataManager::setTransitStartAndList(bool on) { setSwitch(K::kTransitStartAndList, on); }
bool VTMyDataManager::isInputStationWithNotKeyboard() { return defaults().boolean(K::kInputStationWithNotKeyboard); }
void VTMyDataManager::setInputStationWithNotKeyboard(bool on) { setSwitch(K::kInputStationWithNotKeyboard, on); }
bool VTMyDataManager::isIgnoreOrientationLock() { return defaultedSwitch(K::kIgnoreOrientationLock, false); }
void VTMyDataManager::setIgnoreOrientationLock(bool on) { setSwitch(K::kIgnoreOrientationLock, on); }
// The one switch here whose fallback is true, so it is on until the user turns it off.
bool VTMyDataManager::isShowChangeAndSectionTime() { return defaultedSwitch(K::kShowChangeAndSectionTime, true); }
void VTMyDataManager::setShowChangeAndSectionTime(bool on) { setSwitch(K::kShowChangeAndSectionTime, on); }
bool VTMyDataManager::isShowTimeViewFirst() { return defaultedSwitch(K::kShowTimeViewFirst, false); }
void VTMyDataManager::setShowTimeViewFirst(bool on) { setSwitch(K::kShowTimeViewFirst, on); }
bool VTMyDataManager::isShowFareIc() { return defaultedSwitch(K::kIsShowFareIc, false); }
void VTMyDataManager::setIsShowFareIc(bool on) { setSwitch(K::kIsShowFareIc, on); }

void VTMyDataManager::setStationLookup(std::function<base::Value(std::int64_t)> lookup) {
  // Passing an empty function brings back the database lookup.
  stationLookup() = std::move(lookup);
}

// Takes every second group of four hex digits, starting with the second. With stations A and B at
// codes 16 and 32, "0000001000000020" gives "A,16,B,32".
std::string VTMyDataManager::getCommuterLabel(const std::string& routeKey) {
  // Only whole groups of four count; a trailing partial group is ignored.
  std::size_t groups = routeKey.size() / 4;
  std::string label;
  // A key of fewer than 8 characters has no second group and gives an empty label.
  if (groups < 2) return label;
  for (std::size_t g = 1; g < groups; g += 2) {
    std::string group = routeKey.substr(g * 4, 4);
    char* end = nullptr;
    long code = std::strtol(group.c_str(), &end, 16);
    if (code == 10900) continue;
    if (code == 10901) {
      // Takes back the comma written after the previous station. In "0000001000002A95" the second
      // group leaves "A,16,", then 2A95 is 10901 and the label ends as "A,16". The empty test
      // matters because pop_back on an empty string is undefined.
      if (!label.empty()) label.pop_back();
      continue;
    }
    base::Value station = stationLookup() ? stationLookup()(code) : VTSQLiteManager::sharedManager().stationDataForCode(code);
    label += VTStationRecord(station).name() + "," + std::to_string(code);
    // The comma is written ahead of a following group, so a station in the key's very last group
    // gets none.
    if (g != groups - 1) label += ",";
  }
  return label;
}

// The label is worked out once and stored beside the key, so getCommuter needs no station lookup.
// Storing a pass also switches its use on, whatever the switch was before.
void VTMyDataManager::setCommuter(const std::string& routeKey) {
  defaults().set(K::kCommuterKey, routeKey);
  defaults().set(K::kCommuterLabel, getCommuterLabel(routeKey));
  defaults().set(K::kCommuterOption, true);
  defaults().synchronize();
}

void VTMyDataManager::removeCommuter() {
  defaults().remove(K::kCommuterKey);
  defaults().remove(K::kCommuterLabel);
  // The switch goes with the pass, so no stored "on" outlives the key it belongs to.
  defaults().remove(K::kCommuterOption);
  defaults().synchronize();
}

base::Value VTMyDataManager::getCommuter() {
  base::Value out = base::Value::dictionary();
  if (auto key = defaults().stringIfPresent(K::kCommuterKey)) out.set("key", *key);
  if (auto label = defaults().stringIfPresent(K::kCommuterLabel)) out.set("label", *label);
  return out;
}

// Turns the use of the pass on or off and leaves the stored key and label alone, so it can be
// turned on again without entering the route anew.
void VTMyDataManager::setCommuterSetting(bool on) { setSwitch(K::kCommuterOption, on); }
bool VTMyDataManager::isCommuterSetting() { return defaults().boolean(K::kCommuterOption); }

void VTMyDataManager::setTwitterAccount(const std::optional<std::string>& identifier) {
  // An empty identifier names no account: it is stored as none.
  if (identifier && !identifier->empty()) {
    defaults().set(K::kTwitterAccount, *identifier);
  } else {
    defaults().remove(K::kTwitterAccount);
  }
  // Synchronizes after either branch, so removing the account is written out just like setting
  // one.
  defaults().synchronize();
}

std::optional<std::string> VTMyDataManager::identiferForTwitterAccount() {
  // A "" left by an older version (or another writer of the key) is no account either.
  auto identifier = defaults().stringIfPresent(K::kTwitterAccount);
  if (identifier && identifier->empty()) return std::nullopt;
  return identifier;
}
