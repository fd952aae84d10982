// The device's social account chosen for the system (its identifier under
// VTMyDataTwitterAccount, the key the saved-data manager keeps too) and the
// requests made through it: whether it is usable, the account's own data and
// posts. The device answers on threads of its own; every answer here is
// handed to the main run loop before the caller sees it, and nothing waits
// for one on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/Social.h"

class VTTwitterManager {
 public:
  // accountStatus answers.
  enum Status : int { kNoAnswer = 0, kUsable = 1, kNotChosen = 2, kNoAccount = 3, kRefused = 4 };

  static constexpr const char* kVerifyCredentialsPath = "/1.1/account/verify_credentials.json";
  static constexpr const char* kUpdateStatusPath = "/1.1/statuses/update.json";

  static VTTwitterManager& sharedManager();

  // The social service's API address: the test override, else
  // $VELORA_SOCIAL_API_URL, else the build setting; "" when that address is
  // refused, and then no request goes out (answered with status 0).
  static std::string apiBaseURL();
  static void setAPIBaseURL(const std::string& url);
  // An https address, or an http one of this machine (127.0.0.0/8,
  // "localhost", [::1]: the local gateway that stands in for the service).
  static bool isAllowedAPIBaseURL(const std::string& url);

  void setTwitterAccount(const std::optional<std::string>& identifier);
  std::optional<std::string> identiferForTwitterAccount();

  // What the device answered about the chosen account.
  struct AccountCheck {
    bool granted = false;      // access to the device's accounts
    bool hasAccounts = false;  // the device has at least one
    svc::AccountRef account;   // the one whose identifier is the stored one (the empty text when none is stored)
    Status status() const;
  };
  using CheckCompletion = std::function<void(const AccountCheck&)>;
  // Asks the device for access and finds the chosen account; answers on the
  // main run loop.
  void checkAccount(CheckCompletion completion);
  void accountStatus(std::function<void(int status)> completion);

  // GET of the account's own data through it; the HTTP status and body (0 when
  // nothing was answered), on the main run loop.
  using Answer = std::function<void(int httpStatus, const std::string& body)>;
  void verifyCredentials(const svc::AccountRef& account, Answer answer);
  // POST of a status text through the account.
  void postStatus(const svc::AccountRef& account, const std::string& text, Answer answer);

 private:
  VTTwitterManager() = default;
  void send(const svc::AccountRef& account, svc::SignedRequest::Method method, const std::string& path,
            svc::oauth::Params params, Answer answer);
};
