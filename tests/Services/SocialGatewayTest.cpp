// The local gateway's social API checks the signatures the device's signed
// requests carry: good ones are answered, tampered, stale or replayed ones
// are refused with 401.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>

#include "Base/Files.h"
#include "Base/Http.h"
#include "Base/Json.h"
#include "Base/Value.h"
#include "LocalGateway.h"
#include "Services/Social.h"
#include "SocialRoutes.h"
#include "Support/PendingAnswer.h"

namespace {

namespace oauth = svc::oauth;
using Method = svc::SignedRequest::Method;

// The test account the gateway accepts unless told otherwise.
const oauth::Credentials kCredentials{"velora-consumer", "c-secret&with/odd=chars", "1234-token", "t-secret"};
const char* kCheckPath = "/1.1/account/verify_credentials.json";
const char* kPostPath = "/1.1/statuses/update.json";
// Holds blanks, "%", "+", "&" and "#", which all have a meaning in a form body or URL, so it comes
// through only if signer and gateway encode alike.
const std::string kJapanese = "京浜東北線 大宮方面 混雑 50% + 遅れ & 運転見合わせ #ベロラリポート";

// Real time in whole seconds: the gateway judges a request's age, and no virtual clock is set
// here.
std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Each test gets its own running gateway and a stored account that holds the credentials the
// gateway accepts by default. Tests sign through prepared() and deliver through send(), so a
// request can be altered between the two.
class SocialGatewayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    svc::AccountStore::setAccessGranted(true);
    base::files::removeAll(base::Paths::library() + "/Accounts");
    // Must come before any request is built, since prepared() takes the address from the gateway's
    // base URL.
    ASSERT_TRUE(gw.start());
    account = store.addAccount(svc::kAccountTypeIdentifierTwitter, "velora_user", kCredentials);
    ASSERT_TRUE(account);
  }

  // Nonce and timestamp are the caller's, so a test can sign for another hour. A null account
  // leaves the request without a signature, which the gateway answers as missing.
  base::http::Request prepared(Method method, const std::string& path, oauth::Params params, svc::AccountRef as,
                               const std::string& nonce, std::int64_t timestamp) {
    svc::SignedRequest request(svc::kServiceTypeTwitter, method, gw.baseURL() + path, std::move(params));
    request.setAccount(std::move(as));
    return request.preparedRequest(nonce, timestamp);
  }

  // A failed transfer is recorded as a failure and gives a default response, so the caller can go
  // on comparing without dereferencing an empty result.
  static base::http::Response send(const base::http::Request& request) {
    auto [response, error] = base::http::fetchBlocking(request);
    EXPECT_TRUE(response) << error.message;
    return response ? *response : base::http::Response{};
  }

  gateway::LocalGateway gw;
  svc::AccountStore store;
  svc::AccountRef account;
};

