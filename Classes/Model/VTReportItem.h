// VTReportItem: one traveller's report as the gateway lists it (an item of
// the "tweets" array of the reply to function code "1100"). The report rows
// and the report detail make their record (VTReportCellData) from it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "Model/VTRecordView.h"

template <typename V>
class VTReportItemView : public VTRecordView<V> {
 public:
  static constexpr const char* kListKey = "tweets";  // the reply's array of items

  static constexpr const char* kMessage = "message";  // the report text (VTReportMessageText)
  static constexpr const char* kStatusId = "statusId";
  static constexpr const char* kUserScreenName = "userScreenName";  // "ゲスト" without a reporter name
  static constexpr const char* kUserName = "userName";
  static constexpr const char* kCreatedAt = "createdAt";  // a number: milliseconds since 1970
  static constexpr const char* kProfileImageUrlHttps = "profileImageUrlHttps";
  static constexpr const char* kLike = "like";  // a number

  explicit VTReportItemView(V& record) : VTRecordView<V>(record) {}

  std::string message() const { return this->text(kMessage); }
  std::string statusId() const { return this->text(kStatusId); }
  std::string userScreenName() const { return this->text(kUserScreenName); }
  std::string userName() const { return this->text(kUserName); }
  double createdAtMilliseconds() const { return this->at(kCreatedAt).doubleValue(); }
  std::string profileImageUrlHttps() const { return this->text(kProfileImageUrlHttps); }
  // 0 when missing, not a number or below zero.
  std::int64_t like() const {
    return this->at(kLike).isNumber() ? std::max<std::int64_t>(0, this->at(kLike).intValue()) : 0;
  }
};

// Items come from the gateway and are read, never written.
using VTReportItem = VTReportItemView<const base::Value>;
