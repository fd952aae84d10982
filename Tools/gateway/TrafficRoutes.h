// Service status and travellers' reports on the local gateway, kept in
// memory per gateway:
//   "1000" the service status: {"STATUS": "0", "TIME": yyyyMMddHHmm, "INFO": [...]}
//   "1101" report counts per line: {"result": [{"lineId", "count"}]}
//   "1100" the newest reports of a line (lineCode, limit): {"tweets": [item, ...]}
//   "1102" a like (statusId): {"status": "1"}, "0" for an unknown report
//   "1103" a report (message, userName, profileImageUrl): {"status": "1"}
//          accepted, "10" refused for its content (a telephone number, an
//          address or an abusive word in the comment), "2" malformed
//   GET /profile_images/avatar.png  the picture of the social test account
// Until a test replaces them, the status and reports are a realistic
// morning, stamped relative to the first request. A fixture <FC>.json in the
// folder given as fixturesDir pins a reply instead.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LocalGateway.h"

namespace gateway {

inline constexpr const char* kAvatarPath = "/profile_images/avatar.png";

struct TrafficReport {
  std::string lineId;
  std::string message;
  std::string statusId;
  std::string userScreenName;  // "ゲスト" without a reporter name
  std::string userName;
  std::string profileImageUrl;  // "" for none; a path is served from this gateway
  std::int64_t createdAtMs = 0;
  std::int64_t like = 0;
};

struct TrafficState {
  // Pins the service-status reply (a JSON text); "" goes back to the built-in one.
  void setStatusDocument(std::string json);
  // Drops every report (the built-in ones too).
  void clearReports();
  // Keeps a report; answers its statusId (made when it has none).
  std::string addReport(TrafficReport report);
  // The reports of a line, newest first.
  std::vector<TrafficReport> reports(const std::string& lineId);
  // Every report text "1103" received, accepted or not, oldest first.
  std::vector<std::string> receivedMessages() const;

  // The handlers' side.
  std::string statusDocument();
  std::string countsDocument();
  std::string listDocument(const std::string& lineId, std::size_t limit, const std::string& host);
  bool like(const std::string& statusId);
  // "1", "10" or "2" (see above).
  std::string post(const std::string& message, const std::string& userName, const std::string& profileImageUrl);

  // Whether a report text is refused for its content.
  static bool isRefused(const std::string& message);
  // The line id at the end of a report text ("#e" and the id), or nullopt.
  static std::optional<std::string> lineIdOf(const std::string& message);

 private:
  void seed();

  mutable std::mutex mutex_;
  bool seeded_ = false;
  std::string statusOverride_;
  std::vector<TrafficReport> reports_;
  std::vector<std::string> received_;
  std::int64_t nextId_ = 1;
};

// Built into every gateway.
void addTrafficRoutes(LocalGateway& gateway);

}  // namespace gateway
