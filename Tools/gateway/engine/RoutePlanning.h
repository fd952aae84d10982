// The routes of one search: journeys from the planner, made to leave as late
// (or arrive as early) as they can, priced, and kept only while no other
// route of the reply is better in every way the traveller weighs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Documents.h"
#include "Fares.h"
#include "RouteEnds.h"

namespace gateway::engine {

enum class Mode { Departure, Arrival, FirstTrain, LastTrain };

// What every search of one request shares.
struct Search {
  const Planner& planner;
  const Network& n;
  Date day;  // the request's service day; journey times are minutes of it
  std::vector<Endpoint> origins, targets;
  std::vector<int> vias;
  std::vector<char> excluded;
  // Sorted by fare: the fare is weighed while searching (outside the pass,
  // when there is one).
  bool byFare = false;
  const CommuterPass* pass = nullptr;
  // The planner's bounds to the targets (and back to the origins), worked out
  // by the first search that needs them.
  mutable std::shared_ptr<const Bounds> forwardBounds, backwardBounds;
};

// A route found, with what it costs.
struct Candidate {
  Journey journey;
  JourneyFares fares;
  int placeFare = 0;  // the means to and from a place's stations
  int fare = 0;       // what the traveller pays, as the sort order counts it
  int transfers = 0;
};

using Pricer = std::function<Candidate(Journey)>;
using Keep = std::function<bool(const Journey&)>;

// Routes for a time: the best journeys from it, then those of the next (or,
// by arrival, the previous) departures until `wanted` are found. No route is
// dominated by another (`dominates`), and none waits in a station across 03:00
// when the next service day's first trains arrive at most 30 minutes after it
// (stations close at night).
std::vector<Candidate> collect(const Search& s, Mode mode, int time, const std::vector<char>& excluded, int wanted,
                               const Keep& keep, const Pricer& price);

// a departs no earlier, arrives no later, changes no more often and (byFare)
// costs no more than b, and is better in one of them; where they are equal in
// all of them the cheaper one wins.
bool dominates(const Candidate& a, const Candidate& b, bool byFare);

// The same rides and walks at the same times.
bool sameRoute(const Journey& a, const Journey& b);

// The boundary of two service days (minute of the search's day at 03:00)
// that a route waits across at a station; nothing when it does not.
std::optional<int> overnightWait(const Journey& j);

// A route over a train chosen from a leg's timetable: the way to where it
// is boarded, the train, and the way on from where it is left.
std::optional<Journey> chosenTrainJourney(const Search& s, const End& from, const End& to, const RideKey& chosen);

// Changes of a route as the reply counts them (a place's way to or from its
// station counts as a ride).
int transfersOf(const Journey& j);

int floorDiv(int a, int b);

}  // namespace gateway::engine
