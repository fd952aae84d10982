// The requester's side of the network manager. Exactly one of httpResponse or
// httpResponseError arrives per request (none when it was cancelled), after
// any number of progress calls; all on the main run loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Base/Http.h"

class VTNetworkRequestQueue;

class VTNetworkManagerDelegate {
 public:
  virtual ~VTNetworkManagerDelegate() = default;
  // The whole body, whatever the HTTP status.
  virtual void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>& request) = 0;
  virtual void httpResponseError(const base::http::Error& error,
                                 const std::shared_ptr<VTNetworkRequestQueue>& request) = 0;
  // Bytes of the body so far and the expected length (0 when unknown).
  virtual void httpReceiveDataBytes(std::uint64_t /*bytes*/, std::uint64_t /*maxBytes*/,
                                    const std::shared_ptr<VTNetworkRequestQueue>& /*request*/) {}
};
