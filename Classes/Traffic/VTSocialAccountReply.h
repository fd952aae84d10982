// What the report form reads of the social service's answer about the
// chosen account (VTTwitterManager::verifyCredentials): the address of the
// account's picture, which goes with a posted report.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct VTSocialAccountReply {
  static constexpr const char* kProfileImageUrl = "profile_image_url_https";

  // The picture's address of an answer with HTTP status 200; none for any
  // other answer, or when the address is missing or empty.
  static std::optional<std::string> profileImageUrl(int httpStatus, std::string_view body);
};
