// The object store: the user's histories and saved lists of route
// conditions, route results and timetables, in one SQLite file
// (Documents/<model name>.sqlite). A context in memory holds the objects;
// inserts, deletes and changes stay pending until saveContext(), which writes
// them in one transaction. A failed save rolls the context back to the last
// saved state and the app keeps running. A file that fails SQLite's quick
// check when it is opened is replaced by a new one holding the rows that
// still read; the damaged file stays beside it (<store>.damaged).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Sqlite.h"
#include "Base/Value.h"
#include "Model/VTStoredObject.h"

class VTManagedObject;
class VTResultDataObject;

// The one predicate form the lists use: an attribute equal to a value
// ("data == archive", "params == stored parameters").
struct VTPredicate {
  std::string key;
  base::Value value;
  static VTPredicate dataEquals(const std::string& archive) {
    return {"data", base::Value::data(archive.data(), archive.size())};
  }
  // The entries stored for these request parameters (compared in their
  // stored form, storedKeyValueString).
  static VTPredicate paramsEquals(const base::Value& request);
  // A text is not a request: pass the parameters themselves.
  static VTPredicate paramsEquals(const std::string&) = delete;
};

// The alert shown when the store cannot be opened; the shell shows it and
// ends the app when it is dismissed.
struct VTStoreAlert {
  static constexpr const char* kTitle = "警告";
  static constexpr const char* kMessage = "ローカルデータの構造が変更になりました。削除して再インストールしてください。";
  static constexpr const char* kButton = "OK";
};

class VTCoreDataManager {
 public:
  using ObjectArray = std::vector<std::shared_ptr<VTStoredObject>>;

  static constexpr int kModelVersion = 1;

  virtual ~VTCoreDataManager();

  static void setModelName(const std::string& name);
  static const std::string& modelName();
  static VTCoreDataManager& sharedManager();

  // Told once when the store cannot be opened (the application shows
  // VTStoreAlert and ends); a failure that came before the handler is told
  // when it is set. Set at launch, before anything uses the store.
  static void setStoreFailureHandler(std::function<void()> handler);

  // ---- Fetching ---------------------------------------------------------------
  std::int64_t countForEntityNmae(const std::string& entity);
  std::int64_t countForEntityNmae(const std::string& entity, const VTPredicate& predicate);
  ObjectArray arrayForEntityhNmae(const std::string& entity, const std::string& sortKey, bool ascending);
  ObjectArray arrayForEntityhNmae(const std::string& entity, const std::string& sortKey, bool ascending,
                                  const VTPredicate& predicate);
  ObjectArray arrayForEntityhNmae(const std::string& entity, bool ascending) {
    return arrayForEntityhNmae(entity, "position", ascending);
  }
  ObjectArray arrayForEntityhNmae(const std::string& entity, bool ascending, const VTPredicate& predicate) {
    return arrayForEntityhNmae(entity, "position", ascending, predicate);
  }

  // ---- Changing -------------------------------------------------------------------
  // A new object of the entity's record class; a list object takes the
  // highest position. The caller fills and saves it.
  std::shared_ptr<VTStoredObject> insertNewObjectForEntityForName(const std::string& entity);
  virtual void deleteObject(const std::shared_ptr<VTStoredObject>& object);
  virtual void deleteObjects(const ObjectArray& objects);
  // The moved object takes the place of the other one; the objects between shift.
  void movePositionFromObject(const std::shared_ptr<VTStoredObject>& moved,
                              const std::shared_ptr<VTStoredObject>& target);
  // Writes every pending change in one transaction. On failure the pending
  // changes are dropped, held objects show their last saved values again,
  // and false is answered.
  bool saveContext();
  bool hasChanges() const;

  bool isStoreOpen();
  std::string applicationDocumentsDirectory() const;
  std::string storePath() const;

  // The paired data entity of a result list ("" for others).
  static std::string dataEntityForList(const std::string& listEntity);
  static bool isListEntity(const std::string& entity);
  static const std::vector<std::string>& entityNames();

  // For records: lookups and change notices.
  std::shared_ptr<VTStoredObject> objectWithId(const std::string& entity, std::int64_t id);
  void objectDidChange(VTStoredObject& object);
  void loadData(VTResultDataObject& object);

 protected:
  VTCoreDataManager();

 private:
  struct EntityCache {
    bool loaded = false;
    ObjectArray objects;  // live objects: saved and inserted, not deleted
  };

  static constexpr std::int64_t kLastId = std::numeric_limits<std::int64_t>::max();

  bool ensureStore();
  std::unique_ptr<base::sql::Database> rebuildDamagedStore(std::string* error);
  void tellStoreFailure();
  void renumberPositions(const ObjectArray& objects);
  std::int64_t newId(const std::string& entity);
  EntityCache& cache(const std::string& entity);
  std::shared_ptr<VTStoredObject> makeObject(const std::string& entity);
  void removeFromCache(const std::shared_ptr<VTStoredObject>& object);
  void deleteFromContext(const std::shared_ptr<VTStoredObject>& object);
  bool writePending();
  void rollback();

  std::unique_ptr<base::sql::Database> db_;
  bool opened_ = false;
  bool openFailed_ = false;
  bool failureTold_ = false;
  std::map<std::string, EntityCache> caches_;
  std::map<std::string, std::int64_t> nextId_;
  // Identity map: one object per row, so a rollback refreshes what callers hold.
  std::map<std::pair<std::string, std::int64_t>, std::weak_ptr<VTStoredObject>> identity_;
  ObjectArray inserted_, deleted_, changed_;
};
