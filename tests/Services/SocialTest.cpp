/*
 * Covers OAuth signing and verifying, the accounts file, and signed requests sent to a local
 * server. The OAuth tests pass the time in and need no network. The account tests work on the
 * default file on disk and mostly open a second store, to prove that data went through the file
 * and not through memory. Access and request callbacks come on worker threads, so two helpers turn
 * them into blocking calls that also return the thread they ran on. The last test joins the parts:
 * a stored account signs, and the server verifies with the same OAuth code.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Base/Files.h"
#include "Base/Log.h"
#include "Support/LoopbackServer.h"
#include "Support/PendingAnswer.h"
#include "Services/OAuth.h"
#include "Services/Social.h"

namespace {

namespace oauth = svc::oauth;

// The consumer secret contains "&", "/" and "=" on purpose. The signing key joins the two secrets
// with "&", so each must be percent-encoded first: "c-secret&with" enters it as "c-secret%26with".
const oauth::Credentials kCredentials{"velora-consumer", "c-secret&with/odd=chars", "1234-token", "t-secret"};

// Answers arrive on worker threads. Their callbacks hold what they fill in
// (tests::PendingAnswer), so one that comes after a test gave up waiting
// lands there and not in the ended test's frame.
struct Access {
  bool granted = false;
  // The error's code, or 0 when the callback brought no error.
  int code = 0;
  std::thread::id thread;
};

// Turns the callback into a blocking call. An empty result means that no answer came in time,
// which is not the same as a refusal: that comes back with granted false and a code.
std::optional<Access> askAccess(svc::AccountStore& store, const svc::AccountTypeRef& type) {
  tests::PendingAnswer<Access> answer;
  store.requestAccessToAccountsWithType(type, [to = answer.sender()](bool g, const std::optional<svc::Error>& e) {
    // The thread id has to be taken inside the callback; outside, it would be the test's own.
    to({g, e ? e->code : 0, std::this_thread::get_id()});
  });
  return answer.wait();
}

// What a request's callback delivered, with code 0 for no error. Status and code are kept apart
// because a refusal by the server shows in the status, while a request that was not sent shows in
// the code.
struct Reply {
  int status = 0;
  std::string body;
  int code = 0;
  std::thread::id thread;
};

// Sends the request and waits for its callback; empty when none came in time.
std::optional<Reply> perform(const svc::SignedRequest& request) {
  tests::PendingAnswer<Reply> answer;
  request.performRequestWithHandler(
      [to = answer.sender()](int status, const std::string& body, const std::optional<svc::Error>& e) {
        to({status, body, e ? e->code : 0, std::this_thread::get_id()});
      });
  return answer.wait();
}

TEST(OAuthTest, KnownSignatures) {
  // The worked example of the OAuth 1.0 protocol description.
  oauth::Params photos = {{"file", "vacation.jpg"},
                          {"size", "original"},
                          {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                          {"oauth_token", "nnpp935s01sl7vtp"},
                          {"oauth_signature_method", "HMAC-SHA1"},
                          {"oauth_timestamp", "1191242096"},
                          {"oauth_nonce", "kllo9940pd9333jh"},
                          {"oauth_version", "1.0"}};
  // The string is the method, the address without its query and the sorted parameters, each
  // percent-encoded and joined by "&". So "file=vacation.jpg" appears as "file%3Dvacation.jpg" and
  // the "&" between two parameters as "%26". The file and size come from the list and are not
  // added again from the URL's query.
  auto base = oauth::signatureBaseString("GET", "http://photos.example.net/photos?file=vacation.jpg&size=original", photos);
  EXPECT_EQ(base,
            "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03%"
            "26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1191242096%"
            "26oauth_token%3Dnnpp935s01sl7vtp%26oauth_version%3D1.0%26size%3Doriginal");
  // The key is the consumer secret and the token secret joined by "&". HMAC-SHA1 gives 20 bytes,
  // which base64 writes as these 28 characters.
  EXPECT_EQ(oauth::sign(base, "kd94hf93k423kf44", "pfsferu6ol9j7j98"), "tR3+Ty81lMeYAr/Fid0kMTYa/WM=");

  // A blank must become "%20" and not "+", letters beyond ASCII are encoded byte by byte from
  // UTF-8, and "-._~" stay as they are. Any other choice gives a signature the peer cannot
  // reproduce.
  struct Case {
    const char* in;
    const char* out;
  } encodings[] = {{"Ladies + Gentlemen", "Ladies%20%2B%20Gentlemen"},
                   {"An encoded string!", "An%20encoded%20string%21"},
                   {"Dogs, Cats & Mice", "Dogs%2C%20Cats%20%26%20Mice"},
                   {"☃", "%E2%98%83"},
                   {"-._~", "-._~"}};
  for (const auto& c : encodings) EXPECT_EQ(oauth::percentEncode(c.in), c.out);

  // Scheme and host go to lower case and the scheme's default port is dropped, 80 for http and 443
  // for https, while 8080 stays. Query and fragment are cut off, but the path keeps its case and
  // its escapes.
  struct Uri {
    const char* in;
    const char* out;
  } uris[] = {{"HTTP://Example.COM:80/r%20v/X?id=123", "http://example.com/r%20v/X"},
              {"https://www.example.net:8080/?q=1", "https://www.example.net:8080/"},
              {"https://api.example.jp:443/1.1/statuses/update.json#x", "https://api.example.jp/1.1/statuses/update.json"}};
  for (const auto& u : uris) EXPECT_EQ(oauth::baseStringURI(u.in), u.out);
}

TEST(OAuthTest, VerifierCatchesTamperingStaleAndReplay) {
  // A fixed time, handed to both signer and verifier, so the age of a request does not depend on
  // when the test runs.
  const std::int64_t now = 1'800'000'000;
  oauth::Params params = {{"status", "中央線 遅延 #ベロラリポート"}};
  std::string url = "http://127.0.0.1:47380/1.1/statuses/update.json";
  auto header = oauth::authorizationHeader("POST", url, params, kCredentials, "nonce-1", now);
  EXPECT_EQ(header.find("c-secret"), std::string::npos) << "secrets are never sent";
  // Must decode to exactly the parameters signed above, as the verifier rebuilds them from the
  // body.
  std::string body = "status=" + oauth::percentEncode(params[0].second);
  // Gives the consumer secret and the token secret, in that order. Both key and token have to
  // match; an empty result is what leads to the verdict of unknown credentials.
  auto lookup = [](const std::string& key, const std::string& token) -> std::optional<std::pair<std::string, std::string>> {
    if (key == kCredentials.consumerKey && token == kCredentials.token)
      return std::make_pair(kCredentials.consumerSecret, kCredentials.tokenSecret);
    return std::nullopt;
  };
  // The fields are method, address, query, content type, body and Authorization header; the rows
  // below depend on this order.
  oauth::IncomingRequest good{"POST", url, "", "application/x-www-form-urlencoded", body, header};
  struct Case {
    const char* name;
    oauth::IncomingRequest request;
    // The verifier's time, not the signer's. At now + 301 the unchanged request is 301 seconds old
    // and already stale.
    std::int64_t at;
    oauth::Verdict verdict;
  } cases[] = {
      {"good", good, now, oauth::Verdict::ok},
      {"changed text", {"POST", url, "", "application/x-www-form-urlencoded", "status=other", header}, now,
       oauth::Verdict::badSignature},
      {"extra parameter", {"POST", url, "trim_user=1", "application/x-www-form-urlencoded", body, header}, now,
       oauth::Verdict::badSignature},
      {"other path", {"POST", "http://127.0.0.1:47380/1.1/other.json", "", "application/x-www-form-urlencoded", body, header},
       now, oauth::Verdict::badSignature},
      {"as GET", {"GET", url, "", "", "", header}, now, oauth::Verdict::badSignature},
      {"too old", good, now + 301, oauth::Verdict::stale},
      {"no header", {"POST", url, "", "", body, ""}, now, oauth::Verdict::missing},
      {"not oauth", {"POST", url, "", "", body, "Basic dXNlcjpwYXNz"}, now, oauth::Verdict::malformed},
  };
  // No nonce cache is passed, so the rows can share one header without being refused as replays.
  // An empty header counts as missing, whereas one of another scheme is malformed.
  for (const auto& c : cases) EXPECT_EQ(oauth::verify(c.request, lookup, c.at), c.verdict) << c.name;

  // Key and token are known here, so the lookup succeeds and the comparison of signatures has to
  // catch the wrong secret.
  auto wrongSecret = oauth::authorizationHeader("POST", url, params, {"velora-consumer", "guess", "1234-token", "t-secret"},
                                                "nonce-2", now);
  EXPECT_EQ(oauth::verify({"POST", url, "", "application/x-www-form-urlencoded", body, wrongSecret}, lookup, now),
            oauth::Verdict::badSignature);
  auto unknown = oauth::authorizationHeader("POST", url, params, {"someone", "x", "y", "z"}, "nonce-3", now);
  EXPECT_EQ(oauth::verify({"POST", url, "", "application/x-www-form-urlencoded", body, unknown}, lookup, now),
            oauth::Verdict::unknownCredentials);

  // The first verification records the nonce and the second finds it. Nothing else differs between
  // the two calls, time included.
  oauth::NonceCache nonces;
  EXPECT_EQ(oauth::verify(good, lookup, now, &nonces), oauth::Verdict::ok);
  EXPECT_EQ(oauth::verify(good, lookup, now, &nonces), oauth::Verdict::replayed);
}

// Starts each test with access granted and no accounts file. Both outlive a store object: the
// permission is static and the file is on disk, so a refusal or an account from one test would
// otherwise reach the next.
class SocialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    svc::AccountStore::setAccessGranted(true);
    base::files::removeAll(base::Paths::library() + "/Accounts");
  }
};

TEST_F(SocialTest, AccountsFileIsPrivateAndSecretsStayOutOfTheLog) {
  // The sink is set for the whole process, and static storage keeps the lines in place for any
  // call to it.
  static std::vector<std::string> lines;
  base::Log::setEnabled(true);
  base::Log::setSink([](const std::string& l) { lines.push_back(l); });
  std::string id;
  {
    // This store ends with its block, so the one made further down can know the account only from
    // the file.
    svc::AccountStore store;
    auto a = store.addAccount(svc::kAccountTypeIdentifierTwitter, "velora_user", kCredentials);
    ASSERT_TRUE(a);
    id = a->identifier();
  }
  struct stat st {};
  ASSERT_EQ(::stat(svc::AccountStore::defaultPath().c_str(), &st), 0);
  // Read and write for the owner alone. The mask removes the file type bits that st_mode also
  // carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Loosened by hand: the next read restricts it again.
  ::chmod(svc::AccountStore::defaultPath().c_str(), 0644);
  // Nothing but this construction lies between the loosened mode and the next check, so opening
  // the store is what has to restrict the file again.
  svc::AccountStore store;
  ::stat(svc::AccountStore::defaultPath().c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto type = store.accountTypeWithAccountTypeIdentifier(svc::kAccountTypeIdentifierTwitter);
  EXPECT_TRUE(store.accountsWithAccountType(type).empty()) << "no access asked yet";
  // Only shows that an answer came; that access was granted shows in the list no longer being
  // empty.
  ASSERT_TRUE(askAccess(store, type));
  auto accounts = store.accountsWithAccountType(type);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0]->identifier(), id);
  EXPECT_EQ(accounts[0]->username(), "velora_user");
  EXPECT_EQ(store.accountWithIdentifier(id), accounts[0]);
  EXPECT_FALSE(store.accountWithIdentifier("nope"));

  // The sink is taken away before the lines are searched, so nothing is added to the vector during
  // the loop.
  base::Log::setSink(nullptr);
  base::Log::setEnabled(false);
  for (const auto& l : lines) {
    EXPECT_EQ(l.find(kCredentials.consumerSecret), std::string::npos) << l;
    EXPECT_EQ(l.find(kCredentials.tokenSecret), std::string::npos) << l;
  }
}

// Adding an account loses nothing the file held: a file that reads is
// written back as it was, its unreadable entries and its own spelling
// included, with the new entry at the end of its list; one that does not
// read is kept aside and a new file begun.
TEST_F(SocialTest, AddingAnAccountKeepsWhatTheFileHeld) {
  const std::string good =
      R"({"identifier":"A1","username":"old_user","type":"twitter","consumerKey":"k","consumerSecret":"s",)"
      R"("token":"t","tokenSecret":"ts"})";
  // Has "kind" in place of "type", so it cannot be read as an account. Its number is larger than a
  // signed 64-bit integer and its spacing is uneven, so parsing the entry and writing it anew
  // could change it; the text must be carried over as it is.
  const std::string noType = R"({"identifier":"B2","username":"u","kind":"x", "n": 12345678901234567890})";
  // An empty file counts as no file and is not kept aside, while text that does not parse, or
  // whose accounts are not a list inside an object, is. An object without a list gets one. The
  // number 2.50 must not turn into 2.5, and a key spelled with an escape still names the list.
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file
    // In file order, since the new identifier is expected after them.
    std::vector<std::string> readable;  // identifiers read back beside the new one
    std::vector<std::string> verbatim;  // texts the new file still holds as they were
    bool keptAside;
  } cases[] = {
      {"no file", std::nullopt, {}, {}, false},
      {"an empty file", "", {}, {}, false},
      {"garbage", "accounts: A1", {}, {}, true},
      {"a list that is no list", R"({"accounts":{"identifier":"A1","type":"twitter"}})", {}, {}, true},
      {"a list as the whole file", "[" + good + "]", {}, {}, true},
      {"a good file", R"({"accounts": [ )" + good + " ] }", {"A1"}, {R"({"accounts": [ )" + good}, false},
      {"an empty list", R"({"accounts":[]})", {}, {}, false},
      {"no list yet", R"({"version": 2.50})", {}, {R"({"version": 2.50)"}, false},
      {"one bad entry among good ones",
       R"({"version":2,"accounts":[)" + good + "," + noType + R"(,"note",)" +
           R"({"identifier":"C3","username":"c","type":"twitter"}]})",
       {"A1", "C3"},
       {R"({"version":2,"accounts":[)" + good + "," + noType + R"(,"note",)"},
       false},
      {"a list named with an escape", R"({"acc\u006funts":[)" + good + "]}", {"A1"}, {}, false},
  };
  const std::string path = svc::AccountStore::defaultPath();
  const std::string aside = svc::AccountStore::damagedPath(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the copy kept aside by an earlier row too, which would otherwise spoil the check
    // that there is none.
    base::files::removeAll(base::Paths::library() + "/Accounts");
    // Without a file the directory is absent as well, so adding the account has to create both.
    if (c.file) {
      ASSERT_TRUE(base::files::createDirectories(base::Paths::library() + "/Accounts"));
      ASSERT_TRUE(base::files::writeAtomically(path, *c.file));
    }
    // Made only now, so that the store meets the file this row has written.
    svc::AccountStore store;
    const auto added = store.addAccount(svc::kAccountTypeIdentifierTwitter, "new_user", kCredentials);
    ASSERT_TRUE(added);
    EXPECT_EQ(store.accountWithIdentifier(added->identifier()), added);

    // A file that cannot be read gives an empty string here, and the searches below then fail.
    const std::string after = base::files::read(path).value_or("");
    for (const auto& text : c.verbatim) EXPECT_NE(after.find(text), std::string::npos) << text << "\n" << after;
    // A second store has nothing in memory from the first, so what it lists was really written.
    svc::AccountStore reread;
    const auto type = reread.accountTypeWithAccountTypeIdentifier(svc::kAccountTypeIdentifierTwitter);
    ASSERT_TRUE(askAccess(reread, type));
    std::vector<std::string> ids;
    for (const auto& a : reread.accountsWithAccountType(type)) ids.push_back(a->identifier());
    // Existing accounts first, the new one last. In the row with bad entries the result is A1, C3
    // and the new identifier; the two unreadable entries stay in the file but are not listed.
    std::vector<std::string> expected = c.readable;
    expected.push_back(added->identifier());
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(reread.accountWithIdentifier(added->identifier())->username(), "new_user");

    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Checked both ways: a damaged file must leave a copy, and a readable one must not.
    EXPECT_EQ(base::files::exists(aside), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(base::files::read(aside), c.file) << "kept as it was";
      ASSERT_EQ(::stat(aside.c_str(), &st), 0);
      // The copy may hold the same secrets as the original, so it has to be just as restricted.
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
  }
}

// A store read before another one added an account adds to the file as it
// is now.
TEST_F(SocialTest, AnAccountAddedElsewhereIsNotWrittenOver) {
  // Opened while there is no file, so this store's own list does not contain the account added
  // next through the other one.
  svc::AccountStore early;
  svc::AccountStore other;
  const auto first = other.addAccount(svc::kAccountTypeIdentifierTwitter, "hanako", kCredentials);
  // If this wrote out only what the store had read at the start, the file would hold "taro" and
  // lose "hanako".
  const auto second = early.addAccount(svc::kAccountTypeIdentifierTwitter, "taro", kCredentials);
  ASSERT_TRUE(first && second);
  svc::AccountStore reread;
  EXPECT_TRUE(reread.accountWithIdentifier(first->identifier()));
  EXPECT_TRUE(reread.accountWithIdentifier(second->identifier()));
  EXPECT_TRUE(early.accountWithIdentifier(first->identifier())) << "the adding store reads the file it wrote";
}

TEST_F(SocialTest, RefusedAccessIsAnsweredOnAWorkerThread) {
  svc::AccountStore::setAccessGranted(false);
  svc::AccountStore store;
  // Adding needs no access, so there is an account to hide and the empty list at the end comes
  // from the refusal.
  store.addAccount(svc::kAccountTypeIdentifierTwitter, "velora_user", kCredentials);
  auto type = store.accountTypeWithAccountTypeIdentifier(svc::kAccountTypeIdentifierTwitter);
  const auto access = askAccess(store, type);
  ASSERT_TRUE(access);
  EXPECT_FALSE(access->granted);
  EXPECT_EQ(access->code, svc::kAccountsErrorAccessDenied);
  EXPECT_NE(access->thread, std::this_thread::get_id());
  EXPECT_TRUE(store.accountsWithAccountType(type).empty());
}

TEST_F(SocialTest, SignedRequestsAreVerifiedByThePeer) {
  // Shared by both handlers, so a nonce used on one path is known on the other.
  oauth::NonceCache nonces;
  auto lookup = [](const std::string& key, const std::string& token) -> std::optional<std::pair<std::string, std::string>> {
    if (key == kCredentials.consumerKey && token == kCredentials.token)
      return std::make_pair(kCredentials.consumerSecret, kCredentials.tokenSecret);
    return std::nullopt;
  };
  std::string postedStatus;
  // Verifies a request before its handler answers. On a refusal it has already filled in the 401
  // and returns false, so the handler must leave the response alone.
  auto check = [&](const tests::HttpRequest& req, tests::HttpResponse& res) {
    std::string query;
    auto q = req.target.find('?');
    if (q != std::string::npos) query = req.target.substr(q + 1);
    // The address is put together from the Host header, which includes the port, and the path. It
    // must equal the one the client signed, or every signature would fail.
    oauth::IncomingRequest in{req.method, "http://" + req.header("Host") + req.path, query,
                              req.header("Content-Type"), req.body, req.header("Authorization")};
    // Real time, since the requests below take their timestamps from their own clock.
    auto verdict = oauth::verify(in, lookup, static_cast<std::int64_t>(std::time(nullptr)), &nonces);
    if (verdict != oauth::Verdict::ok) {
      res.status = 401;
      res.setContent(oauth::verdictText(verdict), "text/plain");
      return false;
    }
    return true;
  };
  // Made after what its handlers use, so that it stops before that goes.
  tests::LoopbackServer server;
  server.get("/1.1/account/verify_credentials.json", [&](const tests::HttpRequest& req, tests::HttpResponse& res) {
    if (check(req, res)) res.setContent(R"({"screen_name":"velora_user","profile_image_url_https":"https://example.jp/i.png"})", "application/json");
  });
  server.post("/1.1/statuses/update.json", [&](const tests::HttpRequest& req, tests::HttpResponse& res) {
    // Returning here keeps the text of a refused post out of postedStatus.
    if (!check(req, res)) return;
    postedStatus = req.param("status");
    res.setContent(R"({"id_str":"1"})", "application/json");
  });
  ASSERT_TRUE(server.start());

  svc::AccountStore store;
  auto account = store.addAccount(svc::kAccountTypeIdentifierTwitter, "velora_user", kCredentials);
  // Shares key and token with the good account, so the lookup finds it and the signature has to
  // fail.
  auto other = store.addAccount(svc::kAccountTypeIdentifierTwitter, "intruder", {"velora-consumer", "wrong", "1234-token", "t"});
  struct Case {
    const char* name;
    svc::SignedRequest::Method method;
    std::string path;
    oauth::Params params;
    svc::AccountRef account;
    int status;
  } cases[] = {
      {"account check", svc::SignedRequest::Method::GET, "/1.1/account/verify_credentials.json", {}, account, 200},
      {"post", svc::SignedRequest::Method::POST, "/1.1/statuses/update.json",
       {{"status", "京浜東北線 大宮方面 混雑 50% + 遅れ & 運転見合わせ #ベロラリポート"}}, account, 200},
      {"wrong secret", svc::SignedRequest::Method::GET, "/1.1/account/verify_credentials.json", {}, other, 401},
  };
  for (const auto& c : cases) {
    // Built anew for each row. The good rows pass through the same nonce cache, so each request
    // needs a nonce of its own.
    svc::SignedRequest request(svc::kServiceTypeTwitter, c.method, server.baseURL() + c.path, c.params);
    request.setAccount(c.account);
    const auto reply = perform(request);
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->status, c.status) << c.name << ": " << reply->body;
    EXPECT_NE(reply->thread, std::this_thread::get_id()) << c.name;
  }
  // The text arrives decoded, with its "%", "+", "&" and "#" intact after signing, sending and
  // parsing.
  EXPECT_EQ(postedStatus, "京浜東北線 大宮方面 混雑 50% + 遅れ & 運転見合わせ #ベロラリポート");

  // Without an account nothing is sent.
  svc::SignedRequest bare(svc::kServiceTypeTwitter, svc::SignedRequest::Method::GET,
                          server.baseURL() + "/1.1/account/verify_credentials.json", {});
  const auto reply = perform(bare);
  ASSERT_TRUE(reply);
  // The failure still comes through the callback, as an error code, so a caller without an account
  // is not left waiting.
  EXPECT_EQ(reply->code, svc::kAccountsErrorAccountNotFound);
}

}  // namespace
