/*
 * Decides what the gateway answers to each request the HTTP server hands over. A request goes
 * through dispatch, which picks an added route by method and path, or else the frame, where
 * answerFrame checks LKEY, counts the function code and picks its handler or fixture document.
 * Handlers run on several worker threads at once, so the settings, routes, counts, reports and log
 * function they share are guarded by one mutex. That mutex is not recursive: request code copies
 * what it needs under the lock and releases it before calling a handler, which is then free to
 * call back into the gateway.
 */
#include "LocalGateway.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "AdRoutes.h"
#include "Base/Date.h"
#include "Base/DateFormatter.h"
#include "Base/Digest.h"
#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/Sqlite.h"
#include "Base/Text.h"
#include "Base/Url.h"
#include "Base/Value.h"
#include "Base/Zip.h"
#include "BuildPaths.h"
#include "BuildSettings.h"
#include "EngineRoutes.h"
#include "HttpServer.h"
#include "SocialRoutes.h"
#include "TrafficRoutes.h"
#include "WebPageRoutes.h"

namespace gateway {

// ---- Request and response --------------------------------------------------

std::string Request::param(const std::string& name) const {
  // A missing parameter and one sent empty both give ""; has() tells them apart.
  for (const auto& [k, v] : params) {
    if (k == name) return v;
  }
  return "";
}

bool Request::has(const std::string& name) const {
  for (const auto& p : params) {
    if (p.first == name) return true;
  }
  return false;
}

std::string Request::header(const std::string& name) const {
  for (const auto& [k, v] : headers) {
    if (base::text::equalsIgnoringCase(k, name)) return v;
  }
  return "";
}

Response Response::json(std::string body, int status) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

Response Response::ng(int status) { return json("{\"status\":\"NG\"}", status); }

// ---- Registry --------------------------------------------------------------

std::map<std::string, FunctionHandler>& GatewayFunction::registry() {
  // Built on the first call, so static GatewayFunction objects in other source files can register
  // during start-up in whatever order those files are initialised.
  static std::map<std::string, FunctionHandler> functions;
  return functions;
}

GatewayFunction::GatewayFunction(const std::string& functionCode, FunctionHandler handler) {
  registry()[functionCode] = std::move(handler);
}

// ---- Server ----------------------------------------------------------------

struct LocalGateway::Server {
  explicit Server(HttpServer::Answerer answerer) : http(std::move(answerer), limits()) {}
  static HttpLimits limits() {
    HttpLimits l;
    // Only these three limits are set; the others, such as the body size and the time to take the
    // answer, keep the defaults of HttpLimits.
    l.requestDeadline = std::chrono::milliseconds(kRequestDeadlineMs);
    l.backlog = kBacklog;
    l.workers = kWorkers;
    return l;
  }
  HttpServer http;
};

namespace {

Request toRequest(const HttpRequest& req) {
  Request r;
  r.method = req.method;
  r.path = req.path;
  r.body = req.body;
  r.headers = req.headers;
  // The raw query, decoded here: "+" stays "+" as the app sends it.
  r.query = req.query;
  for (auto& p : base::url::parseQuery(r.query, false)) r.params.push_back(p);
  // The body is read as a form whatever its content type, and stays whole in r.body. Its
  // parameters follow those of the query, so param() prefers the query: a POST to ?FC=2000 with
  // FC=5000 in the body counts as 2000.
  if (req.method == "POST" && !req.body.empty()) {
    for (auto& p : base::url::parseQuery(req.body, false)) r.params.push_back(p);
  }
  return r;
}

HttpAnswer toAnswer(const Response& r) { return HttpAnswer{r.status, r.contentType, r.body}; }

// The methods of HTTP/1.1 and its patch: one of them that no route takes is
// not found; any other word is no request.
bool isHttpMethod(const std::string& method) {
  // GET, POST and HEAD are absent because dispatch has already let them through. Case matters: PUT
  // gets 404, put gets 400.
  for (const char* m : {"PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH"}) {
    if (method == m) return true;
  }
  return false;
}

std::string defaultCheckWord() {
  // A variable that is set but empty counts as unset.
  if (const char* word = std::getenv("VELORA_CHECK_WORD"); word && *word) return word;
  return build::kCheckWord;
}

bool allDigits(const std::string& s) {
  // At 18 digits the largest value, 999999999999999999, still fits a signed 64-bit integer, so
  // std::stoll in dailyCheck cannot overflow. Refusing "" matters there too, as std::stoll throws
  // on it.
  if (s.empty() || s.size() > 18) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

LocalGateway::LocalGateway(Settings settings)
    : server_(std::make_unique<Server>([this](const HttpRequest& r) { return dispatch(r); })), settings_(std::move(settings)), social_(std::make_shared<SocialState>()),
      traffic_(std::make_shared<TrafficState>()) {
  // The registry is copied, then the built-in codes are set over it, so a GatewayFunction for
  // 2000, 2010 or 5000 is replaced here. onFunction() on the finished gateway can still replace
  // them.
  functions_ = GatewayFunction::registry();
  functions_["2000"] = [](const Request& r, LocalGateway& g) { return g.dailyCheck(r); };
  functions_["2010"] = [](const Request& r, LocalGateway& g) { return g.databaseArchive(r); };
  functions_["5000"] = [](const Request& r, LocalGateway& g) { return g.receiveFeedback(r); };

  addAdRoutes(*this);
  addSocialRoutes(*this);
  addRouteEngine(*this);
  addWebPageRoutes(*this);
  addTrafficRoutes(*this);
}

HttpAnswer LocalGateway::dispatch(const HttpRequest& received) {
  if (received.method != "GET" && received.method != "POST" && received.method != "HEAD") {
    return HttpAnswer{isHttpMethod(received.method) ? 404 : 400, {}, {}};
  }
  Request request = toRequest(received);
  Handler route;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The loop runs to the end on purpose: the last match wins, which is how a later route
    // overrides an earlier one.
    for (const auto& [key, handler] : routes_) {
      if (key.first == request.method && key.second == request.path) route = handler;
    }
  }
  if (route) return toAnswer(route(request));
  // Routes were tried first, so one added at the frame path takes precedence over the frame.
  if (request.path == kFramePath) return toAnswer(answerFrame(request));
  return toAnswer(Response::ng(404));
}

// Stopping waits for the workers, whose handlers use this object's members. server_ is declared
// first and so destroyed last; without this call, handlers could run on members already gone.
LocalGateway::~LocalGateway() { stop(); }

bool LocalGateway::start(int port) {
  // A second start while running succeeds but ignores its port and keeps the current one.
  if (running_) return true;
  if (!server_->http.start(port)) return false;
  // Read back from the server, because with port 0 the system chooses the number.
  port_ = server_->http.port();
  running_ = true;
  return true;
}

void LocalGateway::stop() {
  if (!running_) return;
  server_->http.stop();
  running_ = false;
}

int LocalGateway::openConnectionsForTesting() const { return server_->http.openConnections(); }

std::string LocalGateway::answerBytesForTesting(std::string_view request) const {
  return server_->http.answerBytes(request);
}

std::string LocalGateway::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_.load()); }

