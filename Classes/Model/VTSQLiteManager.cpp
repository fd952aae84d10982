#include "Model/VTSQLiteManager.h"

#include <algorithm>
#include <limits>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory_resource>
#include <numbers>
#include <string_view>
#include <unordered_set>

#include "Base/Calendar.h"
#include "Base/DateFormatter.h"
#include "Base/Files.h"
#include "Base/Log.h"
#include "Base/SharedManager.h"
#include "Base/Sqlite.h"
#include "Base/SystemInfo.h"
#include "Base/Text.h"
#include "Base/Url.h"
#include "BuildSettings.h"
#include "Model/VTDailyCheck.h"
#include "Model/VTDatabaseArchive.h"
#include "Model/VTStationRecord.h"
#include "Network/VTAccountVeloraManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTGatewayRequest.h"
#include "Network/VTNetworkManager.h"
#include "Services/Location.h"

namespace {

constexpr double kDaySeconds = 86400.0;

// The main reading: the text before the first ";".
std::string mainReading(const std::string& ruby) { return ruby.substr(0, ruby.find(';')); }
std::string_view mainReading(std::string_view ruby) { return ruby.substr(0, ruby.find(';')); }

std::int64_t leadingInt(const std::string& s) { return base::leadingInteger(s); }
std::int64_t intOf(const base::Value& v) { return v.intValue(); }

// Weekday 0 (Sunday) .. 6 (Saturday) of the Gregorian calendar in the device zone.
int gregorianWeek(base::Date date) { return base::calendar::components(date).weekday - 1; }

std::string yearMonth(base::Date d) { return base::formatDate(d, "yyyyMM"); }
std::string dayOfMonth(base::Date d) { return base::formatDate(d, "dd"); }

base::Value stationRecord(const base::sql::Statement& s) {
  // Columns: name, ruby, code, latitude, longitude.
  return VTStationRecord::make(s.text(0), mainReading(s.text(1)), s.text(2), s.text(3), s.text(4));
}

// A position a map can show: finite, on the globe and not the 0/0 of a missing one.
bool isPosition(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
         std::fabs(longitude) <= 180 && !(latitude == 0 && longitude == 0);
}

}  // namespace

const std::vector<std::string>& VTSQLiteManager::requiredTables() {
  static const std::vector<std::string> tables = {"station",     "diainfo",  "diainfo_company",
                                                  "rosen_direction", "rosen_color", "calendar",
                                                  "revision",    "travel_station", "option_service"};
  return tables;
}

// ---- Life cycle ------------------------------------------------------------

VTSQLiteManager::VTSQLiteManager(std::string databasePath) : databasePath_(std::move(databasePath)) {}

VTSQLiteManager::~VTSQLiteManager() { closeSQL(); }

VTSQLiteManager& VTSQLiteManager::sharedManager() {
  return base::sharedManager<VTSQLiteManager>([] {
    auto dir = getApplicationSupportDirectory().value_or(base::Paths::applicationSupport());
    auto* manager = new VTSQLiteManager(base::Paths::join(dir, kDatabaseFileName));
    manager->openSQL();
    return manager;
  });
}

std::shared_ptr<VTSQLiteManager> VTSQLiteManager::create(const std::string& databasePath) {
  std::shared_ptr<VTSQLiteManager> manager(new VTSQLiteManager(databasePath));
  manager->openSQL();
  return manager;
}

bool VTSQLiteManager::addSkipBackupAttributeToItemAtURL(const std::string& path) {
  return base::files::setExcludedFromBackup(path, true);
}

bool VTSQLiteManager::addSkipBackupAttributeToItemAtURLOldVer(const std::string& path) {
  // Older systems only know the extended attribute; our file layer writes the
  // same marker either way.
  return base::files::setExcludedFromBackup(path, true);
}

std::optional<std::string> VTSQLiteManager::getApplicationSupportDirectory() {
  const std::string path = base::Paths::applicationSupport();
  if (base::files::exists(path)) return path;
  if (!base::files::createDirectory(path)) {
    // The container's Library folder may not exist yet on a first launch.
    base::Paths::ensureContainer();
    if (!base::files::createDirectory(path)) return std::nullopt;
  }
  const std::string version = base::system::version();
  bool marked = true;
  if (version == "5.0.1") {
    marked = addSkipBackupAttributeToItemAtURLOldVer(path);
  } else if (version != "5.0") {
    marked = addSkipBackupAttributeToItemAtURL(path);
  }
  if (!marked) return std::nullopt;
  return path;
}

bool VTSQLiteManager::openSQL() {
  closeSQL();
  // Read-only: an absent file stays absent instead of becoming an empty
  // database that hides the missing install.
  db_ = base::sql::Database::open(databasePath_, base::sql::Database::Mode::ReadOnly);
  // Nothing writes the file in place (a new one is renamed over it), so the
  // connection keeps its read lock instead of taking and dropping it, and
  // checking the file for changes, around every statement: about ten system
  // calls each, several times what a station search itself costs. For the
  // same reason its tables never change while it is open, and it keeps its
  // statements for their next use (prepareCached): preparing them was most
  // of a picker keystroke's search.
  if (db_) db_->exec("PRAGMA locking_mode = EXCLUSIVE");
  return db_ != nullptr;
}

