// The reading of a direction lookup's reply (function code "301", on the
// bus tab "501"): the line (bus route) entries the direction screen lists,
// one section per line and one row per direction, the title the reply names,
// and the request pairs a row hands to the timetable list. Plain values in,
// plain values out: the screen draws what this answers.
#pragma once

#include <optional>
#include <string>

#include "Base/Value.h"

struct VTTimetableDirectionLines {
  struct Lines {
    // The line entries (an array, copied) when the reply has lines to list;
    // absent when it names none.
    base::Value lineList;
    // The title the reply names, when it names one.
    std::optional<std::string> title;
    // Whether the screen has anything to show.
    bool usable = false;
  };

  // Of a successful reply. Train: the entry of the station whose code is
  // `stationCode` (the title is the name of the last entry looked at); a
  // matching station without lines lists nothing, and that is usable. Bus:
  // the reply's routes, usable when there is one; the title is the bus
  // stop's name.
  static Lines read(const base::Value& result, bool isBus, const std::string& stationCode);

  // Of one line entry: its directions (a node list) and its name.
  static const base::Value& directions(const base::Value& line, bool isBus);
  static std::string lineName(const base::Value& line, bool isBus);
  // Of one direction entry: the text of its row.
  static std::string directionName(const base::Value& direction, bool isBus);
  // The pairs handed to the timetable list for a direction of a line: train
  // SF and D from the entries' codes; bus SF (the bus stop asked for), D and LF.
  static base::Value handOver(const base::Value& line, const base::Value& direction, bool isBus,
                              const std::string& busstopCode);
};
