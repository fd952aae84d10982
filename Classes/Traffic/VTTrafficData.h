// The service status the tab shows: the last usable service-status document
// (function code "1000"), the areas and area-company pairs that hold a line
// with current information, the report counts per line (function code
// "1101"), and the one-line status text of a line.
//
// One holder per process. The top screen clears the status at the start of
// every fetch and stores the reply when it is usable; until then every line
// reads "運行情報なし" and nothing is marked. The report counts change only
// when a count reply arrives.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "Base/Value.h"

class VTTrafficData {
 public:
  static constexpr const char* kNoInformation = "運行情報なし";
  static constexpr const char* kNoStatusWord = "運転状況";
  // Status words that never replace a word picked before them.
  static constexpr const char* kSuspensionWords[] = {"運休", "運転見合わせ", "バス代行"};

  // Keys of the document and of its line entries.
  static constexpr const char* kStatus = "STATUS";
  static constexpr const char* kTime = "TIME";
  static constexpr const char* kInfo = "INFO";
  static constexpr const char* kLineId = "LINE_ID";
  static constexpr const char* kCompany = "COMPANY";
  static constexpr const char* kText = "TEXT";

  static VTTrafficData& sharedManager();

  // Forgets the document and both attention maps.
  void clearData();
  void setTrafficData(base::Value document);
  // Rebuilds the attention maps from the document and the local database.
  void setAttentionDataMap();

  const base::Value& trafficResponseData() const { return trafficResponseData_; }
  // The first entry of INFO for the line id (compared as text), or absent.
  const base::Value& getTrafficDetailAtLineId(const std::string& lineId) const;
  // The document's time as "H:MM"; nullopt without a document or a readable time.
  std::optional<std::string> getUpdateTime() const;
  bool isAttentionArea(const std::string& area) const;
  bool isAttentionCompany(const std::string& company, const std::string& area) const;

  // The parts of a time "yyyyMMddHHmm" as the gateway writes it: twelve
  // digits whose minute is at most 59; none for any other text. Every screen
  // reads a status or announcement time through it.
  struct TimeParts {
    int month, day, hour, minute;
  };
  static std::optional<TimeParts> readTime(const std::string& time);
  // "%d:%02d" of the hour and minute of a time readTime reads; nullopt for
  // any other text.
  static std::optional<std::string> getTimeFormat(const std::string& time);

  // The status text of a line: "運行情報なし" without an entry; otherwise the
  // picked status word (or "運転状況") followed by the latest announcement
  // time in brackets, "運転見合わせ(9:05)". A time that cannot be read leaves
  // the brackets out.
  std::string statusText(const std::string& lineId) const;
  // Of one line entry: the status word shown (nullopt when there is none),
  // and the latest announcement time as it stands in the entry.
  static std::optional<std::string> statusPick(const base::Value& entry);
  static std::optional<std::string> latestTime(const base::Value& entry);
  static std::string entryStatusText(const base::Value& entry);

  // The report counts by line id (count texts, shown as they are); nullopt
  // until the first count reply.
  const std::optional<std::map<std::string, std::string>>& reportCounts() const { return reportCounts_; }
  // Replaces the counts with those of a reply's `result`; elements without a
  // line id or a count are left out, and so are those whose count is not a
  // whole number of reports (negative, a fraction, a word).
  void setReportCounts(const base::Value& reply);

 private:
  VTTrafficData() = default;

  base::Value trafficResponseData_;
  std::optional<std::set<std::string>> areaAttentionMap_;
  std::optional<std::set<std::string>> companyAttentionMap_;
  std::optional<std::map<std::string, std::string>> reportCounts_;
};