void VTSQLiteManager::closeSQL() {
  db_.reset();
  alternateKeys_ = AlternateKeys::Unknown;
}

// ---- Stations --------------------------------------------------------------

base::Value VTSQLiteManager::stationDataForCode(std::int64_t code) {
  if (!db_) return base::Value::dictionary();
  auto s = db_->prepareCached("SELECT name, ruby, code, latitude, longitude FROM station WHERE code = ?1 LIMIT 1");
  if (!s) return base::Value::dictionary();
  s->bind(1, std::to_string(code));
  return s->step() ? stationRecord(*s) : base::Value::dictionary();
}

base::Value VTSQLiteManager::stationDataForName(const std::string& name) {
  if (!db_) return base::Value::dictionary();
  auto s = db_->prepareCached("SELECT name, ruby, code, latitude, longitude FROM station WHERE name = ?1 LIMIT 1");
  if (!s) return base::Value::dictionary();
  s->bind(1, name);
  return s->step() ? stationRecord(*s) : base::Value::dictionary();
}

namespace {

// The text's prefix searches as a range of the plain indexes, and its tests
// after ";" as a range of the other readings' keys, when that finds exactly
// what LIKE finds: a text without ASCII letters (LIKE ignores their case).
// The range ends before the text with its last byte raised (a byte no UTF-8
// text ends in, 0xFF, cannot be). nullopt: the text needs LIKE.
std::optional<std::string> rangeEnd(const std::string& text) {
  if (text.empty() || static_cast<unsigned char>(text.back()) == 0xFF) return std::nullopt;
  for (const char c : text) {
    if (c == '\0' || std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
  }
  std::string end = text;
  end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  return end;
}

// Typed text inside a LIKE pattern: its "%" and "_" (and the escape
// character itself) stand for themselves, with the ESCAPE clause below.
std::string likeLiteral(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '%' || c == '_' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}
constexpr const char* kLikeEscape = " ESCAPE '\\'";

}  // namespace

// The third group's keys of the stations that have other readings or names:
// each other name, and what follows each ";" in the reading and the other
// names. A text is then after a ";" or at the start of another name exactly
// when some key begins with it, a range of this table's key, where the
// search would otherwise test every such station. Built once per opened
// database in the connection's temporary storage (the file stays as it came,
// shipped or downloaded); when it cannot be built every text takes LIKE.
bool VTSQLiteManager::alternateKeysReady() {
  if (alternateKeys_ != AlternateKeys::Unknown) return alternateKeys_ == AlternateKeys::Ready;
  alternateKeys_ = AlternateKeys::Failed;
  if (!db_->exec("CREATE TEMP TABLE station_alternate_key(key TEXT NOT NULL, id INTEGER NOT NULL,"
                 " PRIMARY KEY(key, id)) WITHOUT ROWID")) {
    return false;
  }
  bool built = false;
  {
    base::sql::Transaction transaction(*db_);
    auto stations = db_->prepareCached(
        "SELECT id, ruby, variantName FROM station WHERE instr(ruby, ';') > 0 OR variantName <> ''");
    auto insert = db_->prepareCached("INSERT OR IGNORE INTO temp.station_alternate_key VALUES(?1, ?2)");
    built = transaction.ok() && stations && insert;
    auto add = [&](std::int64_t id, std::string_view key) {
      if (key.empty()) return;
      insert->reset();
      insert->bind(1, key).bind(2, id);
      insert->step();
      if (insert->failed()) built = false;
    };
    auto addAfterSeparators = [&](std::int64_t id, std::string_view text) {
      for (std::size_t p = text.find(';'); p != std::string_view::npos; p = text.find(';', p + 1)) {
        add(id, text.substr(p + 1));
      }
    };
    while (built && stations->step()) {
      const std::int64_t id = stations->int64(0);
      const std::string ruby = stations->text(1), variant = stations->text(2);
      addAfterSeparators(id, ruby);
      add(id, variant);
      addAfterSeparators(id, variant);
    }
    built = built && !stations->failed() && transaction.commit();
  }
  if (!built) {
    db_->exec("DROP TABLE IF EXISTS temp.station_alternate_key");
    return false;
  }
  alternateKeys_ = AlternateKeys::Ready;
  return true;
}

// One row per name, from the smallest group that matches it (ties: the
// smallest id), ordered by group and id. With exactGroup the exact matches of
// name or reading form a group of their own before the prefix matches.
// withPlace also reads code, latitude and longitude. limit < 0: no limit.
//
// Each test is a branch of its own so that each uses its index. A text that
// LIKE and plain comparison treat alike is searched without LIKE, as ranges
// of the plain indexes (the reading's holds the name too, so the picker's
// search reads no table rows for it) and of the keys above: a bound LIKE
// pattern makes SQLite prepare the statement a second time, and each LIKE
// costs more than a comparison. With LIKE the tests after ";" and on other
// names can only scan, and the repeated partial-index condition limits that
// scan to stations that have other readings or names at all.
std::vector<VTSQLiteManager::NameRow> VTSQLiteManager::nameRows(std::pmr::memory_resource& texts,
                                                               const std::string& text, bool exactGroup,
                                                               bool withPlace, int limit) {
  if (!db_) return {};
  const std::optional<std::string> end = alternateKeysReady() ? rangeEnd(text) : std::nullopt;
  const std::string columns = withPlace ? "name, ruby, %, id, code, latitude, longitude" : "name, ruby, %, id";
  auto branch = [&columns](const char* group, const std::string& where) {
    std::string select = "SELECT " + columns + " FROM station WHERE " + where;
    select.replace(select.find('%'), 1, group);
    return select;
  };
  std::string search = branch("1", "?4 AND name = ?1") + " UNION ALL " + branch("1", "?4 AND ruby = ?1") + " UNION ALL ";
  if (end) {
    search += branch("2", "name >= ?1 AND name < ?2") + " UNION ALL " + branch("2", "ruby >= ?1 AND ruby < ?2") +
              " UNION ALL " +
              branch("3", "id IN (SELECT id FROM temp.station_alternate_key WHERE key >= ?1 AND key < ?2)");
  } else {
    const std::string like = std::string(" LIKE ?2") + kLikeEscape, likeAfter = std::string(" LIKE ?3") + kLikeEscape;
    search += branch("2", "name" + like) + " UNION ALL " + branch("2", "ruby" + like) + " UNION ALL " +
              branch("3", "(instr(ruby, ';') > 0 OR variantName <> '') AND (ruby" + likeAfter + " OR variantName" +
                              like + " OR variantName" + likeAfter + ")");
  }
  auto s = db_->prepareCached(search);
  if (!s) return {};
  s->bind(1, text).bind(4, exactGroup ? 1 : 0);
  if (end) {
    s->bind(2, *end);
  } else {
    const std::string literal = likeLiteral(text);
    s->bind(2, literal + "%").bind(3, "%;" + literal + "%");
  }
  // The texts are copied into the caller's arena: one block for them all
  // instead of a string each.
  auto keep = [&texts](std::string_view v) {
    if (v.empty()) return std::string_view();
    char* copy = static_cast<char*>(texts.allocate(v.size(), 1));
    std::memcpy(copy, v.data(), v.size());
    return std::string_view(copy, v.size());
  };
  std::vector<NameRow> found;
  while (s->step()) {
    NameRow row{s->int64(2), s->int64(3), keep(s->textView(0)), keep(s->textView(1)), {}, {}, {}};
    if (withPlace) {
      row.code = keep(s->textView(4));
      row.latitude = keep(s->textView(5));
      row.longitude = keep(s->textView(6));
    }
    found.push_back(row);
  }
  // Ordering and one-row-per-name are done here: cheaper than a grouped
  // subquery with two sorts in SQL. The rows are sorted by their keys alone.
  struct Key {
    std::int64_t group, id;
    std::size_t row;
  };
  std::vector<Key> keys;
  keys.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) keys.push_back({found[i].group, found[i].id, i});
  std::sort(keys.begin(), keys.end(),
            [](const Key& a, const Key& b) { return a.group != b.group ? a.group < b.group : a.id < b.id; });
  std::vector<NameRow> rows;
  rows.reserve(found.size());
  std::pmr::unordered_set<std::string_view> seen(&texts);
  seen.reserve(found.size());
  for (const Key& k : keys) {
    const NameRow& r = found[k.row];
    if (!seen.insert(r.name).second) continue;
    rows.push_back(r);
    // The 51st row ends the reading.
    if (limit >= 0 && static_cast<int>(rows.size()) > limit) break;
  }
  return rows;
}

