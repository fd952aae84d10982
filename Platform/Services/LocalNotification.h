// Local notifications: a persistent scheduler that fires through the main
// run loop at each notification's fire date (virtual in tests), delivers to
// the running app or, in the background, to a banner presenter.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Base/Date.h"
#include "Base/Value.h"

namespace svc {

// The launch-options key under which a notification that launched the app
// (a tapped banner) is handed to the application delegate.
inline constexpr const char* kApplicationLaunchOptionsLocalNotificationKey =
    "UIApplicationLaunchOptionsLocalNotificationKey";
inline constexpr const char* kLocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";

enum UserNotificationType : unsigned {
  kUserNotificationTypeNone = 0,
  kUserNotificationTypeBadge = 1 << 0,
  kUserNotificationTypeSound = 1 << 1,
  kUserNotificationTypeAlert = 1 << 2,
};

class LocalNotification {
 public:
  // A notification is a value: a copy has its own user info.
  LocalNotification() = default;
  LocalNotification(const LocalNotification& other);
  LocalNotification& operator=(const LocalNotification& other);
  LocalNotification(LocalNotification&&) = default;
  LocalNotification& operator=(LocalNotification&&) = default;

  // Absent: deliver at once.
  std::optional<base::Date> fireDate() const { return fireDate_; }
  void setFireDate(std::optional<base::Date> d) { fireDate_ = d; }
  // Absent: the fire date is an absolute instant. A zone id: the fire date
  // is a wall-clock time read in that zone, which keeps its wall-clock time
  // when the device zone changes.
  const std::optional<std::string>& timeZone() const { return timeZone_; }
  void setTimeZone(std::optional<std::string> z) { timeZone_ = std::move(z); }

  const std::string& alertBody() const { return alertBody_; }
  void setAlertBody(std::string s) { alertBody_ = std::move(s); }
  const std::string& alertAction() const { return alertAction_; }
  void setAlertAction(std::string s) { alertAction_ = std::move(s); }
  bool hasAction() const { return hasAction_; }
  void setHasAction(bool b) { hasAction_ = b; }
  int applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(int n) { badge_ = n; }
  const std::string& soundName() const { return soundName_; }
  void setSoundName(std::string s) { soundName_ = std::move(s); }
  const base::Value& userInfo() const { return userInfo_; }
  void setUserInfo(base::Value v) { userInfo_ = std::move(v); }

  // Assigned by the scheduler; empty for a notification not yet scheduled.
  const std::string& identifier() const { return identifier_; }

  // A dictionary of every field (the stored and launch-options form).
  base::Value toValue() const;
  static LocalNotification fromValue(const base::Value& v);

 private:
  friend class NotificationScheduler;
  std::optional<base::Date> fireDate_;
  std::optional<std::string> timeZone_;
  std::string alertBody_, alertAction_, soundName_;
  bool hasAction_ = true;
  int badge_ = 0;
  base::Value userInfo_;
  std::string identifier_;
  // For wall-clock notifications: "yyyy-MM-dd HH:mm:ss" of the fire date in
  // the zone it was scheduled with.
  std::string wallClock_;
};

class NotificationScheduler {
 public:
  enum class ApplicationState { Active, Background };
  using Handler = std::function<void(const LocalNotification&)>;

  // The app's scheduler, stored under Library/Notifications.
  static NotificationScheduler& sharedManager();
  // A scheduler stored in `folder`; loads what is stored there and arms a
  // timer for every pending notification (past ones fire at once).
  explicit NotificationScheduler(std::string folder);
  ~NotificationScheduler();
  NotificationScheduler(const NotificationScheduler&) = delete;
  NotificationScheduler& operator=(const NotificationScheduler&) = delete;

  // What the user answers when the app registers (a device setting).
  static void setUserAllowsNotifications(bool allows);
  static bool userAllowsNotifications();

  // Registers the kinds the app wants; the user grants them all or, when
  // refused, none. After a refusal scheduled notifications are dropped.
  void registerUserNotificationSettings(unsigned types);
  unsigned currentUserNotificationSettings() const { return granted_; }
  bool hasRegistered() const { return registered_; }

  void scheduleLocalNotification(const LocalNotification& n);
  std::vector<LocalNotification> scheduledLocalNotifications() const;
  // By identifier; a notification without one matches by equal contents.
  void cancelLocalNotification(const LocalNotification& n);
  void cancelAllLocalNotifications();

  int applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(int n);

  // Delivery: while Active, the handler (the application delegate's
  // didReceiveLocalNotification); while Background, the banner presenter.
  void setApplicationState(ApplicationState s) { state_ = s; }
  ApplicationState applicationState() const { return state_; }
  void setDeliveryHandler(Handler h) { handler_ = std::move(h); }
  void setBannerPresenter(Handler h) { banner_ = std::move(h); }

  // The launch options of an app launched by tapping a notification's banner.
  static base::Value launchOptionsFor(const LocalNotification& n);
  static std::optional<LocalNotification> notificationFromLaunchOptions(const base::Value& options);

  // The device zone changed: wall-clock notifications move with it.
  void timeZoneDidChange();

  const std::string& folder() const { return folder_; }

 private:
  struct Pending {
    LocalNotification notification;
    std::uint64_t task = 0;
  };
  void load();
  void save() const;
  void arm(Pending& p);
  void fire(const std::string& identifier);
  base::Date effectiveFireDate(const LocalNotification& n) const;
  std::string newIdentifier();

  std::string folder_;
  std::vector<Pending> pending_;
  bool registered_ = false;
  unsigned granted_ = kUserNotificationTypeNone;
  int badge_ = 0;
  std::uint64_t serial_ = 0;
  ApplicationState state_ = ApplicationState::Active;
  Handler handler_, banner_;
};

}  // namespace svc
