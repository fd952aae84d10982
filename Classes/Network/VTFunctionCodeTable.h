// Every gateway function the app calls: its code (FC) and the identifier its
// requester gives the request to tell the replies apart.
#pragma once

#include <string_view>

struct VTFunctionCode {
  std::string_view code;
  std::string_view function;
  std::string_view identifier;  // "" where the identifier is the search text itself
};

struct VTFunctionCodeTable {
  static constexpr VTFunctionCode kEntries[] = {
      {"100", "route search: departure, arrival or first train", "TRANSIT_REQUEST"},
      {"200", "route search: last train", "TRANSIT_REQUEST"},
      {"101", "one-train timetable of a route leg", "TRAIN_TIMETABLE_REQUEST"},
      {"401", "exits of a station", "EXITINFO_REQUEST"},
      {"410", "walking path between two points", "MAP_ROUTE_REQUEST"},
      {"301", "lines and directions of a station", "TIMETABLE_REQUEST"},
      {"300", "timetable of one line and direction at a station", "TIMETABLE_REQUEST"},
      {"315", "stops of one train", "TIMETABLE_REQUEST"},
      {"501", "lines and directions of a bus stop", "BUS_TIMETABLE_REQUEST"},
      {"500", "timetable of one bus line and direction at a bus stop", "BUS_TIMETABLE_REQUEST"},
      {"515", "stops of one bus", "BUS_TIMETABLE_REQUEST"},
      {"502", "bus-stop search by name", ""},
      {"1000", "service status of all lines", "Traffic"},
      {"1101", "number of reports per line", "Report"},
      {"1100", "reports of one line", "Report"},
      {"1102", "like a report", "Like"},
      {"1103", "post a report", "Report"},
      {"2000", "daily check", "2000"},
      {"2010", "download of the local database archive", "2010"},
      {"3000", "notices", "information"},
      {"5000", "feedback (POST)", "FEEDBACK"},
  };

  // The entry of a code; nullptr when the app does not call it.
  static constexpr const VTFunctionCode* find(std::string_view code) {
    for (const auto& e : kEntries) {
      if (e.code == code) return &e;
    }
    return nullptr;
  }
};
