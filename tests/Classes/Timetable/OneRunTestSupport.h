// Builders of one-train replies for the timetable tests: sections of
// (row, name) stops and columns of stops with their times.
#pragma once

#include <string>
#include <vector>

#include "Base/Json.h"
#include "Base/Value.h"

namespace onerun {

// A train reply: sections of (row, name) stops and columns of (row, arrival,
// departure) stops; times "HH:MM" or "" for none, "skip" for a passed stop.
struct Stop {
  int row;
  std::string arrival, departure;
  std::string platform = "";  // on the stop's last time
};

inline std::string time(const char* type, const std::string& hhmm, const std::string& platform = "") {
  return std::string(R"({"~A":{"type":")") + type + R"("},"time":{"hour":{"~T":")" + hhmm.substr(0, 2) +
         R"("},"min":{"~T":")" + hhmm.substr(3) + R"("}})" +
         (platform.empty() ? "" : R"(,"platformNumber":{"~T":")" + platform + "\"}") + "}";
}

inline std::string section(const std::vector<std::pair<int, std::string>>& stops) {
  std::string out = R"({"timetableStationInfoList":{"timetableStationInfo":[)";
  for (std::size_t i = 0; i < stops.size(); ++i) {
    out += (i ? "," : "") + std::string(R"({"~A":{"groupId":")") + std::to_string(stops[i].first) +
           R"("},"station":{"stationName":{"~T":")" + stops[i].second + R"("}}})";
  }
  return out + "]}}";
}

inline std::string column(const std::vector<Stop>& stops, const std::string& extra = "") {
  std::string out = R"({"timetableTrainStationInfo":[)";
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const Stop& s = stops[i];
    out += (i ? "," : "") + std::string(R"({"~A":{"groupId":")") + std::to_string(s.row) + "\"" +
           (s.arrival == "skip" ? R"(,"type":"skip")" : "") + R"(},"arrivalDepartureTime":[)";
    bool first = true;
    if (!s.arrival.empty() && s.arrival != "skip") {
      out += time("arrival", s.arrival, s.departure.empty() ? s.platform : "");
      first = false;
    }
    if (!s.departure.empty()) out += (first ? "" : ",") + time("departure", s.departure, s.platform);
    out += "]}";
  }
  return out + "]" + (extra.empty() ? "" : "," + extra) + "}";
}

inline base::Value reply(const std::vector<std::string>& sections, const std::vector<std::string>& columns) {
  std::string json = R"({"trainDoc":{"~A":{"status":"0"},"lineTimetable":{"timetableLineInfoList":{"timetableLineInfo":[)";
  for (std::size_t i = 0; i < sections.size(); ++i) json += (i ? "," : "") + sections[i];
  json += R"(]},"timetableTrainDataList":{"timetableTrainData":[)";
  for (std::size_t i = 0; i < columns.size(); ++i) json += (i ? "," : "") + columns[i];
  return base::json::parse(json + "]}}}}");
}

inline base::Value departure(const char* hour, const char* minute) {
  return base::json::parse(std::string(R"({"stationTo":{"time":{"hour":{"~T":")") + hour + R"("},"min":{"~T":")" +
                           minute + R"("}}}})");
}

}  // namespace onerun