Settings LocalGateway::settings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_;
}

void LocalGateway::updateSettings(const std::function<void(Settings&)>& change) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The callback runs with the mutex held, so it must only change the settings it is given;
  // calling settings(), log() or another locking method from it would deadlock.
  change(settings_);
}

void LocalGateway::addRoute(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Appended even when the method and path are already there; dispatch settles which one counts.
  routes_.push_back({{method, path}, std::move(handler)});
}

void LocalGateway::onFunction(const std::string& functionCode, FunctionHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  functions_[functionCode] = std::move(handler);
}

int LocalGateway::requestCount(const std::string& functionCode) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = counts_.find(functionCode);
  return it == counts_.end() ? 0 : it->second;
}

std::vector<Feedback> LocalGateway::feedback() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return feedback_;
}

void LocalGateway::setLog(std::function<void(const std::string& line)> log) {
  std::lock_guard<std::mutex> lock(mutex_);
  log_ = std::move(log);
}

void LocalGateway::log(const std::string& line) const {
  std::function<void(const std::string&)> log;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    log = log_;
  }
  // Called without the lock, so two workers may be in the log function at the same time, and it
  // has to cope with that.
  if (log) log(line);
}

std::string LocalGateway::expectedCheckValue() const {
  // settings() takes the mutex, so callers must not hold it. The result changes at midnight with
  // the date.
  std::string word = settings().checkWord;
  if (word.empty()) word = defaultCheckWord();
  return base::digest::sha256Hex(word + base::formatDate(base::Date::now(), "yyyyMMdd"));
}

namespace {

std::string fixturesFolder(const Settings& s) {
  return s.fixturesDir.empty() ? std::string(build::kSourceDir) + "/Tools/gateway/fixtures" : s.fixturesDir;
}

std::string servedDatabasePath(const Settings& s) {
  return s.databasePath.empty() ? std::string(build::kBuildResourceDir) + "/localdata.db" : s.databasePath;
}

// The revision text of the database's "ver2" row (the last such row, as the
// app reads it); "" when the file or the row is missing.
std::string databaseRevision(const std::string& path) {
  auto db = base::sql::Database::open(path, base::sql::Database::Mode::ReadOnly);
  if (!db) return {};
  // "table" is quoted because it is an SQL keyword used here as a column name.
  auto statement = db->prepare("SELECT revision FROM revision WHERE \"table\" = 'ver2'");
  std::string revision;
  while (statement && statement->step()) revision = statement->text(0);
  return revision;
}

// The "updated" date of the notices document ("3000.json" in the fixtures).
std::string noticesDate(const std::string& fixturesDir) {
  auto text = base::files::read(fixturesDir + "/3000.json");
  if (!text) return {};
  const base::Value doc = base::json::parse(*text);
  const base::Value& updated = doc["updated"];
  // The document may hold the date as a number or as text. Both become text here, and dailyCheck
  // turns an all-digit one back into a number.
  if (updated.isInteger()) return std::to_string(updated.intValue());
  return std::string(updated.string());
}

}  // namespace

