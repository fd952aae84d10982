// The social service's API on the local gateway, for the posts the app makes
// through a device account:
//   GET  /1.1/account/verify_credentials.json  ->  {"id_str":..., "screen_name":..., "profile_image_url_https":...}
//   POST /1.1/statuses/update.json (form: status)  ->  {"id_str":..., "text":...}
// Every request must carry a valid OAuth 1.0a signature (HMAC-SHA1) made with
// one of Settings::socialAccounts, a timestamp within five minutes of the
// gateway's clock and a nonce not used before; otherwise it is answered 401
// {"error": "<which check failed>"}. A post without a status text is 400.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LocalGateway.h"
#include "Services/OAuth.h"

namespace gateway {

struct SocialState {
  svc::oauth::NonceCache nonces;

  // The texts posted so far, oldest first.
  std::vector<std::string> postedStatuses() const;
  // Keeps a posted text; answers its id.
  std::string recordStatus(const std::string& text);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> posted_;
};

// Built into every gateway; a later addRoute for the same path replaces them.
void addSocialRoutes(LocalGateway& gateway);

// Accounts from a JSON file of the shape the device keeps its accounts in:
//   {"accounts": [{"username": ..., "userId": ..., "consumerKey": ...,
//                  "consumerSecret": ..., "token": ..., "tokenSecret": ...}]}
// ("userId" may be left out). Nothing when the file cannot be read or holds
// no account with a consumer key and secret.
std::optional<std::vector<SocialAccount>> readSocialAccounts(const std::string& path);

}  // namespace gateway
