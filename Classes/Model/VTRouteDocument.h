// The reply of a route or timetable request: a tree of nodes under
// "trainDoc". Every element is a node holding its text under "~T" and its
// attributes under "~A"; repeated elements are arrays of nodes. This is the
// one reading vocabulary for those trees: every reader goes through it, so a
// missing or odd node always reads as absent, never as a crash.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Value.h"

struct VTRouteDocument {
  static constexpr const char* kText = "~T";
  static constexpr const char* kAttributes = "~A";

  // The node's text ("" when it has none).
  static std::string text(const base::Value& node) { return node[kText].text(); }
  static bool hasText(const base::Value& node) { return node[kText].isPresent(); }
  // The integer value of the node's text (its leading decimal integer; 0 when none).
  static std::int64_t integer(const base::Value& node) { return node[kText].intValue(); }
  // A reply's numbers may be any number: sums and times of them are held to
  // what an int64 holds.
  static std::int64_t sum(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  // hour × 60 + min of a time's two nodes.
  static std::int64_t minutes(const base::Value& hour, const base::Value& min) {
    const std::int64_t h = integer(hour);
    std::int64_t out;
    if (__builtin_mul_overflow(h, 60, &out))
      return h < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return sum(out, integer(min));
  }
  // An attribute of the node (absent when missing).
  static const base::Value& attr(const base::Value& node, std::string_view name) { return node[kAttributes][name]; }
  static std::string attrText(const base::Value& node, std::string_view name) { return attr(node, name).text(); }

  // The nodes of a repeated element (an array of nodes, also for one node),
  // in document order, up to the first entry that is not a node: a damaged
  // list is read as far as it is sound, and anything but an array is empty.
  static std::vector<const base::Value*> nodes(const base::Value& list) {
    std::vector<const base::Value*> out;
    if (!list.isArray()) return out;
    out.reserve(list.size());
    for (const auto& node : list.items()) {
      if (!node.isDictionary()) break;
      out.push_back(&node);
    }
    return out;
  }
  static std::vector<base::Value*> mutableNodes(base::Value& list) {
    std::vector<base::Value*> out;
    if (!list.isArray()) return out;
    for (auto& node : list.mutableItems()) {
      if (!node.isDictionary()) break;
      out.push_back(&node);
    }
    return out;
  }

  static const base::Value& trainDoc(const base::Value& document) { return document["trainDoc"]; }
  // trainDoc.routeList.route (an array of routes in a well-formed reply).
  static const base::Value& routes(const base::Value& document) { return trainDoc(document)["routeList"]["route"]; }
  // lineList.line of a route (an array of legs in a well-formed reply).
  static const base::Value& lines(const base::Value& route) { return route["lineList"]["line"]; }
  // The top-level "status" is "NG" when the gateway refused the request.
  static bool isRefused(const base::Value& document) { return document["status"].text() == "NG"; }
  // trainDoc.~A.status: "0" on success, else an error code.
  static const base::Value& status(const base::Value& document) { return attr(trainDoc(document), "status"); }
  static bool isSuccess(const base::Value& document) { return status(document).text() == "0"; }
};
