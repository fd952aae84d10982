/*
 * Feeds location managers from one shared provider, which holds the permission state and either a
 * fixed coordinate or a queue of scripted steps. Starting a manager marks it as updating and calls
 * the provider, which asks for permission if needed and then sends an error, sends a fix or sets
 * the queue going. Results return through the manager's deliver methods, which post to the run
 * loop and check the manager's state again when they run. The provider holds plain pointers to
 * managers, so each attaches on construction and detaches on destruction.
 */
#include "Services/Location.h"

#include "Base/Geo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Base/RunLoop.h"
#include "Services/LocationControl.h"

namespace svc {

namespace {

// The code is passed on unchanged; only the text is narrowed to two cases, so code 2 also reads
// "location unknown".
Error locationError(int code) {
  const char* text = code == kLocationErrorDenied ? "location access denied" : "location unknown";
  return Error{kLocationErrorDomain, code, text};
}
}  // namespace

// ---- Location -------------------------------------------------------------

Location::Location(double latitude, double longitude)
    : coordinate_{latitude, longitude}, timestamp_(base::Date::now()) {}

double greatCircleDistance(LocationCoordinate2D a, LocationCoordinate2D b) {
  return base::geo::greatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude);
}

double Location::distanceFromLocation(const Location& other) const {
  return greatCircleDistance(coordinate_, other.coordinate_);
}

// ---- Delegate default -----------------------------------------------------

void LocationManagerDelegate::didUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) {
  // Guards back(), which is undefined on an empty vector. deliverFix has already moved the earlier
  // fix into previous_, which is still empty at the first fix.
  if (locations.empty()) return;
  didUpdateToLocation(manager, locations.back(), manager.previous_);
}

// ---- LocationManager ------------------------------------------------------

LocationManager::LocationManager() {
  LocationProvider::shared().attach(this);
}

LocationManager::~LocationManager() {
  LocationProvider::shared().detach(this);
}

// The delegate is not owned; set it to null before destroying it. The posted call reads delegate_
// when it runs, so if two are set in a row, the second receives both notices.
void LocationManager::setDelegate(LocationManagerDelegate* d) {
  delegate_ = d;
  if (d) deliverAuthorization(LocationProvider::shared().authorizationStatus());
}

AuthorizationStatus LocationManager::authorizationStatus() {
  return LocationProvider::shared().authorizationStatus();
}

bool LocationManager::locationServicesEnabled() { return LocationProvider::shared().servicesEnabled(); }

void LocationManager::requestWhenInUseAuthorization() {
  auto& p = LocationProvider::shared();
  // Asks only while undecided and with services on; otherwise nothing is sent. A later change of
  // the user's answer therefore does not alter a status already decided.
  if (p.status_ != AuthorizationStatus::notDetermined || !p.enabled_) return;
  p.setAuthorizationStatus(p.answer_);
}

// Uses the same stored answer, so the result can be authorizedWhenInUse here too.
void LocationManager::requestAlwaysAuthorization() { requestWhenInUseAuthorization(); }

void LocationManager::startUpdatingLocation() {
  // Must be set before started: pump arms nothing unless some manager is updating, and the posted
  // deliveries check this flag.
  updating_ = true;
  LocationProvider::shared().started(this);
}

void LocationManager::stopUpdatingLocation() { updating_ = false; }

// Each delivery is posted: the delegate never runs inside the call that
// caused it, and a manager destroyed meanwhile is skipped.
void LocationManager::deliverFix(const Location& fix) {
  base::post(weakFactory_.weakPtr(), [this, fix] {
    // Checked when the post runs, so a fix still on its way when the manager stops is dropped, and
    // last_ stays as it was.
    if (!updating_) return;
    // Shift before overwriting: after fixes A and B, previous_ is A and last_ is B.
    previous_ = last_;
    last_ = fix;
    if (delegate_) delegate_->didUpdateLocations(*this, {fix});
  });
}

void LocationManager::deliverError(const Error& e) {
  base::post(weakFactory_.weakPtr(), [this, e] {
    if (!updating_) return;
    if (delegate_) delegate_->didFailWithError(*this, e);
  });
}

// Not tied to updating_, since a delegate may wait for the grant before it starts updates.
void LocationManager::deliverAuthorization(AuthorizationStatus s) {
  base::post(weakFactory_.weakPtr(), [this, s] {
    if (delegate_) delegate_->didChangeAuthorizationStatus(*this, s);
  });
}

// ---- LocationProvider -----------------------------------------------------

LocationProvider::LocationProvider() = default;

LocationProvider& LocationProvider::shared() {
  static LocationProvider* p = new LocationProvider();
  return *p;
}

void LocationProvider::setFixed(double latitude, double longitude) {
  auto& p = shared();
  p.mode_ = Mode::Fixed;
  p.fixed_ = {latitude, longitude};
  if (p.status_ == AuthorizationStatus::denied && p.answer_ == AuthorizationStatus::denied) {
    p.answer_ = AuthorizationStatus::authorizedWhenInUse;
    // Written directly rather than through setAuthorizationStatus, so no delegate is told; the
    // next start or request asks again and reports the grant.
    p.status_ = AuthorizationStatus::notDetermined;
  }
}

void LocationProvider::setScripted() {
  auto& p = shared();
  p.mode_ = Mode::Scripted;
}

void LocationProvider::setRefused() {
  auto& p = shared();
  p.mode_ = Mode::Refused;
  p.answer_ = AuthorizationStatus::denied;
  // If the user has not been asked yet, the status stays undecided and the denial arrives with the
  // first request or start.
  if (p.status_ != AuthorizationStatus::notDetermined) p.setAuthorizationStatus(AuthorizationStatus::denied);
}

