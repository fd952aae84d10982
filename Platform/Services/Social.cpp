#include "Services/Social.h"

#include <sys/stat.h>

#include <atomic>
#include <optional>
#include <string_view>
#include <thread>

#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/Log.h"
#include "Base/RunLoop.h"
#include "Base/Url.h"

namespace svc {

namespace {

std::atomic<bool> gAccessGranted{true};
std::atomic<bool> gAccessAnswered{false};

// The file holds secrets: readable and writable by the user only.
void restrictToOwner(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  if ((st.st_mode & 077) != 0) {
    ::chmod(path.c_str(), 0600);
    base::Log::debug() << "accounts file was readable by others; restricted to its owner";
  }
}

std::string randomIdentifier() {
  std::string n = oauth::makeNonce();
  for (auto& c : n)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return n.substr(0, 8) + "-" + n.substr(8, 4) + "-" + n.substr(12, 4) + "-" + n.substr(16, 4) + "-" + n.substr(20);
}

// Written private from the start: the folder and the file are the user's only.
bool writePrivately(const std::string& path, const std::string& text) {
  auto slash = path.rfind('/');
  if (slash != std::string::npos) {
    base::files::createDirectories(path.substr(0, slash));
    ::chmod(path.substr(0, slash).c_str(), 0700);
  }
  // The temporary file inherits the umask.
  mode_t old = ::umask(077);
  bool ok = base::files::writeAtomically(path, text);
  ::umask(old);
  ::chmod(path.c_str(), 0600);
  return ok;
}

// A file reads when it is a JSON object whose account list, if it has one,
// is a list; its entries may be anything.
bool readsAsAccountsFile(const base::Value& root) {
  return root.isDictionary() && (root["accounts"].isAbsent() || root["accounts"].isArray());
}

// ---- Adding an entry to the file's own text -------------------------------
// The file is written back as it was, with the new entry put at the end of
// its list: entries this store cannot read, keys it does not know and the
// writer's spelling of numbers and strings all stay byte for byte. The text
// has already parsed, so the scan below only has to find its way through
// valid JSON; anything it does not expect makes it give up (nullopt).

std::size_t skipSpace(std::string_view s, std::size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  return i;
}

// s[i] opens a string; answers the place after its closing quote.
std::optional<std::size_t> skipString(std::string_view s, std::size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == '"') {
      return i + 1;
    }
  }
  return std::nullopt;
}

// The place after the value that starts at s[i].
std::optional<std::size_t> skipValue(std::string_view s, std::size_t i) {
  if (i >= s.size()) return std::nullopt;
  if (s[i] == '"') return skipString(s, i);
  if (s[i] != '{' && s[i] != '[') {
    while (i < s.size() && s[i] != ',' && s[i] != ']' && s[i] != '}' && skipSpace(s, i) == i) ++i;
    return i;
  }
  std::size_t depth = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      auto after = skipString(s, i);
      if (!after) return std::nullopt;
      i = *after;
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && --depth == 0) return i + 1;
    ++i;
  }
  return std::nullopt;
}

