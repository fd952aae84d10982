#include "Traffic/VTTwitterManager.h"

#include <cstdlib>

#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "BuildSettings.h"
#include "Model/VTMyDataManager.h"

namespace {

std::string& baseURLOverride() {
  static std::string url;
  return url;
}

}  // namespace

VTTwitterManager& VTTwitterManager::sharedManager() {
  return base::sharedManager<VTTwitterManager>([] { return new VTTwitterManager(); });
}

std::string VTTwitterManager::apiBaseURL() {
  if (!baseURLOverride().empty()) return baseURLOverride();
  if (const char* url = std::getenv("VELORA_SOCIAL_API_URL"); url && *url) return url;
  return build::kSocialAPIBaseURL;
}

void VTTwitterManager::setAPIBaseURL(const std::string& url) { baseURLOverride() = url; }

void VTTwitterManager::setTwitterAccount(const std::optional<std::string>& identifier) {
  VTMyDataManager::sharedManager().setTwitterAccount(identifier);
}

std::optional<std::string> VTTwitterManager::identiferForTwitterAccount() {
  return VTMyDataManager::sharedManager().identiferForTwitterAccount();
}

VTTwitterManager::Status VTTwitterManager::AccountCheck::status() const {
  if (!granted) return kRefused;
  if (!hasAccounts) return kNoAccount;
  return account ? kUsable : kNotChosen;
}

void VTTwitterManager::checkAccount(CheckCompletion completion) {
  auto store = std::make_shared<svc::AccountStore>();
  auto type = store->accountTypeWithAccountTypeIdentifier(svc::kAccountTypeIdentifierTwitter);
  const std::string chosen = identiferForTwitterAccount().value_or("");
  base::RunLoop& loop = base::RunLoop::main();
  // The answer comes on the device's thread; the virtual clock waits for it
  // as for any background work.
  loop.beginBackgroundWork();
  store->requestAccessToAccountsWithType(type, [&loop, store, type, chosen, completion](bool granted, const auto&) {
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
  svc::SignedRequest request(svc::kServiceTypeTwitter, method, apiBaseURL() + path, std::move(params));
  request.setAccount(account);
  base::RunLoop& loop = base::RunLoop::main();
  loop.beginBackgroundWork();
  request.performRequestWithHandler([&loop, answer](int status, const std::string& body, const auto&) {
    loop.post([answer, status, body] {
      if (answer) answer(status, body);
    });
    loop.endBackgroundWork();
  });
}
