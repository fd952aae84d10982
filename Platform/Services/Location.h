// The device's location: fixes and the location manager with its delegate.
// Where the fixes come from (fixed, scripted or refused) is set through
// Services/LocationControl.h, which only the simulator and tests include.
//
// All delegate callbacks arrive on the main run loop, never inside the call
// that caused them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Base/Date.h"
#include "Base/WeakPtr.h"
#include "Services/Error.h"

namespace svc {

struct LocationCoordinate2D {
  double latitude = 0;
  double longitude = 0;
};

// Accuracies in metres, as the platform spells them.
inline constexpr double kLocationAccuracyBest = -1;
inline constexpr double kLocationAccuracyNearestTenMeters = 10;
inline constexpr double kLocationAccuracyHundredMeters = 100;
inline constexpr double kLocationAccuracyKilometer = 1000;

// One fix of the device position.
class Location {
 public:
  Location() = default;
  Location(LocationCoordinate2D c, base::Date timestamp, double horizontalAccuracy = kLocationAccuracyNearestTenMeters)
      : coordinate_(c), timestamp_(timestamp), horizontalAccuracy_(horizontalAccuracy) {}
  Location(double latitude, double longitude);  // stamped with the clock's now

  LocationCoordinate2D coordinate() const { return coordinate_; }
  base::Date timestamp() const { return timestamp_; }
  double horizontalAccuracy() const { return horizontalAccuracy_; }

  // Great-circle distance in metres (haversine on the mean earth radius).
  double distanceFromLocation(const Location& other) const;

 private:
  LocationCoordinate2D coordinate_;
  base::Date timestamp_;
  double horizontalAccuracy_ = kLocationAccuracyNearestTenMeters;
};

double greatCircleDistance(LocationCoordinate2D a, LocationCoordinate2D b);

inline constexpr const char* kLocationErrorDomain = "kCLErrorDomain";
enum LocationErrorCode : int {
  kLocationErrorLocationUnknown = 0,
  kLocationErrorDenied = 1,
  kLocationErrorNetwork = 2,
  kGeocodeErrorFoundNoResult = 8,
  kGeocodeErrorCanceled = 10,
};

// The platform's numbers: the app compares 3 and 4 as "granted".
enum class AuthorizationStatus : int {
  notDetermined = 0,
  restricted = 1,
  denied = 2,
  authorizedAlways = 3,
  authorizedWhenInUse = 4,
};

class LocationManager;

class LocationManagerDelegate {
 public:
  virtual ~LocationManagerDelegate() = default;
  // New fixes, oldest first. The default hands the newest fix to the older
  // single-fix callback, so a delegate implements whichever it knows.
  virtual void didUpdateLocations(LocationManager& manager, const std::vector<Location>& locations);
  virtual void didUpdateToLocation(LocationManager& manager, const Location& newLocation,
                                   const std::optional<Location>& oldLocation) {}
  virtual void didFailWithError(LocationManager& manager, const Error& error) {}
  virtual void didChangeAuthorizationStatus(LocationManager& manager, AuthorizationStatus status) {}
};

class LocationManager {
 public:
  LocationManager();
  ~LocationManager();
  LocationManager(const LocationManager&) = delete;
  LocationManager& operator=(const LocationManager&) = delete;

  // Setting a delegate tells it the current authorisation once, soon after
  // (as the device does), so a delegate that waits for a grant is not stuck
  // when the grant was given long ago.
  void setDelegate(LocationManagerDelegate* d);
  LocationManagerDelegate* delegate() const { return delegate_; }

  double desiredAccuracy() const { return desiredAccuracy_; }
  void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
  double distanceFilter() const { return distanceFilter_; }
  void setDistanceFilter(double metres) { distanceFilter_ = metres; }

  static AuthorizationStatus authorizationStatus();
  static bool locationServicesEnabled();

  // Asks the user once; the answer (a provider setting) reaches every
  // manager's delegate as an authorisation change.
  void requestWhenInUseAuthorization();
  void requestAlwaysAuthorization();

  void startUpdatingLocation();
  void stopUpdatingLocation();
  bool isUpdatingLocation() const { return updating_; }

  // The last fix delivered to this manager.
  std::optional<Location> location() const { return last_; }

 private:
  friend class LocationProvider;
  void deliverFix(const Location& fix);
  void deliverError(const Error& e);
  void deliverAuthorization(AuthorizationStatus s);
  friend class LocationManagerDelegate;

  LocationManagerDelegate* delegate_ = nullptr;
  double desiredAccuracy_ = kLocationAccuracyBest;
  double distanceFilter_ = -1;
  bool updating_ = false;
  std::optional<Location> last_;
  std::optional<Location> previous_;
  base::WeakPtrFactory<LocationManager> weakFactory_{this};
};

}  // namespace svc
