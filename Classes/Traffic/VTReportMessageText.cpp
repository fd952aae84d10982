/*
 * Builds the two texts of a report, the posted one and the social one, by joining pieces. head and
 * tail bring the blanks at their seams, so text adds none between them and the comment. fits and
 * commentBudget measure those same pieces through length, so their answers agree with each other.
 */
#include "Traffic/VTReportMessageText.h"

#include "Base/Text.h"
#include "BuildSettings.h"

std::string VTReportMessageText::reportLink() { return build::kReportLinkURL; }

std::string VTReportMessageText::lineWord(const std::string& lineName) {
  return base::text::replaceAll(lineName, " ", "/");
}

std::string VTReportMessageText::head(const std::string& lineName, const std::string& direction,
                                      const std::string& station, const std::string& congestion,
                                      const std::string& operation) {
  // An empty status drops its label too, but the blanks around it stay: with neither status given,
  // the head ends in three blanks after 付近.
  const std::string congestionWord = congestion.empty() ? "" : kCongestionLabel + congestion;
  const std::string operationWord = operation.empty() ? "" : kOperationLabel + operation;
  return lineWord(lineName) + " " + direction + " " + station + "付近 " + congestionWord + " " + operationWord + " ";
}

std::string VTReportMessageText::tail(const std::string& lineId) {
  return " " + reportLink() + " " + kReportTag + " " + kLineIdPrefix + lineId;
}

std::string VTReportMessageText::text(const std::string& head, const std::string& comment, const std::string& tail) {
  return head + comment + tail;
}

std::size_t VTReportMessageText::length(const std::string& text) { return base::text::utf16Length(text); }

bool VTReportMessageText::fits(const std::string& head, const std::string& comment, const std::string& tail) {
  // The limit itself is already too long: 137 units fit, 138 do not.
  return length(head) + length(comment) + length(tail) < kMaxLength;
}

long VTReportMessageText::commentBudget(const std::string& head, const std::string& tail) {
  // Both lengths become signed before the subtraction, since an unsigned result would wrap. A head
  // of 100 and a tail of 60 give 137 - 100 - 60 = -23.
  return static_cast<long>(kMaxLength - 1) - static_cast<long>(length(head)) - static_cast<long>(length(tail));
}

std::string VTReportMessageText::socialMiddle(const std::string& lineName, const std::string& direction,
                                              const std::string& station, const std::string& congestion,
                                              const std::string& operation) {
  std::string statuses = congestion;
  // The separator goes in only when a congestion value is already there, so an operation alone
  // stands without it.
  if (!operation.empty()) statuses += (statuses.empty() ? "" : "／") + operation;
  return " #" + lineWord(lineName) + " " + direction + " " + station + "付近 " + statuses + " ";
}

std::string VTReportMessageText::socialText(const std::string& comment, const std::string& middle) {
  return comment + middle + reportLink() + kSocialTag;
}
