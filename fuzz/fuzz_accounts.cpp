// Any bytes as an accounts file: the device's social accounts
// (Library/Accounts/accounts.json) and the local gateway's accounts file.
// Reading never crashes; every account read has what it is looked up by;
// an account added to a store read from the file is written with every
// account that was read, and reads back so.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Base/Files.h"
#include "Base/Log.h"
#include "Services/Social.h"
#include "SocialRoutes.h"

namespace {

struct Seen {
  std::string identifier, username, type;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const svc::AccountStore& store) {
  const auto type = store.accountTypeWithAccountTypeIdentifier(svc::kAccountTypeIdentifierTwitter);
  std::vector<Seen> out;
  for (const auto& a : store.accountsWithAccountType(type)) {
    check(!a->identifier().empty(), "an account has an identifier");
    check(store.accountWithIdentifier(a->identifier()) != nullptr, "an account is found by its identifier");
    out.push_back({a->identifier(), a->username(), a->accountTypeIdentifier()});
  }
  return out;
}

}  // namespace

// Runs are short: libFuzzer's leak search after each and its entropic
// schedule's bookkeeping would be a large share of them.
VT_FUZZ_CHEAP_RUNS()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  base::Log::setEnabled(false);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzzFolder() + "/accounts.json";
  base::files::remove(path);
  writeInputFile(path, bytes);

  // The gateway's file: an account it accepts can check a signature.
  if (auto accounts = gateway::readSocialAccounts(path)) {
    check(!accounts->empty(), "an answer names an account");
    for (const auto& a : *accounts) {
      check(!a.consumerKey.empty() && !a.consumerSecret.empty(), "an account has its consumer's key and secret");
      check(!a.userId.empty(), "an account has an id");
    }
  }

  // The device's file.
  static const bool granted = [] {
    svc::AccountStore::setAccessGranted(true);
    svc::AccountStore none(fuzzFolder() + "/none.json");
    none.requestAccessToAccountsWithType(none.accountTypeWithAccountTypeIdentifier(svc::kAccountTypeIdentifierTwitter),
                                         nullptr);
    return true;
  }();
  (void)granted;
  svc::AccountStore store(path);
  std::vector<Seen> expected = seen(store);
  const svc::AccountRef added = store.addAccount(svc::kAccountTypeIdentifierTwitter, "velora_user",
                                                 {"velora-consumer", "c-secret", "1234-token", "t-secret"});
  check(added != nullptr, "an account is added");
  expected.push_back({added->identifier(), "velora_user", svc::kAccountTypeIdentifierTwitter});
  check(seen(svc::AccountStore(path)) == expected, "the accounts read and the one added read back");
  return 0;
}
