// One request of the network manager: the URL text (not yet escaped), the
// method, the POST body in its final form, the requester and the name the
// requester gives it.
#pragma once

#include <functional>
#include <memory>
#include <string>

class VTNetworkManagerDelegate;

class VTNetworkRequestQueue {
 public:
  virtual ~VTNetworkRequestQueue() = default;

  std::string identifier;
  std::string url;       // escaped once when sent
  std::string params;    // the POST body, final form
  std::string username;  // kept with the request, never applied
  std::string password;  // kept with the request, never applied
  int method = 0;        // 0 GET, 1 POST
  // The requester stays alive while its request is queued.
  std::shared_ptr<VTNetworkManagerDelegate> responseDelegate;
  // Unset: redirects are followed. Set: only to the URLs it allows (asked on
  // the HTTP worker thread; base::http::Request::allowRedirect).
  std::function<bool(const std::string& url)> redirectAllowed;

  static std::shared_ptr<VTNetworkRequestQueue> getRequestQueueWithURLString(
      const std::string& url, std::shared_ptr<VTNetworkManagerDelegate> delegate, const std::string& identifier);
  static std::shared_ptr<VTNetworkRequestQueue> getRequestQueueWithURLString(
      const std::string& url, int method, const std::string& params,
      std::shared_ptr<VTNetworkManagerDelegate> delegate, const std::string& identifier);
  static std::shared_ptr<VTNetworkRequestQueue> getRequestQueueWithURLString(
      const std::string& url, int method, std::shared_ptr<VTNetworkManagerDelegate> delegate,
      const std::string& identifier);
  static std::shared_ptr<VTNetworkRequestQueue> getRequestQueueWithURLString(
      const std::string& url, int method, const std::string& params, const std::string& username,
      const std::string& password, std::shared_ptr<VTNetworkManagerDelegate> delegate, const std::string& identifier);

 protected:
  // Fills the fields common to every factory.
  static void fill(VTNetworkRequestQueue& q, const std::string& url, int method, const std::string& params,
                   std::shared_ptr<VTNetworkManagerDelegate> delegate, const std::string& identifier);
};
