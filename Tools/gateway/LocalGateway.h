// The local gateway: an HTTP server on 127.0.0.1 that answers the
// application's gateway requests from its route and timetable engine
// (EngineRoutes.h), fixture documents and a few built-in functions. The app,
// the integration tests and the demo use it in place of the service; it is a
// test double, never shipped.
//
// Requests at /ios/api-ver3/TouchVeloraAuthAPI (GET query or POST body)
// carry the frame LKEY, APPVER, MODEL, OSVERSION, TERMID and the function
// code FC. A request whose LKEY is not sha256Hex(check word + today's
// yyyyMMdd, device zone) is answered {"status":"NG"}. Otherwise the handler
// of its FC answers:
//   - a handler given with onFunction() (or registered for every gateway
//     with GatewayFunction, see below);
//   - else <fixtures>/<FC>.json, served as it is;
//   - else HTTP 404 with {"status":"NG"}.
// Built in function codes:
//   "1000", "1100", "1101", "1102", "1103" service status and reports (TrafficRoutes.h);
//   "401", "410" the exits of a station and a walking path (MapRoutes.h);
//   "2000" daily check: {"revision": R, "notice_date": D, "download_url": U}
//          (notice_date only when set; download_url only when asked for);
//   "2010" the database archive: a zip holding the one entry localdata.db
//          (or, for tests, the bytes of a prepared archive file);
//   "5000" a report from the feedback form (message, service, optional
//          pkey): kept in memory (feedback()) and written to the log;
//          answered {"errorCode": ""}, or {"errorCode": "1"} without a message.
// The route, timetable and bus function codes ("100", "200", "101", "300",
// "301", "315", "500", "501", "515") are answered by the engine, unless the
// folder given as fixturesDir holds <FC>.json for the code.
// The notices ("3000") are the fixture 3000.json.
// Other paths are answered by routes (addRoute; a later route for the same
// method and path wins). Built in: the banner route (AdRoutes.h), the social
// service's API (SocialRoutes.h), the bus-stop search (EngineRoutes.h) and
// the pages of the service's web site (WebPageRoutes.h).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gateway {

struct Request {
  std::string method;  // "GET" or "POST"
  std::string path;
  // Decoded parameters: the query, then a form body, in order.
  std::vector<std::pair<std::string, std::string>> params;
  std::string body;
  // The query as sent (without "?"), for handlers that must see it raw
  // (a signature covers the parameters as the client encoded them).
  std::string query;
  // The request headers as received, in order.
  std::vector<std::pair<std::string, std::string>> headers;

  // The first value of a parameter; "" when missing.
  std::string param(const std::string& name) const;
  bool has(const std::string& name) const;
  // The first value of a header, its name compared without case; "" when missing.
  std::string header(const std::string& name) const;
};

struct Response {
  int status = 200;
  std::string contentType = "application/json; charset=utf-8";
  std::string body;

  static Response json(std::string body, int status = 200);
  static Response ng(int status = 200);  // {"status":"NG"}
};

// An account of the social service the gateway stands in for. Its secrets
// are only used to check signatures: never logged and never answered.
struct SocialAccount {
  std::string userId;  // answered as id_str
  std::string screenName;
  std::string consumerKey, consumerSecret, token, tokenSecret;
};
// The test account (a build setting), matching the device account the tests
// and the simulator add.
std::vector<SocialAccount> defaultSocialAccounts();

// A report received with function "5000".
struct Feedback {
  std::string message;
  std::string service;
  std::optional<std::string> pkey;
  std::string termId;
};

class LocalGateway;
struct HttpRequest;
struct HttpAnswer;
struct SocialState;
struct TrafficState;
using Handler = std::function<Response(const Request&)>;
using FunctionHandler = std::function<Response(const Request&, LocalGateway&)>;

