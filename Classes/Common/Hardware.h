// The device's model name for the gateway frame, from its machine identifier.
#pragma once

#include <string>

struct Hardware {
  // The device's machine identifier ("iPhone5,2", base::system::modelIdentifier).
  static std::string machineIdentifier();
  // The generic model name of the kind of device ("iPhone", "iPod touch", "iPad").
  static std::string genericModelName(const std::string& identifier);
  // The model name of the table, or "<generic> (<identifier>)" for an unknown one.
  static std::string platform(const std::string& identifier);
  static std::string platform() { return platform(machineIdentifier()); }
};
