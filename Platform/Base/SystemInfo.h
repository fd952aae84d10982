// The device's own facts as the app reads them: the system version, the
// machine identifier (the model) and the app's bundle version. They are the
// build settings unless the simulator or a test sets others. They belong to
// the device, not to the app's process: a relaunch of the app keeps them.
#pragma once

#include <functional>
#include <string>

namespace base::system {

// "9.0" unless set (build setting).
const std::string& version();
void setVersion(const std::string& v);
// "iPhone5,2" unless set (build setting).
const std::string& modelIdentifier();
void setModelIdentifier(const std::string& m);
const std::string& bundleVersion();
void setBundleVersion(const std::string& v);
// Back to the build settings, with every other fact of the device that a
// layer above registered (the motion service's orientation). The shared test
// main calls it after each test.
void reset();
// What reset() also puts back: a layer above Base registers the reset of the
// device state it keeps, once, when that state is first made.
void addResetStep(std::function<void()> step);

// Numeric comparison of dotted versions ("7.0" < "7.0.4" < "8.1"; "7" == "7.0"):
// negative, zero or positive.
int compareVersions(const std::string& a, const std::string& b);

}  // namespace base::system
