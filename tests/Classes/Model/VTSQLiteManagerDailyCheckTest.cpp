// Install step, daily check and reply handling of the local database, with
// requests recorded instead of sent. The download itself runs against the
// local gateway in the integration tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/Sqlite.h"
#include "Base/SystemInfo.h"
#include "Base/UserDefaults.h"
#include "BuildPaths.h"
#include "Model/VTSQLiteManager.h"
#include "Network/VTAccountVeloraManager.h"
#include "Network/VTGatewayRequest.h"
#include "Network/VTNetworkRequestQueue.h"

namespace {

// Used as the base URL, as the address of the simulated replies and as the start of the expected
// addresses, so the three agree. Requests are caught by the recording sender, and no server has to
// listen here.
const std::string kGateway = "http://127.0.0.1:47999";

// The database produced by the build, not the SQL source it comes from. Tests work on copies of
// it.
std::string shipped() { return std::string(build::kBuildResourceDir) + "/localdata.db"; }

std::string tmpPath(const std::string& name) {
  base::Paths::ensureContainer();
  return base::Paths::join(base::Paths::tmp(), name);
}

// A copy of the shipped database whose revision reads `revision`.
std::string databaseWithRevision(const std::string& name, const std::string& revision) {
  const std::string path = tmpPath(name);
  // A file left by an earlier call under the same name is removed first, so each call starts again
  // from the shipped content.
  base::files::remove(path);
  EXPECT_TRUE(base::files::copy(shipped(), path));
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadWrite);
  // The revision is joined into the statement as it stands, so callers must pass text without a
  // single quote. The connection closes when the function returns, before a caller copies or opens
  // the file.
  EXPECT_TRUE(db && db->exec("UPDATE revision SET revision = '" + revision + "'"));
  return path;
}

// The database at `path` with every page after the first two overwritten at
// its start, as random damage would: the schema on page 1 still names every
// table, so only a check of the pages finds it.
void damagePages(const std::string& path) {
  std::string bytes = *base::files::read(path);
  // SQLite keeps the page size in header bytes 16 and 17, high byte first: 0x10 0x00 gives 4096.
  // The casts stop a byte above 0x7F from turning negative before the shift. Pages of 65536 bytes
  // are stored as 1 and would end at the assertion below.
  const std::size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  ASSERT_GE(pageSize, 512u);
  // Pages count from zero here, so 2 is the third page, and the condition skips a cut-off last
  // page. The 48 bytes cover the page's own header and the start of its cell list. For page 2 the
  // pattern begins 262 & 0xFF = 6, then 299 & 0xFF = 43.
  for (std::size_t page = 2; (page + 1) * pageSize <= bytes.size(); ++page) {
    for (std::size_t k = 0; k < 48; ++k) bytes[page * pageSize + k] = static_cast<char>((page * 131 + k * 37) & 0xFF);
  }
  ASSERT_TRUE(base::files::writeAtomically(path, bytes));
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
  ASSERT_TRUE(db);
  // Every required table is still found after the damage, which proves that a test for table names
  // alone would accept this file. An ASSERT returns only from this helper, so the caller carries
  // on after a failure.
  for (const auto& table : VTSQLiteManager::requiredTables()) ASSERT_TRUE(db->tableExists(table)) << table;
}

std::string revisionOf(const std::string& path) {
  auto db = VTSQLiteManager::create(path);
  // A file that yields no revision gives "(none)", so a case fails with a readable difference and
  // does not stop on an empty optional.
  return db->getLocalDataRevision().value_or("(none)");
}

class RecordingManager : public ::testing::Test {
 protected:
  void SetUp() override {
    VTGatewayRequest::setBaseURL(kGateway);
    manager = VTSQLiteManager::create(databaseWithRevision("installed.db", "R1"));
    manager->setRequestSender([this](std::shared_ptr<VTNetworkRequestQueue> r) { sent.push_back(std::move(r)); });
    // The handler is static and captures this fixture. TearDown has to clear it, or a later test
    // would call into an object that no longer exists.
    VTSQLiteManager::settingsBadgeHandler = [this](const std::string& badge) { badges.push_back(badge); };
  }
  void TearDown() override {
    VTSQLiteManager::settingsBadgeHandler = nullptr;
    VTGatewayRequest::setBaseURL("");
    // A test may have installed a virtual clock. Clearing it here keeps that fixed time out of the
    // tests that follow.
    base::setClock(nullptr);
  }
  // Hands the body straight to the manager as the answer to a request with identifier "2000", the
  // one the daily check sends. Nothing passes through the sender, so whatever lands in sent
  // afterwards was caused by the reply.
  void reply(const std::string& body) {
    auto request = VTNetworkRequestQueue::getRequestQueueWithURLString(kGateway, manager, "2000");
    manager->httpResponse(body, request);
  }

