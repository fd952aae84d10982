/*
 * Builds a tree of nodes and turns it into JSON in one recursive pass. Elements and attributes
 * come out in the order they were first named, since both are kept in vectors and searched from
 * the front. Child nodes sit behind unique_ptr, so a reference from child() or add() stays good
 * while its siblings grow.
 */
#include "Json.h"

#include <cstdio>

namespace gateway::engine {

Node& Node::text(std::string t) {
  text_ = std::move(t);
  return *this;
}

Node& Node::attr(std::string name, std::string value) {
  for (auto& [k, v] : attrs_) {
    if (k == name) {
      v = std::move(value);
      return *this;
    }
  }
  attrs_.emplace_back(std::move(name), std::move(value));
  return *this;
}

// The repeated flag counts only when the name is new; a later call with the other flag gets the
// slot as it was first made.
Node::Child& Node::slot(std::string_view name, bool repeated) {
  for (Child& c : children_) {
    if (c.name == name) return c;
  }
  children_.push_back(Child{std::string(name), repeated, {}});
  return children_.back();
}

Node& Node::child(std::string_view name) {
  Child& c = slot(name, false);
  if (c.nodes.empty()) c.nodes.push_back(std::make_unique<Node>());
  return *c.nodes.front();
}

Node& Node::add(std::string_view name) {
  Child& c = slot(name, true);
  c.nodes.push_back(std::make_unique<Node>());
  return *c.nodes.back();
}

void Node::emptyList(std::string_view name) { slot(name, true); }

void writeJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  // Read as unsigned, so UTF-8 bytes from 0x80 up are not taken for negative control characters
  // and pass through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

void Node::write(std::string& out) const {
  out.push_back('{');
  bool first = true;
  auto comma = [&] {
    if (!first) out.push_back(',');
    first = false;
  };
  if (text_) {
    comma();
    out += "\"~T\":";
    writeJsonString(out, *text_);
  }
  if (!attrs_.empty()) {
    comma();
    out += "\"~A\":{";
    for (std::size_t i = 0; i < attrs_.size(); ++i) {
      if (i) out.push_back(',');
      writeJsonString(out, attrs_[i].first);
      out.push_back(':');
      writeJsonString(out, attrs_[i].second);
    }
    out.push_back('}');
  }
  for (const Child& c : children_) {
    comma();
    writeJsonString(out, c.name);
    out.push_back(':');
    if (c.repeated) {
      out.push_back('[');
      for (std::size_t i = 0; i < c.nodes.size(); ++i) {
        if (i) out.push_back(',');
        c.nodes[i]->write(out);
      }
      out.push_back(']');
    } else {
      // A slot that is not repeated comes from child(), which fills it at once, so front() has a
      // node.
      c.nodes.front()->write(out);
    }
  }
  out.push_back('}');
}

std::string Node::json() const {
  std::string out;
  write(out);
  return out;
}

}  // namespace gateway::engine
