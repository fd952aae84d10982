// When the landscape station strip's marker stands where: the stretches of a
// route entry's journey in travel order, each from one instant and x to
// another (a wait has the same x at both ends), and the marker's x at a
// moment. Positions are the marker's x in the strip's content coordinates:
// slot k of the drawn stations is at the first station's x + 70 x k.
//
// Stretches come from the legs' departure and arrival dates and times and
// the times of the stations passed; a passed station earlier than the one
// before it lies on the next day. A stretch whose ends' dates or times are
// missing or do not read as a date is left out, so such a route only places
// the marker where its times are known.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Base/Date.h"
#include "Base/Value.h"

struct VTTransitStationScheduleEntry {
  base::Date fmDate;
  base::Date toDate;
  double fmPos = 0;
  double toPos = 0;
  bool operator==(const VTTransitStationScheduleEntry&) const = default;
};

struct VTTransitStationSchedule {
  using Entry = VTTransitStationScheduleEntry;

  // The instant of a date node (year, month, day) and a time node (hour,
  // min), read in the device's zone; nothing when either node is missing or
  // they do not make a date.
  static std::optional<base::Date> instant(const base::Value& date, const base::Value& time);

  // The stretches of the route (none without one), the first station's
  // marker x being firstX. Main thread (it formats with the shared formatter).
  static std::vector<Entry> make(const base::Value* route, double firstX);

  // The marker's x at `now` while a stretch runs (strictly after its start
  // and before its end; the last such stretch wins), in proportion to the
  // time passed; nothing outside every stretch.
  static std::optional<double> movingPosition(const std::vector<Entry>& schedule, base::Date now);

  // Where the marker is parked when no stretch runs: before the departure,
  // after the arrival, or nowhere new (an empty schedule, or a moment on the
  // boundary between two stretches).
  enum class Parking { Stay, BeforeDeparture, AfterArrival };
  static Parking parking(const std::vector<Entry>& schedule, base::Date now);
};
