// Small route documents for the route-search tests, written as the gateway
// writes them: every value a node with its text under "~T".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Base/Json.h"
#include "Base/Value.h"

namespace routedocs {

// simple() fills a Leg by position up to group, so a field inserted before lineName would shift
// its values without an error where the types fit.
struct Leg {
  std::string from, to;
  int departHour, departMin, arriveHour, arriveMin;
  std::string group;  // "" = no groupId
  std::string lineName = "JR山手線内回り";
  std::string railKind = "JR";
  std::string palette = "0001ffff";
  std::string fromCode = "20001";
  std::string toCode = "20015";
  int day = 2;
  int arriveDay = 0;  // 0: the departure's day
};

// The text goes in without JSON escaping, so callers pass text free of quotes and backslashes.
inline std::string node(const std::string& text) { return R"({"~T":")" + text + R"("})"; }

// Year and month are fixed at June 2025, so just the day, hour and minute place a stop in time.
// Numbers are printed without padding: 8:05 gives "8" and "5". The result is cut at 511 bytes,
// which a very long name would exceed, leaving broken JSON.
inline std::string point(const std::string& name, const std::string& code, int day, int hour, int min) {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                R"({"~A":{"code":"%s"},"stationName":%s,"date":{"year":{"~T":"2025"},"month":{"~T":"6"},"day":{"~T":"%d"}},)"
                R"("time":{"hour":{"~T":"%d"},"min":{"~T":"%d"}}})",
                code.c_str(), node(name).c_str(), day, hour, min);
  return buf;
}

inline std::string when(int day, int hour, int min) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                R"({"date":{"year":{"~T":"2025"},"month":{"~T":"6"},"day":{"~T":"%d"}},)"
                R"("time":{"hour":{"~T":"%d"},"min":{"~T":"%d"}}})",
                day, hour, min);
  return buf;
}

struct Route {
  std::vector<Leg> legs;
  std::string position = "";  // suggestInfo.position: "", "sub", "bottom"
  int routeGroup = 0;
  int transfer = 0;
  std::string fare = "200", fareIc = "199";
  std::string exceptCommuterFare, exceptCommuterFareIc;
  std::string commentShort;
  // Each value is replaced on its own: hours 5 with minutes left at -1 gives 5 and the minute
  // remainder of the legs.
  int hours = -1, minutes = -1;  // time; -1: from the legs
};

// Needs at least one leg, since the route's own times come from the first and the last. Empty
// optional texts leave their key out instead of writing an empty node.
inline std::string routeJson(const Route& r) {
  std::string lines;
  for (const Leg& l : r.legs) {
    if (!lines.empty()) lines += ",";
    lines += "{";
    if (!l.group.empty()) lines += R"("~A":{"groupId":")" + l.group + R"("},)";
    lines += R"("stationFrom":)" + point(l.from, l.fromCode, l.day, l.departHour, l.departMin) + ",";
    lines += R"("stationTo":)" + point(l.to, l.toCode, l.arriveDay ? l.arriveDay : l.day, l.arriveHour, l.arriveMin) + ",";
    lines += R"("lineName":)" + node(l.lineName) + R"(,"railKind":)" + node(l.railKind);
    if (!l.palette.empty()) lines += R"(,"sectionPalette":)" + node(l.palette);
    lines += "}";
  }
  const Leg& first = r.legs.front();
  const Leg& last = r.legs.back();
  const int lastDay = last.arriveDay ? last.arriveDay : last.day;
  // Counted in minutes across days of one month: from day 2, 23:50 to arriveDay 3, 0:20 is 1440 +
  // 20 - 1430 = 30, so 0 hours and 30 minutes. Without arriveDay the same leg would come out
  // negative.
  int total = (lastDay - first.day) * 1440 + last.arriveHour * 60 + last.arriveMin -
              (first.departHour * 60 + first.departMin);
  const int hours = r.hours >= 0 ? r.hours : total / 60;
  const int minutes = r.minutes >= 0 ? r.minutes : total % 60;
  std::string s = "{";
  s += R"("suggestInfo":{"position":)" + node(r.position) + R"(,"routeGroup":)" + node(std::to_string(r.routeGroup));
  if (!r.commentShort.empty()) s += R"(,"guide":{"commentShort":)" + node(r.commentShort) + "}";
  s += "},";
  s += R"("departureTime":)" + when(first.day, first.departHour, first.departMin) + ",";
  s += R"("arrivalTime":)" + when(lastDay, last.arriveHour, last.arriveMin) + ",";
  s += R"("time":{"hour":)" + node(std::to_string(hours)) + R"(,"min":)" + node(std::to_string(minutes)) + "},";
  s += R"("transfer":)" + node(std::to_string(r.transfer)) + ",";
  s += R"("fare":)" + node(r.fare) + R"(,"fareIc":)" + node(r.fareIc) + ",";
  // The optional fares can end in a comma because lineList follows in every case.
  if (!r.exceptCommuterFare.empty()) s += R"("exceptCommuterFare":)" + node(r.exceptCommuterFare) + ",";
  if (!r.exceptCommuterFareIc.empty()) s += R"("exceptCommuterFareIc":)" + node(r.exceptCommuterFareIc) + ",";
  s += R"("lineList":{"line":[)" + lines + "]}}";
  return s;
}

inline base::Value document(const std::vector<Route>& routes, const std::string& from = "東京",
                            const std::string& to = "新宿") {
  // No routes give an empty "route" array, still a valid document.
  std::string list;
  for (const Route& r : routes) list += (list.empty() ? "" : ",") + routeJson(r);
  return base::json::parse(R"({"trainDoc":{"~A":{"status":"0"},"condition":{"stationFrom":{"stationName":)" +
                           node(from) + R"(},"stationTo":{"stationName":)" + node(to) + R"(}},"routeList":{"route":[)" +
                           list + "]}}}");
}

// A one-leg route between two times of 2 June 2025.
inline Route simple(int dh, int dm, int ah, int am, int group = 0) {
  // The leg's groupId stays "1"; the group argument sets the route's routeGroup, a separate value.
  Route r;
  r.legs.push_back({"東京", "新宿", dh, dm, ah, am, "1"});
  r.routeGroup = group;
  return r;
}

}  // namespace routedocs
