// Social accounts of the device and requests signed with them.
//
// Accounts are configured in Library/Accounts/accounts.json (identifier,
// username, type and the OAuth credentials); the file is kept readable by
// the user only and its secrets never reach a log. Access to an account type
// and the answers of signed requests arrive on a worker thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Http.h"
#include "Services/Error.h"
#include "Services/OAuth.h"

namespace svc {

inline constexpr const char* kAccountTypeIdentifierTwitter = "twitter";
inline constexpr const char* kServiceTypeTwitter = "twitter";

inline constexpr const char* kAccountsErrorDomain = "ACErrorDomain";
enum AccountsErrorCode : int {
  kAccountsErrorAccessDenied = 7,
  kAccountsErrorAccountNotFound = 6,
  kAccountsErrorRequestFailed = 1,
};

class AccountType {
 public:
  explicit AccountType(std::string identifier) : identifier_(std::move(identifier)) {}
  const std::string& identifier() const { return identifier_; }
  // Whether the user has granted access to accounts of this type.
  bool accessGranted() const;

 private:
  std::string identifier_;
};
using AccountTypeRef = std::shared_ptr<const AccountType>;

class Account {
 public:
  const std::string& identifier() const { return identifier_; }
  const std::string& username() const { return username_; }
  const std::string& accountTypeIdentifier() const { return type_; }

 private:
  friend class AccountStore;
  friend class SignedRequest;
  std::string identifier_, username_, type_;
  oauth::Credentials credentials_;
};
using AccountRef = std::shared_ptr<const Account>;

class AccountStore {
 public:
  using AccessCompletion = std::function<void(bool granted, const std::optional<Error>& error)>;

  // Library/Accounts/accounts.json.
  static std::string defaultPath();
  AccountStore();
  explicit AccountStore(std::string path);

  // What the user answers when asked (a device setting; default granted).
  static void setAccessGranted(bool granted);

  AccountTypeRef accountTypeWithAccountTypeIdentifier(const std::string& identifier) const;
  // The completion runs on a worker thread.
  void requestAccessToAccountsWithType(const AccountTypeRef& type, AccessCompletion completion);
  // Empty until access to the type was granted.
  std::vector<AccountRef> accountsWithAccountType(const AccountTypeRef& type) const;
  AccountRef accountWithIdentifier(const std::string& identifier) const;

  // Where a file that does not read is kept when an account is added.
  static std::string damagedPath(const std::string& path);

  // Adds an account to the file (the device's settings, the simulator,
  // tests) and re-reads it; answers the account, with a fresh identifier,
  // or nullptr when it could not be written. Everything already in the file
  // stays as it was, entries this store cannot read too. A file that does
  // not read at all (not a JSON object with a list of accounts) is kept
  // aside at damagedPath() and a new one begun.
  AccountRef addAccount(const std::string& typeIdentifier, const std::string& username,
                        const oauth::Credentials& credentials);
  // Re-reads the file.
  void reload();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<AccountRef> accounts_;
};

class SignedRequest {
 public:
  enum class Method { GET, POST };
  using Handler = std::function<void(int statusCode, const std::string& body, const std::optional<Error>& error)>;

  // url: the service's API address (see build::kSocialAPIBaseURL);
  // parameters go into the query (GET) or a form body (POST), escaped.
  SignedRequest(std::string serviceType, Method method, std::string url, oauth::Params parameters);

  const std::string& serviceType() const { return service_; }
  void setAccount(AccountRef account) { account_ = std::move(account); }
  const AccountRef& account() const { return account_; }

  // The HTTP request as it will be sent, signed with this nonce and time.
  base::http::Request preparedRequest(const std::string& nonce, std::int64_t timestamp) const;

  // Sends it; the handler runs on a worker thread with the HTTP status and
  // body, or status 0 and an error when nothing was answered.
  void performRequestWithHandler(Handler handler) const;

  double timeoutSeconds = 30;

 private:
  std::string service_;
  Method method_;
  std::string url_;
  oauth::Params params_;
  AccountRef account_;
};

}  // namespace svc