base::Array VTSQLiteManager::nameSearch(const std::string& text, bool exactGroup, bool namesOnly, int limit) {
  base::Array records;
  std::pmr::monotonic_buffer_resource texts;
  std::vector<NameRow> rows = nameRows(texts, text, exactGroup, !namesOnly, limit);
  records.reserve(rows.size());
  for (const NameRow& r : rows) {
    if (namesOnly) {
      // A hit of the text search: completed to a full record when chosen.
      records.push_back(base::Value::dictionary({{VTStationRecord::kName, r.name}, {VTStationRecord::kRuby, mainReading(r.ruby)}}));
    } else {
      records.push_back(VTStationRecord::make(std::string(r.name), std::string(mainReading(r.ruby)), std::string(r.code),
                                              std::string(r.latitude), std::string(r.longitude)));
    }
  }
  return records;
}

VTSQLiteManager::StationNameHits VTSQLiteManager::getStationNameHits(const std::string& text,
                                                                     std::size_t maxRecords) {
  std::pmr::monotonic_buffer_resource texts;
  std::vector<NameRow> rows = nameRows(texts, text, false, false, -1);
  // Exact matches of the name or the main reading go to the front, each one
  // in front of those before it; the rest keep their order.
  std::vector<std::size_t> order;
  order.reserve(rows.size());
  std::vector<std::size_t> rest;
  rest.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool exact = rows[i].name == text || mainReading(rows[i].ruby) == text;
    (exact ? order : rest).push_back(i);
  }
  std::reverse(order.begin(), order.end());
  order.insert(order.end(), rest.begin(), rest.end());

  StationNameHits hits;
  hits.count = rows.size();
  base::Array records;
  records.reserve(std::min(maxRecords, rows.size()));
  for (std::size_t i = 0; i < order.size() && records.size() < maxRecords; ++i) {
    const NameRow& r = rows[order[i]];
    records.push_back(base::Value::dictionary({{VTStationRecord::kName, r.name}, {VTStationRecord::kRuby, mainReading(r.ruby)}}));
  }
  hits.records = base::Value::array(std::move(records));
  return hits;
}

