// One traveller's report as the line detail and the report detail show it,
// made from one item of a report list (VTReportItem). The report text is read
// word by word (VTReportMessageText): line, direction, station, the two
// statuses, the comment and, last, the line id. An item whose line the local
// database does not know, or whose last word does not hold an 8-unit line id,
// makes no record.
//
// Only the icon image, the like count and the liked flag change after the
// record is made; the line detail's list and the report detail share it. The
// like count is never below zero (a reply's negative count reads as none).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Base/Date.h"
#include "Base/Value.h"
#include "UI/Color.h"
#include "UI/Image.h"

class VTReportCellData {
 public:
  static constexpr std::size_t kLineIdLength = 8;
  // Reports are "new" for two hours.
  static constexpr double kNewReportSeconds = 7200;

  // nullptr for an unusable item.
  static std::shared_ptr<VTReportCellData> initWithDictionary(const base::Value& item);

  const std::string& getLineName() const { return lineName_; }
  const std::string& getDirection() const { return direction_; }
  const std::string& getStation() const { return station_; }
  const std::optional<std::string>& getCongestionStatus() const { return congestionStatus_; }
  const std::optional<std::string>& getTrafficStatus() const { return trafficStatus_; }
  // The comment as the record holds it (each word with a blank before it),
  // when it is at least two units long.
  std::optional<std::string> getComment() const;
  const std::optional<std::string>& getLineId() const { return lineId_; }
  const std::string& getStatusId() const { return statusId_; }
  const std::string& getUserScreenName() const { return userScreenName_; }
  const std::string& getUserName() const { return userName_; }
  const std::string& getIconUrl() const { return iconImageUrl_; }
  base::Date getTweetDateValue() const { return tweetDate_; }
  const std::shared_ptr<ui::Image>& getIconImage() const { return iconImage_; }
  std::int64_t getLikeCount() const { return likeCount_; }
  bool getIsLike() const { return isLike_; }

  void setIconImage(std::shared_ptr<ui::Image> image) { iconImage_ = std::move(image); }
  // This device's like: the count goes up by one (a count at the top of its
  // range stays there) and the record is liked.
  void addLike();

  // Images and colours of the two statuses ("" and black when the status is
  // none or not a value of its vocabulary).
  std::string getCongestionStatusImageName() const;
  ui::Color getCongestionStatusColor() const;
  std::string getTrafficStatusCellImage() const;
  std::string getTrafficStatusCheckImage() const;
  std::string getTrafficStatusIconImage() const;
  ui::Color getTrafficStatusColor() const;

  // The report's age: "M月d日 H時m分" from 24 hours on, else "%1.0f時間前"
  // over an hour, else "%1.0f分前". A time ahead of the clock reads as now.
  std::string getTweetDate() const;
  static std::string ageText(base::Date posted, base::Date now);
  // Whether a date text ("EEE, dd MMM yyyy HH:mm:ss ZZZ", US) is less than
  // two hours old.
  static bool isNewReport(const std::string& dateText);

 private:
  VTReportCellData() = default;

  std::string lineName_, direction_, station_;
  std::optional<std::string> congestionStatus_, trafficStatus_;
  std::string comment_;
  std::optional<std::string> lineId_;
  std::string statusId_, userScreenName_, userName_, iconImageUrl_;
  base::Date tweetDate_;
  std::shared_ptr<ui::Image> iconImage_;
  std::int64_t likeCount_ = 0;
  bool isLike_ = false;
};