struct Settings {
  // Daily check. The revision "" = the one the served database holds (its
  // "ver2" row), so the check announces the data the archive would send.
  std::string revision;
  // The newest notice's date: nullopt = the "updated" date of the notices
  // document this gateway serves ("3000"); "" = none in the reply.
  std::optional<std::string> noticeDate;
  bool giveDownloadURL = false;
  std::string downloadURL;         // "" = this gateway's own frame URL
  // Archive: the database to zip (default: the build's localdata.db), or a
  // prepared archive file served as it is.
  std::string databasePath;
  std::string archiveFile;
  // "" = $VELORA_CHECK_WORD, else the build setting (as the app).
  std::string checkWord;
  // Folder of <FC>.json documents ("" = Tools/gateway/fixtures).
  std::string fixturesDir;
  // Accounts whose signed requests the social routes accept.
  std::vector<SocialAccount> socialAccounts = defaultSocialAccounts();
};

class LocalGateway {
 public:
  static constexpr const char* kFramePath = "/ios/api-ver3/TouchVeloraAuthAPI";
  // One event-driven I/O thread reads and writes every connection
  // (HttpServer.h), so clients that hang or drip their requests hold up
  // nobody; the handlers run on kWorkers threads. A request must arrive
  // whole within kRequestDeadlineMs of its connection, or the connection is
  // dropped; kBacklog connections may wait to be accepted.
  static constexpr int kWorkers = 4;
  static constexpr int kRequestDeadlineMs = 5000;
  static constexpr int kBacklog = 4096;

  explicit LocalGateway(Settings settings = {});
  ~LocalGateway();
  LocalGateway(const LocalGateway&) = delete;
  LocalGateway& operator=(const LocalGateway&) = delete;

  // Listens on 127.0.0.1 (port 0: a free port) in the background; false
  // when the port cannot be bound.
  bool start(int port = 0);
  void stop();
  int port() const { return port_; }
  // "http://127.0.0.1:PORT".
  std::string baseURL() const;

  // Settings may change between requests (tests do).
  Settings settings() const;
  void updateSettings(const std::function<void(Settings&)>& change);

  // Other paths (for example the bus-stop search); method "GET" or "POST".
  void addRoute(const std::string& method, const std::string& path, Handler handler);
  // The handler of a function code of the frame (replaces an earlier one).
  void onFunction(const std::string& functionCode, FunctionHandler handler);

  // Connections the server holds now (accepted and not yet let go of).
  int openConnectionsForTesting() const;
  // What a client sending these bytes as its whole request would be
  // answered, worked out on the calling thread without a socket
  // (HttpServer::answerBytes); the gateway need not be started.
  std::string answerBytesForTesting(std::string_view request) const;
  // Requests answered per function code (frame requests that passed the check).
  int requestCount(const std::string& functionCode) const;
  // The check value this gateway accepts right now.
  std::string expectedCheckValue() const;
  // What the social routes keep between requests (used nonces, posts).
  SocialState& social() { return *social_; }
  // The reports received so far, oldest first.
  std::vector<Feedback> feedback() const;

  // Where the gateway tells what it received (the program: its standard
  // output); nothing is written by default.
  void setLog(std::function<void(const std::string& line)> log);
  // The service status, reports and likes it keeps (TrafficRoutes.h).
  TrafficState& traffic() { return *traffic_; }

 private:
  HttpAnswer dispatch(const HttpRequest& request);
  Response answerFrame(const Request& request);
  Response dailyCheck(const Request& request);
  Response databaseArchive(const Request& request);
  Response receiveFeedback(const Request& request);
  void log(const std::string& line) const;

  struct Server;
  std::unique_ptr<Server> server_;
  bool running_ = false;
  std::atomic<int> port_{0};
  mutable std::mutex mutex_;
  Settings settings_;
  std::map<std::string, FunctionHandler> functions_;
  std::map<std::string, int> counts_;
  std::vector<std::pair<std::pair<std::string, std::string>, Handler>> routes_;
  std::shared_ptr<SocialState> social_;
  std::vector<Feedback> feedback_;
  std::function<void(const std::string&)> log_;
  std::shared_ptr<TrafficState> traffic_;
};

// Function codes that later parts of the gateway add from their own source
// files: a static GatewayFunction registers a handler for every gateway made
// afterwards.
//   static gateway::GatewayFunction traffic("1000", [](const Request&, LocalGateway&) { ... });
struct GatewayFunction {
  GatewayFunction(const std::string& functionCode, FunctionHandler handler);
  static std::map<std::string, FunctionHandler>& registry();
};

}  // namespace gateway
