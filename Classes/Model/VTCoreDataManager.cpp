#include "Model/VTCoreDataManager.h"

#include <algorithm>
#include <limits>
#include <set>

#include "Base/Check.h"
#include "Base/Files.h"
#include "Base/Log.h"
#include "Base/SharedManager.h"
#include "Common/KeyValueString.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTManagedObject.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTResultDataObject.h"
#include "Model/VTTimetableResultObject.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultObject.h"

namespace {

enum class ColumnType { Text, Blob, Integer, Date };
struct Column {
  const char* name;
  ColumnType type;
};
enum class Kind { Condition, TransitResult, Timetable, BusTimetable, Data };

const std::vector<Column>& columnsOf(Kind kind) {
  using T = ColumnType;
  static const std::vector<Column> condition{{"title", T::Text}, {"subtitle", T::Text}, {"data", T::Blob},
                                             {"position", T::Integer}, {"update", T::Date}};
  static const std::vector<Column> transitResult{{"title", T::Text},     {"subtitle", T::Text},
                                                 {"params", T::Text},    {"condition", T::Blob},
                                                 {"position", T::Integer}, {"update", T::Date}};
  static const std::vector<Column> timetable{{"stationName", T::Text}, {"directionName", T::Text},
                                             {"lineName", T::Text},    {"params", T::Text},
                                             {"position", T::Integer}, {"update", T::Date}};
  static const std::vector<Column> bus{{"busstopName", T::Text}, {"directionName", T::Text}, {"lineName", T::Text},
                                       {"params", T::Text},      {"position", T::Integer},   {"update", T::Date}};
  static const std::vector<Column> data{};  // data and parent are handled on their own
  switch (kind) {
    case Kind::Condition: return condition;
    case Kind::TransitResult: return transitResult;
    case Kind::Timetable: return timetable;
    case Kind::BusTimetable: return bus;
    case Kind::Data: return data;
  }
  return data;
}

struct EntitySpec {
  const char* name;
  Kind kind;
  const char* dataEntity;
};

const std::vector<EntitySpec>& specs() {
  static const std::vector<EntitySpec> all{
      {"TransitConditionHistory", Kind::Condition, ""},
      {"TransitConditionBookmark", Kind::Condition, ""},
      {"TransitResultHistory", Kind::TransitResult, "ResultHistoryData"},
      {"TransitResultBookmark", Kind::TransitResult, "ResultBookmarkData"},
      {"TimetableResultHistory", Kind::Timetable, "TimetableHistoryData"},
      {"TimetableResultBookmark", Kind::Timetable, "TimetableBookmarkData"},
      {"BusTimetableResultHistory", Kind::BusTimetable, "BusTimetableHistoryData"},
      {"BusTimetableResultBookmark", Kind::BusTimetable, "BusTimetableBookmarkData"},
      {"ResultHistoryData", Kind::Data, ""},
      {"ResultBookmarkData", Kind::Data, ""},
      {"TimetableHistoryData", Kind::Data, ""},
      {"TimetableBookmarkData", Kind::Data, ""},
      {"BusTimetableHistoryData", Kind::Data, ""},
      {"BusTimetableBookmarkData", Kind::Data, ""},
  };
  return all;
}

const EntitySpec* specFor(const std::string& entity) {
  for (const auto& s : specs()) {
    if (entity == s.name) return &s;
  }
  return nullptr;
}

bool hasResult(Kind k) { return k == Kind::TransitResult || k == Kind::Timetable || k == Kind::BusTimetable; }

std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

std::string createSql(const EntitySpec& s) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted(s.name) + " (id INTEGER PRIMARY KEY";
  for (const auto& c : columnsOf(s.kind)) {
    sql += ", " + quoted(c.name);
    switch (c.type) {
      case ColumnType::Text: sql += " TEXT"; break;
      case ColumnType::Blob: sql += " BLOB"; break;
      case ColumnType::Integer: sql += " INTEGER"; break;
      case ColumnType::Date: sql += " REAL"; break;
    }
  }
  if (hasResult(s.kind)) sql += ", result INTEGER";
  if (s.kind == Kind::Data) sql += ", data BLOB, parent INTEGER";
  return sql + ")";
}

// The columns a row of the entity is read and copied with, id first.
std::string columnList(const EntitySpec& s) {
  std::string list = "id";
  for (const auto& c : columnsOf(s.kind)) list += ", " + quoted(c.name);
  if (hasResult(s.kind)) list += ", result";
  if (s.kind == Kind::Data) list += ", data, parent";
  return list;
}