TEST_F(SocialGatewayTest, AnswersGoodSignaturesAndRefusesTheRest) {
  // The intruder has the right consumer key and token but a wrong consumer secret, so it is found
  // and then fails on the signature. The stranger's key and token are not known at all, which
  // gives a different verdict.
  auto intruder = store.addAccount(svc::kAccountTypeIdentifierTwitter, "intruder",
                                   {kCredentials.consumerKey, "guessed", kCredentials.token, kCredentials.tokenSecret});
  auto stranger = store.addAccount(svc::kAccountTypeIdentifierTwitter, "stranger", {"other-app", "x", "9-token", "y"});
  auto tampered = prepared(Method::POST, kPostPath, {{"status", "平常運転"}}, account, oauth::makeNonce(), now());
  // The header still carries the signature of the first text, so the new body no longer matches
  // it.
  tampered.body = "status=" + oauth::percentEncode("運転見合わせ");
  auto unsigned_ = prepared(Method::GET, kCheckPath, {}, nullptr, "", now());
  auto extraQuery = prepared(Method::GET, kCheckPath, {}, account, oauth::makeNonce(), now());
  // Query parameters count towards the signature, so one added afterwards breaks it although the
  // path is unchanged.
  extraQuery.url += "?include_email=true";

  // Every signed row takes a fresh nonce, so no row can be refused as a replay of another and each
  // verdict comes from the fault named in it.
  struct Case {
    const char* name;
    base::http::Request request;
    int status;
    // Null in the rows for posts and refusals; for an answer of 200 it decides which of the two
    // checks below applies.
    const char* screenName;  // for the account check
    std::string text;        // for a post, or the error answered
  } cases[] = {
      {"account check", prepared(Method::GET, kCheckPath, {}, account, oauth::makeNonce(), now()), 200, "velora_user", ""},
      {"post in Japanese", prepared(Method::POST, kPostPath, {{"status", kJapanese}}, account, oauth::makeNonce(), now()),
       200, nullptr, kJapanese},
      {"wrong consumer secret", prepared(Method::GET, kCheckPath, {}, intruder, oauth::makeNonce(), now()), 401, nullptr,
       oauth::verdictText(oauth::Verdict::badSignature)},
      {"unknown consumer", prepared(Method::GET, kCheckPath, {}, stranger, oauth::makeNonce(), now()), 401, nullptr,
       oauth::verdictText(oauth::Verdict::unknownCredentials)},
      {"text changed after signing", tampered, 401, nullptr, oauth::verdictText(oauth::Verdict::badSignature)},
      {"parameter added after signing", extraQuery, 401, nullptr, oauth::verdictText(oauth::Verdict::badSignature)},
      {"no signature", unsigned_, 401, nullptr, oauth::verdictText(oauth::Verdict::missing)},
      {"an hour old", prepared(Method::GET, kCheckPath, {}, account, oauth::makeNonce(), now() - 3600), 401, nullptr,
       oauth::verdictText(oauth::Verdict::stale)},
      {"an hour ahead", prepared(Method::GET, kCheckPath, {}, account, oauth::makeNonce(), now() + 3600), 401, nullptr,
       oauth::verdictText(oauth::Verdict::stale)},
      {"post without text", prepared(Method::POST, kPostPath, {}, account, oauth::makeNonce(), now()), 400, nullptr,
       "missing status"},
  };
  for (const auto& c : cases) {
    auto response = send(c.request);
    EXPECT_EQ(response.status, c.status) << c.name << ": " << response.body;
    base::Value doc = base::json::parse(response.body);
    ASSERT_TRUE(doc.isDictionary()) << c.name << ": answers are JSON: " << response.body;
    if (c.status != 200) {
      EXPECT_EQ(doc["error"].string(), c.text) << c.name;
      // A refusal must not repeat the consumer secret in its answer.
      EXPECT_EQ(response.body.find(kCredentials.consumerSecret), std::string::npos) << c.name;
    } else if (c.screenName) {
      EXPECT_EQ(doc["screen_name"].string(), c.screenName);
      // The user id the gateway gives its default account.
      EXPECT_EQ(doc["id_str"].string(), "1001");
    } else {
      EXPECT_EQ(doc["text"].string(), c.text);
      EXPECT_FALSE(doc["id_str"].string().empty());
    }
  }
  // Only the good post reached the timeline.
  EXPECT_EQ(gw.social().postedStatuses(), std::vector<std::string>{kJapanese});
}

TEST_F(SocialGatewayTest, AReplayedNonceIsRefused) {
  struct Case {
    Method method;
    const char* path;
    oauth::Params params;
  } cases[] = {{Method::GET, kCheckPath, {}}, {Method::POST, kPostPath, {{"status", "中央線 遅延"}}}};
  for (const auto& c : cases) {
    // Signed once and sent twice unchanged. The timestamp is still fresh the second time, so only
    // the remembered nonce can cause the refusal.
    auto request = prepared(c.method, c.path, c.params, account, oauth::makeNonce(), now());
    EXPECT_EQ(send(request).status, 200) << c.path;
    auto again = send(request);
    EXPECT_EQ(again.status, 401) << c.path;
    EXPECT_EQ(base::json::parse(again.body)["error"].string(), oauth::verdictText(oauth::Verdict::replayed));
  }
  // One entry, not two: the replayed post was refused before it was stored.
  EXPECT_EQ(gw.social().postedStatuses(), std::vector<std::string>{"中央線 遅延"});
}

