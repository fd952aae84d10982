/*
 * Joins a tweet's text with its fixed tag and shows the result as body text.
 */
#include "RouteSearch/VTReportCommentViewControllerStandIn.h"

VTReportCommentViewController::VTReportCommentViewController() : VTPlainScreenStandIn("ツイート") {}

void VTReportCommentViewController::setParamsOfTweet(const std::string& text) {
  fixedText_ = text + " #velora_tw";
  setBodyText(fixedText_);
}