std::string gModelName = "VeloraTransit";
std::function<void()> gFailureHandler;

int compareValues(const base::Value& a, const base::Value& b) {
  if (a.isString() || b.isString()) return a.text().compare(b.text());
  if (a.isDate() || b.isDate()) {
    double x = a.date().secondsSince1970(), y = b.date().secondsSince1970();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  double x = a.doubleValue(), y = b.doubleValue();
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

// ---- Shared state ------------------------------------------------------------

VTPredicate VTPredicate::paramsEquals(const base::Value& request) {
  return {"params", storedKeyValueString(request)};
}

VTCoreDataManager::VTCoreDataManager() = default;
VTCoreDataManager::~VTCoreDataManager() = default;

void VTCoreDataManager::setModelName(const std::string& name) { gModelName = name; }
const std::string& VTCoreDataManager::modelName() { return gModelName; }

VTCoreDataManager& VTCoreDataManager::sharedManager() {
  return base::sharedManager<VTCoreDataManager>([] { return new VTCoreDataManager(); });
}

void VTCoreDataManager::setStoreFailureHandler(std::function<void()> handler) {
  gFailureHandler = std::move(handler);
  // A store that failed before anyone listened is told now.
  if (auto shared = base::existingSharedManager<VTMyDataManager>()) shared->tellStoreFailure();
  if (auto shared = base::existingSharedManager<VTCoreDataManager>()) shared->tellStoreFailure();
}

void VTCoreDataManager::tellStoreFailure() {
  if (!openFailed_ || failureTold_ || !gFailureHandler) return;
  failureTold_ = true;
  const auto handler = gFailureHandler;
  handler();
}

std::string VTCoreDataManager::dataEntityForList(const std::string& listEntity) {
  const EntitySpec* s = specFor(listEntity);
  return s ? s->dataEntity : "";
}

bool VTCoreDataManager::isListEntity(const std::string& entity) {
  const EntitySpec* s = specFor(entity);
  return s && s->kind != Kind::Data;
}

const std::vector<std::string>& VTCoreDataManager::entityNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& s : specs()) n.push_back(s.name);
    return n;
  }();
  return names;
}

std::string VTCoreDataManager::applicationDocumentsDirectory() const { return base::Paths::documents(); }

std::string VTCoreDataManager::storePath() const {
  return base::Paths::join(applicationDocumentsDirectory(), gModelName + ".sqlite");
}

// ---- The store ------------------------------------------------------------------

bool VTCoreDataManager::isStoreOpen() { return ensureStore(); }

bool VTCoreDataManager::ensureStore() {
  if (opened_) return db_ != nullptr;
  opened_ = true;
  base::Paths::ensureContainer();
  std::string error;
  db_ = base::sql::Database::open(storePath(), base::sql::Database::Mode::ReadWriteCreate, &error);
  bool ok = db_ != nullptr;
  if (ok) {
    auto version = db_->prepare("PRAGMA user_version");
    ok = version && version->step();
    std::int64_t v = ok ? version->int64(0) : -1;
    // A store written by a later model cannot be read by this one.
    if (ok && v > kModelVersion) ok = false;
    if (ok && !db_->quickCheck()) {
      db_.reset();
      db_ = rebuildDamagedStore(&error);
      ok = db_ != nullptr;
      v = kModelVersion;
    }
    if (ok) {
      for (const auto& s : specs()) ok = ok && db_->exec(createSql(s));
      if (ok && v == 0) ok = db_->exec("PRAGMA user_version = " + std::to_string(kModelVersion));
    }
    if (!ok && db_) error = db_->lastError();
  }
  if (!ok) {
    base::Log::debug() << "object store cannot be opened: " << error;
    db_.reset();
    openFailed_ = true;
    tellStoreFailure();
    return false;
  }
  return true;
}

