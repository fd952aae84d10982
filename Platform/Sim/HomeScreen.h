// What the device shows while the application is in the background: a plain
// home screen with the time and the application's icon (with its badge), and
// over it the banner of a notification that came due meanwhile.
//
// The banner stays for kBannerSeconds of clock time (the virtual clock in
// headless runs); a newer notification replaces it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/LocalNotification.h"
#include "UI/Geometry.h"

namespace ui {
class View;
class Label;
}  // namespace ui

namespace sim {

class HomeScreen {
 public:
  static constexpr double kBannerSeconds = 5;
  // Where the banner sits, in screen points.
  static constexpr double kBannerMargin = 8, kBannerTop = 24, kBannerHeight = 64;

  explicit HomeScreen(std::string appName);
  ~HomeScreen();
  HomeScreen(const HomeScreen&) = delete;
  HomeScreen& operator=(const HomeScreen&) = delete;

  // The home screen brought up to date (time, badge, banner).
  ui::View* view(int badgeNumber);

  void showBanner(const svc::LocalNotification& n);
  void dismissBanner();
  // The notification of the banner on screen, if any.
  const std::optional<svc::LocalNotification>& banner() const { return banner_; }
  ui::Rect bannerFrame() const;

  const std::string& appName() const { return appName_; }

 private:
  void build();
  std::string appName_;
  std::shared_ptr<ui::View> root_, icon_, badge_, bannerView_;
  std::shared_ptr<ui::Label> clock_, date_, iconLabel_, badgeLabel_, bannerTitle_, bannerBody_;
  std::optional<svc::LocalNotification> banner_;
  std::uint64_t hideTask_ = 0;
};

}  // namespace sim
