/*
 * Keeps the report's key and shows it as the screen's body.
 */
#include "RouteSearch/VTFeedbackViewControllerStandIn.h"

VTFeedbackViewController::VTFeedbackViewController() : VTPlainScreenStandIn("報告") {}

void VTFeedbackViewController::setPkey(std::string pkey) {
  pkey_ = std::move(pkey);
  setBodyText(pkey_);
}