base::Value VTSQLiteManager::getStationNameList2(const std::string& text) {
  return getStationNameHits(text, std::numeric_limits<std::size_t>::max()).records;
}

std::vector<std::string> VTSQLiteManager::getStationNameList(const std::string& text) {
  std::vector<std::string> names;
  for (const auto& row : nameSearch(text, false, true, 50)) names.push_back(VTStationRecord(row).name());
  return names;
}

base::Value VTSQLiteManager::getStationDataList(const std::string& text) {
  if (text.empty()) return base::Value::array();
  return base::Value::array(nameSearch(text, true, false, 50));
}

base::Value VTSQLiteManager::getStationDateLiteList(const std::string& text) {
  return base::Value::array(nameSearch(text, true, true, 50));
}

base::Value VTSQLiteManager::getTrafficLineStationList(const std::string& lineId) {
  base::Value rows = base::Value::array();
  // The id may come from a traveller's report: contained literally, never a pattern.
  if (!db_ || lineId.empty()) return rows;
  auto s = db_->prepareCached("SELECT code, name, ruby FROM station WHERE instr(rosen_code, ?1) > 0 ORDER BY ruby, id");
  if (!s) return rows;
  s->bind(1, lineId);
  while (s->step()) {
    rows.append(base::Value::dictionary(
        {{VTStationRecord::kCode, s->text(0)}, {VTStationRecord::kName, s->text(1)}, {VTStationRecord::kRuby, s->text(2)}}));
  }
  return rows;
}

base::Value VTSQLiteManager::searchStationList(double north, double south, double east, double west) {
  base::Value rows = base::Value::array();
  if (!db_) return rows;
  auto s = db_->prepareCached(
      "SELECT name, code, latitude, longitude, rosen_code FROM station"
      " WHERE latitude < ?1 AND latitude > ?2 AND longitude < ?3 AND longitude > ?4 ORDER BY id");
  if (!s) return rows;
  s->bind(1, north).bind(2, south).bind(3, east).bind(4, west);
  while (s->step()) {
    // A damaged index can answer a position off the globe, which its readers
    // (the near stations' distances) cannot measure from: read as they read it.
    if (!isPosition(std::strtod(s->text(2).c_str(), nullptr), std::strtod(s->text(3).c_str(), nullptr))) continue;
    // A station of the map with the codes of its lines.
    rows.append(base::Value::dictionary({{VTStationRecord::kName, s->text(0)},
                                         {VTStationRecord::kCode, s->text(1)},
                                         {VTStationRecord::kLatitude, s->text(2)},
                                         {VTStationRecord::kLongitude, s->text(3)},
                                         {"rosen_code", s->text(4)}}));
  }
  return rows;
}

