// base::Date: an instant, seconds since 1970-01-01 00:00:00 UTC.
// Calendar parts, formatting and parsing live in Calendar.h and DateFormatter.h.
#pragma once

#include <compare>

namespace base {

class Date {
 public:
  constexpr Date() = default;
  constexpr explicit Date(double secondsSince1970) : t_(secondsSince1970) {}

  // The current instant of the application clock (Clock.h).
  static Date now();
  static constexpr Date fromSecondsSince1970(double s) { return Date(s); }

  constexpr double secondsSince1970() const { return t_; }
  constexpr double timeIntervalSince(Date other) const { return t_ - other.t_; }
  constexpr Date addingSeconds(double s) const { return Date(t_ + s); }

  constexpr auto operator<=>(const Date&) const = default;
  constexpr bool operator==(const Date&) const = default;

 private:
  double t_ = 0;
};

}  // namespace base
