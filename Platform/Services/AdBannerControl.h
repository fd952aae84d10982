// The stand-in controls of the ad banners: whether loads go to the ad host or
// are answered at once, and which host that is. Tests and the simulator set
// them; the app never includes this header.
#pragma once

#include <string>

namespace svc {

struct AdBannerControl {
  // Network: loads go to the ad host. Succeed / Fail: every load is answered
  // with a plain banner or a failure, no network.
  enum class Mode { Network, Succeed, Fail };
  static void setMode(Mode m);
  static Mode mode();
  // The ad host ("" = $VELORA_AD_URL, else the build setting); tests point
  // it at a loopback server.
  static void setBaseURL(std::string url);
  static std::string baseURL();
};

}  // namespace svc