// SQLite may take an insert into a damaged page and report success while
// the row can never be read again. So a store that fails the quick check is
// not written to: the rows that still read are copied into a new file that
// takes its place, and the damaged one is kept beside it (<store>.damaged)
// for a later look.
std::unique_ptr<base::sql::Database> VTCoreDataManager::rebuildDamagedStore(std::string* error) {
  using base::sql::Database;
  const std::string path = storePath();
  const std::string rebuilt = path + ".rebuilt";
  const std::string aside = path + ".damaged";
  base::files::remove(rebuilt);
  base::files::remove(rebuilt + "-journal");
  {
    auto db = Database::open(rebuilt, Database::Mode::ReadWriteCreate, error);
    if (!db) return nullptr;
    bool ok = db->exec("PRAGMA user_version = " + std::to_string(kModelVersion));
    for (const auto& s : specs()) ok = ok && db->exec(createSql(s));
    auto attach = db->prepare("ATTACH DATABASE ? AS damaged");
    if (!ok || !attach) {
      if (error) *error = db->lastError();
      return nullptr;
    }
    attach->bind(1, path);
    attach->step();
    std::size_t kept = 0;
    base::sql::Transaction tx(*db);
    for (const auto& s : specs()) {
      // Row by row: a row in a broken page fails alone, and reading stops
      // where the table's pages cannot be followed any further.
      std::vector<std::int64_t> ids;
      auto read = db->prepare("SELECT id FROM damaged." + quoted(s.name));
      while (read && read->step()) ids.push_back(read->int64(0));
      const std::string columns = columnList(s);
      auto copy = db->prepare("INSERT OR IGNORE INTO main." + quoted(s.name) + " (" + columns + ") SELECT " + columns +
                              " FROM damaged." + quoted(s.name) + " WHERE id = ?");
      for (std::size_t i = 0; copy && i < ids.size(); ++i) {
        copy->reset();
        copy->bind(1, ids[i]);
        copy->step();
        if (!copy->failed()) kept += static_cast<std::size_t>(db->changes());
      }
    }
    if (!tx.commit()) {
      if (error) *error = db->lastError();
      return nullptr;
    }
    base::Log::debug() << "object store damaged: " << kept << " rows kept, the damaged file is " << aside;
  }
  for (const char* suffix : {"", "-journal"}) base::files::remove(aside + suffix);
  if (!base::files::rename(path, aside) || !base::files::rename(rebuilt, path)) {
    if (error) *error = "the rebuilt store cannot take the damaged one's place";
    return nullptr;
  }
  return Database::open(path, Database::Mode::ReadWrite, error);
}

std::shared_ptr<VTStoredObject> VTCoreDataManager::makeObject(const std::string& entity) {
  const EntitySpec* s = specFor(entity);
  std::shared_ptr<VTStoredObject> o;
  switch (s ? s->kind : Kind::Data) {
    case Kind::Condition: o = std::make_shared<VTTransitConditionObject>(); break;
    case Kind::TransitResult: o = std::make_shared<VTTransitResultObject>(); break;
    case Kind::Timetable: o = std::make_shared<VTTimetableResultObject>(); break;
    case Kind::BusTimetable: o = std::make_shared<VTBusTimetableResultObject>(); break;
    case Kind::Data: o = std::make_shared<VTResultDataObject>(); break;
  }
  o->entity_ = entity;
  o->context_ = this;
  return o;
}

VTCoreDataManager::EntityCache& VTCoreDataManager::cache(const std::string& entity) {
  EntityCache& c = caches_[entity];
  if (c.loaded) return c;
  c.loaded = true;
  // Objects inserted before the first fetch stay in the list.
  ObjectArray pendingInserts = std::move(c.objects);
  c.objects.clear();
  const EntitySpec* def = specFor(entity);
  if (!def || !ensureStore()) {
    c.objects = std::move(pendingInserts);
    return c;
  }
  const auto& cols = columnsOf(def->kind);
  std::string sql = "SELECT id";
  for (const auto& col : cols) sql += ", " + quoted(col.name);
  if (hasResult(def->kind)) sql += ", result";
  if (def->kind == Kind::Data) sql += ", parent";
  sql += " FROM " + quoted(def->name) + " ORDER BY id";
  auto st = db_->prepare(sql);
  while (st && st->step()) {
    std::int64_t id = st->int64(0);
    std::shared_ptr<VTStoredObject> o;
    auto key = std::make_pair(entity, id);
    if (auto it = identity_.find(key); it != identity_.end()) o = it->second.lock();
    if (!o) {
      o = makeObject(entity);
      o->id_ = id;
      identity_[key] = o;
    }
    o->values_ = base::Value::dictionary();
    o->deleted_ = o->inserted_ = o->changed_ = false;
    o->context_ = this;
    int i = 1;
    for (const auto& col : cols) {
      if (!st->isNull(i)) {
        switch (col.type) {
          case ColumnType::Text: o->values_.set(col.name, st->text(i)); break;
          case ColumnType::Blob: {
            std::string b = st->blob(i);
            o->values_.set(col.name, base::Value::data(b.data(), b.size()));
            break;
          }
          case ColumnType::Integer: o->values_.set(col.name, st->int64(i)); break;
          case ColumnType::Date: o->values_.set(col.name, base::Date(st->real(i))); break;
        }
      }
      ++i;
    }
    if (hasResult(def->kind)) {
      auto* m = base::downcast<VTManagedObject>(o.get());
      m->resultId_ = st->isNull(i) ? 0 : st->int64(i);
      m->result_.reset();
    }
    if (def->kind == Kind::Data) {
      auto* d = base::downcast<VTResultDataObject>(o.get());
      d->parentId_ = st->isNull(i) ? 0 : st->int64(i);
      d->dataLoaded_ = false;  // the document is read on first use
    }
    c.objects.push_back(o);
    // The largest id leaves no next one above it (newId finds a free one).
    nextId_[entity] = std::max(nextId_[entity], id < kLastId ? id + 1 : kLastId);
  }
  if (def->kind != Kind::Data) renumberPositions(c.objects);
  for (auto& o : pendingInserts) c.objects.push_back(o);
  return c;
}

