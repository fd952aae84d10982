/*
 * Serves the account check and the status post of the social API, both behind a signature check.
 * Each handler calls checkSignature first and answers 401 unless the verdict is ok, so parameters
 * are read and texts recorded only for a verified account. The nonces and posted texts live in the
 * gateway's SocialState and so last from one request to the next. The accounts come from the
 * gateway's settings; helpers here supply a built-in one or read a list from a file.
 */
#include "SocialRoutes.h"

#include <ctime>
#include <utility>

#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/Url.h"
#include "Base/Value.h"
#include "GatewaySettings.h"
#include "TrafficRoutes.h"

namespace gateway {

namespace oauth = svc::oauth;

namespace {

constexpr std::int64_t kClockWindowSeconds = 300;

Response error(const std::string& message, int status) {
  return Response::json(base::json::write(base::Value::dictionary({{"error", message}})), status);
}

// The account a request is signed with, or the verdict that refuses it.
struct Check {
  oauth::Verdict verdict = oauth::Verdict::missing;
  // lookup fills this before the signature has been verified, so it may be set on a refused
  // request too. Read it only when verdict is ok.
  SocialAccount account;
};

// Hands oauth::verify the request as the client signed it, along with a lookup that finds the
// secrets for a key and token.
Check checkSignature(const Request& request, LocalGateway& gateway) {
  // A copy, so the lookup walks one unchanging list during the check.
  const std::vector<SocialAccount> accounts = gateway.settings().socialAccounts;
  Check check;
  auto lookup = [&](const std::string& key, const std::string& token) -> std::optional<std::pair<std::string, std::string>> {
    for (const auto& a : accounts) {
      // Key and token must belong to the same account; the first match supplies its consumer
      // secret and token secret, in that order.
      if (a.consumerKey == key && a.token == token) {
        check.account = a;
        return std::make_pair(a.consumerSecret, a.tokenSecret);
      }
    }
    return std::nullopt;
  };
  // The signature covers the address the client used, so it is rebuilt from
  // the Host it sent (the gateway answers plain HTTP only).
  std::string host = request.header("Host");
  if (host.empty()) host = "127.0.0.1:" + std::to_string(gateway.port());
  oauth::IncomingRequest incoming{request.method,
                                  "http://" + host + request.path,
                                  request.query,
                                  request.header("Content-Type"),
                                  request.body,
                                  request.header("Authorization")};
  // The nonce cache is the gateway's own, not a local one, because a repeated nonce can only be
  // recognized across requests.
  check.verdict = oauth::verify(incoming, lookup, static_cast<std::int64_t>(std::time(nullptr)),
                                &gateway.social().nonces, kClockWindowSeconds);
  return check;
}

// The request's parameters as the signature saw them: "+" is a blank.
std::string statusText(const Request& request) {
  // The query is searched before the body and the first "status" ends the search, even when its
  // value is empty.
  for (auto& [k, v] : base::url::parseQuery(request.query, true)) {
    if (k == "status") return v;
  }
  // A substring search, since the header may go on with a charset after the media type.
  if (request.header("Content-Type").find("application/x-www-form-urlencoded") != std::string::npos) {
    for (auto& [k, v] : base::url::parseQuery(request.body, true)) {
      if (k == "status") return v;
    }
  }
  return "";
}

}  // namespace

std::vector<std::string> SocialState::postedStatuses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return posted_;
}

std::string SocialState::recordStatus(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  posted_.push_back(text);
  // The count is taken under the same lock as the append, so two posts can't get the same id. The
  // first post gets 1000000000000000001.
  return std::to_string(1'000'000'000'000'000'000LL + static_cast<long long>(posted_.size()));
}

std::vector<SocialAccount> defaultSocialAccounts() {
  // Values are matched to SocialAccount's fields by position, here and in readSocialAccounts;
  // reordering the fields means changing both.
  return {{defaults::kSocialUserId, defaults::kSocialScreenName, defaults::kSocialConsumerKey,
           defaults::kSocialConsumerSecret, defaults::kSocialToken, defaults::kSocialTokenSecret}};
}

void addSocialRoutes(LocalGateway& gateway) {
  // The handlers keep this pointer, so the gateway must outlive its routes.
  LocalGateway* g = &gateway;
  gateway.addRoute("GET", "/1.1/account/verify_credentials.json", [g](const Request& request) {
    Check check = checkSignature(request, *g);
    if (check.verdict != oauth::Verdict::ok) return error(oauth::verdictText(check.verdict), 401);
    std::string host = request.header("Host");
    if (host.empty()) host = "127.0.0.1:" + std::to_string(g->port());
    return Response::json(base::json::write(base::Value::dictionary({{"id_str", check.account.userId},
                                                                     {"screen_name", check.account.screenName},
                                                                     {"profile_image_url_https", "http://" + host + kAvatarPath}})));
  });
  gateway.addRoute("POST", "/1.1/statuses/update.json", [g](const Request& request) {
    Check check = checkSignature(request, *g);
    if (check.verdict != oauth::Verdict::ok) return error(oauth::verdictText(check.verdict), 401);
    const std::string text = statusText(request);
    if (text.empty()) return error("missing status", 400);
    const std::string id = g->social().recordStatus(text);
    return Response::json(base::json::write(base::Value::dictionary({{"id_str", id}, {"text", text}})));
  });
}

std::optional<std::vector<SocialAccount>> readSocialAccounts(const std::string& path) {
  auto text = base::files::read(path);
  if (!text) return std::nullopt;
  std::vector<SocialAccount> accounts;
  const base::Value root = base::json::parse(*text);
  for (const auto& item : root["accounts"].items()) {
    auto field = [&item](const char* key) { return std::string(item[key].string()); };
    SocialAccount a{field("userId"),         field("username"), field("consumerKey"),
                    field("consumerSecret"), field("token"),    field("tokenSecret")};
    // An entry lacking a consumer key or secret is skipped, while one without a token is kept.
    if (a.consumerKey.empty() || a.consumerSecret.empty()) continue;
    // The number counts accounts kept so far, not entries read: after two kept accounts the next
    // one without an id becomes 1003.
    if (a.userId.empty()) a.userId = std::to_string(1001 + accounts.size());
    accounts.push_back(std::move(a));
  }
  if (accounts.empty()) return std::nullopt;
  return accounts;
}

}  // namespace gateway
