// The social API address: the account's signed requests go only over https,
// or in the clear to this machine, where the local gateway stands in for the
// service; any other address is refused and nothing is sent to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Traffic/VTTwitterManager.h"

namespace {

class TwitterAPIAddress : public ::testing::Test {
 protected:
  void TearDown() override {
    VTTwitterManager::setAPIBaseURL("");
    ::unsetenv("VELORA_SOCIAL_API_URL");
  }
};

TEST_F(TwitterAPIAddress, OnlyHttpsOrThisMachineIsTaken) {
  const char* taken[] = {
      "https://api.velora.example",  "HTTPS://API.velora.example:8443", "https://203.0.113.5",
      "http://127.0.0.1:47380",      "http://127.8.9.10",               "http://localhost:8080",
      "HTTP://LocalHost",            "http://[::1]:8080",
  };
  const char* refused[] = {
      "http://api.velora.example",
      "http://127.0.0.1.velora.example",  // a name that begins like the machine's address
      "http://localhost.velora.example",
      "http://127.0.0.1@api.velora.example",  // the address before "@" is no host
      "http://0.0.0.0:47380",                 // reaches this machine, but is no loopback address
      "http://128.0.0.1",
      "http://127.1",
      "http://[::ffff:127.0.0.1]",
      "ftp://127.0.0.1",
      "ws://localhost",
      "api.velora.example",
      "https://",
      "javascript:alert(1)",
      "",
  };
  for (const char* url : taken) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(VTTwitterManager::isAllowedAPIBaseURL(url));
    VTTwitterManager::setAPIBaseURL(url);
    EXPECT_EQ(VTTwitterManager::apiBaseURL(), url);
  }
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(VTTwitterManager::isAllowedAPIBaseURL(url));
    if (!*url) continue;  // an empty override means "not set"
    VTTwitterManager::setAPIBaseURL(url);
    EXPECT_EQ(VTTwitterManager::apiBaseURL(), "");
  }
}

// The address given at run time is held to the same rule.
TEST_F(TwitterAPIAddress, TheRunTimeAddressIsCheckedToo) {
  VTTwitterManager::setAPIBaseURL("");
  ::setenv("VELORA_SOCIAL_API_URL", "http://api.velora.example", 1);
  EXPECT_EQ(VTTwitterManager::apiBaseURL(), "");
  ::setenv("VELORA_SOCIAL_API_URL", "https://api.velora.example", 1);
  EXPECT_EQ(VTTwitterManager::apiBaseURL(), "https://api.velora.example");
}

}  // namespace
