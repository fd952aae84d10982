// The object store: the user's histories and saved lists of route
// conditions, route results and timetables, in one SQLite file
// (Documents/<model name>.sqlite). A context in memory holds the objects;
// inserts, deletes and changes stay pending until saveContext(), which writes
// them in one transaction. A failed save rolls the context back to the last
// saved state and the app keeps running. Each row carries a checksum
// (VTStoreSchema.h). A file that fails SQLite's quick check or a row's
// checksum when it is opened is replaced by a new one holding every row that
// still reads, table by table (VTStoreSalvage.h); the damaged file stays
// beside it (<store>.damaged) and the application is told which lists lost
// entries.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Sqlite.h"
#include "Base/Value.h"
#include "Model/VTStoreSchema.h"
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

// What opening the store found wrong, for the application to tell the user.
struct VTStoreProblem {
  enum class Kind {
    // Nothing of it reads as a store of this model (a later model's, or no
    // store at all): the lists answer empty; the app ends after the alert.
    Unreadable,
    // It cannot be made or mended for lack of room: as above, with the
    // advice to make room instead of reinstalling.
    DiskFull,
    // It was damaged: what still read was kept and the app goes on;
    // `lists` may have lost entries.
    Salvaged,
    // It was damaged past reading (all zeros, cut short): it was begun anew,
    // and the app goes on.
    BegunAnew,
  };
  Kind kind;
  std::vector<std::string> lists;  // list entities, in the store's order
};

// The alerts of the store's problems. Unreadable and DiskFull end the app
// when dismissed; the others only tell.
struct VTStoreAlert {
  static constexpr const char* kTitle = "警告";
  static constexpr const char* kMessage = "ローカルデータの構造が変更になりました。削除して再インストールしてください。";
  static constexpr const char* kDiskFullMessage =
      "端末の空き容量が不足しているため、ローカルデータを作成できませんでした。空き容量を確保してから、アプリを起動し直してください。";
  static constexpr const char* kSalvagedMessage =
      "ローカルデータの一部が壊れていたため、次の項目のうち読み込めなかったものを削除しました。";
  static constexpr const char* kBegunAnewMessage =
      "ローカルデータが壊れていて読み込めなかったため、履歴とマイデータを新しく作り直しました。";
  static constexpr const char* kButton = "OK";
  // What a list is called in the lists the damage names.
  static const char* listTitle(const std::string& listEntity);
  // The message of a problem: for Salvaged, kSalvagedMessage and a line
  // "・<list title>" for each list.
  static std::string message(const VTStoreProblem& problem);
  static bool endsApp(const VTStoreProblem& problem) {
    return problem.kind == VTStoreProblem::Kind::Unreadable || problem.kind == VTStoreProblem::Kind::DiskFull;
  }
};

class VTCoreDataManager {
 public:
  using ObjectArray = std::vector<std::shared_ptr<VTStoredObject>>;

  static constexpr int kModelVersion = 1;

  virtual ~VTCoreDataManager();

  static void setModelName(const std::string& name);
  static const std::string& modelName();
  static VTCoreDataManager& sharedManager();

  // Told once when opening the store found a problem (the application shows
  // VTStoreAlert, and for some ends); a problem found before the handler was
  // set is told when it is set. Set at launch, before anything uses the store.
  static void setStoreFailureHandler(std::function<void(const VTStoreProblem&)> handler);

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

  enum class Health { Good, Damaged, LaterModel, DiskFull, Unreadable };
  bool ensureStore();
  Health openStore(std::string* error);
  Health salvageStore(std::string* error);
  bool checkRows(std::string* error);
  static bool addChecksumColumn(base::sql::Database& db, const VTStoreSchema::Entity& entity);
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
  std::optional<VTStoreProblem> problem_;
  bool failureTold_ = false;
  std::map<std::string, EntityCache> caches_;
  std::map<std::string, std::int64_t> nextId_;
  // Identity map: one object per row, so a rollback refreshes what callers hold.
  std::map<std::pair<std::string, std::int64_t>, std::weak_ptr<VTStoredObject>> identity_;
  ObjectArray inserted_, deleted_, changed_;
};
