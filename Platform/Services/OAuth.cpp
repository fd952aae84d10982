/*
 * Signs outgoing OAuth requests and checks incoming ones over one common path. signatureBaseString
 * joins the method, baseStringURI and normalizeParameters, and sign turns that text into the
 * signature. authorizationHeader runs this path for a request about to be sent; verify parses such
 * a header, gathers the same parameters again, recomputes the signature and compares. Both sides
 * must collect the same set of pairs, or the signatures differ. The only state kept between calls
 * is the set of used nonces in NonceCache.
 */
#include "Services/OAuth.h"

#include <algorithm>
#include <cstdlib>

#include "Base/Digest.h"
#include "Base/Text.h"
#include "Base/Url.h"

namespace svc::oauth {

namespace {


// Differences are gathered over the whole length instead of stopping at the first, so the time
// taken does not tell how many leading characters of a guess were right. The early return gives
// away only the length, which is 28 for any base64 SHA-1 digest.
bool constantTimeEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Query or form pairs decoded: "+" is a blank in both.
Params decodePairs(std::string_view text) {
  Params out;
  if (text.empty()) return out;
  for (auto& [k, v] : base::url::parseQuery(text, true)) out.push_back({k, v});
  return out;
}

// Searches rather than compares, so a type with a suffix such as "; charset=utf-8" still counts.
bool isFormBody(std::string_view contentType) {
  return base::text::lower(std::string(contentType)).find("application/x-www-form-urlencoded") != std::string::npos;
}

}  // namespace

// RFC 3986 unreserved characters stay; everything else is %XX in upper case,
// which is exactly the strict component escaping of the base layer.
std::string percentEncode(std::string_view s) { return base::url::escapeComponent(s); }

std::string normalizeParameters(const Params& params) {
  std::vector<std::pair<std::string, std::string>> encoded;
  for (const auto& [k, v] : params) encoded.push_back({percentEncode(k), percentEncode(v)});
  // Sorted after encoding, because the order must be that of the encoded bytes: "é" becomes
  // "%C3%A9" and sorts before "~", though its raw bytes sort after it. Duplicate pairs are kept.
  std::sort(encoded.begin(), encoded.end());
  std::string out;
  for (const auto& [k, v] : encoded) {
    if (!out.empty()) out += '&';
    out += k + "=" + v;
  }
  return out;
}

std::string baseStringURI(std::string_view url) {
  base::url::Parts p;
  if (!base::url::split(url, p)) return std::string(url);
  std::string scheme = base::text::lower(p.scheme);
  std::string out = scheme + "://" + base::text::lower(p.host);
  bool defaultPort = (scheme == "http" && p.port == 80) || (scheme == "https" && p.port == 443);
  if (p.port != 0 && !defaultPort) out += ":" + std::to_string(p.port);
  out += p.path.empty() ? "/" : p.path;
  return out;
}

std::string signatureBaseString(std::string_view method, std::string_view url, const Params& params) {
  std::string m(method);
  for (auto& c : m)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // The parameters are encoded a second time here: "a=b%20c" becomes "a%3Db%2520c", so their own
  // "&" and "=" cannot be mistaken for the separators of the three parts.
  return m + "&" + percentEncode(baseStringURI(url)) + "&" + percentEncode(normalizeParameters(params));
}

std::string sign(std::string_view baseString, std::string_view consumerSecret, std::string_view tokenSecret) {
  // The "&" stays even when the token secret is empty, as in a request without a token.
  std::string key = percentEncode(consumerSecret) + "&" + percentEncode(tokenSecret);
  return base::digest::base64Encode(base::digest::hmacSha1(key, baseString));
}

std::string makeNonce() {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : base::digest::secureRandomBytes(16)) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

std::string authorizationHeader(std::string_view method, std::string_view url, const Params& params,
                                const Credentials& credentials, const std::string& nonce, std::int64_t timestamp) {
  Params oauth = {
      {"oauth_consumer_key", credentials.consumerKey},
      {"oauth_nonce", nonce},
      {"oauth_signature_method", "HMAC-SHA1"},
      {"oauth_timestamp", std::to_string(timestamp)},
      {"oauth_version", "1.0"},
  };
  if (!credentials.token.empty()) oauth.push_back({"oauth_token", credentials.token});
  Params all = params;
  base::url::Parts parts;
  // baseStringURI drops the query, so its pairs are signed as parameters instead. A pair given
  // both in the URL and in `params` would be signed twice.
  if (base::url::split(url, parts))
    for (auto& p : decodePairs(parts.query)) all.push_back(p);
  all.insert(all.end(), oauth.begin(), oauth.end());
  // Added only after `all` is complete, since the signature cannot cover itself.
  oauth.push_back({"oauth_signature",
                   sign(signatureBaseString(method, url, all), credentials.consumerSecret, credentials.tokenSecret)});
  std::sort(oauth.begin(), oauth.end());
  std::string out = "OAuth ";
  for (std::size_t i = 0; i < oauth.size(); ++i) {
    if (i) out += ", ";
    out += percentEncode(oauth[i].first) + "=\"" + percentEncode(oauth[i].second) + "\"";
  }
  return out;
}

std::optional<Params> parseAuthorizationHeader(std::string_view header) {
  while (!header.empty() && header.front() == ' ') header.remove_prefix(1);
  // The blank belongs to the prefix, so a bare "OAuth" is refused; the scheme's case does not
  // matter.
  if (header.size() < 6 || base::text::lower(std::string(header.substr(0, 6))) != "oauth ") return std::nullopt;
  header.remove_prefix(6);
  Params out;
  std::size_t i = 0;
  while (i < header.size()) {
    while (i < header.size() && (header[i] == ' ' || header[i] == ',')) ++i;
    if (i >= header.size()) break;
    auto eq = header.find('=', i);
    if (eq == std::string_view::npos) return std::nullopt;
    std::string name(header.substr(i, eq - i));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    i = eq + 1;
    if (i >= header.size() || header[i] != '"') return std::nullopt;
    // The first raw quote ends the value; a quote inside it arrives as %22 and is decoded only
    // after the split.
    auto close = header.find('"', i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string value(header.substr(i + 1, close - i - 1));
    i = close + 1;
    // The realm is not part of the signed parameters.
    if (name == "realm") continue;
    out.push_back({base::url::unescape(name), base::url::unescape(value)});
  }
  return out;
}

const char* verdictText(Verdict v) {
  switch (v) {
    case Verdict::ok: return "ok";
    case Verdict::missing: return "missing authorization";
    case Verdict::malformed: return "malformed authorization";
    case Verdict::unsupportedMethod: return "unsupported signature method";
    case Verdict::unknownCredentials: return "unknown consumer key or token";
    case Verdict::stale: return "stale timestamp";
    case Verdict::replayed: return "nonce already used";
    case Verdict::badSignature: return "signature does not match";
  }
  return "?";
}

bool NonceCache::insert(const std::string& consumerKey, const std::string& nonce, std::int64_t timestamp) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Looking up and recording are one step under the lock, so two threads bringing the same nonce
  // cannot both get true.
  return seen_.insert(consumerKey + "\n" + nonce + "\n" + std::to_string(timestamp)).second;
}

Verdict verify(const IncomingRequest& request, const SecretLookup& lookup, std::int64_t now, NonceCache* nonces,
               std::int64_t windowSeconds) {
  if (request.authorization.empty()) return Verdict::missing;
  auto oauth = parseAuthorizationHeader(request.authorization);
  if (!oauth) return Verdict::malformed;
  std::string key, token, nonce, method, signature, timestampText;
  // One bit for each required field, 1 + 2 + 4 + 8 + 16 = 31 when all are there. The token has no
  // bit because it is optional.
  int seen = 0;
  for (const auto& [k, v] : *oauth) {
    if (k == "oauth_consumer_key") key = v, seen |= 1;
    else if (k == "oauth_token") token = v;
    else if (k == "oauth_nonce") nonce = v, seen |= 2;
    else if (k == "oauth_signature_method") method = v, seen |= 4;
    else if (k == "oauth_signature") signature = v, seen |= 8;
    else if (k == "oauth_timestamp") timestampText = v, seen |= 16;
  }
  if (seen != 31 || nonce.empty() || timestampText.empty()) return Verdict::malformed;
  if (method != "HMAC-SHA1") return Verdict::unsupportedMethod;
  // strtoll would also take signs and leading blanks, so only digits pass; at most 12 of them
  // cannot overflow 64 bits.
  if (!std::all_of(timestampText.begin(), timestampText.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      timestampText.size() > 12)
    return Verdict::malformed;
  std::int64_t timestamp = std::strtoll(timestampText.c_str(), nullptr, 10);
  // Calling an empty std::function would throw, so a missing lookup counts as unknown credentials.
  auto secrets = lookup ? lookup(key, token) : std::nullopt;
  if (!secrets) return Verdict::unknownCredentials;
  // Both ends are inclusive: with now 1000 and a window of 300, 700 and 1300 pass, 699 and 1301
  // are stale.
  if (timestamp < now - windowSeconds || timestamp > now + windowSeconds) return Verdict::stale;

  // The order of gathering is free, as normalizeParameters sorts. A query left in request.url is
  // not signed; it has to come in request.query.
  Params all = decodePairs(request.query);
  if (isFormBody(request.contentType))
    for (auto& p : decodePairs(request.body)) all.push_back(p);
  for (const auto& p : *oauth)
    if (p.first != "oauth_signature") all.push_back(p);
  std::string expected = sign(signatureBaseString(request.method, request.url, all), secrets->first, secrets->second);
  if (!constantTimeEqual(expected, signature)) return Verdict::badSignature;
  // Only a correctly signed request uses up its nonce.
  if (nonces && !nonces->insert(key, nonce, timestamp)) return Verdict::replayed;
  return Verdict::ok;
}

}  // namespace svc::oauth
