/*
 * Takes the picture address from an account answer, treating an empty address like a missing one.
 */
#include "Traffic/VTSocialAccountReply.h"

#include "Base/Json.h"

std::optional<std::string> VTSocialAccountReply::profileImageUrl(int httpStatus, std::string_view body) {
  if (httpStatus != 200) return std::nullopt;
  std::string url = base::json::parse(body)[kProfileImageUrl].text();
  if (url.empty()) return std::nullopt;
  return url;
}
