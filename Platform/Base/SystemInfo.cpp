/*
 * Holds the system version, model and bundle version in one process-wide struct filled from the
 * build settings, and compares dotted versions. Setters write straight into it, and getters return
 * references into it, so a later set or reset changes what those references show. There is no
 * locking.
 */
#include "Base/SystemInfo.h"

#include <algorithm>
#include <vector>

#include "BuildSettings.h"

namespace base::system {

namespace {

struct Facts {
  std::string version = build::kSystemVersion;
  std::string model = build::kModelIdentifier;
  std::string bundle = build::kBundleVersion;
};

Facts& facts() {
  static Facts f;
  return f;
}

// Main thread, like the device state the steps put back.
std::vector<std::function<void()>>& resetSteps() {
  static auto* steps = new std::vector<std::function<void()>>();
  return *steps;
}

// A non-digit ends its part: "9b2.1" gives 9 and 1, and "" gives a single 0.
std::vector<long> versionParts(const std::string& s) {
  std::vector<long> out;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t dot = s.find('.', start);
    if (dot == std::string::npos) dot = s.size();
    long v = 0;
    for (std::size_t i = start; i < dot; ++i) {
      const char c = s[i];
      if (c < '0' || c > '9') break;
      v = v * 10 + (c - '0');
      // Checked after each digit, so v peaks at 10,000,009 and cannot overflow even a 32-bit long.
      if (v > 1'000'000) break;
    }
    out.push_back(v);
    start = dot + 1;
  }
  return out;
}

}  // namespace

const std::string& version() { return facts().version; }
void setVersion(const std::string& v) { facts().version = v; }
const std::string& modelIdentifier() { return facts().model; }
void setModelIdentifier(const std::string& m) { facts().model = m; }
const std::string& bundleVersion() { return facts().bundle; }
void setBundleVersion(const std::string& v) { facts().bundle = v; }
void reset() {
  facts() = Facts{};
  // Runs in registration order; a step must not register another, since push_back could invalidate
  // this loop.
  for (const auto& step : resetSteps()) step();
}

void addResetStep(std::function<void()> step) { resetSteps().push_back(std::move(step)); }

int compareVersions(const std::string& a, const std::string& b) {
  auto x = versionParts(a), y = versionParts(b);
  const std::size_t n = std::max(x.size(), y.size());
  // Zero padding makes "7" equal "7.0".
  x.resize(n, 0);
  y.resize(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace base::system
