// The gateway frame: where requests go and the parameters every request carries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Base/Date.h"
#include "Base/Value.h"

struct VTGatewayRequest {
  static constexpr const char* kPath = "/ios/api-ver3/TouchVeloraAuthAPI";
  // The bus-stop search lives on another path of the same host.
  static constexpr const char* kSearchPath = "/inc/api/Search";

  // Scheme and host[:port]: the setBaseURL override, else $VELORA_GATEWAY_URL,
  // else the build setting.
  static std::string baseURL();
  // The simulator and integration tests point the app at a local gateway ("" clears).
  static void setBaseURL(const std::string& url);
  // baseURL() + kPath.
  static std::string gatewayURL();

  // LKEY: sha256Hex(check word + yyyyMMdd of `now` in the device zone).
  static std::string checkValue(base::Date now);
  // The build setting unless $VELORA_CHECK_WORD is set. Never logged.
  static std::string checkWord();

  // The device's model name with blanks as "+".
  static std::string modelParameter();

  // The frame in its order: LKEY, APPVER, MODEL, OSVERSION, TERMID.
  static std::vector<std::pair<std::string, std::string>> frame(base::Date now);
};