  std::shared_ptr<VTSQLiteManager> manager;
  std::vector<std::shared_ptr<VTNetworkRequestQueue>> sent;
  std::vector<std::string> badges;
};

void setAccount(const base::Value& held, bool read) {
  auto& defaults = base::UserDefaults::standard();
  if (held.isPresent()) {
    defaults.set(VTAccountVeloraManager::kMessageDateKey, held.clone());
  } else {
    defaults.remove(VTAccountVeloraManager::kMessageDateKey);
  }
  defaults.set(VTAccountVeloraManager::kIsMessageReadKey, read);
  // Has to follow the writes: the account manager fetched next then starts from these defaults and
  // not from what an earlier case left in memory.
  base::SharedManagers::resetAll();
}

}  // namespace

TEST_F(RecordingManager, ChecksAtMostOncePer24HoursOfTheProcess) {
  auto& clock = base::useVirtualClock(base::Date(1.75e9));
  // Hours count from the start, not from the previous step, and the second number is the running
  // total. Checks go out at 0, 24.01 and 49.5 h. Exactly 24 h is not enough, and 47 h is only
  // 22.99 h after the second check, so the count stays at 2.
  struct Step {
    double hoursLater;
    std::size_t checksSoFar;
  } steps[] = {{0, 1}, {1, 1}, {23, 1}, {24, 1}, {24.01, 2}, {47, 2}, {49.5, 3}};
  const base::Date start = clock.now();
  for (const auto& s : steps) {
    clock.set(start.addingSeconds(s.hoursLater * 3600));
    manager->checkAuth(nullptr);
    EXPECT_EQ(sent.size(), s.checksSoFar) << s.hoursLater << " h";
  }
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0]->identifier, "2000");
  // rfind with position 0 can match only at the beginning, so a result of 0 means that the address
  // starts with this prefix.
  EXPECT_EQ(sent[0]->url.rfind(kGateway + VTGatewayRequest::kPath + "?", 0), 0u) << sent[0]->url;
  EXPECT_NE(sent[0]->url.find("FC=2000"), std::string::npos);
  EXPECT_NE(sent[0]->url.find("PTFM=0"), std::string::npos);
  EXPECT_EQ(sent[0]->responseDelegate, manager);
}

