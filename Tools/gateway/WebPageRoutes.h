// The pages of the service's smartphone web site that the app opens, served
// by the local gateway from Tools/gateway/pages:
//   GET /ios/info/faq.html      the FAQ (its back link has the id "back")
//   GET /ios/info/kiyaku.html   the terms of use
//   GET /ios/info/privacy.html  the privacy policy
//   GET /app/support/           the usage-support page
#pragma once

#include "LocalGateway.h"

namespace gateway {

// Built into every gateway.
void addWebPageRoutes(LocalGateway& gateway);

}  // namespace gateway
