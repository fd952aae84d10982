#include "Model/VTCoreDataManager.h"

#include <algorithm>
#include <limits>
#include <optional>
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
#include "Model/VTStoreSalvage.h"
#include "Model/VTStoreSchema.h"
#include "Model/VTTimetableResultObject.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultObject.h"

namespace {

using VTStoreSchema::ColumnType;
using VTStoreSchema::Kind;
using VTStoreSchema::columnsOf;
using VTStoreSchema::hasResult;
using VTStoreSchema::quoted;
using EntitySpec = VTStoreSchema::Entity;

const std::vector<EntitySpec>& specs() { return VTStoreSchema::entities(); }
const EntitySpec* specFor(const std::string& entity) { return VTStoreSchema::entityNamed(entity); }

std::string gModelName = "VeloraTransit";
std::function<void(const VTStoreProblem&)> gFailureHandler;



int compareValues(const base::Value& a, const base::Value& b) {
  if (a.isString() || b.isString()) return a.text().compare(b.text());
  if (a.isDate() || b.isDate()) {
    double x = a.date().secondsSince1970(), y = b.date().secondsSince1970();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  double x = a.doubleValue(), y = b.doubleValue();
  return x < y ? -1 : x > y ? 1 : 0;
}

// Whether every table of this model is there with its checksum column, as
// at nearly every open: then none of the statements that make them or bring
// them up would change anything. From the schema the connection read: asked
// through a statement, each table's columns took a statement of their own.
bool hasEveryTable(base::sql::Database& db) {
  for (const auto& s : specs()) {
    if (!db.hasColumn(s.name, VTStoreSchema::kChecksumColumn)) return false;
  }
  return true;
}

}  // namespace

// ---- Shared state ------------------------------------------------------------

const char* VTStoreAlert::listTitle(const std::string& listEntity) {
  static const std::map<std::string, const char*> titles{
      {"TransitConditionHistory", "検索条件の履歴"},       {"TransitConditionBookmark", "保存した検索条件"},
      {"TransitResultHistory", "検索結果の履歴"},          {"TransitResultBookmark", "保存した検索結果"},
      {"TimetableResultHistory", "時刻表の履歴"},          {"TimetableResultBookmark", "保存した時刻表"},
      {"BusTimetableResultHistory", "バス時刻表の履歴"},   {"BusTimetableResultBookmark", "保存したバス時刻表"},
  };
  const auto it = titles.find(listEntity);
  return it == titles.end() ? "" : it->second;
}

std::string VTStoreAlert::message(const VTStoreProblem& problem) {
  switch (problem.kind) {
    case VTStoreProblem::Kind::Unreadable: return kMessage;
    case VTStoreProblem::Kind::DiskFull: return kDiskFullMessage;
    case VTStoreProblem::Kind::BegunAnew: return kBegunAnewMessage;
    case VTStoreProblem::Kind::Salvaged: break;
  }
  std::string text = kSalvagedMessage;
  for (const auto& list : problem.lists) text += std::string("\n・") + listTitle(list);
  return text;
}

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

void VTCoreDataManager::setStoreFailureHandler(std::function<void(const VTStoreProblem&)> handler) {
  gFailureHandler = std::move(handler);
  // A store that failed before anyone listened is told now.
  if (auto shared = base::existingSharedManager<VTMyDataManager>()) shared->tellStoreFailure();
  if (auto shared = base::existingSharedManager<VTCoreDataManager>()) shared->tellStoreFailure();
}

void VTCoreDataManager::tellStoreFailure() {
  if (!problem_ || failureTold_ || !gFailureHandler) return;
  failureTold_ = true;
  const auto handler = gFailureHandler;
  handler(*problem_);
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
  Health health = openStore(&error);
  if (health == Health::Damaged) health = salvageStore(&error);
  switch (health) {
    case Health::Good: return true;
    case Health::LaterModel: problem_ = VTStoreProblem{VTStoreProblem::Kind::Unreadable, {}}; break;
    case Health::DiskFull: problem_ = VTStoreProblem{VTStoreProblem::Kind::DiskFull, {}}; break;
    case Health::Damaged:
    case Health::Unreadable: problem_ = VTStoreProblem{VTStoreProblem::Kind::Unreadable, {}}; break;
  }
  base::Log::debug() << "object store cannot be opened: " << error;
  db_.reset();
  tellStoreFailure();
  return false;
}

// Opens the file in place and tells whether it can serve: it reads as a
// store (SQLite's quick check), of this model or an earlier one, its tables
// are there (made or brought up to this model), and every row that carries a
// checksum matches it.
VTCoreDataManager::Health VTCoreDataManager::openStore(std::string* error) {
  using base::sql::Database;
  db_ = Database::open(storePath(), Database::Mode::ReadWriteCreate, error);
  // A store that cannot even be made (its folder neither: a full disk at the
  // first launch) is no damage of a file.
  if (!db_) return base::files::exists(storePath()) ? Health::Damaged : Health::DiskFull;
  // The reads below take the file's lock once, not once per statement (each
  // costs a lock, an unlock and a look for a journal).
  std::optional<base::sql::Transaction> reading(std::in_place, *db_);
  auto version = db_->prepare("PRAGMA user_version");
  if (!version || !version->step()) {
    *error = db_->lastError();
    return Health::Damaged;
  }
  const std::int64_t v = version->int64(0);
  version.reset();
  if (!db_->quickCheck()) {
    *error = "the quick check failed";
    return Health::Damaged;
  }
  // A store written by a later model cannot be read by this one.
  if (v > kModelVersion) {
    *error = "a store of model " + std::to_string(v);
    return Health::LaterModel;
  }
  const bool incomplete = v == 0 || !hasEveryTable(*db_);
  reading.reset();
  bool ok = true;
  bool diskFull = false;
  if (incomplete) {
    base::sql::Transaction tx(*db_);
    ok = tx.ok();
    for (const auto& s : specs()) ok = ok && db_->exec(createSql(s)) && addChecksumColumn(*db_, s);
    if (ok && v == 0) ok = db_->exec("PRAGMA user_version = " + std::to_string(kModelVersion));
    ok = ok && tx.commit();
    // Read before the rollback answers for itself.
    if (!ok) {
      *error = db_->lastError();
      diskFull = db_->lastErrorWasDiskFull();
    }
  }
  if (!ok) return diskFull ? Health::DiskFull : Health::Unreadable;
  if (!checkRows(error)) return Health::Damaged;
  return Health::Good;
}

// Tables of stores written before rows carried checksums get the column; the
// rows they hold stay as they are until checkRows() gives them one.
bool VTCoreDataManager::addChecksumColumn(base::sql::Database& db, const EntitySpec& s) {
  // Names are one in either case to SQLite: a column already there in
  // another case would make the addition fail.
  if (db.hasColumn(s.name, VTStoreSchema::kChecksumColumn)) return true;
  return db.exec("ALTER TABLE " + quoted(s.name) + " ADD COLUMN " + quoted(VTStoreSchema::kChecksumColumn) + " BLOB");
}

// Every row against its checksum: false at the first that does not match, or
// when a table does not read to its end. Rows without one get one (those of
// earlier versions), so that damage to them is found from now on; should
// that not be written (a full disk), they are read as they are.
bool VTCoreDataManager::checkRows(std::string* error) {
  std::vector<std::pair<const EntitySpec*, std::int64_t>> unchecked;
  // Read under one lock; ended (nothing to undo) before the checksums are written.
  std::optional<base::sql::Transaction> reading(std::in_place, *db_);
  for (const auto& s : specs()) {
    auto st = db_->prepare("SELECT " + VTStoreSchema::columnList(s) + ", " + quoted(VTStoreSchema::kChecksumColumn) +
                           " FROM " + quoted(s.name));
    if (!st) {
      *error = db_->lastError();
      return false;
    }
    const int checksumAt = VTStoreSchema::columnCount(s);
    while (st->step()) {
      if (st->isNull(checksumAt)) {
        if (VTStoreSchema::rowReadsAsNothing(s, *st)) {
          *error = "row " + std::to_string(st->int64(0)) + " of " + s.name + " reads as nothing";
          return false;
        }
        unchecked.emplace_back(&s, st->int64(0));
      } else if (!VTStoreSchema::rowMatchesChecksum(s, *st)) {
        *error = "row " + std::to_string(st->int64(0)) + " of " + s.name + " fails its checksum";
        return false;
      }
    }
    if (st->failed()) {
      *error = st->error();
      return false;
    }
  }
  reading.reset();
  if (unchecked.empty()) return true;
  base::sql::Transaction tx(*db_);
  for (const auto& [s, id] : unchecked) {
    auto row = db_->prepare("SELECT " + VTStoreSchema::columnList(*s) + " FROM " + quoted(s->name) + " WHERE id = ?1");
    auto put = db_->prepare("UPDATE " + quoted(s->name) + " SET " + quoted(VTStoreSchema::kChecksumColumn) +
                            " = ?1 WHERE id = ?2");
    if (!row || !put) return true;
    row->bind(1, id);
    if (!row->step()) return true;
    put->bindBlob(1, VTStoreSchema::checksumOfRow(*s, *row)).bind(2, id);
    put->step();
    if (put->failed()) return true;
  }
  if (!tx.commit()) base::Log::debug() << "object store: checksums not written: " << db_->lastError();
  return true;
}

// SQLite may take an insert into a damaged page and report success while
// the row can never be read again, and a changed byte inside a row reads
// without an error. So a store that fails the quick check or a checksum is
// not written to: what still reads is copied into a new file that takes its
// place, and the damaged one is kept beside it (<store>.damaged) for a later
// look. The user is told what could not be kept.
VTCoreDataManager::Health VTCoreDataManager::salvageStore(std::string* error) {
  using base::sql::Database;
  using Outcome = VTStoreSalvage::Result::Outcome;
  db_.reset();
  const std::string path = storePath();
  const std::string rebuilt = path + ".rebuilt";
  const std::string aside = path + ".damaged";
  const VTStoreSalvage::Result salvaged = VTStoreSalvage::salvage(path, rebuilt, kModelVersion);
  auto removeRebuilt = [&] {
    base::files::remove(rebuilt);
    base::files::remove(rebuilt + "-journal");
  };
  switch (salvaged.outcome) {
    case Outcome::Salvaged:
    case Outcome::BegunAnew: break;
    case Outcome::NothingFound:
      removeRebuilt();
      *error = "no table of the store reads";
      return Health::Unreadable;
    case Outcome::DiskFull:
      removeRebuilt();
      *error = salvaged.error;
      return Health::DiskFull;
    case Outcome::Failed:
      removeRebuilt();
      *error = salvaged.error;
      return Health::Unreadable;
  }
  for (const char* suffix : {"", "-journal"}) base::files::remove(aside + suffix);
  base::files::rename(path + "-journal", aside + "-journal");
  if (!base::files::rename(path, aside) || !base::files::rename(rebuilt, path)) {
    removeRebuilt();
    *error = "the rebuilt store cannot take the damaged one's place";
    return Health::Unreadable;
  }
  base::Log::debug() << "object store damaged: " << salvaged.rowsKept << " rows kept, the damaged file is " << aside;
  const Health reopened = openStore(error);
  if (reopened != Health::Good) return reopened == Health::Damaged ? Health::Unreadable : reopened;
  if (salvaged.outcome == Outcome::BegunAnew) {
    problem_ = VTStoreProblem{VTStoreProblem::Kind::BegunAnew, salvaged.damagedLists};
  } else if (!salvaged.damagedLists.empty()) {
    problem_ = VTStoreProblem{VTStoreProblem::Kind::Salvaged, salvaged.damagedLists};
  }
  tellStoreFailure();
  return Health::Good;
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
    std::string marks = "?";
    for (int n = 1; n <= VTStoreSchema::columnCount(*def); ++n) marks += ", ?";
    auto st = db_->prepare("INSERT OR REPLACE INTO " + quoted(def->name) + " (" + VTStoreSchema::columnList(*def) +
                           ", " + quoted(VTStoreSchema::kChecksumColumn) + ") VALUES (" + marks + ")");
    if (!st) return false;
    // Each value goes to the statement and, as SQLite keeps it, into the
    // row's checksum.
    VTStoreSchema::RowChecksum sum(def->name);
    int i = 1;
    auto null = [&] {
      st->bindNull(i++);
      sum.addNull();
    };
    auto integer = [&](std::int64_t v) {
      st->bind(i++, v);
      sum.addInteger(v);
    };
    auto blob = [&](const base::Bytes& b) {
      const std::string_view bytes(reinterpret_cast<const char*>(b.data()), b.size());
      st->bindBlob(i++, bytes);
      sum.addBlob(bytes);
    };
    integer(o->objectId());
    for (const auto& c : cols) {
      const base::Value& v = o->values_[c.name];
      if (v.isAbsent()) {
        null();
        continue;
      }
      switch (c.type) {
        case ColumnType::Text: {
          const std::string text = v.text();
          st->bind(i++, text);
          sum.addText(text);
          break;
        }
        case ColumnType::Blob: blob(v.bytes()); break;
        case ColumnType::Integer: integer(v.intValue()); break;
        case ColumnType::Date: {
          const double seconds = v.date().secondsSince1970();
          st->bind(i++, seconds);
          sum.addReal(seconds);
          break;
        }
      }
    }
    if (hasResult(def->kind)) {
      auto& m = base::downcast<VTManagedObject>(*o);
      auto r = m.result_;
      const std::int64_t rid = r ? r->objectId() : m.resultId_;
      if (rid) {
        integer(rid);
      } else {
        null();
      }
    }
    if (def->kind == Kind::Data) {
      auto& d = static_cast<VTResultDataObject&>(*o);
      d.data();  // a replaced row must keep its document
      if (d.values_["data"].isAbsent()) {
        null();
      } else {
        blob(d.values_["data"].bytes());
      }
      auto p = d.parent();
      const std::int64_t pid = p ? p->objectId() : d.parentId_;
      if (pid) {
        integer(pid);
      } else {
        null();
      }
    }
    st->bindBlob(i, sum.finish());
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
