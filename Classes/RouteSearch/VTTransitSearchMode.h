// The numbers the route-search input, its date picker and its request share:
// search modes and the types of a date.
#pragma once

struct VTTransitSearchMode {
  static constexpr int kFirstTrain = 0;
  static constexpr int kNormal = 1;
  static constexpr int kLastTrain = 2;
};

struct VTTransitDateType {
  static constexpr int kDeparture = 0;
  static constexpr int kArrival = 1;
  // Only in a date text: chosen from the search mode, never stored as a type.
  static constexpr int kFirstTrain = 2;
  static constexpr int kLastTrain = 3;
  // Stored after the picker's clear button when no arrival time was set; acts as departure.
  static constexpr int kCleared = -1;
};
