// The one reader of localdata.db (stations, service-status lines, directions,
// line colours, the holiday calendar, travel-offer pairs, optional services),
// and the keeper of that file: it installs the shipped copy, runs the daily
// check against the gateway and replaces the file from a downloaded archive.
//
// Every query is a synchronous call on the main thread. Outside values are
// always bound as parameters; a failed statement answers the empty value of
// its operation. The database is opened read-only: the application never
// writes to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Date.h"
#include "Base/Value.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "UI/Color.h"

namespace base::sql {
class Database;
}
namespace ui {
class Application;
}
class VTNetworkRequestQueue;

class VTSQLiteManager : public VTNetworkManagerDelegate, public std::enable_shared_from_this<VTSQLiteManager> {
 public:
  static constexpr const char* kDatabaseFileName = "localdata.db";
  static constexpr const char* kArchiveFileName = "localdata.db.zip";
  // The tables every usable database holds.
  static const std::vector<std::string>& requiredTables();

  // A map region: centre and the deltas of the visible span, in degrees.
  struct Region {
    double latitude = 0, longitude = 0;
    double latitudeDelta = 0, longitudeDelta = 0;
  };

  // ---- Life cycle --------------------------------------------------------

  // The single instance on the installed database; opens it on first use.
  static VTSQLiteManager& sharedManager();
  // A manager on another database file (tests, tools, benchmarks); opened.
  static std::shared_ptr<VTSQLiteManager> create(const std::string& databasePath);

  ~VTSQLiteManager() override;
  VTSQLiteManager(const VTSQLiteManager&) = delete;
  VTSQLiteManager& operator=(const VTSQLiteManager&) = delete;

  // The application-support directory, created and excluded from backup on
  // first use; nullopt when it cannot be created or marked.
  static std::optional<std::string> getApplicationSupportDirectory();
  static bool addSkipBackupAttributeToItemAtURL(const std::string& path);
  static bool addSkipBackupAttributeToItemAtURLOldVer(const std::string& path);
  // Opens the database read-only (never creates a file); false when it cannot.
  bool openSQL();
  void closeSQL();
  bool isOpen() const { return db_ != nullptr; }
  const std::string& databasePath() const { return databasePath_; }

  // ---- Stations ----------------------------------------------------------

  // Station records {name, ruby (main reading), code, latitude, longitude};
  // an empty dictionary when there is no such station.
  base::Value stationDataForCode(std::int64_t code);
  base::Value stationDataForName(const std::string& name);
  // Name search: [{name, ruby}], exact name or main-reading matches first.
  base::Value getStationNameList2(const std::string& text);
  // What a list shows of that search while the user types: the first
  // maxRecords entries of getStationNameList2's list, and how many it has.
  // Only the shown entries become records, so a one-letter text over a
  // large table stays quick.
  struct StationNameHits {
    base::Value records;  // array
    std::size_t count = 0;
  };
  StationNameHits getStationNameHits(const std::string& text, std::size_t maxRecords);
  std::vector<std::string> getStationNameList(const std::string& text);
  // [station record]; empty for an empty text.
  base::Value getStationDataList(const std::string& text);
  // [{name, ruby}].
  base::Value getStationDateLiteList(const std::string& text);
  // [{code, name, ruby (whole column)}] of a line, by reading.
  base::Value getTrafficLineStationList(const std::string& lineId);
  // [{name, code, latitude, longitude, rosen_code}] strictly inside the box.
  base::Value searchStationList(double north, double south, double east, double west);
  // [station record + distance (metres, a number)], nearest first, within
  // `distance` metres of the region's centre.
  base::Value getStationsRegion(const Region& region, double distance);

  // ---- Service-status catalogue ------------------------------------------

  std::vector<std::string> getTrafficAreaList();
  std::vector<std::string> getTrafficCompanyList(const std::string& area);
  // [{line, line_id}].
  base::Value getTrafficLineList(const std::string& area, const std::string& company);
  // Company names of an id ("0" reads as "1").
  std::vector<std::string> getTrafficInfoCompany(const std::string& companyId);
  // [{area, company, line}].
  base::Value getTrafficLineData(const std::string& lineId);
  std::vector<std::string> getTrafficLineId(const std::string& text);
  // [{line, line_id, direction}] at the station of that name.
  base::Value getDirectionList(const std::string& stationName);

  // ---- Other lookups -----------------------------------------------------

  std::optional<std::string> getLocalDataRevision();
  bool isTravelStation(std::int64_t sf, std::int64_t st);
  std::optional<std::string> getOptionServiceButtonName(const std::string& serviceName);
  // The colour of the palette named by the first four characters of the text;
  // nullopt for a shorter text, an unknown palette or a colour that is not
  // six hexadecimal digits.
  std::optional<ui::Color> colorForSectionPalette(const std::string& palette);

  // ---- Lines on the map ----------------------------------------------------