// A list's positions number it 0, 1, 2 ... in its order, and a new entry
// takes the next one. A store damaged or written by another program may hold
// gaps, repeats or extreme values: the list keeps the order they give (equal
// ones by id) and is numbered again, written with the next save, so that an
// entry added later still stands above all the others.
void VTCoreDataManager::renumberPositions(const ObjectArray& objects) {
  ObjectArray ordered = objects;
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    return a->valueForKey("position").intValue() < b->valueForKey("position").intValue();
  });
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    VTStoredObject& o = *ordered[i];
    const auto position = static_cast<std::int64_t>(i);
    if (o.values_["position"].isInteger() && o.values_["position"].intValue() == position) continue;
    // Not a change of the user's: the entry's update time stays.
    o.values_.set("position", position);
    objectDidChange(o);
  }
}

std::int64_t VTCoreDataManager::newId(const std::string& entity) {
  std::int64_t& next = nextId_[entity];
  if (next < 1) next = 1;
  if (next < kLastId) return next++;
  // The ids of a damaged store ran up to the largest: the lowest one free.
  std::set<std::int64_t> used;
  for (const auto& o : cache(entity).objects) used.insert(o->objectId());
  for (const auto& o : deleted_) {
    if (o->entityName() == entity) used.insert(o->objectId());
  }
  std::int64_t id = 1;
  while (used.count(id)) ++id;
  return id;
}

void VTCoreDataManager::loadData(VTResultDataObject& object) {
  if (!db_ || object.objectId() == 0) return;
  auto st = db_->prepare("SELECT data FROM " + quoted(object.entityName().c_str()) + " WHERE id = ?");
  if (!st) return;
  st->bind(1, object.objectId());
  if (st->step() && !st->isNull(0)) {
    std::string b = st->blob(0);
    object.values_.set("data", base::Value::data(b.data(), b.size()));
  }
}

std::shared_ptr<VTStoredObject> VTCoreDataManager::objectWithId(const std::string& entity, std::int64_t id) {
  for (const auto& o : cache(entity).objects) {
    if (o->objectId() == id) return o;
  }
  return nullptr;
}

void VTCoreDataManager::objectDidChange(VTStoredObject& object) {
  if (object.inserted_ || object.deleted_ || object.changed_) return;
  object.changed_ = true;
  changed_.push_back(object.shared_from_this());
}

bool VTCoreDataManager::hasChanges() const { return !inserted_.empty() || !deleted_.empty() || !changed_.empty(); }

// ---- Fetching ---------------------------------------------------------------

std::int64_t VTCoreDataManager::countForEntityNmae(const std::string& entity) {
  if (!ensureStore()) return 0;
  return static_cast<std::int64_t>(cache(entity).objects.size());
}

std::int64_t VTCoreDataManager::countForEntityNmae(const std::string& entity, const VTPredicate& predicate) {
  return static_cast<std::int64_t>(arrayForEntityhNmae(entity, "position", true, predicate).size());
}

VTCoreDataManager::ObjectArray VTCoreDataManager::arrayForEntityhNmae(const std::string& entity,
                                                                      const std::string& sortKey, bool ascending) {
  if (!ensureStore()) return {};
  ObjectArray out = cache(entity).objects;
  std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
    int c = compareValues(a->valueForKey(sortKey), b->valueForKey(sortKey));
    return ascending ? c < 0 : c > 0;
  });
  return out;
}

