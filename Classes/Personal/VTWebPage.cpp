#include "Personal/VTWebPage.h"

#include <cstdlib>

#include "BuildSettings.h"

namespace {

std::string& baseURLOverride() {
  static std::string url;
  return url;
}

std::string withoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

std::string VTWebPage::baseURL() {
  if (!baseURLOverride().empty()) return baseURLOverride();
  if (const char* env = std::getenv("VELORA_WEB_URL"); env && *env) return withoutTrailingSlash(env);
  return withoutTrailingSlash(build::kWebBaseURL);
}

void VTWebPage::setBaseURL(const std::string& url) { baseURLOverride() = withoutTrailingSlash(url); }
