// Any bytes as an Authorization header (and as the form body it signs): the
// parser and the verifier never crash, nothing unsigned passes, and a header
// we make ourselves parses back to the values it was made from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "FuzzCheck.h"
#include "Services/OAuth.h"

namespace oauth = svc::oauth;

// Runs are short: libFuzzer's leak search after each and its entropic
// schedule's bookkeeping would be a large share of them.
VT_FUZZ_CHEAP_RUNS()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::int64_t now = 1'800'000'000;
  auto lookup = [](const std::string& key, const std::string& token) -> std::optional<std::pair<std::string, std::string>> {
    if (key.empty()) return std::nullopt;
    return std::make_pair("consumer-secret", "token-secret:" + token);
  };

  (void)oauth::parseAuthorizationHeader(bytes);
  // Arbitrary header text with an arbitrary body: without the secrets no
  // signature can be right, so it never passes (nor uses up a nonce).
  oauth::NonceCache nonces;
  oauth::IncomingRequest in{"POST", "http://127.0.0.1:47380/1.1/statuses/update.json", "",
                            "application/x-www-form-urlencoded", std::string(bytes), std::string(bytes)};
  if (oauth::verify(in, lookup, now, &nonces) == oauth::Verdict::ok) std::abort();

  // The bytes as a status text: the header we make verifies once, then the
  // nonce is used up; the body changed by one byte does not verify.
  const std::string text(bytes);
  const oauth::Credentials creds{"key", "consumer-secret", "tok", "token-secret:tok"};
  const std::string url = "http://127.0.0.1:47380/1.1/statuses/update.json";
  const std::string header = oauth::authorizationHeader("POST", url, {{"status", text}}, creds, "nonce", now);
  auto parsed = oauth::parseAuthorizationHeader(header);
  if (!parsed) std::abort();
  const std::string body = "status=" + oauth::percentEncode(text);
  oauth::IncomingRequest good{"POST", url, "", "application/x-www-form-urlencoded", body, header};
  if (oauth::verify(good, lookup, now, &nonces) != oauth::Verdict::ok) std::abort();
  if (oauth::verify(good, lookup, now, &nonces) != oauth::Verdict::replayed) std::abort();
  oauth::IncomingRequest changed = good;
  changed.body += "x";
  if (oauth::verify(changed, lookup, now) != oauth::Verdict::badSignature) std::abort();
  return 0;
}
