/*
 * Keeps a stored list of notifications and turns each into a main-run-loop timer, which ends in
 * the app's handler or in a banner and badge. Scheduling copies the notification, gives it an
 * identifier, arms its timer and rewrites the archive. The timer carries just that identifier and
 * looks the entry up again when it runs. Loading reads the archive back and arms the timers anew,
 * so pending notifications survive a restart. One dictionary form serves storage, launch options
 * and comparison by contents.
 */
#include "Services/LocalNotification.h"

#include <algorithm>
#include <cstdio>

#include "Base/Archive.h"
#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/Log.h"
#include "Base/RunLoop.h"

namespace svc {

namespace {

// Shared by all schedulers in the process and not stored in the archive. A change reaches granted_
// at the next registerUserNotificationSettings call, not before.
bool gUserAllows = true;

// The field order must match what fromWallClock scans. A four-digit year gives 19 characters, well
// inside the buffer.
std::string wallClockText(base::Date d, const std::string& zone) {
  auto c = base::calendar::components(d, zone);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

// Gives nullopt unless all six numbers are read, which lets effectiveFireDate fall back to the
// stored instant.
std::optional<base::Date> fromWallClock(const std::string& text, const std::string& zone) {
  int y, mo, d, h, mi, s;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
  return base::calendar::dateFrom(y, mo, d, h, mi, s, zone);
}

}  // namespace

// ---- LocalNotification ----------------------------------------------------

LocalNotification::LocalNotification(const LocalNotification& o)
    : fireDate_(o.fireDate_),
      timeZone_(o.timeZone_),
      alertBody_(o.alertBody_),
      alertAction_(o.alertAction_),
      soundName_(o.soundName_),
      hasAction_(o.hasAction_),
      badge_(o.badge_),
      userInfo_(o.userInfo_.clone()),
      identifier_(o.identifier_),
      wallClock_(o.wallClock_) {}

// The temporary is built by the copy constructor, which clones the user info, and is then taken
// over by the defaulted move assignment. Without that move overload this line would call itself
// without end. A new field must be added to the copy constructor's list, or both kinds of copy
// lose it.
LocalNotification& LocalNotification::operator=(const LocalNotification& o) {
  if (this != &o) *this = LocalNotification(o);
  return *this;
}

// Unset optionals, identifier and wall clock are left out. cancelLocalNotification compares two of
// these dictionaries, so a field missing here would also be ignored when matching.
base::Value LocalNotification::toValue() const {
  auto v = base::Value::dictionary();
  if (fireDate_) v.set("fireDate", *fireDate_);
  if (timeZone_) v.set("timeZone", *timeZone_);
  v.set("alertBody", alertBody_);
  v.set("alertAction", alertAction_);
  v.set("hasAction", hasAction_);
  v.set("applicationIconBadgeNumber", badge_);
  v.set("soundName", soundName_);
  if (userInfo_.isPresent()) v.set("userInfo", userInfo_.clone());
  if (!identifier_.empty()) v.set("identifier", identifier_);
  if (!wallClock_.empty()) v.set("wallClock", wallClock_);
  return v;
}

LocalNotification LocalNotification::fromValue(const base::Value& v) {
  LocalNotification n;
  if (v["fireDate"].isDate()) n.fireDate_ = v["fireDate"].date();
  if (v["timeZone"].isString()) n.timeZone_ = v["timeZone"].string();
  n.alertBody_ = v["alertBody"].string();
  n.alertAction_ = v["alertAction"].string();
  // A dictionary without this key reads as true, the member's own default.
  n.hasAction_ = v["hasAction"].isPresent() ? v["hasAction"].boolValue() : true;
  n.badge_ = static_cast<int>(v["applicationIconBadgeNumber"].intValue());
  n.soundName_ = v["soundName"].string();
  if (v["userInfo"].isPresent()) n.userInfo_ = v["userInfo"].clone();
  n.identifier_ = v["identifier"].string();
  n.wallClock_ = v["wallClock"].string();
  return n;
}

// ---- NotificationScheduler ------------------------------------------------

NotificationScheduler& NotificationScheduler::sharedManager() {
  // Never deleted, so its destructor does not run at exit and its timers stay valid until the
  // process ends.
  static NotificationScheduler* s = new NotificationScheduler(base::Paths::library() + "/Notifications");
  return *s;
}

// Overdue entries are armed with no delay during construction, so set the handler or banner
// presenter before the run loop next turns: fire removes an entry even when nobody receives it.
NotificationScheduler::NotificationScheduler(std::string folder) : folder_(std::move(folder)) { load(); }

// The timers capture this, so they must not outlive the scheduler. The archive keeps the entries
// for the next load.
NotificationScheduler::~NotificationScheduler() {
  for (auto& p : pending_)
    if (p.task) base::RunLoop::main().cancel(p.task);
}

void NotificationScheduler::setUserAllowsNotifications(bool allows) { gUserAllows = allows; }
bool NotificationScheduler::userAllowsNotifications() { return gUserAllows; }

void NotificationScheduler::registerUserNotificationSettings(unsigned types) {
  registered_ = true;
  // Types 5 (badge and alert) is stored as 5 when allowed and as 0 when refused. Only registered_
  // tells a refusal from never having asked.
  granted_ = gUserAllows ? types : kUserNotificationTypeNone;
  save();
}

void NotificationScheduler::scheduleLocalNotification(const LocalNotification& n) {
  // A user who refused notifications never sees them: the device drops them.
  if (registered_ && granted_ == kUserNotificationTypeNone) {
    base::Log::debug() << "notification dropped: not allowed by the user";
    return;
  }
  Pending p{n, 0};
  // Replaces any identifier the caller's copy carried, so scheduling the same notification twice
  // gives two entries. The caller's object is left unchanged; the new identifier is seen through
  // scheduledLocalNotifications.
  p.notification.identifier_ = newIdentifier();
  p.notification.wallClock_.clear();
  if (n.fireDate_ && n.timeZone_) p.notification.wallClock_ = wallClockText(*n.fireDate_, *n.timeZone_);
  pending_.push_back(std::move(p));
  // Armed after the push because arm stores the task in the entry it is given, which must be the
  // one in the list.
  arm(pending_.back());
  save();
}

std::vector<LocalNotification> NotificationScheduler::scheduledLocalNotifications() const {
  std::vector<LocalNotification> out;
  for (const auto& p : pending_) out.push_back(p.notification);
  return out;
}

void NotificationScheduler::cancelLocalNotification(const LocalNotification& n) {
  auto matches = [&](const Pending& p) {
    if (!n.identifier_.empty()) return p.notification.identifier_ == n.identifier_;
    // Identifier and wall clock are set by the scheduler, so they are cleared before comparing;
    // otherwise a caller's fresh notification could not equal its scheduled copy.
    LocalNotification a = p.notification;
    a.identifier_.clear();
    a.wallClock_.clear();
    LocalNotification b = n;
    b.wallClock_.clear();
    return a.toValue() == b.toValue();
  };
  // Takes the first match only: of two equal entries, one call without an identifier cancels the
  // earlier.
  auto it = std::find_if(pending_.begin(), pending_.end(), matches);
  if (it == pending_.end()) return;
  if (it->task) base::RunLoop::main().cancel(it->task);
  pending_.erase(it);
  save();
}

void NotificationScheduler::cancelAllLocalNotifications() {
  for (auto& p : pending_)
    if (p.task) base::RunLoop::main().cancel(p.task);
  pending_.clear();
  save();
}

void NotificationScheduler::setApplicationIconBadgeNumber(int n) {
  badge_ = std::max(0, n);
  save();
}

base::Date NotificationScheduler::effectiveFireDate(const LocalNotification& n) const {
  if (!n.fireDate_) return base::Date::now();
  if (n.timeZone_ && !n.wallClock_.empty()) {
    if (auto d = fromWallClock(n.wallClock_, "")) return *d;
  }
  return *n.fireDate_;
}

void NotificationScheduler::arm(Pending& p) {
  if (p.task) base::RunLoop::main().cancel(p.task);
  // A date 90 seconds ahead gives 90; one 30 seconds past gives -30, raised to 0. No date counts
  // as now.
  double delay = std::max(0.0, effectiveFireDate(p.notification).timeIntervalSince(base::Date::now()));
  std::string id = p.notification.identifier_;
  // Captures the identifier rather than the entry, since the vector moves its entries when it
  // grows or one is erased.
  p.task = base::RunLoop::main().callAfter(delay, [this, id] { fire(id); });
}

void NotificationScheduler::timeZoneDidChange() {
  for (auto& p : pending_) arm(p);
}

void NotificationScheduler::fire(const std::string& identifier) {
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const Pending& p) { return p.notification.identifier_ == identifier; });
  if (it == pending_.end()) return;
  // Copied, erased and saved before delivery: the handler may schedule or cancel, which would
  // invalidate the iterator, and a delivered entry must not return at the next load.
  LocalNotification n = it->notification;
  pending_.erase(it);
  save();
  if (state_ == ApplicationState::Active) {
    if (handler_) handler_(n);
    return;
  }
  // In the background the device shows what the user allowed.
  bool allowAll = !registered_;
  // With granted_ 5, both this test (5 & 1) and the alert test (5 & 4) pass. A badge of 0 leaves
  // the icon number as it is.
  if ((allowAll || (granted_ & kUserNotificationTypeBadge)) && n.applicationIconBadgeNumber() != 0)
    setApplicationIconBadgeNumber(n.applicationIconBadgeNumber());
  if ((allowAll || (granted_ & kUserNotificationTypeAlert)) && !n.alertBody().empty() && banner_) banner_(n);
}

