/*
 * Finds the chosen account among the device's accounts and sends signed requests through it.
 * checkAccount reads the stored identifier, asks for access and hands an AccountCheck to the main
 * run loop, where accountStatus reduces it to a number. verifyCredentials and postStatus both go
 * through send, which takes its address from apiBaseURL and posts the answer back the same way.
 * The identifier is kept by VTMyDataManager, not here.
 */
#include "Traffic/VTTwitterManager.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "Base/Log.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/Text.h"
#include "Base/Url.h"
#include "BuildSettings.h"
#include "Model/VTMyDataManager.h"

namespace {

std::string& baseURLOverride() {
  static std::string url;
  return url;
}

// 127.0.0.0/8 written as four decimal numbers.
bool isLoopbackIPv4(std::string_view host) {
  int parts = 0;
  int first = -1;
  while (true) {
    int value = -1;
    const auto [end, ec] = std::from_chars(host.data(), host.data() + host.size(), value);
    const auto length = static_cast<std::size_t>(end - host.data());
    // An empty group, as after the last dot of "127.0.0.", gives an error here; "0001" fails on
    // its length and "256" on its value.
    if (ec != std::errc() || length == 0 || length > 3 || value > 255) return false;
    if (parts++ == 0) first = value;
    host.remove_prefix(length);
    if (host.empty()) break;
    if (host.front() != '.' || parts == 4) return false;
    host.remove_prefix(1);
  }
  return parts == 4 && first == 127;
}

// This machine by name or address: the local gateway, which stands in for
// the service, listens there.
bool isLoopbackHost(const std::string& host) {
  const std::string name = base::text::lower(host);
  return name == "localhost" || name == "::1" || isLoopbackIPv4(name);
}

}  // namespace

bool VTTwitterManager::isAllowedAPIBaseURL(const std::string& url) {
  base::url::Parts parts;
  if (!base::url::split(url, parts)) return false;
  const std::string scheme = base::text::lower(parts.scheme);
  return scheme == "https" || (scheme == "http" && isLoopbackHost(parts.host));
}

VTTwitterManager& VTTwitterManager::sharedManager() {
  return base::sharedManager<VTTwitterManager>([] { return new VTTwitterManager(); });
}

std::string VTTwitterManager::apiBaseURL() {
  std::string url = build::kSocialAPIBaseURL;
  // The first non-empty source wins and the check comes after the choice, so a refused override
  // gives "" and does not fall back to the environment or the build setting.
  if (!baseURLOverride().empty()) {
    url = baseURLOverride();
  } else if (const char* set = std::getenv("VELORA_SOCIAL_API_URL"); set && *set) {
    url = set;
  }
  if (isAllowedAPIBaseURL(url)) return url;
  base::Log::debug() << "the social API address is neither https nor this machine: nothing is sent to it";
  return "";
}

void VTTwitterManager::setAPIBaseURL(const std::string& url) { baseURLOverride() = url; }

void VTTwitterManager::setTwitterAccount(const std::optional<std::string>& identifier) {
  VTMyDataManager::sharedManager().setTwitterAccount(identifier);
}

std::optional<std::string> VTTwitterManager::identiferForTwitterAccount() {
  return VTMyDataManager::sharedManager().identiferForTwitterAccount();
}

VTTwitterManager::Status VTTwitterManager::AccountCheck::status() const {
  // Access is tested first because a refusal leaves hasAccounts false too and would otherwise read
  // as kNoAccount.
  if (!granted) return kRefused;
  if (!hasAccounts) return kNoAccount;
  return account ? kUsable : kNotChosen;
}

void VTTwitterManager::checkAccount(CheckCompletion completion) {
  auto store = std::make_shared<svc::AccountStore>();
  auto type = store->accountTypeWithAccountTypeIdentifier(svc::kAccountTypeIdentifierTwitter);
  // Read before the request goes out, so an account chosen while the device is answering does not
  // affect this check.
  const std::string chosen = identiferForTwitterAccount().value_or("");
  base::RunLoop& loop = base::RunLoop::main();
  // The answer comes on the device's thread; the virtual clock waits for it
  // as for any background work.
  loop.beginBackgroundWork();
  store->requestAccessToAccountsWithType(type, [&loop, store, type, chosen, completion](bool granted, const auto&) {
    // The block holds store so that it is still alive when the accounts are read on the main run
    // loop.
    loop.post([store, type, chosen, completion, granted] {
      AccountCheck check;
      check.granted = granted;
      if (granted) {
        const auto accounts = store->accountsWithAccountType(type);
        check.hasAccounts = !accounts.empty();
        for (const auto& a : accounts) {
          if (a->identifier() == chosen) {
            check.account = a;
            break;
          }
        }
      }
      if (completion) completion(check);
    });
    // Ended after the post, so at no moment is the answer neither counted as work nor queued.
    loop.endBackgroundWork();
  });
}

void VTTwitterManager::accountStatus(std::function<void(int status)> completion) {
  checkAccount([completion](const AccountCheck& check) {
    if (completion) completion(check.status());
  });
}

void VTTwitterManager::verifyCredentials(const svc::AccountRef& account, Answer answer) {
  send(account, svc::SignedRequest::Method::GET, kVerifyCredentialsPath, {}, std::move(answer));
}

void VTTwitterManager::postStatus(const svc::AccountRef& account, const std::string& text, Answer answer) {
  send(account, svc::SignedRequest::Method::POST, kUpdateStatusPath, {{"status", text}}, std::move(answer));
}

void VTTwitterManager::send(const svc::AccountRef& account, svc::SignedRequest::Method method,
                            const std::string& path, svc::oauth::Params params, Answer answer) {
  const std::string base = apiBaseURL();
  base::RunLoop& loop = base::RunLoop::main();
  if (base.empty()) {
    // The account's signed request would travel in the clear: it is not
    // sent, and the caller hears what an unanswered request gives.
    loop.post([answer] {
      if (answer) answer(0, "");
    });
    return;
  }
  // Both paths start with a slash, so a base ending in one would give a double slash.
  svc::SignedRequest request(svc::kServiceTypeTwitter, method, base + path, std::move(params));
  request.setAccount(account);
  loop.beginBackgroundWork();
  request.performRequestWithHandler([&loop, answer](int status, const std::string& body, const auto&) {
    // status and body are copied, since body is a reference that need not outlive the handler.
    loop.post([answer, status, body] {
      if (answer) answer(status, body);
    });
    loop.endBackgroundWork();
  });
}
