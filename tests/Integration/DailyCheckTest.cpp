// The daily check end to end: the app's manager talks to the local gateway on
// loopback, downloads the archive and swaps the database, or keeps the old
// one when the archive is bad.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "Base/DateFormatter.h"
#include "Base/Digest.h"
#include "Base/Files.h"
#include "Base/Http.h"
#include "Base/Json.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/Sqlite.h"
#include "Base/UserDefaults.h"
#include "Base/Zip.h"
#include "BuildPaths.h"
#include "LocalGateway.h"
#include "Model/VTSQLiteManager.h"
#include "Network/VTAccountVeloraManager.h"
#include "Network/VTGatewayRequest.h"
#include "Network/VTNetworkManager.h"
#include "Support/FinishRequests.h"
#include "Support/LoopbackServer.h"

namespace {

constexpr const char* kNewRevision = "2026120101";

std::string tmpFile(const std::string& name) {
  base::Paths::ensureContainer();
  return base::Paths::join(base::Paths::tmp(), name);
}

// The shipped database with a new revision and one more station.
std::string makeNewDatabase() {
  const std::string path = tmpFile("new-localdata.db");
  base::files::remove(path);
  EXPECT_TRUE(base::files::copy(std::string(build::kBuildResourceDir) + "/localdata.db", path));
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadWrite);
  EXPECT_TRUE(db);
  EXPECT_TRUE(db->exec(std::string("UPDATE revision SET revision = '") + kNewRevision +
                       "' WHERE \"table\" = 'ver2';"
                       "INSERT INTO station(name, ruby, variantName, code, latitude, longitude, rosen_code)"
                       " VALUES('大船', 'おおふな', '', 20999, 35.354025, 139.531507, ';1003');"));
  return path;
}

std::string makeZip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
  const std::string path = tmpFile(name);
  base::files::remove(path);
  EXPECT_TRUE(base::writeZip(path, entries));
  return path;
}

class DailyCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The app's own clock: the replaced database is stamped with its time,
    // whatever clock an earlier test left.
    base::setClock(std::make_shared<base::RealClock>());
    ASSERT_TRUE(gateway.start(0));
    VTGatewayRequest::setBaseURL(gateway.baseURL());
    badges.clear();
    VTSQLiteManager::settingsBadgeHandler = [this](const std::string& badge) { badges.push_back(badge); };
    installFresh();
  }
  void TearDown() override {
    tests::finishRequests();
    VTSQLiteManager::settingsBadgeHandler = nullptr;
    base::SharedManagers::resetAll();
    VTGatewayRequest::setBaseURL("");
    gateway.stop();
  }

  // A process that has just launched: the shipped database installed, no check yet.
  void installFresh() {
    base::SharedManagers::resetAll();
    base::files::remove(installedPath());
    base::files::remove(archivePath());
    VTSQLiteManager::formatDataBase();
    ASSERT_TRUE(base::files::exists(installedPath()));
    oldDate = *base::files::modificationDate(installedPath());
  }
  static std::string supportDir() { return *VTSQLiteManager::getApplicationSupportDirectory(); }
  static std::string installedPath() { return base::Paths::join(supportDir(), "localdata.db"); }
  static std::string archivePath() { return base::Paths::join(supportDir(), "localdata.db.zip"); }

  // Runs the check and the main loop until pred holds (replies arrive there).
  bool checkUntil(const std::function<bool()>& pred) {
    VTSQLiteManager::sharedManager().checkAuth(nullptr);
    return base::RunLoop::main().runUntil(pred, 10);
  }
  // Until the daily-check reply has been handled (its last step sets the badge).
  bool checkUntilReplied() {
    return checkUntil([this] { return !badges.empty(); });
  }

  gateway::LocalGateway gateway;
  std::vector<std::string> badges;
  base::Date oldDate;
};

}  // namespace