base::Value VTSQLiteManager::getStationsRegion(const Region& region, double distance) {
  base::Value result = base::Value::array();
  if (!db_) return result;
  auto s = db_->prepareCached(
      "SELECT name, ruby, code, latitude, longitude FROM station"
      " WHERE latitude < ?1 AND latitude > ?2 AND longitude < ?3 AND longitude > ?4 ORDER BY id");
  if (!s) return result;
  s->bind(1, region.latitude + region.latitudeDelta)
      .bind(2, region.latitude - region.latitudeDelta)
      .bind(3, region.longitude + region.longitudeDelta)
      .bind(4, region.longitude - region.longitudeDelta);
  struct Near {
    float distance;
    base::Value record;
  };
  std::vector<Near> kept;
  const svc::LocationCoordinate2D centre{region.latitude, region.longitude};
  while (s->step()) {
    // Positions are single precision, as the distances they give.
    const float lat = std::strtof(s->text(3).c_str(), nullptr);
    const float lon = std::strtof(s->text(4).c_str(), nullptr);
    // A damaged index can answer a position off the globe, which lies at no
    // distance at all.
    if (!isPosition(lat, lon)) continue;
    const float d = static_cast<float>(svc::greatCircleDistance(centre, {lat, lon}));
    if (!(static_cast<double>(d) <= distance)) continue;
    base::Value record = stationRecord(*s);
    VTMutableStationRecord(record).setDistance(d);
    kept.push_back({d, std::move(record)});
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
  for (auto& n : kept) result.append(std::move(n.record));
  return result;
}

// ---- Service-status catalogue ----------------------------------------------

std::vector<std::string> VTSQLiteManager::getTrafficAreaList() {
  std::vector<std::string> areas;
  if (!db_) return areas;
  auto s = db_->prepareCached("SELECT area FROM diainfo WHERE support = 1 GROUP BY area ORDER BY MIN(id)");
  while (s && s->step()) areas.push_back(s->text(0));
  return areas;
}

std::vector<std::string> VTSQLiteManager::getTrafficCompanyList(const std::string& area) {
  std::vector<std::string> companies;
  if (!db_) return companies;
  auto s = db_->prepareCached(
      "SELECT company FROM diainfo WHERE area = ?1 AND support = 1 GROUP BY company ORDER BY MIN(id)");
  if (!s) return companies;
  s->bind(1, area);
  while (s->step()) companies.push_back(s->text(0));
  return companies;
}

base::Value VTSQLiteManager::getTrafficLineList(const std::string& area, const std::string& company) {
  base::Value rows = base::Value::array();
  if (!db_) return rows;
  auto s = db_->prepareCached(
      "SELECT line, line_id, MIN(id) AS first FROM diainfo WHERE area = ?1 AND company = ?2 AND support = 1"
      " GROUP BY line ORDER BY first");
  if (!s) return rows;
  s->bind(1, area).bind(2, company);
  while (s->step()) rows.append(base::Value::dictionary({{"line", s->text(0)}, {"line_id", s->text(1)}}));
  return rows;
}

std::vector<std::string> VTSQLiteManager::getTrafficInfoCompany(const std::string& companyId) {
  std::vector<std::string> names;
  if (!db_) return names;
  auto s = db_->prepareCached("SELECT company_NAME FROM diainfo_company WHERE company_id = ?1");
  if (!s) return names;
  // Company 0 is listed under company 1.
  s->bind(1, companyId == "0" ? std::string("1") : companyId);
  while (s->step()) names.push_back(s->text(0));
  return names;
}

base::Value VTSQLiteManager::getTrafficLineData(const std::string& lineId) {
  base::Value rows = base::Value::array();
  if (!db_) return rows;
  auto s = db_->prepareCached("SELECT area, company, line FROM diainfo WHERE line_id = ?1");
  if (!s) return rows;
  s->bind(1, lineId);
  while (s->step()) {
    rows.append(base::Value::dictionary({{"area", s->text(0)}, {"company", s->text(1)}, {"line", s->text(2)}}));
  }
  return rows;
}

std::vector<std::string> VTSQLiteManager::getTrafficLineId(const std::string& text) {
  std::vector<std::string> ids;
  // The text comes from travellers' reports: it is a literal prefix (no LIKE
  // wildcards, no case folding), and an empty one names no line.
  if (!db_ || text.empty()) return ids;
  auto s = db_->prepareCached("SELECT line_id FROM diainfo WHERE substr(line, 1, length(?1)) = ?1 ORDER BY id");
  if (!s) return ids;
  s->bind(1, text);
  while (s->step()) ids.push_back(s->text(0));
  return ids;
}

base::Value VTSQLiteManager::getDirectionList(const std::string& stationName) {
  base::Value rows = base::Value::array();
  if (!db_) return rows;
  auto s = db_->prepareCached(
      "SELECT diainfo.line, rosen_direction.line_id, rosen_direction.direction, MIN(rosen_direction.rowid) AS first"
      " FROM rosen_direction JOIN diainfo ON diainfo.line_id = rosen_direction.line_id"
      " WHERE rosen_direction.code = (SELECT code FROM station WHERE name = ?1 LIMIT 1)"
      " GROUP BY diainfo.line, rosen_direction.line_id, rosen_direction.direction ORDER BY first");
  if (!s) return rows;
  s->bind(1, stationName);
  while (s->step()) {
    rows.append(
        base::Value::dictionary({{"line", s->text(0)}, {"line_id", s->text(1)}, {"direction", s->text(2)}}));
  }
  return rows;
}

// ---- Other lookups ---------------------------------------------------------

std::optional<std::string> VTSQLiteManager::getLocalDataRevision() {
  if (!db_) return std::nullopt;
  auto s = db_->prepareCached("SELECT revision FROM revision WHERE \"table\" = 'ver2'");
  std::optional<std::string> revision;
  while (s && s->step()) revision = s->text(0);
  return revision;
}

bool VTSQLiteManager::isTravelStation(std::int64_t sf, std::int64_t st) {
  if (!db_) return false;
  auto s = db_->prepareCached("SELECT 1 FROM travel_station WHERE sf = ?1 AND st = ?2 LIMIT 1");
  if (!s) return false;
  s->bind(1, std::to_string(sf)).bind(2, std::to_string(st));
  return s->step();
}

std::optional<std::string> VTSQLiteManager::getOptionServiceButtonName(const std::string& serviceName) {
  if (!db_) return std::nullopt;
  auto s = db_->prepareCached("SELECT service_flag, button_name FROM option_service WHERE service_name = ?1");
  if (!s) return std::nullopt;
  s->bind(1, serviceName);
  while (s->step()) {
    if (s->text(0) == "1") return s->text(1);
  }
  return std::nullopt;
}

namespace {

// A rosen_color colour: six hexadecimal digits, else nullopt.
std::optional<ui::Color> colorFromHex(const std::string& hex) {
  if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); })) {
    return std::nullopt;
  }
  const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
  return ui::Color(((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, 1.0);
}

}  // namespace

