// The user-state store: terminal id, reporter name, newest notice date and
// its read flag, kept in memory and in the user defaults.
#pragma once

#include <optional>
#include <string>

#include "Base/Value.h"

class VTAccountVeloraManager {
 public:
  static constexpr const char* kRandomTermIdKey = "RANDOM_TERM_ID";
  static constexpr const char* kReporterNameKey = "REPORTER_NAME";
  static constexpr const char* kMessageDateKey = "MESSAGE_DATE";
  static constexpr const char* kIsMessageReadKey = "IS_MESSAGE_READ";

  static VTAccountVeloraManager& sharedManager();

  // The terminal id (made and stored on first use); with false, followed by "-iPhone".
  std::string getTermId(bool plain);

  // Empty when none.
  const std::string& reporterName() const { return reporterName_; }
  bool hasReporterName() const { return hasReporterName_; }
  // In memory only; updateAccountInfo() stores it.
  void setReporterName(const std::string& name);
  void clearReporterName();
  void updateAccountInfo();

  const base::Value& messageDate() const { return messageDate_; }
  // Holds the date, clears the read flag and stores both.
  void setMessageDate(const base::Value& date);
  bool isMessageRead() const { return isMessageRead_; }
  void setIsMessageRead(bool read);

 private:
  VTAccountVeloraManager();
  std::string reporterName_;
  bool hasReporterName_ = false;
  base::Value messageDate_;
  bool isMessageRead_ = false;
};