VTCoreDataManager::ObjectArray VTCoreDataManager::arrayForEntityhNmae(const std::string& entity,
                                                                      const std::string& sortKey, bool ascending,
                                                                      const VTPredicate& predicate) {
  ObjectArray all = arrayForEntityhNmae(entity, sortKey, ascending);
  ObjectArray out;
  for (const auto& o : all) {
    auto* dataObject = dynamic_cast<VTResultDataObject*>(o.get());
    const base::Value& v = predicate.key == "data" && dataObject ? dataObject->data() : o->valueForKey(predicate.key);
    if (v == predicate.value) out.push_back(o);
  }
  return out;
}

// ---- Changing -------------------------------------------------------------------

std::shared_ptr<VTStoredObject> VTCoreDataManager::insertNewObjectForEntityForName(const std::string& entity) {
  if (!specFor(entity)) return nullptr;
  EntityCache& c = cache(entity);
  auto o = makeObject(entity);
  o->id_ = newId(entity);
  o->inserted_ = true;
  identity_[{entity, o->id_}] = o;
  c.objects.push_back(o);
  inserted_.push_back(o);
  if (auto* m = dynamic_cast<VTManagedObject*>(o.get())) {
    m->values_.set("position", static_cast<std::int64_t>(c.objects.size()) - 1);
  }
  return o;
}

void VTCoreDataManager::removeFromCache(const std::shared_ptr<VTStoredObject>& object) {
  auto& objs = cache(object->entityName()).objects;
  objs.erase(std::remove(objs.begin(), objs.end(), object), objs.end());
}

void VTCoreDataManager::deleteFromContext(const std::shared_ptr<VTStoredObject>& object) {
  if (!object || object->deleted_ || object->context_ != this) return;
  removeFromCache(object);
  object->deleted_ = true;
  if (object->inserted_) {
    object->inserted_ = false;
    inserted_.erase(std::remove(inserted_.begin(), inserted_.end(), object), inserted_.end());
    identity_.erase({object->entityName(), object->objectId()});
  } else {
    deleted_.push_back(object);
  }
}

void VTCoreDataManager::deleteObject(const std::shared_ptr<VTStoredObject>& object) {
  if (!object || object->deleted_) return;
  if (auto* m = dynamic_cast<VTManagedObject*>(object.get())) {
    ObjectArray list = arrayForEntityhNmae(object->entityName(), "position", true);
    for (std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(m->position() + 1, 0)); i < list.size(); ++i) {
      base::downcast<VTManagedObject>(*list[i]).setPosition(static_cast<std::int64_t>(i) - 1);
    }
  }
  deleteFromContext(object);
}

void VTCoreDataManager::deleteObjects(const ObjectArray& objects) {
  std::vector<std::string> entities;
  for (const auto& o : objects) {
    if (!o || o->deleted_) continue;
    if (std::find(entities.begin(), entities.end(), o->entityName()) == entities.end()) entities.push_back(o->entityName());
    deleteFromContext(o);
  }
  for (const auto& entity : entities) {
    if (!isListEntity(entity)) continue;
    ObjectArray list = arrayForEntityhNmae(entity, "position", true);
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto& m = base::downcast<VTManagedObject>(*list[i]);
      if (m.position() != static_cast<std::int64_t>(i)) m.setPosition(static_cast<std::int64_t>(i));
    }
  }
}

void VTCoreDataManager::movePositionFromObject(const std::shared_ptr<VTStoredObject>& moved,
                                               const std::shared_ptr<VTStoredObject>& target) {
  auto* a = dynamic_cast<VTManagedObject*>(moved.get());
  auto* b = dynamic_cast<VTManagedObject*>(target.get());
  if (!a || !b || moved->entityName() != target->entityName()) return;
  ObjectArray list = arrayForEntityhNmae(moved->entityName(), "position", true);
  auto from = std::find(list.begin(), list.end(), moved);
  auto to = std::find(list.begin(), list.end(), target);
  if (from == list.end() || to == list.end()) return;
  std::size_t fromIndex = static_cast<std::size_t>(from - list.begin());
  std::size_t toIndex = static_cast<std::size_t>(to - list.begin());
  std::size_t low = std::min(fromIndex, toIndex), high = std::max(fromIndex, toIndex);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(fromIndex));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(toIndex), moved);
  for (std::size_t i = low; i <= high; ++i) base::downcast<VTManagedObject>(*list[i]).setPosition(static_cast<std::int64_t>(i));
}