void LocationProvider::reset() {
  auto& p = shared();
  if (p.stepArmed_) base::RunLoop::main().cancel(p.stepTask_);
  p.mode_ = Mode::Fixed;
  p.fixed_ = {kDefaultLatitude, kDefaultLongitude};
  p.status_ = AuthorizationStatus::notDetermined;
  p.answer_ = AuthorizationStatus::authorizedWhenInUse;
  p.enabled_ = true;
  p.script_.clear();
  p.stepArmed_ = false;
}

bool LocationProvider::setFixedFromText(const std::string& text) {
  auto comma = text.find(',');
  if (comma == std::string::npos) return false;
  std::string a = text.substr(0, comma), b = text.substr(comma + 1);
  char* end = nullptr;
  double lat = std::strtod(a.c_str(), &end);
  // A number must use up its whole part: "35.5,139.5,1" fails because the second part stops at its
  // comma. The empty check is needed since strtod would otherwise leave end on the terminator and
  // yield 0.
  if (a.empty() || *end != '\0') return false;
  double lon = std::strtod(b.c_str(), &end);
  if (b.empty() || *end != '\0') return false;
  // strtod accepts "nan", and NaN passes both range comparisons, so finiteness is tested
  // separately.
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180) return false;
  setFixed(lat, lon);
  return true;
}

void LocationProvider::setAuthorizationStatus(AuthorizationStatus s) {
  bool changed = s != status_;
  // Stored before the broadcast, which reads status_. Setting the same status again tells nobody.
  status_ = s;
  if (changed) broadcastAuthorization();
}

void LocationProvider::broadcastAuthorization() {
  // Deliveries are only posted here, so no delegate can create or destroy a manager while the list
  // is being walked.
  for (auto* m : managers_)
    if (m->delegate_) m->deliverAuthorization(status_);
}

void LocationProvider::attach(LocationManager* m) { managers_.push_back(m); }

void LocationProvider::detach(LocationManager* m) {
  managers_.erase(std::remove(managers_.begin(), managers_.end(), m), managers_.end());
}

void LocationProvider::started(LocationManager* m) {
  if (!enabled_) {
    m->deliverError(locationError(kLocationErrorDenied));
    return;
  }
  // Starting without having asked makes the device ask now.
  if (status_ == AuthorizationStatus::notDetermined) setAuthorizationStatus(answer_);
  // Tested after the question above, so a refusal given just now already fails this start.
  if (mode_ == Mode::Refused || status_ == AuthorizationStatus::denied || status_ == AuthorizationStatus::restricted) {
    m->deliverError(locationError(kLocationErrorDenied));
    return;
  }
  switch (mode_) {
    case Mode::Fixed: {
      // The default accuracy of -1 becomes 5 metres; a request for 100 gives 100.
      double acc = std::max(5.0, m->desiredAccuracy());
      m->deliverFix(Location(fixed_, base::Date::now(), acc));
      break;
    }
    case Mode::Scripted:
      pump();
      break;
    case Mode::Refused:
      break;
  }
}

void LocationProvider::pushFix(const Location& fix, double delay) {
  script_.push_back(Step{fix, 0, delay});
  pump();
}

void LocationProvider::pushFix(double latitude, double longitude, double delay) {
  // The default date marks the fix as having no time; pump replaces it with the moment of
  // delivery.
  pushFix(Location(LocationCoordinate2D{latitude, longitude}, base::Date()), delay);
}

void LocationProvider::pushError(int code, double delay) {
  script_.push_back(Step{std::nullopt, code, delay});
  pump();
}

// Arms at most one step, the head of the queue, and is called on each push, each scripted start
// and after each step. Delays therefore add up: steps of 2 and 3 seconds arrive 2 and 5 seconds
// after the first is armed.
void LocationProvider::pump() {
  if (mode_ != Mode::Scripted || stepArmed_ || script_.empty()) return;
  bool anyUpdating = std::any_of(managers_.begin(), managers_.end(), [](auto* m) { return m->updating_; });
  if (!anyUpdating) return;
  if (status_ == AuthorizationStatus::denied || status_ == AuthorizationStatus::restricted) return;
  stepArmed_ = true;
  auto fire = [this] {
    // Cleared first, so that the closing pump can arm the next step and an early return does not
    // block the next start.
    stepArmed_ = false;
    std::vector<LocationManager*> targets;
    for (auto* m : managers_)
      if (m->updating_) targets.push_back(m);
    // The step stays queued when nobody is updating, and its full delay is counted again once a
    // manager starts.
    if (targets.empty() || script_.empty()) return;  // waits for the next start
    Step step = script_.front();
    script_.pop_front();
    for (auto* m : targets) {
      if (step.fix) {
        // A scripted fix without a time is stamped when it is delivered.
        Location fix = step.fix->timestamp() == base::Date()
                           ? Location(step.fix->coordinate(), base::Date::now(), step.fix->horizontalAccuracy())
                           : *step.fix;
        m->deliverFix(fix);
      } else {
        m->deliverError(locationError(step.errorCode));
      }
    }
    pump();
  };
  if (script_.front().delay <= 0) {
    stepTask_ = 0;
    // Posted even without a delay, so a push or start returns before any step is handled.
    base::RunLoop::main().post(fire);
  } else {
    stepTask_ = base::RunLoop::main().callAfter(script_.front().delay, fire);
  }
}

}  // namespace svc
