// The notices of the service (function "3000"): the one keeper and fetcher.
// It keeps the last usable list across launches ("INFO_UPDATE", "INFO_ARY")
// and tells the notices list when a reply has been handled.
//
// A reply document {status, updated, data}: "1" as status makes it usable;
// an `updated` equal to the kept one changes nothing; `data` holds the
// notices in list order, each {title (or null), showDate "yyyy-MM-dd",
// startDate / endDate "yyyy-MM-dd HH:mm:ss" or "" (open), message
// [{caption, text}], buttonTitle (or null), buttonUrl}.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/Date.h"
#include "Base/Value.h"
#include "Network/VTNetworkManagerDelegate.h"

class VTInformationManagerDelegate {
 public:
  virtual ~VTInformationManagerDelegate() = default;
  // A reply was handled (usable or not); `body` as received.
  virtual void vtInformationManagerResponse(const std::string& body) = 0;
  // Never sent: a failed request leaves the kept notices as they are.
  virtual void vtINformationManagerError(const base::http::Error& error) = 0;
};

class VTInformationManager : public VTNetworkManagerDelegate {
 public:
  static constexpr const char* kFunctionCode = "3000";
  static constexpr const char* kIdentifier = "information";
  static constexpr const char* kUpdateKey = "INFO_UPDATE";
  static constexpr const char* kListKey = "INFO_ARY";
  static constexpr const char* kDatePattern = "yyyy-MM-dd HH:mm:ss";

  static VTInformationManager& sharedManager();

  // Sends the request on a network manager of its own.
  void getInformation();
  // The kept notices, all of them; absent before any usable reply.
  const base::Value& ary_info() const { return aryInfo_; }
  const std::optional<std::int64_t>& update_date() const { return updateDate_; }
  // Not owned: the list screen in front.
  void setInfomationDelegate(std::weak_ptr<VTInformationManagerDelegate> delegate) { delegate_ = std::move(delegate); }

  // The notices whose window holds `now`, in order: start <= now < end,
  // an empty or missing bound open. A bound that cannot be read hides the
  // notice, since its window is not known.
  static base::Value noticesShownAt(const base::Value& notices, base::Date now);

  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) override;
  void httpResponseError(const base::http::Error&, const std::shared_ptr<VTNetworkRequestQueue>&) override {}

 private:
  VTInformationManager();
  static std::shared_ptr<VTInformationManager> sharedPointer();

  std::optional<std::int64_t> updateDate_;
  base::Value aryInfo_;
  std::weak_ptr<VTInformationManagerDelegate> delegate_;
};
