/*
 * Keeps the latest service status document and answers questions about lines, areas and companies
 * from it. The attention sets are derived data: setTrafficData does not touch them, so
 * setAttentionDataMap has to follow it. Status texts are worked out from the document on each
 * call, while the report counts come from a separate reply and outlive clearData.
 */
#include "Traffic/VTTrafficData.h"

#include <algorithm>
#include <cstdio>

#include "Base/SharedManager.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrafficLineRow.h"

namespace {

// The same company can be marked in one area and not in another, so the key joins both.
std::string companyKey(const std::string& area, const std::string& company) { return area + "_" + company; }

bool isSuspensionWord(const std::string& word) {
  for (const char* w : VTTrafficData::kSuspensionWords) {
    if (word == w) return true;
  }
  return false;
}

// A text the document gives as a string or a number.
std::optional<std::string> scalarText(const base::Value& v) {
  if (v.isString() || v.isInteger() || v.isReal()) return v.text();
  return std::nullopt;
}

// A number of reports: decimal digits only (a count below zero or no number
// at all is no count).
bool isCount(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

VTTrafficData& VTTrafficData::sharedManager() {
  return base::sharedManager<VTTrafficData>([] { return new VTTrafficData(); });
}

void VTTrafficData::clearData() {
  trafficResponseData_ = base::Value();
  areaAttentionMap_.reset();
  companyAttentionMap_.reset();
}

void VTTrafficData::setTrafficData(base::Value document) { trafficResponseData_ = std::move(document); }

void VTTrafficData::setAttentionDataMap() {
  // emplace starts from empty sets, so areas of an earlier document do not linger.
  areaAttentionMap_.emplace();
  companyAttentionMap_.emplace();
  VTSQLiteManager& db = VTSQLiteManager::sharedManager();
  for (const auto& entry : trafficResponseData_[kInfo].items()) {
    const base::Value rows = db.getTrafficLineData(entry[kLineId].text());
    // A line can have several rows, and each marks its own area and company.
    for (const auto& row : rows.items()) {
      VTTrafficLineRow line(row);
      areaAttentionMap_->insert(line.area());
      companyAttentionMap_->insert(companyKey(line.area(), line.company()));
    }
  }
}

// The result refers into the held document, so it must not be kept past setTrafficData or
// clearData. The first matching entry wins.
const base::Value& VTTrafficData::getTrafficDetailAtLineId(const std::string& lineId) const {
  for (const auto& entry : trafficResponseData_[kInfo].items()) {
    // The presence test keeps an entry without a line id from matching an empty lineId.
    if (entry[kLineId].isPresent() && entry[kLineId].text() == lineId) return entry;
  }
  return base::Value::absent();
}

std::optional<std::string> VTTrafficData::getUpdateTime() const {
  if (trafficResponseData_.isAbsent()) return std::nullopt;
  auto time = scalarText(trafficResponseData_[kTime]);
  return time ? getTimeFormat(*time) : std::nullopt;
}

bool VTTrafficData::isAttentionArea(const std::string& area) const {
  return areaAttentionMap_ && areaAttentionMap_->count(area) > 0;
}

bool VTTrafficData::isAttentionCompany(const std::string& company, const std::string& area) const {
  return companyAttentionMap_ && companyAttentionMap_->count(companyKey(area, company)) > 0;
}

std::optional<VTTrafficData::TimeParts> VTTrafficData::readTime(const std::string& time) {
  // Only a time of twelve digits is one: "20261217-5-5" would print "-5:-5"
  // and "20261217ab12" a time of 0:12.
  if (time.size() != 12 || !std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // Offsets 4, 6, 8 and 10 skip the year: "202612170905" gives month 12, day 17, hour 9 and minute
  // 5, which getTimeFormat prints as "9:05".
  auto part = [&time](std::size_t from) { return static_cast<int>(base::leadingInteger(time.substr(from, 2))); };
  const TimeParts parts{part(4), part(6), part(8), part(10)};
  // The minute alone is range-checked, so an hour past 23 passes through as it is.
  if (parts.minute > 59) return std::nullopt;
  return parts;
}

std::optional<std::string> VTTrafficData::getTimeFormat(const std::string& time) {
  const auto parts = readTime(time);
  if (!parts) return std::nullopt;
  char out[48];
  std::snprintf(out, sizeof out, "%d:%02d", parts->hour, parts->minute);
  return std::string(out);
}

std::optional<std::string> VTTrafficData::statusPick(const base::Value& entry) {
  const base::Value& status = entry[kStatus];
  // An empty word is no word: the row would show no status at all.
  if (auto text = scalarText(status)) return text->empty() ? std::nullopt : text;
  std::optional<std::string> pick;
  for (const auto& element : status.items()) {
    const std::string word = element.text();
    if (word.empty()) continue;
    // The first word is taken whatever it is, and each later word replaces it unless it is a
    // suspension word. So the last ordinary word wins, and a list of suspension words alone keeps
    // its first.
    if (!pick || !isSuspensionWord(word)) pick = word;
  }
  return pick;
}

std::optional<std::string> VTTrafficData::latestTime(const base::Value& entry) {
  const base::Value& time = entry[kTime];
  if (auto text = scalarText(time)) return text;
  if (!time.isArray()) return std::nullopt;
  // An array without a time above zero gives "0", which getTimeFormat rejects, so the status text
  // goes without a clock.
  std::string latest = "0";
  for (const auto& element : time.items()) {
    // Times are compared as numbers, and the text of the larger one is kept.
    if (base::leadingInteger(element.text()) > base::leadingInteger(latest)) latest = element.text();
  }
  return latest;
}

std::string VTTrafficData::entryStatusText(const base::Value& entry) {
  std::string text = statusPick(entry).value_or(kNoStatusWord);
  const auto time = latestTime(entry);
  // A missing or unreadable time leaves out the parentheses as well.
  if (auto clock = time ? getTimeFormat(*time) : std::nullopt) text += "(" + *clock + ")";
  return text;
}

std::string VTTrafficData::statusText(const std::string& lineId) const {
  const base::Value& entry = getTrafficDetailAtLineId(lineId);
  return entry.isPresent() ? entryStatusText(entry) : std::string(kNoInformation);
}

void VTTrafficData::setReportCounts(const base::Value& reply) {
  std::map<std::string, std::string> counts;
  for (const auto& element : reply["result"].items()) {
    const auto lineId = scalarText(element["lineId"]);
    const auto count = scalarText(element["count"]);
    // An element lacking either field, or with a count such as "-1" or "1.5", is skipped. When a
    // line id repeats, the later count stands.
    if (lineId && count && isCount(*count)) counts[*lineId] = *count;
  }
  // The new map replaces the old one whole, so a reply without results empties the counts.
  reportCounts_ = std::move(counts);
}