std::optional<ui::Color> VTSQLiteManager::colorForSectionPalette(const std::string& palette) {
  if (!db_ || palette.size() < 4) return std::nullopt;
  auto s = db_->prepareCached("SELECT color FROM rosen_color WHERE palette_id = ?1");
  if (!s) return std::nullopt;
  s->bind(1, palette.substr(0, 4));
  if (!s->step()) return std::nullopt;
  return colorFromHex(s->text(0));
}

std::vector<VTSQLiteManager::LineCourse> VTSQLiteManager::getLineCourses() {
  std::vector<LineCourse> courses;
  if (!db_) return courses;
  // One station row per code even where a table lists a code twice.
  auto s = db_->prepareCached(
      "SELECT o.line_id, c.color, s.latitude, s.longitude FROM rosen_station o "
      "JOIN station s ON s.id = (SELECT id FROM station WHERE code = o.code LIMIT 1) "
      "LEFT JOIN rosen_line l ON l.line_id = o.line_id "
      "LEFT JOIN rosen_color c ON c.palette_id = l.palette_id "
      "ORDER BY o.line_id, o.seq");
  if (!s) return courses;
  while (s->step()) {
    const std::string lineId = s->text(0);
    if (courses.empty() || courses.back().lineId != lineId) {
      courses.push_back({lineId, colorFromHex(s->text(1)), {}});
    }
    const double latitude = s->real(2), longitude = s->real(3);
    if (isPosition(latitude, longitude)) courses.back().points.emplace_back(latitude, longitude);
  }
  // A failed step (a damaged page) leaves no half-read lines.
  if (s->failed()) courses.clear();
  return courses;
}

std::vector<VTSQLiteManager::StationMark> VTSQLiteManager::getStationMarks() {
  std::vector<StationMark> marks;
  if (!db_) return marks;
  auto s = db_->prepareCached("SELECT name, latitude, longitude, rosen_code FROM station ORDER BY id");
  if (!s) return marks;
  while (s->step()) {
    StationMark mark{s->text(0), s->real(1), s->real(2), 0};
    if (!isPosition(mark.latitude, mark.longitude)) continue;
    for (const std::string& id : base::text::split(s->text(3), ';')) {
      if (!id.empty()) ++mark.lineCount;
    }
    marks.push_back(std::move(mark));
  }
  if (s->failed()) marks.clear();
  return marks;
}

std::pair<double, double> VTSQLiteManager::newLocationFrom(double latitude, double longitude, double distance,
                                                           double direction) {
  if (!(distance > 0) || direction < 0) return {latitude, longitude};
  // Spherical Mercator on a 2^28-point world, as the map's points are.
  constexpr double kWorld = 268435456.0;
  constexpr double kEarthCircumference = 2 * std::numbers::pi * 6378137.0;
  const double rad = std::numbers::pi / 180.0;
  const double x = (longitude + 180.0) / 360.0 * kWorld;
  const double sinLat = std::sin(latitude * rad);
  const double y = (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi)) * kWorld;
  const double pointsPerMetre = kWorld / (kEarthCircumference * std::cos(latitude * rad));
  const double nx = x + std::sin(direction * rad) * distance * pointsPerMetre;
  const double ny = y - std::cos(direction * rad) * distance * pointsPerMetre;
  const double lon = nx / kWorld * 360.0 - 180.0;
  const double lat = std::atan(std::sinh(std::numbers::pi * (1 - 2 * ny / kWorld))) / rad;
  return {lat, lon};
}

// ---- Holiday calendar ------------------------------------------------------

std::optional<base::Value> VTSQLiteManager::getSQLCalenderWithDate(base::Date date) {
  if (!db_) return std::nullopt;
  auto s = db_->prepareCached("SELECT year_month, day, week, holiday FROM calendar WHERE year_month = ?1 AND day = ?2");
  if (!s) return std::nullopt;
  s->bind(1, yearMonth(date)).bind(2, dayOfMonth(date));
  std::optional<base::Value> record;
  while (s->step()) {
    record = base::Value::dictionary(
        {{"year_month", s->text(0)}, {"day", s->text(1)}, {"week", s->text(2)}, {"holiday", s->text(3)}});
  }
  return record;
}

int VTSQLiteManager::checkHoliday(base::Date date) {
  auto record = getSQLCalenderWithDate(date);
  int week;
  if (record) {
    if ((*record)["holiday"].string() == "1") return 0;
    week = static_cast<int>(intOf((*record)["week"]));
  } else {
    // Outside the table: the real weekday, and no holiday.
    week = gregorianWeek(date);
  }
  if (week == 0) return 0;
  if (week == 6) return 1;
  return 2;
}

