// The stand-in controls of the location service: the provider that feeds
// every location manager. The simulator sets it from --location; tests script
// fixes and errors. The app never includes this header.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Services/Location.h"

namespace svc {

// The source of the device's position and its permission state, shared by
// all managers. The simulator sets it from --location; tests script it.
class LocationProvider {
 public:
  enum class Mode { Fixed, Scripted, Refused };

  static LocationProvider& shared();

  // Every start delivers one fix at this coordinate, stamped with now.
  // Default: Tokyo Station.
  static void setFixed(double latitude, double longitude);
  // Fixes and errors come from a queue, one per push, in order.
  static void setScripted();
  // The user refuses location access: authorisation is denied and every
  // start fails with kLocationErrorDenied.
  static void setRefused();
  // Back to the defaults (fixed at Tokyo Station, not yet asked, services on).
  static void reset();

  // Parses "LAT,LON" (the simulator's --location value); false when malformed
  // or out of range, leaving the provider as it was.
  static bool setFixedFromText(const std::string& text);

  static constexpr double kDefaultLatitude = 35.681236;
  static constexpr double kDefaultLongitude = 139.767125;

  Mode mode() const { return mode_; }
  LocationCoordinate2D fixedCoordinate() const { return fixed_; }

  // Permission state and what the user answers when asked.
  AuthorizationStatus authorizationStatus() const { return status_; }
  void setAuthorizationStatus(AuthorizationStatus s);  // tells every manager
  void setUserAnswer(AuthorizationStatus answer) { answer_ = answer; }
  AuthorizationStatus userAnswer() const { return answer_; }
  bool servicesEnabled() const { return enabled_; }
  void setServicesEnabled(bool on) { enabled_ = on; }

  // Scripted mode: queue a fix or an error for the managers that are
  // updating; delivered after `delay` clock seconds from when it becomes the
  // head of the queue and a manager is updating.
  void pushFix(const Location& fix, double delay = 0);
  void pushFix(double latitude, double longitude, double delay = 0);
  void pushError(int code, double delay = 0);
  std::size_t pendingScriptCount() const { return script_.size(); }

 private:
  friend class LocationManager;
  struct Step {
    std::optional<Location> fix;
    int errorCode = 0;
    double delay = 0;
  };
  LocationProvider();
  void attach(LocationManager* m);
  void detach(LocationManager* m);
  void started(LocationManager* m);
  void pump();
  void broadcastAuthorization();

  Mode mode_ = Mode::Fixed;
  LocationCoordinate2D fixed_{kDefaultLatitude, kDefaultLongitude};
  AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
  AuthorizationStatus answer_ = AuthorizationStatus::authorizedWhenInUse;
  bool enabled_ = true;
  std::deque<Step> script_;
  bool stepArmed_ = false;
  std::uint64_t stepTask_ = 0;
  std::vector<LocationManager*> managers_;
};

}  // namespace svc
