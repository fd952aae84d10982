/*
 * Turns one report item into a display record and derives texts, picture names and colours from
 * it. initWithDictionary splits the message at blanks and assigns words by position, counted from
 * the front for the first five and from the back for the closing ones. The statuses are kept as
 * text; each getter looks up the index anew, with 0 meaning no picture and black. Ages are worked
 * out against the clock at the time of the call.
 */
#include "Traffic/VTReportCellData.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Base/DateFormatter.h"
#include "Base/Text.h"
#include "Model/VTReportItem.h"
#include "Model/VTSQLiteManager.h"
#include "Traffic/VTReportManager.h"
#include "Traffic/VTReportStatusList.h"

namespace {

constexpr const char* kLinkStart = "http://";

// The value after the ":" of a status word: exactly two parts, else none.
std::optional<std::string> statusValue(const std::string& word) {
  // A word such as "a:b" gives "b", while "a" and "a:b:c" give none.
  const auto parts = base::text::split(word, ':');
  if (word.empty() || parts.size() != 2) return std::nullopt;
  return parts[1];
}

ui::Color green() { return ui::Color::fromRGB255(110, 192, 25); }
ui::Color amber() { return ui::Color::fromRGB255(209, 168, 0); }
ui::Color red() { return ui::Color::fromRGB255(232, 58, 34); }

int congestionIndex(const std::optional<std::string>& status) {
  return status ? VTReportStatusList::indexOf(VTCongestionStatusList::list(), *status) : 0;
}
int operationIndex(const std::optional<std::string>& status) {
  return status ? VTReportStatusList::indexOf(VTOperationStatusList::list(), *status) : 0;
}

// The value of a six-entry table for indices 1 to 6; `none` for 0.
template <typename T>
T byIndex(int index, const T (&table)[6], T none) {
  // The vocabulary index starts at 1, so index 1 reads table[0] and index 6 reads table[5].
  return index >= 1 && index <= 6 ? table[index - 1] : none;
}

std::string printfRounded(const char* format, double value) {
  char out[64];
  std::snprintf(out, sizeof out, format, value);
  return out;
}

}  // namespace

std::shared_ptr<VTReportCellData> VTReportCellData::initWithDictionary(const base::Value& value) {
  VTReportItem item(value);
  // Tested on the raw value, so an item without a text message is turned away before its words are
  // read.
  if (!value[VTReportItem::kMessage].isString()) return nullptr;
  const std::vector<std::string> words = base::text::split(item.message(), ' ');

  // Only reports on lines the local database knows are shown.
  const std::string& first = words[0];
  // Only the part before the first "/" is looked up: "A/B" asks for "A", and a word without a
  // slash is used whole. The record still keeps the full word as its line name.
  if (VTSQLiteManager::sharedManager().getTrafficLineId(first.substr(0, first.find('/'))).empty()) return nullptr;

  std::shared_ptr<VTReportCellData> record(new VTReportCellData());
  const std::size_t count = words.size();
  // The order of the branches matters, as the front positions win over the back ones. With eight
  // words, 0 to 4 are the fixed fields, 5 is comment or link, 6 the tag and 7 the line id; with
  // six words, word 4 is still a status, not the tag.
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& word = words[i];
    if (i == 0) {
      record->lineName_ = word;
    } else if (i == 1) {
      record->direction_ = word;
    } else if (i == 2) {
      record->station_ = word;
    } else if (i == 3) {
      record->congestionStatus_ = statusValue(word);
    } else if (i == 4) {
      record->trafficStatus_ = statusValue(word);
    } else if (i == count - 1) {
      // "#e" and the line id: whatever the first two units are.
      const std::size_t units = base::text::utf16Length(word);
      const std::string rest = units >= 2 ? base::text::utf16Substring(word, 2, units - 2) : std::string();
      if (base::text::utf16Length(rest) != kLineIdLength) return nullptr;
      record->lineId_ = rest;
    } else if (i == count - 2) {
      // The tag.
    } else {
      // Only the third word from the end can be the link that is left out; a link elsewhere stays
      // in the comment. The start alone is 7 units, so 8 asks for at least one more.
      const bool isLink = i == count - 3 && base::text::utf16Length(word) >= 8 && word.rfind(kLinkStart, 0) == 0;
      if (!isLink) record->comment_ += " " + word;
    }
  }

  record->statusId_ = item.statusId();
  record->userScreenName_ = item.userScreenName();
  record->userName_ = item.userName();
  record->iconImageUrl_ = item.profileImageUrlHttps();
  record->tweetDate_ = base::Date(item.createdAtMilliseconds() / 1000);
  record->likeCount_ = item.like();
  // Needs statusId_, set above: the liked flag comes from the report manager, not from the item.
  record->isLike_ = VTReportManager::sharedManager().isStatusId(record->statusId_);
  return record;
}