namespace {

// The first row of the window (this month from the day on, and all of the
// next month) that satisfies `condition`, as the start of its day.
std::optional<base::Date> firstInWindow(base::sql::Database* db, base::Date date, const char* condition) {
  if (!db) return std::nullopt;
  const std::string month = yearMonth(date);
  const std::string day = dayOfMonth(date);
  // From the 15th on, 20 days later is already next month; before, 31 days.
  const double ahead = (leadingInt(day) < 15 ? 31 : 20) * kDaySeconds;
  const std::string nextMonth = yearMonth(date.addingSeconds(ahead));
  auto s = db->prepareCached(std::string("SELECT year_month, day FROM calendar"
                                   " WHERE ((year_month = ?1 AND day >= ?2) OR year_month = ?3) AND (") +
                       condition + ") ORDER BY rowid LIMIT 1");
  if (!s) return std::nullopt;
  s->bind(1, month).bind(2, day).bind(3, nextMonth);
  if (!s->step()) return std::nullopt;
  char dd[8];
  std::snprintf(dd, sizeof dd, "%02d", static_cast<int>(leadingInt(s->text(1)) % 100));
  return base::parseDate(s->text(0) + dd, "yyyyMMdd");
}

}  // namespace

std::optional<base::Date> VTSQLiteManager::getNextWeekDay(base::Date date) {
  if (auto found = firstInWindow(db_.get(), date, "holiday = '0' AND week IN ('1','2','3','4','5')")) return found;
  if (!db_) return std::nullopt;
  // A window the table covers to its end has no weekday in it. One that
  // reaches past the table's end takes the real weekdays there, as the other
  // next-day operations do: the table's days first, then the Gregorian ones.
  const double ahead = (leadingInt(dayOfMonth(date)) < 15 ? 31 : 20) * kDaySeconds;
  auto covered = db_->prepareCached("SELECT 1 FROM calendar WHERE year_month = ?1 LIMIT 1");
  if (!covered) return std::nullopt;
  covered->bind(1, yearMonth(date.addingSeconds(ahead)));
  if (covered->step()) return std::nullopt;
  base::Date day = base::calendar::startOfDay(date);
  for (int i = 0; i < 62; ++i, day = base::calendar::startOfDay(day.addingSeconds(kDaySeconds + 3600))) {
    if (auto record = getSQLCalenderWithDate(day)) {
      const std::int64_t week = intOf((*record)["week"]);
      if ((*record)["holiday"].string() == "0" && week >= 1 && week <= 5) return day;
    } else if (const int week = gregorianWeek(day); week >= 1 && week <= 5) {
      return day;
    }
  }
  return std::nullopt;
}

base::Date VTSQLiteManager::getNextHoliday(base::Date date) {
  const base::Date sunday = getNextSunday(date);
  auto found = firstInWindow(db_.get(), date, "week = '0' OR holiday = '1'");
  return found && *found < sunday ? *found : sunday;
}

base::Date VTSQLiteManager::getNextSaturday(base::Date date) {
  auto record = getSQLCalenderWithDate(date);
  const int week = record ? static_cast<int>(intOf((*record)["week"])) : gregorianWeek(date);
  if (week == 6) return date;
  return date.addingSeconds((6 - week) * kDaySeconds);
}

base::Date VTSQLiteManager::getNextSunday(base::Date date) {
  auto record = getSQLCalenderWithDate(date);
  const int week = record ? static_cast<int>(intOf((*record)["week"])) : gregorianWeek(date);
  if (week == 0) return date;
  return date.addingSeconds((7 - week) * kDaySeconds);
}

// ---- Install, daily check and update ---------------------------------------

bool VTSQLiteManager::formatDataBase() {
  auto dir = getApplicationSupportDirectory();
  if (!dir) return false;
  const std::string installed = base::Paths::join(*dir, kDatabaseFileName);
  std::shared_ptr<VTSQLiteManager> shared = base::existingSharedManager<VTSQLiteManager>();
  // A connection open on the old file would keep reading it after the swap.
  if (shared) shared->closeSQL();
  const bool usable = formatDataBase(installed, base::Paths::resource(kDatabaseFileName));
  if (shared) shared->openSQL();
  return usable;
}

bool VTSQLiteManager::formatDataBase(const std::string& installedPath, const std::string& shippedPath) {
  // A missing, empty or unreadable installed file counts as absent.
  const bool installedUsable = VTDatabaseArchive::isUsableDatabase(installedPath, false);
  auto shippedDate = base::files::modificationDate(shippedPath);
  if (!shippedDate) return installedUsable;
  if (installedUsable) {
    auto installedDate = base::files::modificationDate(installedPath);
    // Whole seconds: file systems keep dates at different precisions.
    if (installedDate &&
        std::floor(installedDate->secondsSince1970()) >= std::floor(shippedDate->secondsSince1970())) {
      return true;
    }
  }
  // Copy beside the target and rename, so a failed copy never leaves half a
  // file; an older installed copy that still reads then stays in use.
  const std::string temp = installedPath + ".install";
  base::files::remove(temp);
  if (!base::files::copy(shippedPath, temp)) {
    base::Log::debug() << "localdata.db cannot be installed: " << std::strerror(errno);
    base::files::remove(temp);
    return installedUsable;
  }
  base::files::setModificationDate(temp, *shippedDate);
  if (!base::files::rename(temp, installedPath)) {
    base::files::remove(temp);
    return installedUsable;
  }
  return true;
}

void VTSQLiteManager::checkAuth(ui::Application* /*application*/) {
  const base::Date now = base::Date::now();
  if (lastCheckTime_ && !(*lastCheckTime_ < now.addingSeconds(-kDaySeconds))) return;
  // Set before sending, so a failed check is not repeated within the day.
  lastCheckTime_ = now;
  send(VTAuthApiRequestQueue::getRequestQueueWithDictionary(VTDailyCheck::parameters(), shared_from_this(),
                                                            VTDailyCheck::kIdentifier));
}

