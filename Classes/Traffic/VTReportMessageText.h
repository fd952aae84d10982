// The text of a traveller's report, as the report form posts it (function
// code "1103") and report lists give it back (function code "1100"): one
// line of words separated by single blanks,
//
//   line direction station付近 混雑状況:value 運行状況:value comment... link #velora_r #eLINEID
//
// built from a head (ending with a blank), the comment as typed and a tail
// (starting with a blank). Only the line name has its blanks replaced ("/").
// The social post of a report says the same in its own words. Lengths are
// counted in UTF-16 units, as the service counts them.
#pragma once

#include <cstddef>
#include <string>

struct VTReportMessageText {
  static constexpr const char* kCongestionLabel = "混雑状況:";
  static constexpr const char* kOperationLabel = "運行状況:";
  static constexpr const char* kReportTag = "#velora_r";
  static constexpr const char* kLineIdPrefix = "#e";
  static constexpr const char* kSocialTag = " #ベロラリポート";
  // A report holds fewer units than this.
  static constexpr std::size_t kMaxLength = 138;

  // The report link (a build setting): an http address without blanks.
  static std::string reportLink();
  // The line name as a report writes it: every blank a "/".
  static std::string lineWord(const std::string& lineName);

  // "%@ %@ %@付近 %@ %@ ": the status words are "混雑状況:" / "運行状況:" with
  // the value, or empty when no value was chosen ("" here).
  static std::string head(const std::string& lineName, const std::string& direction, const std::string& station,
                          const std::string& congestion, const std::string& operation);
  // " %@ %@ #e%@" with the report link, the tag and the line id.
  static std::string tail(const std::string& lineId);
  static std::string text(const std::string& head, const std::string& comment, const std::string& tail);
  static std::size_t length(const std::string& text);
  // Whether a report of these pieces may be sent (under kMaxLength units).
  static bool fits(const std::string& head, const std::string& comment, const std::string& tail);
  // The room for a whole comment between this head and tail (may be negative).
  static long commentBudget(const std::string& head, const std::string& tail);

  // The middle of the social post, " #%@ %@ %@付近 %@ ": the two status values
  // joined by "／" when both are given, the one given, or nothing.
  static std::string socialMiddle(const std::string& lineName, const std::string& direction,
                                  const std::string& station, const std::string& congestion,
                                  const std::string& operation);
  // "%@%@%@ #ベロラリポート": comment, middle, report link.
  static std::string socialText(const std::string& comment, const std::string& middle);
};
