/*
 * Checks the requests that VTAuthApiRequestQueue builds for the gateway, without sending them.
 * Every request has a frame of check value, app version, model, system version and terminal id, to
 * which the caller's parameters are added. A GET puts the frame first and keeps the parameters in
 * order, while a POST sorts everything into its body. The clock, device model, base URL and
 * environment are shared by the whole process, so the fixture sets them before each test. The
 * remaining tests cover the digests, the error text, the function code table and the choice of
 * base URL.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Base/Calendar.h"
#include "Base/Digest.h"
#include "Base/RunLoop.h"
#include "Base/SystemInfo.h"
#include "Base/Url.h"
#include "BuildSettings.h"
#include "Common/Hardware.h"
#include "Network/ErrorDescription.h"
#include "Network/StringDigest.h"
#include "Network/VTAccountVeloraManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTFunctionCodeTable.h"
#include "Network/VTGatewayRequest.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Splits without decoding, so the tests see the escapes exactly as they would be sent. A piece
// without "=" gets an empty value: "a=1&b" gives (a, 1) and (b, ""). An empty query still gives
// one empty pair, because the loop also runs when start equals the size.
Pairs rawPairs(const std::string& query) {
  Pairs out;
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string piece = query.substr(start, end - start);
    size_t eq = piece.find('=');
    out.emplace_back(piece.substr(0, eq), eq == std::string::npos ? "" : piece.substr(eq + 1));
    start = end + 1;
  }
  return out;
}

class GatewayFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The check value depends on the date, so the clock is fixed to make it predictable. The check
    // word is also removed from the environment below, because it would take the place of the one
    // from the build settings.
    clock_ = &base::useVirtualClock(base::calendar::dateFrom(2016, 2, 10, 13, 45));
    VTGatewayRequest::setBaseURL("http://gateway.test");
    base::system::setModelIdentifier("iPhone5,2");
    unsetenv("VELORA_CHECK_WORD");
  }
  // Runs even when an assertion has ended the test early, so the base URL override and any changed
  // device facts do not reach later tests.
  void TearDown() override {
    VTGatewayRequest::setBaseURL("");
    base::system::reset();
  }
  base::VirtualClock* clock_ = nullptr;
};

// The check value is the SHA-256 of the check word followed by the day as yyyymmdd. It therefore
// stays the same from 0:01 to 23:59 and changes at 0:00. The second half shows that a word from
// the environment is used in place of the built one, and that it is read on each call.
TEST_F(GatewayFrame, CheckValueChangesAtMidnightInDeviceZone) {
  base::Date morning = base::calendar::dateFrom(2016, 2, 10, 0, 1);
  base::Date evening = base::calendar::dateFrom(2016, 2, 10, 23, 59);
  base::Date next = base::calendar::dateFrom(2016, 2, 11, 0, 0);
  EXPECT_EQ(VTGatewayRequest::checkValue(morning), VTGatewayRequest::checkValue(evening));
  EXPECT_NE(VTGatewayRequest::checkValue(evening), VTGatewayRequest::checkValue(next));
  EXPECT_EQ(VTGatewayRequest::checkValue(morning),
            base::digest::sha256Hex(std::string(build::kCheckWord) + "20160210"));
  setenv("VELORA_CHECK_WORD", "other-word", 1);
  EXPECT_EQ(VTGatewayRequest::checkValue(morning), base::digest::sha256Hex("other-word20160210"));
  unsetenv("VELORA_CHECK_WORD");
}

TEST_F(GatewayFrame, GetCarriesFrameThenParametersInOrder) {
  base::Value params = base::Value::dictionary({{"FC", "2000"}, {"PTFM", "0"}});
  auto q = VTAuthApiRequestQueue::getRequestQueueWithDictionary(params, nullptr, "2000");
  EXPECT_EQ(q->method, 0);
  EXPECT_EQ(q->identifier, "2000");
  const std::string prefix = std::string("http://gateway.test") + VTGatewayRequest::kPath + "?";
  ASSERT_EQ(q->url.rfind(prefix, 0), 0u) << q->url;
  Pairs pairs = rawPairs(q->url.substr(prefix.size()));
  const std::string termId = VTAccountVeloraManager::sharedManager().getTermId(true);
  Pairs expected = {
      {"LKEY", VTGatewayRequest::checkValue(clock_->now())},
      {"APPVER", build::kBundleVersion},
      {"MODEL", "iPhone+5"},
      {"OSVERSION", build::kSystemVersion},
      {"TERMID", termId},
      {"FC", "2000"},
      {"PTFM", "0"},
  };
  EXPECT_EQ(pairs, expected);
  // A SHA-256 digest written in hex has 64 characters.
  EXPECT_EQ(pairs[0].second.size(), 64u);

  // Unknown device: generic name, "+", identifier in parentheses.
  base::system::setModelIdentifier("iPhone9,9");
  auto unknown = VTAuthApiRequestQueue::getRequestQueueWithDictionary(params, nullptr, "2000");
  EXPECT_NE(unknown->url.find("&MODEL=iPhone+(iPhone9,9)&"), std::string::npos) << unknown->url;
}

TEST_F(GatewayFrame, EmptyParametersEndWithTerminalId) {
  auto q = VTAuthApiRequestQueue::getRequestQueueWithDictionary(base::Value::dictionary(), nullptr, "x");
  const std::string termId = VTAccountVeloraManager::sharedManager().getTermId(true);
  ASSERT_GE(q->url.size(), termId.size());
  // The 8 is the length of "&TERMID=". Comparing the very end of the URL shows that no stray "&"
  // follows when there are no parameters.
  EXPECT_EQ(q->url.substr(q->url.size() - termId.size() - 8), "&TERMID=" + termId);
}

TEST_F(GatewayFrame, ParameterValuesCannotAddOrCutParameters) {
  // Station names and free text reach the server as they were typed.
  base::Value params = base::Value::dictionary(
      {{"FC", "100"}, {"SF", "A&FC=999"}, {"q", "50%+1#frag"}, {"name", "東京 駅"}});
  auto q = VTAuthApiRequestQueue::getRequestQueueWithDictionary(params, nullptr, "TRANSIT_REQUEST");
  base::url::Parts parts;
  // Splits the URL the way a receiver would, so an unescaped "#" would show up as a fragment and
  // an unescaped "&" as an extra pair.
  ASSERT_TRUE(base::url::split(base::url::escapeURLKeepingEscapes(q->url), parts));
  EXPECT_TRUE(parts.fragment.empty());
  auto decoded = base::url::parseQuery(parts.query, false);
  // Skips the five frame pairs, leaving the caller's own. "A&FC=999" must come back as one value
  // of SF and not as a second FC.
  Pairs functionPairs(decoded.begin() + 5, decoded.end());
  EXPECT_EQ(functionPairs, (Pairs{{"FC", "100"}, {"SF", "A&FC=999"}, {"q", "50%+1#frag"}, {"name", "東京 駅"}}));
}

TEST_F(GatewayFrame, OtherBaseURLKeepsFrame) {
  base::Value params = base::Value::dictionary({{"FC", "502"}, {"NAME", "渋谷"}});
  auto q = VTAuthApiRequestQueue::getRequestQueueWithUrlDictionary("http://gateway.test/inc/api/Search", params,
                                                                   nullptr, "渋谷");
  EXPECT_EQ(q->url.rfind("http://gateway.test/inc/api/Search?LKEY=", 0), 0u) << q->url;
  // The name is sent as its UTF-8 bytes, three for each of the two characters, each
  // percent-encoded.
  EXPECT_NE(q->url.find("&FC=502&NAME=%E6%B8%8B%E8%B0%B7"), std::string::npos) << q->url;
}

// The keys are sorted without regard to case: "message" stands between LKEY and MODEL, where plain
// byte order would put it last. A caller's parameter with a frame name loses to the frame, so the
// "spoofed" TERMID is replaced and the key appears once. Values are escaped, with a space as %20,
// so text typed by the user cannot break up the body.
TEST_F(GatewayFrame, PostBodySortedFrameWinsValuesEncoded) {
  base::Value params =
      base::Value::dictionary({{"FC", "5000"}, {"message", "A&B=C 100%"}, {"TERMID", "spoofed"}});
  auto q = VTAuthApiRequestQueue::getPostRequestQueueWithDictionary(params, nullptr, "FEEDBACK");
  EXPECT_EQ(q->method, 1);
  EXPECT_EQ(q->url, std::string("http://gateway.test") + VTGatewayRequest::kPath);
  Pairs pairs = rawPairs(q->params);
  std::vector<std::string> keys;
  for (const auto& p : pairs) keys.push_back(p.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"APPVER", "FC", "LKEY", "message", "MODEL", "OSVERSION", "TERMID"}));
  EXPECT_EQ(pairs[3].second, "A%26B%3DC%20100%25");
  EXPECT_EQ(pairs[6].second, VTAccountVeloraManager::sharedManager().getTermId(true));
  EXPECT_EQ(pairs[4].second, "iPhone+5");
}

// The version, the system and the model are read from the device when a
// request is made (a test or the simulator may have changed them), not
// fixed when the app was built; GET and POST frames alike.
TEST_F(GatewayFrame, FrameCarriesTheDeviceFactsAsTheyAreWhenMade) {
  base::system::setBundleVersion("3.3.1");
  base::system::setVersion("8.4");
  base::system::setModelIdentifier("iPad2,1");
  const base::Value params = base::Value::dictionary({{"FC", "5000"}});
  auto get = VTAuthApiRequestQueue::getRequestQueueWithDictionary(params, nullptr, "x");
  const Pairs getPairs = rawPairs(get->url.substr(get->url.find('?') + 1));
  // Guards the iterator range below, which skips LKEY and takes the next three pairs.
  ASSERT_GE(getPairs.size(), 4u);
  EXPECT_EQ(Pairs(getPairs.begin() + 1, getPairs.begin() + 4),
            (Pairs{{"APPVER", "3.3.1"}, {"MODEL", "iPad+2G"}, {"OSVERSION", "8.4"}}));

  auto post = VTAuthApiRequestQueue::getPostRequestQueueWithDictionary(params, nullptr, "FEEDBACK");
  // The POST body is in a different order from the GET query, so its values are looked up by key.
  std::map<std::string, std::string> body;
  for (const auto& [key, value] : rawPairs(post->params)) body[key] = value;
  EXPECT_EQ(body["APPVER"], "3.3.1");
  EXPECT_EQ(body["MODEL"], "iPad+2G");
  EXPECT_EQ(body["OSVERSION"], "8.4");
}

TEST(GatewayHelpers, DigestsAndDescription) {
  EXPECT_EQ(SHA256String("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // Only a code and a text are given. The fields that the error does not fill must still appear,
  // printed as (null).
  base::http::Error e{base::http::kTimedOut, "timed out"};
  EXPECT_EQ(errorDescription(e),
            "code->[-1001] helpAnchor->[(null)] domain->[URLErrorDomain] localizedDescription->[timed out] "
            "localizedFailureReason->[(null)] localizedRecoveryOptions->[(null)] localizedRecoverySuggestion->[(null)]");
}

// Some codes have a name as their identifier, as 5000 does, and others such as 2010 simply repeat
// the code. A code that is not in the table gives a null pointer, so callers have to check before
// using the result.
TEST(GatewayHelpers, FunctionCodeTable) {
  ASSERT_NE(VTFunctionCodeTable::find("2010"), nullptr);
  EXPECT_EQ(VTFunctionCodeTable::find("2010")->identifier, "2010");
  EXPECT_EQ(VTFunctionCodeTable::find("5000")->identifier, "FEEDBACK");
  EXPECT_EQ(VTFunctionCodeTable::find("999"), nullptr);
}

// The first source that is set wins: the override, then the environment variable, then the build
// setting. An empty override counts as none, which is how the test returns to the lower levels. A
// trailing slash in the environment value is dropped, so adding kPath does not double it. This
// test does not use the fixture and therefore clears both settings itself.
TEST(GatewayHelpers, BaseURLOverrideThenEnvironmentThenBuildSetting) {
  VTGatewayRequest::setBaseURL("");
  unsetenv("VELORA_GATEWAY_URL");
  EXPECT_EQ(VTGatewayRequest::baseURL(), build::kGatewayBaseURL);
  setenv("VELORA_GATEWAY_URL", "http://127.0.0.1:9/", 1);
  EXPECT_EQ(VTGatewayRequest::baseURL(), "http://127.0.0.1:9");
  VTGatewayRequest::setBaseURL("http://127.0.0.1:8");
  EXPECT_EQ(VTGatewayRequest::gatewayURL(), std::string("http://127.0.0.1:8") + VTGatewayRequest::kPath);
  VTGatewayRequest::setBaseURL("");
  unsetenv("VELORA_GATEWAY_URL");
}

}  // namespace