void VTSQLiteManager::send(std::shared_ptr<VTNetworkRequestQueue> request) {
  if (requestSender_) {
    requestSender_(std::move(request));
    return;
  }
  // A manager of its own, which keeps itself alive while it runs.
  auto manager = VTNetworkManager::create();
  manager->setHttpRequestQueue(std::move(request));
  manager->requestStart();
}

void VTSQLiteManager::httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) {
  if (!request) return;
  if (request->identifier == VTDailyCheck::kIdentifier) {
    dailyCheckResponse(body);
  } else if (request->identifier == VTDatabaseArchiveRequest::kIdentifier) {
    archiveResponse(body);
  }
}

void VTSQLiteManager::httpResponseError(const base::http::Error& /*error*/,
                                        const std::shared_ptr<VTNetworkRequestQueue>& /*request*/) {
  // Nothing to show or retry: the next check comes a day later or at the next launch.
}

std::vector<std::string> VTSQLiteManager::archiveHosts() {
  std::vector<std::string> hosts;
  for (const std::string& entry : base::text::split(build::kArchiveHosts, ',')) {
    std::string host = base::text::lower(base::text::trim(entry));
    if (!host.empty()) hosts.push_back(std::move(host));
  }
  if (hosts.empty()) {
    base::url::Parts gateway;
    if (base::url::split(VTGatewayRequest::baseURL(), gateway) && !gateway.host.empty()) {
      hosts.push_back(base::text::lower(gateway.host));
    }
  }
  return hosts;
}

bool VTSQLiteManager::isAllowedArchiveURL(const std::string& url) { return isAllowedArchiveURL(url, archiveHosts()); }

bool VTSQLiteManager::isAllowedArchiveURL(const std::string& url, const std::vector<std::string>& hosts) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f || c == '\\') return false;
  }
  base::url::Parts parts;
  if (!base::url::split(url, parts)) return false;
  const std::string scheme = base::text::lower(parts.scheme);
  if (scheme != "http" && scheme != "https") return false;
  // A user-info part could make the host we check differ from the one a
  // client connects to; addresses from the gateway never carry one.
  const std::string afterScheme = url.substr(url.find("//") + 2);
  if (afterScheme.substr(0, afterScheme.find_first_of("/?#")).find('@') != std::string::npos) return false;

  const std::string host = base::text::lower(parts.host);
  return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

void VTSQLiteManager::dailyCheckResponse(const std::string& body) {
  const VTDailyCheck::Reply reply = VTDailyCheck::parse(body);

  // A new revision: fetch the archive. Without a revision there is nothing
  // to compare, and nothing is downloaded.
  if (reply.revision && getLocalDataRevision() != reply.revision) {
    const base::Value params = VTDatabaseArchiveRequest::parameters();
    std::shared_ptr<VTNetworkRequestQueue> request;
    const std::vector<std::string> hosts = archiveHosts();
    if (reply.downloadURL) {
      if (isAllowedArchiveURL(*reply.downloadURL, hosts)) {
        request = VTAuthApiRequestQueue::getRequestQueueWithUrlDictionary(*reply.downloadURL, params, shared_from_this(),
                                                                          VTDatabaseArchiveRequest::kIdentifier);
      }
    } else {
      request = VTAuthApiRequestQueue::getRequestQueueWithDictionary(params, shared_from_this(),
                                                                     VTDatabaseArchiveRequest::kIdentifier);
    }
    if (request) {
      // Every hop of the download stays on the allowed hosts: a redirect
      // elsewhere is the reply (not an archive), and nothing is replaced.
      request->redirectAllowed = [hosts](const std::string& next) { return isAllowedArchiveURL(next, hosts); };
      send(std::move(request));
    }
  }

  auto& account = VTAccountVeloraManager::sharedManager();
  if (reply.noticeDate.isPresent()) {
    const base::Value& held = account.messageDate();
    if (!held.isPresent() || intOf(held) < intOf(reply.noticeDate)) account.setMessageDate(reply.noticeDate);
  }
  if (settingsBadgeHandler) settingsBadgeHandler(account.isMessageRead() ? "" : "NEW");
}

void VTSQLiteManager::archiveResponse(const std::string& body) {
  auto slash = databasePath_.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : databasePath_.substr(0, slash);
  const std::string zipPath = base::Paths::join(dir, kArchiveFileName);
  if (!base::files::writeAtomically(zipPath, body)) return;

  // Only a checked copy of the one expected entry may replace the database;
  // on any failure the installed file, its date and the connection stay.
  auto checked = VTDatabaseArchive::extractDatabase(zipPath, databasePath_);
  if (!checked) return;
  closeSQL();
  const bool replaced = VTDatabaseArchive::replace(*checked, databasePath_);
  // A download stays installed until an application update ships a newer file.
  if (replaced) base::files::setModificationDate(databasePath_, base::Date::now());
  openSQL();
  if (replaced && databaseReplacedHandler_) databaseReplacedHandler_(*this);
}