base::Value NotificationScheduler::launchOptionsFor(const LocalNotification& n) {
  auto v = base::Value::dictionary();
  v.set(kApplicationLaunchOptionsLocalNotificationKey, n.toValue());
  return v;
}

std::optional<LocalNotification> NotificationScheduler::notificationFromLaunchOptions(const base::Value& options) {
  const auto& v = options[kApplicationLaunchOptionsLocalNotificationKey];
  if (!v.isDictionary()) return std::nullopt;
  return LocalNotification::fromValue(v);
}

// The serial is stored and not reset by cancelling, so an identifier such as local-7 is not handed
// out again after a restart.
std::string NotificationScheduler::newIdentifier() {
  ++serial_;
  return "local-" + std::to_string(serial_);
}

// ---- Storage --------------------------------------------------------------

void NotificationScheduler::load() {
  auto root = base::archive::readFile(folder_ + "/Scheduled.archive");
  if (!root.isDictionary()) return;
  registered_ = root["registered"].boolValue();
  granted_ = static_cast<unsigned>(root["granted"].intValue());
  badge_ = static_cast<int>(root["badge"].intValue());
  // Restored before the entries are read, because one without an identifier draws a new one from
  // this counter.
  serial_ = static_cast<std::uint64_t>(root["serial"].intValue());
  for (const auto& item : root["pending"].items()) {
    if (!item.isDictionary()) continue;
    auto n = LocalNotification::fromValue(item);
    if (n.identifier_.empty()) n.identifier_ = newIdentifier();
    pending_.push_back(Pending{n, 0});
  }
  for (auto& p : pending_) arm(p);
}

void NotificationScheduler::save() const {
  auto root = base::Value::dictionary();
  root.set("registered", registered_);
  root.set("granted", static_cast<std::int64_t>(granted_));
  root.set("badge", badge_);
  root.set("serial", static_cast<std::int64_t>(serial_));
  auto list = base::Value::array();
  // Task numbers are left out: they belong to this process's run loop, and load starts each entry
  // at 0.
  for (const auto& p : pending_) list.append(p.notification.toValue());
  root.set("pending", std::move(list));
  base::files::createDirectories(folder_);
  if (!base::archive::writeFile(folder_ + "/Scheduled.archive", root))
    base::Log::debug() << "could not store the scheduled notifications";
}

}  // namespace svc