Response LocalGateway::answerFrame(const Request& request) {
  // Checked before the lock is taken, since expectedCheckValue() locks too. A refused request is
  // not counted and gets NG with HTTP status 200.
  if (request.param("LKEY") != expectedCheckValue()) return Response::ng();
  const std::string fc = request.param("FC");
  FunctionHandler handler;
  std::string fixtures;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted before a handler is looked for, so a code that ends in 404 counts as well.
    ++counts_[fc];
    if (auto it = functions_.find(fc); it != functions_.end()) handler = it->second;
    fixtures = fixturesFolder(settings_);
  }
  if (handler) return handler(request, *this);
  // Function codes are digits only, so they cannot name a path elsewhere.
  if (allDigits(fc)) {
    if (auto doc = base::files::read(fixtures + "/" + fc + ".json")) return Response::json(*doc);
  }
  return Response::ng(404);
}

Response LocalGateway::dailyCheck(const Request& /*request*/) {
  // One copy serves the whole reply, so a change made meanwhile cannot mix old and new settings.
  const Settings s = settings();
  const std::string revision = s.revision.empty() ? databaseRevision(servedDatabasePath(s)) : s.revision;
  base::Value doc = base::Value::dictionary({{"revision", revision}});
  const std::string noticeDate = s.noticeDate ? *s.noticeDate : noticesDate(fixturesFolder(s));
  if (!noticeDate.empty()) {
    // A number when it is one, as the service writes it.
    doc.set("notice_date", allDigits(noticeDate) ? base::Value(std::stoll(noticeDate)) : base::Value(noticeDate));
  }
  // The fallback URL carries no LKEY or FC, so the client has to add them, with FC 2010 for the
  // archive.
  if (s.giveDownloadURL) doc.set("download_url", s.downloadURL.empty() ? baseURL() + kFramePath : s.downloadURL);
  return Response::json(base::json::write(doc));
}

Response LocalGateway::receiveFeedback(const Request& request) {
  Feedback report{request.param("message"), request.param("service"), std::nullopt, request.param("TERMID")};
  // A pkey sent empty is kept as "", apart from one not sent, which stays nullopt and is left out
  // of the log line.
  if (request.has("pkey")) report.pkey = request.param("pkey");
  // Such a report is neither logged nor kept; the refusal shows only in errorCode, as the HTTP
  // status is 200.
  if (report.message.empty()) return Response::json("{\"errorCode\":\"1\"}");
  // One line per report, its texts as JSON so that line breaks stay inside it.
  base::Value line = base::Value::dictionary({{"service", report.service}, {"message", report.message}});
  if (report.pkey) line.set("pkey", *report.pkey);
  // log() takes the mutex itself, so it must stay outside the locked block below.
  log("feedback " + base::json::write(line));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    feedback_.push_back(std::move(report));
  }
  return Response::json("{\"errorCode\":\"\"}");
}

Response LocalGateway::databaseArchive(const Request& /*request*/) {
  const Settings s = settings();
  Response r;
  r.contentType = "application/zip";
  // The prepared file goes out unchecked, so it need not be a valid zip.
  if (!s.archiveFile.empty()) {
    auto bytes = base::files::read(s.archiveFile);
    if (!bytes) return Response::ng(404);
    r.body = std::move(*bytes);
    return r;
  }
  auto db = base::files::read(servedDatabasePath(s));
  if (!db) return Response::ng(404);
  // Shared by every gateway in the process and atomic because workers may build archives at the
  // same time. With the process id it keeps the names distinct: process 321 writes
  // vt-gateway-321-1.zip, then vt-gateway-321-2.zip.
  static std::atomic<int> serial{0};
  const std::string zipPath = (std::filesystem::temp_directory_path() /
                               ("vt-gateway-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".zip"))
                                  .string();
  const bool written = base::writeZip(zipPath, {{"localdata.db", *db}});
  auto zip = written ? base::files::read(zipPath) : std::nullopt;
  // Removed before the result is checked, so a failed write or read leaves no file behind either.
  base::files::remove(zipPath);
  if (!zip) return Response::ng(500);
  r.body = std::move(*zip);
  return r;
}

}  // namespace gateway
