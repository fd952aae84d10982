// OAuth 1.0a request signing with HMAC-SHA1 (RFC 5849), shared by the
// client (SignedRequest) and the peer that checks it (the local gateway and
// the tests), so both build the same signature base string.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svc::oauth {

using Params = std::vector<std::pair<std::string, std::string>>;

struct Credentials {
  std::string consumerKey, consumerSecret, token, tokenSecret;
};

// RFC 3986 percent-encoding: everything but A-Z a-z 0-9 - . _ ~ as %XX.
std::string percentEncode(std::string_view s);
// Encoded pairs sorted by name, then value, joined as a=b&c=d.
std::string normalizeParameters(const Params& params);
// Scheme and host lower-cased, default port dropped, query and fragment cut.
std::string baseStringURI(std::string_view url);
std::string signatureBaseString(std::string_view method, std::string_view url, const Params& params);
// base64(HMAC-SHA1(encode(consumerSecret) & encode(tokenSecret), base)).
std::string sign(std::string_view baseString, std::string_view consumerSecret, std::string_view tokenSecret);

// A fresh nonce: 32 random hex digits.
std::string makeNonce();

// The Authorization header value ("OAuth oauth_consumer_key=..., ...").
// `params` are the request's own query and form parameters; the query of
// `url` is included as well.
std::string authorizationHeader(std::string_view method, std::string_view url, const Params& params,
                                const Credentials& credentials, const std::string& nonce, std::int64_t timestamp);

// The oauth_* pairs of an Authorization header (decoded); nothing when it is
// not an OAuth header or is malformed.
std::optional<Params> parseAuthorizationHeader(std::string_view header);

enum class Verdict { ok, missing, malformed, unsupportedMethod, unknownCredentials, stale, replayed, badSignature };
const char* verdictText(Verdict v);

// Secrets for a consumer key and token; nothing when they are unknown.
using SecretLookup =
    std::function<std::optional<std::pair<std::string, std::string>>(const std::string& consumerKey,
                                                                     const std::string& token)>;

// Remembers nonces already used within the time window.
class NonceCache {
 public:
  // False when the nonce was seen before with the same key and timestamp.
  bool insert(const std::string& consumerKey, const std::string& nonce, std::int64_t timestamp);

 private:
  std::mutex mutex_;
  std::set<std::string> seen_;
};

struct IncomingRequest {
  std::string method;       // "GET", "POST"
  std::string url;          // absolute, as the client addressed it (scheme://host[:port]/path)
  std::string query;        // raw query string, without "?"
  std::string contentType;  // form bodies count as parameters
  std::string body;
  std::string authorization;
};

// Checks an incoming request's signature. Timestamps more than
// `windowSeconds` away from `now` are stale.
Verdict verify(const IncomingRequest& request, const SecretLookup& lookup, std::int64_t now,
               NonceCache* nonces = nullptr, std::int64_t windowSeconds = 300);

}  // namespace svc::oauth
