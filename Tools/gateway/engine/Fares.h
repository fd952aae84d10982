// Fares, charges and commuter passes of a journey, from the fare tables of the
// compiled timetable.
//
// A journey is cut into segments (a ride on one line, or on several lines of
// one train where it does not stop between them) and walks. Consecutive
// segments of one fare system form a fare section with one fare; a walk
// between stations ends a section. Charges (Shinkansen, Skyliner) belong to the
// segment of the train that needs them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Network.h"
#include "Raptor.h"

namespace gateway::engine {

// One hop of a ride: between neighbouring points of a pattern.
struct Hop {
  int from = 0, to = 0;  // station indexes
  int line = 0;
};

// A line entry of the route document: one ride on one line (or one train
// across lines it does not stop between), a walk, or a place end.
struct Segment {
  int leg = 0;      // index into Journey::legs (the first, for a train that goes on)
  bool ride = false;
  // The rides of the segment: one, or the trips of one train that goes on as
  // the next on the same line (the laps of a loop line).
  std::vector<Ride> parts;
  int line = -1;    // the line it is shown as
  std::vector<Hop> hops;
  int departure = 0, arrival = 0;
  int from = -1, to = -1;  // station indexes (-1: a place end)
  bool staysOn = false;    // the train of the segment before (through running)
};

struct ChargeChoice {
  std::string type;  // 自由席, 指定席, グリーン席
  int amount = 0;
};

struct FareAmounts {
  int ticket = 0, ic = 0;
};

struct FareSection {
  std::string system;
  std::vector<int> segments;  // indexes into the segment list
  FareAmounts fare;           // the whole section
  FareAmounts except;         // the parts the commuter pass does not cover
  int km = 0;                 // fare distance
  int commuter = 0, college = 0;  // one month (0: no commuter fare in the tables)
};

// Parsed commuter pass route ("0000", then station, section, station, ...).
struct CommuterPass {
  struct Span {
    int line = -1;
    int a = -1, b = -1;  // station indexes
  };
  std::vector<Span> spans;
  static std::optional<CommuterPass> parse(const Network& network, const std::string& key);
  bool covers(const Network& network, const Hop& hop) const;
};

struct JourneyFares {
  std::vector<Segment> segments;
  std::vector<FareSection> sections;
  std::vector<int> sectionOf;  // per segment (-1: none)
  std::vector<std::vector<ChargeChoice>> charges;  // per segment
  std::vector<int> chosenCharge;                   // per segment (-1: none)
  bool passTouches = false;
  bool hasCommuterFares = false;

  FareAmounts basic() const;        // all sections
  FareAmounts exceptBasic() const;  // outside the commuter pass
  int charge() const;               // chosen charges
};

// Cuts a journey into segments and prices them. seat: "0" non-reserved, "1"
// reserved, "2" green car first.
JourneyFares priceJourney(const Network& network, const Journey& journey, const CommuterPass* pass,
                          const std::string& seat);

// Charges of one ride on a charged train (empty for trains without charge).
std::vector<ChargeChoice> chargesFor(const Network& network, const Trip& trip, const std::vector<Hop>& hops);

// The fare of a trip between two stations of one fare system over the given hops.
FareAmounts fareFor(const Network& network, const FareSystem& system, const std::vector<Hop>& hops);

// Commuter fares (1, 3, 6 months) of an amount for one month.
int commuterTerm(const FareSystem& system, int oneMonth, int months);

// The hops of a ride between two points of its pattern.
std::vector<Hop> hopsOf(const Network& network, const Ride& ride);

double hopKm(const Network& network, const Hop& hop);

// What a part of a journey will cost, as the planner weighs it while it
// searches by fare: the fare tables by the distance ridden (not the shortest
// way), the first table whose area holds every station, no supplements, and
// the non-reserved charge of a charged train. It is never below the fare of
// what is already ridden, so a journey's estimate only grows as it goes on;
// the routes themselves are priced by priceJourney.
class FareEstimator {
 public:
  explicit FareEstimator(const Network& network);

  // Index of a line's fare system (-1: a line without one).
  int systemOf(int line) const { return lineSystem_[line]; }
  // Bit t set when the station lies in the area of table t of the system (a
  // table for everywhere has its bit set at every station).
  std::uint8_t areaMask(int system, int station) const;
  // The ticket fare of a section of kmTenths tenths of a kilometre whose
  // stations all lie in the areas of mask.
  int fare(int system, int kmTenths, std::uint8_t mask) const;
  // The charge of a ride of kmTenths on a train of this charge.
  int charge(Charge charge, int kmTenths) const;

 private:
  struct System {
    std::vector<std::vector<FareBand>> tables;  // in the order the tables are tried
    std::vector<std::uint8_t> stationMask;      // per station
  };
  std::vector<System> systems_;
  std::vector<int> lineSystem_;
  std::vector<ShinkansenCharges::Band> shinkansen_;
  int skyliner_ = 0;
};

}  // namespace gateway::engine