// The text of the file with `entry` (compact JSON) added to its list.
std::optional<std::string> withEntryAdded(std::string_view s, const std::string& entry) {
  std::size_t i = skipSpace(s, 0);
  if (i >= s.size() || s[i] != '{') return std::nullopt;
  const std::size_t rootOpen = i;
  // The list read is the one of the last key of that name.
  std::optional<std::size_t> listOpen, listClose;
  i = skipSpace(s, i + 1);
  while (i < s.size() && s[i] != '}') {
    if (s[i] != '"') return std::nullopt;
    auto keyEnd = skipString(s, i);
    if (!keyEnd) return std::nullopt;
    const std::string_view key = s.substr(i + 1, *keyEnd - i - 2);
    i = skipSpace(s, *keyEnd);
    if (i >= s.size() || s[i] != ':') return std::nullopt;
    const std::size_t valueStart = skipSpace(s, i + 1);
    auto valueEnd = skipValue(s, valueStart);
    if (!valueEnd) return std::nullopt;
    if (key == "accounts" && s[valueStart] == '[') {
      listOpen = valueStart;
      listClose = *valueEnd - 1;
    }
    i = skipSpace(s, *valueEnd);
    if (i < s.size() && s[i] == ',') i = skipSpace(s, i + 1);
  }
  if (i >= s.size()) return std::nullopt;
  const std::size_t rootClose = i;
  std::string out;
  out.reserve(s.size() + entry.size() + 32);
  if (listOpen) {
    // After the list's last entry, or first in an empty one.
    std::size_t last = *listClose;
    while (last > *listOpen && skipSpace(s, last - 1) != last - 1) --last;
    const bool empty = last == *listOpen + 1;
    out.append(s.substr(0, last));
    out.append(empty ? "\n    " : ",\n    ").append(entry).append("\n  ");
    out.append(s.substr(*listClose));
  } else {
    std::size_t last = rootClose;
    while (last > rootOpen && skipSpace(s, last - 1) != last - 1) --last;
    const bool empty = last == rootOpen + 1;
    out.append(s.substr(0, last));
    out.append(empty ? "\n  " : ",\n  ").append("\"accounts\": [\n    ").append(entry).append("\n  ]\n");
    out.append(s.substr(rootClose));
  }
  return out;
}

}  // namespace

bool AccountType::accessGranted() const { return gAccessAnswered && gAccessGranted; }

std::string AccountStore::defaultPath() { return base::Paths::library() + "/Accounts/accounts.json"; }

std::string AccountStore::damagedPath(const std::string& path) { return path + ".damaged"; }

AccountStore::AccountStore() : AccountStore(defaultPath()) {}

AccountStore::AccountStore(std::string path) : path_(std::move(path)) { reload(); }

void AccountStore::setAccessGranted(bool granted) {
  gAccessGranted = granted;
  gAccessAnswered = false;
}

void AccountStore::reload() {
  accounts_.clear();
  if (!base::files::exists(path_)) return;
  restrictToOwner(path_);
  auto text = base::files::read(path_);
  if (!text) return;
  auto root = base::json::parse(*text);
  for (const auto& item : root["accounts"].items()) {
    auto a = std::make_shared<Account>();
    a->identifier_ = item["identifier"].string();
    a->username_ = item["username"].string();
    a->type_ = item["type"].string();
    a->credentials_.consumerKey = item["consumerKey"].string();
    a->credentials_.consumerSecret = item["consumerSecret"].string();
    a->credentials_.token = item["token"].string();
    a->credentials_.tokenSecret = item["tokenSecret"].string();
    if (a->identifier_.empty() || a->type_.empty()) continue;
    accounts_.push_back(a);
  }
}

AccountTypeRef AccountStore::accountTypeWithAccountTypeIdentifier(const std::string& identifier) const {
  return std::make_shared<AccountType>(identifier);
}

void AccountStore::requestAccessToAccountsWithType(const AccountTypeRef& type, AccessCompletion completion) {
  bool granted = gAccessGranted;
  gAccessAnswered = true;
  std::thread([completion = std::move(completion), granted] {
    if (!completion) return;
    if (granted) {
      completion(true, std::nullopt);
    } else {
      completion(false, Error{kAccountsErrorDomain, kAccountsErrorAccessDenied, "access to accounts denied"});
    }
  }).detach();
}

std::vector<AccountRef> AccountStore::accountsWithAccountType(const AccountTypeRef& type) const {
  std::vector<AccountRef> out;
  if (!type || !type->accessGranted()) return out;
  for (const auto& a : accounts_)
    if (a->type_ == type->identifier()) out.push_back(a);
  return out;
}

AccountRef AccountStore::accountWithIdentifier(const std::string& identifier) const {
  for (const auto& a : accounts_)
    if (a->identifier_ == identifier) return a;
  return nullptr;
}