TEST_F(DailyCheck, NewRevisionDownloadsReplacesAndReopensTheDatabase) {
  const std::string newDb = makeNewDatabase();
  for (bool giveDownloadURL : {false, true}) {
    SCOPED_TRACE(giveDownloadURL ? "from download_url" : "from the gateway path");
    installFresh();
    gateway.updateSettings([&](gateway::Settings& s) {
      s.revision = kNewRevision;
      s.databasePath = newDb;
      s.giveDownloadURL = giveDownloadURL;
    });
    auto& manager = VTSQLiteManager::sharedManager();
    ASSERT_NE(manager.getLocalDataRevision(), kNewRevision);
    EXPECT_TRUE(manager.stationDataForName("大船").empty());

    ASSERT_TRUE(checkUntil([&] { return manager.getLocalDataRevision() == kNewRevision; }));
    EXPECT_EQ(manager.stationDataForName("大船")["code"].string(), "20999");
    EXPECT_TRUE(manager.isOpen());
    EXPECT_GT(*base::files::modificationDate(installedPath()), oldDate);
    EXPECT_TRUE(base::files::exists(archivePath())) << "the downloaded archive stays";
  }
  EXPECT_EQ(gateway.requestCount("2010"), 2);
}

TEST_F(DailyCheck, SameRevisionDownloadsNothing) {
  // Left to itself the gateway announces the revision of the database it
  // serves, which is the shipped one.
  ASSERT_TRUE(checkUntilReplied());
  base::RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_EQ(gateway.requestCount("2000"), 1);
  EXPECT_EQ(gateway.requestCount("2010"), 0);
}

TEST_F(DailyCheck, BadArchiveLeavesTheOldDatabaseAndItsDate) {
  auto notADatabase = std::string(4096, 'x');
  const std::string good = *base::files::read(makeNewDatabase());
  // A database without the tables the app reads.
  const std::string emptyDbPath = tmpFile("empty.db");
  base::files::remove(emptyDbPath);
  {
    auto db = base::sql::Database::open(emptyDbPath, base::sql::Database::Mode::ReadWriteCreate);
    ASSERT_TRUE(db->exec("CREATE TABLE station(id INTEGER); CREATE TABLE revision(\"table\" TEXT, revision TEXT);"
                         "INSERT INTO revision VALUES('ver2','x');"));
  }
  const std::string noTables = *base::files::read(emptyDbPath);
  // The new database with the start of every page after the schema's
  // overwritten: every table is still named, only its pages are damaged.
  std::string damaged = good;
  const std::size_t pageSize = (static_cast<unsigned char>(good[16]) << 8) | static_cast<unsigned char>(good[17]);
  for (std::size_t page = 2; (page + 1) * pageSize <= damaged.size(); ++page) {
    for (std::size_t k = 0; k < 48; ++k) damaged[page * pageSize + k] = static_cast<char>((page * 131 + k * 37) & 0xFF);
  }
  const std::string notAZip = tmpFile("not-a-zip");
  base::files::writeAtomically(notAZip, "PK but not really a zip archive");

  struct Case {
    const char* what;
    std::string archive;
  } cases[] = {
      {"only a path that climbs out", makeZip("climb.zip", {{"../x", good}})},
      {"the database under another path", makeZip("nested.zip", {{"../localdata.db", good}, {"sub/localdata.db", good}})},
      {"a corrupt database", makeZip("corrupt.zip", {{"localdata.db", notADatabase}})},
      {"a database without the tables", makeZip("notables.zip", {{"localdata.db", noTables}})},
      {"a database with damaged pages", makeZip("damaged.zip", {{"localdata.db", damaged}})},
      {"not a zip at all", notAZip},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    installFresh();
    gateway.updateSettings([&](gateway::Settings& s) {
      s.revision = kNewRevision;
      s.archiveFile = c.archive;
    });
    const int before = gateway.requestCount("2010");
    // The reply is handled once the archive file has been written.
    ASSERT_TRUE(checkUntil([&] { return base::files::exists(archivePath()); }));
    EXPECT_EQ(gateway.requestCount("2010"), before + 1);

    auto& manager = VTSQLiteManager::sharedManager();
    EXPECT_TRUE(manager.isOpen());
    EXPECT_NE(manager.getLocalDataRevision(), kNewRevision);
    EXPECT_EQ(manager.stationDataForName("東京")["name"].string(), "東京");
    EXPECT_EQ(*base::files::modificationDate(installedPath()), oldDate);
    EXPECT_FALSE(base::files::exists(base::Paths::join(base::Paths::library(), "x")));
    EXPECT_FALSE(base::files::exists(base::Paths::join(supportDir(), "x")));
    EXPECT_FALSE(base::files::exists(base::Paths::join(supportDir(), "sub")));
  }
}

