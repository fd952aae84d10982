// svc::Error: the error a service hands to its delegate or completion: a
// domain naming the service and a code the app compares with.
#pragma once

#include <string>

namespace svc {

struct Error {
  std::string domain;
  int code = 0;
  std::string message;
};

}  // namespace svc
