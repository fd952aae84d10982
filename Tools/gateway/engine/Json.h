// Documents in the gateway's node form, written straight to JSON: every
// element is an object with its text under "~T", its attributes under "~A"
// and its child elements under their names (a repeated element is an array,
// also when it holds one node). Plain C++ until the edge: the engine builds a
// Node tree and writes it once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gateway::engine {

class Node {
 public:
  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Node& text(std::string t);
  Node& text(int v) { return text(std::to_string(v)); }
  Node& attr(std::string name, std::string value);
  // The single child element of that name (made on first use).
  Node& child(std::string_view name);
  // A child element of that name with only a text.
  Node& leaf(std::string_view name, std::string t) { return child(name).text(std::move(t)); }
  Node& leaf(std::string_view name, int v) { return child(name).text(v); }
  // Appends an element to the repeated child of that name.
  Node& add(std::string_view name);
  // A repeated child that holds no element yet (written as an empty array).
  void emptyList(std::string_view name);

  std::string json() const;
  void write(std::string& out) const;

 private:
  struct Child {
    std::string name;
    bool repeated = false;
    std::vector<std::unique_ptr<Node>> nodes;
  };
  Child& slot(std::string_view name, bool repeated);

  std::optional<std::string> text_;
  std::vector<std::pair<std::string, std::string>> attrs_;
  std::vector<Child> children_;
};

// Appends s as a JSON string literal.
void writeJsonString(std::string& out, std::string_view s);

}  // namespace gateway::engine