TEST_F(DailyCheck, DownloadAddressOutsideTheAllowListIsNotFetched) {
  // The same server under a name the allow-list does not hold.
  const std::string elsewhere = "http://localhost:" + std::to_string(gateway.port()) + gateway::LocalGateway::kFramePath;
  gateway.updateSettings([&](gateway::Settings& s) {
    s.revision = kNewRevision;
    s.giveDownloadURL = true;
    s.downloadURL = elsewhere;
  });
  ASSERT_TRUE(checkUntilReplied());
  base::RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_EQ(gateway.requestCount("2010"), 0);
  EXPECT_NE(VTSQLiteManager::sharedManager().getLocalDataRevision(), kNewRevision);
}

// The download starts on an allowed host whose answer sends it on: a hop to
// a host the list holds is taken, one to a host it does not hold is not
// (what came back is the reply, and the database stays).
TEST_F(DailyCheck, ArchiveRedirectIsFollowedOnlyToAnAllowedHost) {
  const std::string newDb = makeNewDatabase();
  struct Case {
    const char* what;
    std::string target;  // where the first hop sends the download
    bool replaced;
  } cases[] = {
      {"to the gateway under a name off the list", "http://localhost:" + std::to_string(gateway.port()), false},
      {"to the gateway itself", gateway.baseURL(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    installFresh();
    std::atomic<int> hops{0};
    tests::LoopbackServer first;
    first.get("/data", [&](const tests::HttpRequest& req, tests::HttpResponse& res) {
      ++hops;
      const std::string query = req.target.substr(std::min(req.target.find('?'), req.target.size()));
      res.setRedirect(c.target + gateway::LocalGateway::kFramePath + query);
    });
    ASSERT_TRUE(first.start());
    gateway.updateSettings([&](gateway::Settings& s) {
      s.revision = kNewRevision;
      s.databasePath = newDb;
      s.giveDownloadURL = true;
      s.downloadURL = first.baseURL() + "/data";
    });
    const int before = gateway.requestCount("2010");
    auto& manager = VTSQLiteManager::sharedManager();
    ASSERT_TRUE(checkUntil([&] { return hops > 0; }));
    ASSERT_TRUE(base::RunLoop::main().runUntil([] { return !VTNetworkManager::isNetworkActivityVisible(); }, 10));
    EXPECT_EQ(hops, 1);
    if (c.replaced) {
      EXPECT_EQ(gateway.requestCount("2010"), before + 1);
      EXPECT_EQ(manager.getLocalDataRevision(), kNewRevision);
      EXPECT_EQ(manager.stationDataForName("大船")["code"].string(), "20999");
    } else {
      EXPECT_EQ(gateway.requestCount("2010"), before) << "the hop off the list was not taken";
      EXPECT_NE(manager.getLocalDataRevision(), kNewRevision);
      EXPECT_TRUE(manager.stationDataForName("大船").empty());
      EXPECT_EQ(*base::files::modificationDate(installedPath()), oldDate);
    }
  }
}

// Left to itself the gateway announces the revision of the database it
// serves: serving a newer one is enough for the app to fetch it.
TEST_F(DailyCheck, AnnouncedRevisionIsTheServedDatabases) {
  const std::string newDb = makeNewDatabase();
  gateway.updateSettings([&](gateway::Settings& s) {
    s.revision = "";
    s.databasePath = newDb;
  });
  auto& manager = VTSQLiteManager::sharedManager();
  ASSERT_TRUE(checkUntil([&] { return manager.getLocalDataRevision() == kNewRevision; }));
  EXPECT_EQ(manager.stationDataForName("大船")["code"].string(), "20999");
  EXPECT_EQ(gateway.requestCount("2010"), 1);
}

TEST_F(DailyCheck, NewerNoticeDateSetsTheNewBadge) {
  base::SharedManagers::resetAll();
  auto& account = VTAccountVeloraManager::sharedManager();
  account.setMessageDate(base::Value(20251101));
  account.setIsMessageRead(true);
  // Left to itself the gateway gives the date of the notices it serves.
  const base::Value notices = base::json::parse(
      *base::files::read(std::string(build::kSourceDir) + "/Tools/gateway/fixtures/3000.json"));
  const std::int64_t served = notices["updated"].intValue();
  ASSERT_GT(served, 20251101);

  ASSERT_TRUE(checkUntilReplied());
  EXPECT_EQ(badges, (std::vector<std::string>{"NEW"}));
  EXPECT_EQ(account.messageDate().intValue(), served);
  EXPECT_FALSE(account.isMessageRead());

  // Read, and the next launch's check names no date: the badge stays off.
  account.setIsMessageRead(true);
  base::SharedManagers::resetAll();
  badges.clear();
  gateway.updateSettings([](gateway::Settings& s) { s.noticeDate = ""; });
  ASSERT_TRUE(checkUntilReplied());
  EXPECT_EQ(badges, (std::vector<std::string>{""}));
  EXPECT_EQ(VTAccountVeloraManager::sharedManager().messageDate().intValue(), served);
}

// ---- The gateway itself ----------------------------------------------------

namespace {

std::pair<int, std::string> get(const std::string& url) {
  base::http::Request request;
  request.url = url;
  auto [response, error] = base::http::fetchBlocking(request);
  if (!response) return {0, error.message};
  return {response->status, response->body};
}

}  // namespace

TEST(LocalGateway, FrameChecksTheDailyKeyAndDispatchesFunctionCodes) {
  const std::string fixtures = base::Paths::join(base::Paths::tmp(), "fixtures");
  base::Paths::ensureContainer();
  base::files::createDirectories(fixtures);
  base::files::writeAtomically(fixtures + "/1000.json", "{\"status\":\"OK\",\"lines\":[]}");

  gateway::Settings settings;
  settings.fixturesDir = fixtures;
  settings.checkWord = "test-word";
  gateway::LocalGateway gw(settings);
  gw.onFunction("3000", [](const gateway::Request& r, gateway::LocalGateway&) {
    return gateway::Response::json(base::json::write(base::Value::dictionary({{"echo", r.param("text")}})));
  });
  gw.addRoute("GET", "/inc/api/Search", [](const gateway::Request& r) {
    return gateway::Response::json("{\"FC\":\"" + r.param("FC") + "\"}");
  });
  ASSERT_TRUE(gw.start(0));
  const std::string frame = gw.baseURL() + gateway::LocalGateway::kFramePath + "?LKEY=";
  const std::string key = base::digest::sha256Hex("test-word" + base::formatDate(base::Date::now(), "yyyyMMdd"));
  ASSERT_EQ(gw.expectedCheckValue(), key);

  struct Case {
    std::string url;
    int status;
    std::string body;
  } cases[] = {
      {frame + "wrong&FC=1000", 200, "{\"status\":\"NG\"}"},
      {frame + base::digest::sha256Hex("velora-local-check" + base::formatDate(base::Date::now(), "yyyyMMdd")) +
           "&FC=1000",
       200, "{\"status\":\"NG\"}"},
      {frame + key + "&FC=1000", 200, "{\"status\":\"OK\",\"lines\":[]}"},
      // Parameters arrive percent-decoded.
      {frame + key + "&FC=3000&text=%E6%9D%B1%E4%BA%AC%26x%3D1", 200, "{\"echo\":\"東京&x=1\"}"},
      {frame + key + "&FC=4242", 404, "{\"status\":\"NG\"}"},
      {frame + key + "&FC=..%2F1000", 404, "{\"status\":\"NG\"}"},
      {gw.baseURL() + "/inc/api/Search?FC=502", 200, "{\"FC\":\"502\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto [status, body] = get(c.url);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(body, c.body);
  }
  EXPECT_EQ(gw.requestCount("1000"), 1);
  gw.stop();
}