AccountRef AccountStore::addAccount(const std::string& typeIdentifier, const std::string& username,
                                    const oauth::Credentials& credentials) {
  const std::string identifier = randomIdentifier();
  base::Value entry = base::Value::dictionary({{"identifier", identifier},
                                               {"username", username},
                                               {"type", typeIdentifier},
                                               {"consumerKey", credentials.consumerKey},
                                               {"consumerSecret", credentials.consumerSecret},
                                               {"token", credentials.token},
                                               {"tokenSecret", credentials.tokenSecret}});
  // Added to the file as it is now, not as this store read it: an account
  // another store added since is kept too.
  std::string text;
  if (base::files::exists(path_)) {
    restrictToOwner(path_);
    std::optional<std::string> bytes = base::files::read(path_);
    base::Value root = bytes ? base::json::parse(*bytes) : base::Value();
    if (bytes && bytes->empty()) {
      // Nothing in it to keep: begun anew below.
    } else if (!readsAsAccountsFile(root)) {
      // Kept aside for whoever looks into it, and a new file begun: the
      // accounts in it are lost to the app either way, and the user can
      // still add one. Not written over when it cannot be moved.
      const std::string aside = damagedPath(path_);
      base::files::remove(aside);
      if (!base::files::rename(path_, aside)) return nullptr;
      restrictToOwner(aside);
      base::Log::debug() << "accounts file cannot be read; kept as " << aside;
    } else {
      base::Value expected = root.clone();
      base::Value list = root["accounts"].isArray() ? root["accounts"].clone() : base::Value::array();
      list.append(entry.clone());
      expected.set("accounts", std::move(list));
      // The scan of the text is checked against what the file reads as; a
      // file it is not made for (a key spelt with escapes, say) is written
      // from what was read, which keeps every entry but not its spelling.
      auto spliced = withEntryAdded(*bytes, base::json::write(entry));
      text = spliced && base::json::parse(*spliced) == expected ? std::move(*spliced)
                                                                : base::json::write(expected, true);
    }
  }
  if (text.empty()) {
    auto list = base::Value::array();
    list.append(std::move(entry));
    text = base::json::write(base::Value::dictionary({{"accounts", std::move(list)}}), true);
  }
  if (!writePrivately(path_, text)) return nullptr;
  reload();
  return accountWithIdentifier(identifier);
}

// ---- SignedRequest --------------------------------------------------------

SignedRequest::SignedRequest(std::string serviceType, Method method, std::string url, oauth::Params parameters)
    : service_(std::move(serviceType)), method_(method), url_(std::move(url)), params_(std::move(parameters)) {}

base::http::Request SignedRequest::preparedRequest(const std::string& nonce, std::int64_t timestamp) const {
  base::http::Request r;
  r.timeoutSeconds = timeoutSeconds;
  std::string encoded;
  for (const auto& [k, v] : params_) {
    if (!encoded.empty()) encoded += '&';
    encoded += oauth::percentEncode(k) + "=" + oauth::percentEncode(v);
  }
  const char* method = method_ == Method::GET ? "GET" : "POST";
  r.method = method;
  if (method_ == Method::GET) {
    r.url = url_;
    if (!encoded.empty()) r.url += (url_.find('?') == std::string::npos ? "?" : "&") + encoded;
  } else {
    r.url = url_;
    r.body = encoded;
    r.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
  }
  if (account_)
    r.headers.push_back({"Authorization", oauth::authorizationHeader(method, url_, params_, account_->credentials_,
                                                                     nonce, timestamp)});
  return r;
}

void SignedRequest::performRequestWithHandler(Handler handler) const {
  if (!account_) {
    std::thread([handler] {
      if (handler) handler(0, "", Error{kAccountsErrorDomain, kAccountsErrorAccountNotFound, "no account"});
    }).detach();
    return;
  }
  // Signed with the real time: the peer checks it against its own clock.
  auto now = static_cast<std::int64_t>(base::RealClock().now().secondsSince1970());
  auto request = preparedRequest(oauth::makeNonce(), now);
  std::thread([request, handler] {
    auto [response, error] = base::http::fetchBlocking(request);
    if (!handler) return;
    if (response) {
      handler(response->status, response->body, std::nullopt);
    } else {
      handler(0, "", Error{"NSURLErrorDomain", error.code, error.message});
    }
  }).detach();
}

}  // namespace svc