// ---- Saving -----------------------------------------------------------------------

bool VTCoreDataManager::writePending() {
  base::sql::Transaction tx(*db_);
  if (!tx.ok()) return false;
  for (const auto& o : deleted_) {
    auto st = db_->prepare("DELETE FROM " + quoted(o->entityName().c_str()) + " WHERE id = ?");
    if (!st) return false;
    st->bind(1, o->objectId());
    st->step();
    if (st->failed()) return false;
  }
  auto write = [&](const std::shared_ptr<VTStoredObject>& o) {
    if (o->deleted_) return true;
    const EntitySpec* def = specFor(o->entityName());
    const auto& cols = columnsOf(def->kind);
    std::string sql = "INSERT OR REPLACE INTO " + quoted(def->name) + " (id";
    std::string marks = "?";
    for (const auto& c : cols) {
      sql += ", " + quoted(c.name);
      marks += ", ?";
    }
    if (hasResult(def->kind)) {
      sql += ", result";
      marks += ", ?";
    }
    if (def->kind == Kind::Data) {
      sql += ", data, parent";
      marks += ", ?, ?";
    }
    auto st = db_->prepare(sql + ") VALUES (" + marks + ")");
    if (!st) return false;
    st->bind(1, o->objectId());
    int i = 2;
    for (const auto& c : cols) {
      const base::Value& v = o->values_[c.name];
      if (v.isAbsent()) {
        st->bindNull(i);
      } else {
        switch (c.type) {
          case ColumnType::Text: st->bind(i, v.text()); break;
          case ColumnType::Blob: {
            const auto& b = v.bytes();
            st->bindBlob(i, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
            break;
          }
          case ColumnType::Integer: st->bind(i, v.intValue()); break;
          case ColumnType::Date: st->bind(i, v.date().secondsSince1970()); break;
        }
      }
      ++i;
    }
    if (hasResult(def->kind)) {
      auto& m = base::downcast<VTManagedObject>(*o);
      auto r = m.result_;
      std::int64_t rid = r ? r->objectId() : m.resultId_;
      if (rid) {
        st->bind(i, rid);
      } else {
        st->bindNull(i);
      }
    }
    if (def->kind == Kind::Data) {
      auto& d = static_cast<VTResultDataObject&>(*o);
      d.data();  // a replaced row must keep its document
      const auto& b = d.values_["data"].bytes();
      if (d.values_["data"].isAbsent()) {
        st->bindNull(i);
      } else {
        st->bindBlob(i, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
      }
      auto p = d.parent();
      std::int64_t pid = p ? p->objectId() : d.parentId_;
      if (pid) {
        st->bind(i + 1, pid);
      } else {
        st->bindNull(i + 1);
      }
    }
    st->step();
    return !st->failed();
  };
  for (const auto& o : inserted_) {
    if (!write(o)) return false;
  }
  for (const auto& o : changed_) {
    if (!o->inserted_ && !write(o)) return false;
  }
  return tx.commit();
}

bool VTCoreDataManager::saveContext() {
  if (!hasChanges()) return true;
  if (!ensureStore()) return false;
  if (!writePending()) {
    base::Log::debug() << "object store save failed: " << db_->lastError();
    rollback();
    return false;
  }
  for (const auto& o : inserted_) o->inserted_ = false;
  for (const auto& o : changed_) o->changed_ = false;
  for (const auto& o : deleted_) identity_.erase({o->entityName(), o->objectId()});
  inserted_.clear();
  changed_.clear();
  deleted_.clear();
  return true;
}

void VTCoreDataManager::rollback() {
  // Objects made since the last save are gone; objects deleted since then
  // come back; every held object shows its stored values again.
  for (const auto& o : inserted_) {
    o->inserted_ = false;
    o->deleted_ = true;
    identity_.erase({o->entityName(), o->objectId()});
  }
  for (const auto& o : changed_) o->changed_ = false;
  for (const auto& o : deleted_) o->deleted_ = false;
  inserted_.clear();
  changed_.clear();
  deleted_.clear();
  std::vector<std::string> loaded;
  for (auto& [entity, c] : caches_) {
    if (c.loaded) loaded.push_back(entity);
    c.loaded = false;
    c.objects.clear();
  }
  nextId_.clear();
  for (const auto& entity : loaded) cache(entity);
}
