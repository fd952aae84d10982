// Gateway requests: the frame (check value, app version, model, system
// version, terminal id) followed by the caller's function parameters.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "Network/VTNetworkRequestQueue.h"

class VTAuthApiRequestQueue : public VTNetworkRequestQueue {
 public:
  // params: a dictionary of strings, FC among them.
  // GET on the gateway path.
  static std::shared_ptr<VTNetworkRequestQueue> getRequestQueueWithDictionary(
      const base::Value& params, std::shared_ptr<VTNetworkManagerDelegate> delegate, const std::string& identifier);
  // POST on the gateway path; the body holds the frame and the parameters, sorted by key.
  static std::shared_ptr<VTNetworkRequestQueue> getPostRequestQueueWithDictionary(
      const base::Value& params, std::shared_ptr<VTNetworkManagerDelegate> delegate, const std::string& identifier);
  // GET on another base URL with the same frame.
  static std::shared_ptr<VTNetworkRequestQueue> getRequestQueueWithUrlDictionary(
      const std::string& baseURL, const base::Value& params, std::shared_ptr<VTNetworkManagerDelegate> delegate,
      const std::string& identifier);
};
