/*
 * Works out where gateway requests go and builds the parameters sent with them. Address and check
 * word are looked up anew on each call, so a changed override takes effect with the next request
 * built. Building a frame also asks the account manager for the terminal id, which creates and
 * stores one if there is none yet.
 */
#include "Network/VTGatewayRequest.h"

#include <cstdlib>

#include "Base/DateFormatter.h"
#include "Base/Digest.h"
#include "Base/SystemInfo.h"
#include "Base/Text.h"
#include "BuildSettings.h"
#include "Common/Hardware.h"
#include "Network/VTAccountVeloraManager.h"

namespace {

std::string& baseURLOverride() {
  static std::string value;
  return value;
}

// Strips every trailing slash, because kPath begins with its own.
std::string trimmedSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

std::string VTGatewayRequest::baseURL() {
  if (!baseURLOverride().empty()) return baseURLOverride();
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("VELORA_GATEWAY_URL"); env && *env) return trimmedSlash(env);
  return trimmedSlash(build::kGatewayBaseURL);
}

void VTGatewayRequest::setBaseURL(const std::string& url) { baseURLOverride() = trimmedSlash(url); }

std::string VTGatewayRequest::gatewayURL() { return baseURL() + kPath; }

std::string VTGatewayRequest::checkWord() {
  if (const char* env = std::getenv("VELORA_CHECK_WORD"); env && *env) return env;
  return build::kCheckWord;
}

std::string VTGatewayRequest::checkValue(base::Date now) {
  // The day is part of the hashed text, so a value kept past midnight differs from a newly made
  // one.
  return base::digest::sha256Hex(checkWord() + base::formatDate(now, "yyyyMMdd", "ja_JP"));
}

std::string VTGatewayRequest::modelParameter() { return base::text::replaceAll(Hardware::platform(), " ", "+"); }

std::vector<std::pair<std::string, std::string>> VTGatewayRequest::frame(base::Date now) {
  return {
      {"LKEY", checkValue(now)},
      {"APPVER", base::system::bundleVersion()},
      {"MODEL", modelParameter()},
      {"OSVERSION", base::system::version()},
      {"TERMID", VTAccountVeloraManager::sharedManager().getTermId(true)},
  };
}
