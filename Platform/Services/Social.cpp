#include "Services/Social.h"

#include <sys/stat.h>

#include <atomic>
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

}  // namespace

bool AccountType::accessGranted() const { return gAccessAnswered && gAccessGranted; }

std::string AccountStore::defaultPath() { return base::Paths::library() + "/Accounts/accounts.json"; }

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

bool AccountStore::save() const {
  auto list = base::Value::array();
  for (const auto& a : accounts_) {
    list.append(base::Value::dictionary({{"identifier", a->identifier_},
                                         {"username", a->username_},
                                         {"type", a->type_},
                                         {"consumerKey", a->credentials_.consumerKey},
                                         {"consumerSecret", a->credentials_.consumerSecret},
                                         {"token", a->credentials_.token},
                                         {"tokenSecret", a->credentials_.tokenSecret}}));
  }
  auto root = base::Value::dictionary({{"accounts", std::move(list)}});
  auto slash = path_.rfind('/');
  if (slash != std::string::npos) {
    base::files::createDirectories(path_.substr(0, slash));
    ::chmod(path_.substr(0, slash).c_str(), 0700);
  }
  // Created private from the start: the temporary file inherits the umask.
  mode_t old = ::umask(077);
  bool ok = base::files::writeAtomically(path_, base::json::write(root, true));
  ::umask(old);
  ::chmod(path_.c_str(), 0600);
  return ok;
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
  auto a = std::make_shared<Account>();
  a->identifier_ = randomIdentifier();
  a->username_ = username;
  a->type_ = typeIdentifier;
  a->credentials_ = credentials;
  accounts_.push_back(a);
  if (!save()) {
    accounts_.pop_back();
    return nullptr;
  }
  return a;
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
