/*
 * Loads the notice date, read flag and reporter name from the user defaults once, at construction,
 * and then answers from its members. Changes to the notice state are written through at once,
 * whereas a changed name waits for updateAccountInfo(). The terminal id has no member and is
 * looked up in the defaults on each call.
 */
#include "Network/VTAccountVeloraManager.h"

#include <memory>

#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Network/VTTerminalId.h"

VTAccountVeloraManager& VTAccountVeloraManager::sharedManager() {
  return base::sharedManager<VTAccountVeloraManager>([] { return new VTAccountVeloraManager(); });
}

VTAccountVeloraManager::VTAccountVeloraManager() {
  auto& defaults = base::UserDefaults::standard();
  messageDate_ = defaults.object(kMessageDateKey);
  isMessageRead_ = defaults.boolean(kIsMessageReadKey);
  // The flag keeps a stored empty name apart from no name, since reporterName_ is empty in both
  // cases.
  if (auto name = defaults.stringIfPresent(kReporterNameKey)) {
    reporterName_ = *name;
    hasReporterName_ = true;
  }
}

std::string VTAccountVeloraManager::getTermId(bool plain) {
  auto& defaults = base::UserDefaults::standard();
  std::string termId = defaults.string(kRandomTermIdKey);
  if (termId.empty()) {
    termId = VTTerminalId::generate();
    defaults.set(kRandomTermIdKey, termId);
  }
  // The suffix goes on the returned text only; the stored id stays plain.
  return plain ? termId : termId + "-iPhone";
}

void VTAccountVeloraManager::setReporterName(const std::string& name) {
  reporterName_ = name;
  hasReporterName_ = true;
}

void VTAccountVeloraManager::clearReporterName() {
  reporterName_.clear();
  hasReporterName_ = false;
}

void VTAccountVeloraManager::updateAccountInfo() {
  auto& defaults = base::UserDefaults::standard();
  if (hasReporterName_) {
    defaults.set(kReporterNameKey, reporterName_);
  } else {
    // With the key removed, the next construction finds no name and leaves the flag false.
    defaults.remove(kReporterNameKey);
  }
  defaults.synchronize();
}

void VTAccountVeloraManager::setMessageDate(const base::Value& date) {
  messageDate_ = date.clone();
  // Cleared even when the same date is set again, so a caller that wants to keep the flag must
  // compare dates first.
  isMessageRead_ = false;
  auto& defaults = base::UserDefaults::standard();
  defaults.set(kMessageDateKey, date.clone());
  defaults.set(kIsMessageReadKey, false);
  defaults.synchronize();
}

void VTAccountVeloraManager::setIsMessageRead(bool read) {
  isMessageRead_ = read;
  auto& defaults = base::UserDefaults::standard();
  defaults.set(kIsMessageReadKey, read);
  defaults.synchronize();
}