void VTReportCellData::addLike() {
  // Stops at the maximum because signed overflow is undefined.
  if (likeCount_ < std::numeric_limits<std::int64_t>::max()) ++likeCount_;
  isLike_ = true;
}

std::optional<std::string> VTReportCellData::getComment() const {
  // Each comment word is stored with a blank before it, so a single unit is just a blank from an
  // empty word and counts as no comment.
  if (base::text::utf16Length(comment_) < 2) return std::nullopt;
  return comment_;
}

std::string VTReportCellData::getCongestionStatusImageName() const {
  const int i = congestionIndex(congestionStatus_);
  // Index 1 gives "ico_a_24" and index 6 gives "ico_a_29".
  return i == 0 ? std::string() : "ico_a_" + std::to_string(23 + i);
}

ui::Color VTReportCellData::getCongestionStatusColor() const {
  const ui::Color table[6] = {green(), green(), amber(), amber(), red(), red()};
  return byIndex(congestionIndex(congestionStatus_), table, ui::Color::black());
}

std::string VTReportCellData::getTrafficStatusCellImage() const {
  // Values 1 and 2, 3 to 5, and 6 form the groups here, in the two picture tables below and in
  // getTrafficStatusColor, so a regrouping has to change all four. Congestion is grouped in pairs
  // instead.
  const std::string table[6] = {"oth_a_36", "oth_a_36", "oth_a_38", "oth_a_38", "oth_a_38", "oth_a_37"};
  return byIndex(operationIndex(trafficStatus_), table, std::string());
}

std::string VTReportCellData::getTrafficStatusCheckImage() const {
  const std::string table[6] = {"ico_a_20", "ico_a_20", "ico_a_22", "ico_a_22", "ico_a_22", "ico_a_21"};
  return byIndex(operationIndex(trafficStatus_), table, std::string());
}

std::string VTReportCellData::getTrafficStatusIconImage() const {
  const std::string table[6] = {"ico_a_30", "ico_a_30", "ico_a_31", "ico_a_31", "ico_a_31", "ico_a_32"};
  return byIndex(operationIndex(trafficStatus_), table, std::string());
}

ui::Color VTReportCellData::getTrafficStatusColor() const {
  const ui::Color table[6] = {green(), green(), amber(), amber(), amber(), red()};
  return byIndex(operationIndex(trafficStatus_), table, ui::Color::black());
}

std::string VTReportCellData::getTweetDate() const { return ageText(tweetDate_, base::Date::now()); }

std::string VTReportCellData::ageText(base::Date posted, base::Date now) {
  // A report stamped ahead of the device's clock was posted just now.
  const double age = std::max(0.0, now.timeIntervalSince(posted));
  if (age >= 86400) return base::formatDate(posted, "M月d日 H時m分");
  const double hours = age / 3600;
  // Exactly 3600 seconds is not over an hour and reads as 60 minutes; 5400 seconds is 1.5 hours
  // and rounds to 2. Just under a day reads as 24 hours.
  if (hours > 1) return printfRounded("%1.0f時間前", hours);
  return printfRounded("%1.0f分前", age / 60);
}

bool VTReportCellData::isNewReport(const std::string& dateText) {
  // The fixed locale lets English day and month names parse whatever the device's language. A text
  // that does not parse is not new, and neither is a report exactly 7200 seconds old.
  const auto date = base::parseDate(dateText, "EEE, dd MMM yyyy HH:mm:ss ZZZ", "en_US");
  return date && *date > base::Date::now().addingSeconds(-kNewReportSeconds);
}
