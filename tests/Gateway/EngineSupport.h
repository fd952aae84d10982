// The route engine over the build's timetable, and readers for its replies.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Base/Json.h"
#include "Base/Value.h"
#include "Engine.h"
#include "EngineRoutes.h"

namespace enginetest {

using Params = gateway::engine::Params;

inline const gateway::engine::Engine& engine() {
  static auto shared = gateway::engine::Engine::shared(gateway::defaultTimetablePath());
  if (!shared) throw std::runtime_error("no timetable at " + gateway::defaultTimetablePath());
  return *shared;
}

inline base::Value reply(const std::string& fc, const Params& params) {
  auto body = engine().answer(fc, params);
  return body ? base::json::parse(*body) : base::Value();
}

// A request made at a moment of the device's clock ("yyyymmdd", hour, minute).
inline base::Value replyAt(const std::string& fc, const Params& params, const std::string& date, int hour, int minute) {
  const gateway::engine::LocalTime now{*gateway::engine::Date::parse(date), hour * 60 + minute};
  auto body = engine().answer(fc, params, now);
  return body ? base::json::parse(*body) : base::Value();
}

// A route search on a Monday (2 June 2025) unless the parameters say otherwise.
inline base::Value search(Params params) {
  params.emplace("DT", "20250602");
  params.emplace("SR", "0");
  return reply(params.count("FC") ? params.at("FC") : "100", params);
}

inline std::string text(const base::Value& node) { return node["~T"].text(); }
inline int number(const base::Value& node) { return static_cast<int>(node["~T"].intValue()); }
inline std::string attr(const base::Value& node, const char* name) { return node["~A"][name].text(); }
inline int status(const base::Value& doc) { return static_cast<int>(doc["trainDoc"]["~A"]["status"].intValue()); }
inline const base::Array& routes(const base::Value& doc) { return doc["trainDoc"]["routeList"]["route"].items(); }
inline const base::Array& lines(const base::Value& route) { return route["lineList"]["line"].items(); }

// Main routes only (alternatives are marked "sub").
inline std::vector<const base::Value*> mainRoutes(const base::Value& doc) {
  std::vector<const base::Value*> out;
  for (const auto& r : routes(doc)) {
    if (text(r["suggestInfo"]["position"]) != "sub") out.push_back(&r);
  }
  return out;
}

// "H:MM" of a node with time {hour, min}.
inline std::string clock(const base::Value& node) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", number(node["time"]["hour"]), number(node["time"]["min"]));
  return buf;
}
// Minutes of the day of a node with time {hour, min}.
inline int at(const base::Value& node) { return number(node["time"]["hour"]) * 60 + number(node["time"]["min"]); }
// "yyyy-mm-dd" of a node with date {year, month, day}.
inline std::string day(const base::Value& node) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", number(node["date"]["year"]), number(node["date"]["month"]),
                number(node["date"]["day"]));
  return buf;
}
inline int minutes(const base::Value& route) { return number(route["time"]["hour"]) * 60 + number(route["time"]["min"]); }

// The stations a line passes ("stop" or "skip") between its ends.
inline std::vector<std::pair<std::string, std::string>> passes(const base::Value& line) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& p : line["lineTransitInfoList"]["lineTransitInfo"].items()) {
    out.push_back({text(p["station"]["stationName"]), attr(p, "type")});
  }
  return out;
}

inline bool passesStation(const base::Value& line, const std::string& name) {
  for (const auto& [station, type] : passes(line)) {
    if (station == name) return true;
  }
  return false;
}

}  // namespace enginetest