TEST_F(SocialGatewayTest, TheAppsSignedRequestIsAnsweredOnAWorkerThread) {
  // Unlike the tests above, this one leaves nonce and timestamp to the request itself, the way the
  // app sends it.
  svc::SignedRequest request(svc::kServiceTypeTwitter, Method::POST, gw.baseURL() + kPostPath, {{"status", kJapanese}});
  request.setAccount(account);
  // The callback holds what it fills in: an answer that comes after the
  // test gave up waiting lands there, not in the ended test's frame.
  tests::PendingAnswer<std::pair<int, std::string>> answer;
  request.performRequestWithHandler(
      [to = answer.sender()](int status, const std::string& body, const std::optional<svc::Error>&) {
        to({status, body});
      });
  const auto reply = answer.wait();
  // The wait can end without an answer, so this has to hold before reply is dereferenced.
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->first, 200) << reply->second;
  EXPECT_EQ(base::json::parse(reply->second)["text"].string(), kJapanese);
}

TEST_F(SocialGatewayTest, AccountsComeFromTheGatewaysSettings) {
  // The device's accounts file serves as the gateway's list as it is.
  const std::string path = base::Paths::library() + "/gateway-accounts.json";
  ASSERT_TRUE(base::files::writeAtomically(path, R"({"accounts":[{"username":"kanto_rider","userId":"77","consumerKey":"app-2",)"
                                       R"("consumerSecret":"s2","token":"77-t","tokenSecret":"ts2"}]})"));
  auto accounts = gateway::readSocialAccounts(path);
  ASSERT_TRUE(accounts);
  // Changes the gateway while it runs. The list read from the file replaces the default one, so
  // the new account gets in and the test account drops out.
  gw.updateSettings([&](gateway::Settings& s) { s.socialAccounts = *accounts; });
  // Key, secret, token and token secret repeat the entry in the file; a difference in any of them
  // would end in 401.
  auto rider = store.addAccount(svc::kAccountTypeIdentifierTwitter, "kanto_rider", {"app-2", "s2", "77-t", "ts2"});

  auto mine = send(prepared(Method::GET, kCheckPath, {}, rider, oauth::makeNonce(), now()));
  EXPECT_EQ(mine.status, 200) << mine.body;
  EXPECT_EQ(base::json::parse(mine.body)["screen_name"].string(), "kanto_rider");
  EXPECT_EQ(base::json::parse(mine.body)["id_str"].string(), "77");
  EXPECT_EQ(send(prepared(Method::GET, kCheckPath, {}, account, oauth::makeNonce(), now())).status, 401)
      << "the test account is no longer accepted";

  // Each text must give no result at all, not an empty or partial list: text that does not parse,
  // a list with no entries, and an entry with a name and key but no secrets.
  struct Bad {
    const char* name;
    const char* text;
  } bad[] = {{"not JSON", "accounts"}, {"no accounts", R"({"accounts":[]})"},
             {"no secret", R"({"accounts":[{"username":"a","consumerKey":"k"}]})"}};
  for (const auto& b : bad) {
    // The write has to succeed, or the refusal below could come from an absent file instead of its
    // contents.
    ASSERT_TRUE(base::files::writeAtomically(path, b.text));
    EXPECT_FALSE(gateway::readSocialAccounts(path)) << b.name;
  }
  // A file that does not exist is reported the same way as one that cannot be used.
  EXPECT_FALSE(gateway::readSocialAccounts(path + ".missing"));
}

}  // namespace