TEST_F(RecordingManager, ReplyRevisionDecidesTheDownloadAndItsAddress) {
  // Kept in a named string because the table below stores its c_str() pointers, which are valid
  // only as long as this string lives.
  const std::string gatewayPath = kGateway + VTGatewayRequest::kPath + "?";
  // The installed revision is R1, so an equal, empty, null or missing revision starts nothing,
  // while the number 2025 counts as a different one. A download_url that is not text falls back to
  // the gateway's path. A text address that is refused starts no download at all: it needs an http
  // or https scheme, in either case, and exactly the permitted host. A name before "@", a
  // backslash or a longer host name does not pass for it.
  struct Case {
    const char* body;
    const char* expectedURLPrefix;  // nullptr: no download
  } cases[] = {
      {R"({"revision":"R1"})", nullptr},
      {R"({"revision":"R2"})", gatewayPath.c_str()},
      {R"({"revision":2025})", gatewayPath.c_str()},
      {R"({"revision":""})", nullptr},
      {R"({"revision":null})", nullptr},
      {R"({"notice_date":1})", nullptr},
      {"not json", nullptr},
      {"", nullptr},
      {R"(["revision","R2"])", nullptr},
      {R"({"revision":"R2","download_url":"http://127.0.0.1:9/data"})", "http://127.0.0.1:9/data?"},
      {R"({"revision":"R2","download_url":"HTTPS://127.0.0.1/data"})", "HTTPS://127.0.0.1/data?"},
      {R"({"revision":"R2","download_url":42})", gatewayPath.c_str()},
      {R"({"revision":"R2","download_url":"http://files.example.com/data"})", nullptr},
      {R"({"revision":"R2","download_url":"ftp://127.0.0.1/data"})", nullptr},
      {R"({"revision":"R2","download_url":"file:///etc/passwd"})", nullptr},
      {R"({"revision":"R2","download_url":"http://127.0.0.1@files.example.com/data"})", nullptr},
      {R"({"revision":"R2","download_url":"http://files.example.com\\@127.0.0.1/"})", nullptr},
      {R"({"revision":"R2","download_url":"http://127.0.0.1.example.com/"})", nullptr},
      {R"({"revision":"R2","download_url":"//127.0.0.1/data"})", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    sent.clear();
    badges.clear();
    reply(c.body);
    if (!c.expectedURLPrefix) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0]->identifier, "2010");
      EXPECT_EQ(sent[0]->url.rfind(c.expectedURLPrefix, 0), 0u) << sent[0]->url;
      EXPECT_NE(sent[0]->url.find("FC=2010"), std::string::npos);
      EXPECT_NE(sent[0]->url.find("LKEY="), std::string::npos);
      // Each redirect hop of the download is checked against the same hosts.
      ASSERT_TRUE(sent[0]->redirectAllowed);
      // The port differs from the gateway's, so the check looks at scheme and host and not at the
      // port.
      EXPECT_TRUE(sent[0]->redirectAllowed("http://127.0.0.1:8080/next.zip"));
      EXPECT_FALSE(sent[0]->redirectAllowed("http://files.example.com/next.zip"));
      EXPECT_FALSE(sent[0]->redirectAllowed("file:///etc/passwd"));
    }
    EXPECT_EQ(badges.size(), 1u) << "the badge step runs on every reply";
  }
}

TEST_F(RecordingManager, NoticeDateOnlyGrowsAndTheBadgeFollowsTheReadFlag) {
  // A notice date larger than the held one replaces it and clears the read flag, so "NEW" appears.
  // An equal or older date leaves both alone. Dates compare as numbers even when either side is
  // text: "20251201" beats "100". An array is no date, and without a date the badge still follows
  // the flag.
  struct Case {
    const char* what;
    base::Value held;
    bool read;
    const char* body;
    std::int64_t expectedDate;  // 0: none held
    bool expectedRead;
    const char* expectedBadge;
  } cases[] = {
      {"newer date", base::Value(100), true, R"({"notice_date":101})", 101, false, "NEW"},
      {"same date", base::Value(100), true, R"({"notice_date":100})", 100, true, ""},
      {"older date", base::Value(100), true, R"({"notice_date":99})", 100, true, ""},
      {"older date, unread", base::Value(100), false, R"({"notice_date":"99"})", 100, false, "NEW"},
      {"newer date as text", base::Value("100"), true, R"({"notice_date":"20251201"})", 20251201, false, "NEW"},
      {"first date", base::Value(), true, R"({"notice_date":5})", 5, false, "NEW"},
      {"no date in the reply", base::Value(100), true, R"({"revision":"R1"})", 100, true, ""},
      {"no date, none held", base::Value(), false, R"({"revision":"R1"})", 0, false, "NEW"},
      {"not JSON", base::Value(100), true, "<html>", 100, true, ""},
      {"date of the wrong kind", base::Value(100), true, R"({"notice_date":[200]})", 100, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setAccount(c.held, c.read);
    badges.clear();
    reply(c.body);
    // Fetched again in every case, since setAccount resets the shared managers and a reference
    // taken before that would be stale.
    auto& account = VTAccountVeloraManager::sharedManager();
    if (c.expectedDate == 0) {
      EXPECT_FALSE(account.messageDate().isPresent());
    } else {
      EXPECT_EQ(account.messageDate().intValue(), c.expectedDate);
    }
    EXPECT_EQ(account.isMessageRead(), c.expectedRead);
    EXPECT_EQ(badges, (std::vector<std::string>{c.expectedBadge}));
  }
}

TEST_F(RecordingManager, TransportFailureDoesNothing) {
  auto request = VTNetworkRequestQueue::getRequestQueueWithURLString(kGateway, manager, "2000");
  // Unlike an unreadable reply, which still runs the badge step, a failed transfer leaves both
  // lists empty.
  manager->httpResponseError({base::http::kTimedOut, "timed out"}, request);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(badges.empty());
}

// ---- Install step ----------------------------------------------------------

TEST(VTSQLiteManagerInstall, InstallsWhenTheInstalledFileIsMissingUnusableOrOlder) {
  const std::string shippedCopy = databaseWithRevision("shipped.db", "SHIPPED");
  const base::Date shippedDate(1.7e9);
  // The date is set after databaseWithRevision has finished, because changing the revision writes
  // to the file and would move its date.
  base::files::setModificationDate(shippedCopy, shippedDate);
  const std::string installed = tmpPath("installed-step.db");

  enum Kind { Missing, OldDatabase, Empty, Garbage, DamagedPages };
  // An installed database stays when it is readable and not older than the shipped one, compared
  // by whole seconds: 0.4 s later is still the same second, while one second earlier is replaced.
  // The unusable kinds are dated a day newer, so the date alone would keep them and only the check
  // of their content leads to SHIPPED.
  struct Case {
    const char* what;
    Kind kind;
    double secondsAfterShipped;
    const char* expectedRevision;
  } cases[] = {
      {"missing", Missing, 0, "SHIPPED"},
      {"older", OldDatabase, -1, "SHIPPED"},
      {"same date", OldDatabase, 0, "OLD"},
      {"same second", OldDatabase, 0.4, "OLD"},
      {"newer (a download)", OldDatabase, 86400, "OLD"},
      {"empty file, newer", Empty, 86400, "SHIPPED"},
      {"not a database, newer", Garbage, 86400, "SHIPPED"},
      {"damaged pages, newer", DamagedPages, 86400, "SHIPPED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    base::files::remove(installed);
    if (c.kind == OldDatabase || c.kind == DamagedPages) base::files::copy(databaseWithRevision("old.db", "OLD"), installed);
    if (c.kind == DamagedPages) damagePages(installed);
    if (c.kind == Empty) base::files::writeAtomically(installed, "");
    if (c.kind == Garbage) base::files::writeAtomically(installed, std::string(8192, 'g'));
    // Comes last, since copying, damaging or writing the file would overwrite the chosen date.
    if (c.kind != Missing) base::files::setModificationDate(installed, shippedDate.addingSeconds(c.secondsAfterShipped));

    VTSQLiteManager::formatDataBase(installed, shippedCopy);
    EXPECT_EQ(revisionOf(installed), c.expectedRevision);
    // An installed copy carries the shipped date, so the next launch keeps it.
    if (std::string(c.expectedRevision) == "SHIPPED") {
      EXPECT_EQ(*base::files::modificationDate(installed), shippedDate);
    }
    // The copy is prepared under this second name, and no such file may remain, whether or not an
    // install took place.
    EXPECT_FALSE(base::files::exists(installed + ".install"));
  }

  // Without a shipped file nothing changes.
  base::files::remove(installed);
  VTSQLiteManager::formatDataBase(installed, tmpPath("no-such-shipped.db"));
  EXPECT_FALSE(base::files::exists(installed));
}

TEST(VTSQLiteManagerInstall, OpeningNeverCreatesTheFileAndQueriesAnswerEmpty) {
  const std::string missing = tmpPath("never-created.db");
  base::files::remove(missing);
  auto db = VTSQLiteManager::create(missing);
  EXPECT_FALSE(db->isOpen());
  EXPECT_FALSE(base::files::exists(missing));
  // A closed database still answers in the usual shapes: an empty dictionary for a station, an
  // empty list for a search, no value for the revision. checkHoliday gives 2, a working day, where
  // getNextWeekDay has no date to offer.
  EXPECT_TRUE(db->stationDataForCode(20001).isDictionary());
  EXPECT_TRUE(db->getStationNameList2("と").empty());
  EXPECT_FALSE(db->getLocalDataRevision());
  EXPECT_EQ(db->checkHoliday(base::Date(1.75e9)), 2);
  EXPECT_FALSE(db->getNextWeekDay(base::Date(1.75e9)));
}

TEST(VTSQLiteManagerInstall, LaunchInstallCopiesTheShippedDatabaseIntoApplicationSupport) {
  VTSQLiteManager::formatDataBase();
  // Fetched only after the install, so that the shared manager finds the copied file when it
  // opens.
  auto& shared = VTSQLiteManager::sharedManager();
  EXPECT_EQ(shared.databasePath(), base::Paths::join(base::Paths::applicationSupport(), "localdata.db"));
  EXPECT_TRUE(shared.isOpen());
  EXPECT_EQ(shared.stationDataForName("東京")["ruby"].string(), "とうきょう");
}

TEST(VTSQLiteManagerInstall, ApplicationSupportIsExcludedFromBackupExceptOnSystem50) {
  struct Case {
    const char* version;
    bool excluded;
  } cases[] = {{"5.0", false}, {"5.0.1", true}, {"9.0", true}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Managers are reset and the directory deleted before each version, so the call below creates
    // and marks it anew and does not find the one from the previous case.
    base::SharedManagers::resetAll();
    base::files::removeAll(base::Paths::applicationSupport());
    base::system::setVersion(c.version);
    auto dir = VTSQLiteManager::getApplicationSupportDirectory();
    ASSERT_TRUE(dir);
    EXPECT_TRUE(base::files::isDirectory(*dir));
    EXPECT_EQ(base::files::isExcludedFromBackup(*dir), c.excluded);
    // Found on the next call, whatever its marking.
    EXPECT_EQ(VTSQLiteManager::getApplicationSupportDirectory(), dir);
  }
  base::system::reset();
}