  // A line through its stations in line order (latitude, longitude), in its
  // palette's colour (nullopt when the palette is unknown or malformed).
  struct LineCourse {
    std::string lineId;
    std::optional<ui::Color> color;
    std::vector<std::pair<double, double>> points;
  };
  // Every line of the order table, by line id; empty when the database has
  // no order of stations (a download made before it) or cannot read it.
  // Stations the station table does not know, or without a position, are
  // left out of their line.
  std::vector<LineCourse> getLineCourses();
  // A station as a map names it: its name, position and number of lines.
  struct StationMark {
    std::string name;
    double latitude = 0, longitude = 0;
    int lineCount = 0;
  };
  // Every station with a position, in the table's order.
  std::vector<StationMark> getStationMarks();

  // ---- Holiday calendar --------------------------------------------------

  // {year_month, day, week, holiday} of the date's row; nullopt when none.
  std::optional<base::Value> getSQLCalenderWithDate(base::Date date);
  // 0 holiday or Sunday, 1 Saturday, 2 weekday.
  int checkHoliday(base::Date date);
  // The first weekday that is not a holiday on or after the date (start of
  // that day), searched in this month and the next; nullopt when none.
  std::optional<base::Date> getNextWeekDay(base::Date date);
  // The first Sunday or holiday on or after the date.
  base::Date getNextHoliday(base::Date date);
  // The date itself on a Saturday (Sunday), else the next one at the same time of day.
  base::Date getNextSaturday(base::Date date);
  base::Date getNextSunday(base::Date date);

  // The coordinate `distance` metres away in compass `direction` degrees, on
  // the map projection; the start itself for a distance not above 0 or a
  // negative direction.
  static std::pair<double, double> newLocationFrom(double latitude, double longitude, double distance,
                                                   double direction);

  // ---- Install, daily check and update -----------------------------------

  // At launch: installs the shipped database when the installed one is
  // missing, unusable, or older than the shipped one. Answers whether a
  // usable database is installed afterwards: false when none could be put
  // there (a full disk), which the user must hear of, as every station
  // lookup then answers empty.
  static bool formatDataBase();
  static bool formatDataBase(const std::string& installedPath, const std::string& shippedPath);

  // On every activation: the daily check, at most once per 24 hours of the
  // process. The application object is not otherwise used.
  void checkAuth(ui::Application* application);
  const std::optional<base::Date>& lastCheckTime() const { return lastCheckTime_; }

  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error& error,
                         const std::shared_ptr<VTNetworkRequestQueue>& request) override;

  // Sets the settings tab's badge: "NEW", or "" to remove it. The
  // application delegate points it at the tab container's item 4.
  static inline std::function<void(const std::string& badgeOrEmpty)> settingsBadgeHandler;

  // Told after a downloaded database has replaced the installed one (the
  // application delegate redraws the maps' basemap from it).
  using DatabaseReplacedHandler = std::function<void(VTSQLiteManager& manager)>;
  void setDatabaseReplacedHandler(DatabaseReplacedHandler handler) { databaseReplacedHandler_ = std::move(handler); }

  // How requests leave: by default each runs on a network manager of its own.
  // Tests and fuzzing record them instead.
  using RequestSender = std::function<void(std::shared_ptr<VTNetworkRequestQueue>)>;
  void setRequestSender(RequestSender sender) { requestSender_ = std::move(sender); }

  // Hosts a database archive may come from: the build-time list, or when it
  // is empty the gateway's own host.
  static std::vector<std::string> archiveHosts();
  // Whether a download address (or a redirect of its download) may be
  // fetched: http(s) on one of `hosts` (archiveHosts() by default).
  static bool isAllowedArchiveURL(const std::string& url);
  static bool isAllowedArchiveURL(const std::string& url, const std::vector<std::string>& hosts);

 private:
  explicit VTSQLiteManager(std::string databasePath);

  void send(std::shared_ptr<VTNetworkRequestQueue> request);
  void dailyCheckResponse(const std::string& body);
  void archiveResponse(const std::string& body);
  // A row of the name search; its texts live in the arena given to nameRows.
  struct NameRow {
    std::int64_t group = 0, id = 0;
    std::string_view name, ruby, code, latitude, longitude;
  };
  std::vector<NameRow> nameRows(std::pmr::memory_resource& texts, const std::string& text, bool exactGroup,
                                bool withPlace, int limit);
  bool alternateKeysReady();
  base::Array nameSearch(const std::string& text, bool exactGroup, bool namesOnly, int limit);

  std::string databasePath_;
  std::unique_ptr<base::sql::Database> db_;
  // The temporary key table of the name search on this connection.
  enum class AlternateKeys { Unknown, Ready, Failed } alternateKeys_ = AlternateKeys::Unknown;
  std::optional<base::Date> lastCheckTime_;
  RequestSender requestSender_;
  DatabaseReplacedHandler databaseReplacedHandler_;
};
