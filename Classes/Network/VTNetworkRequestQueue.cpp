/*
 * Offers four ways to build a request that end in one place. The short forms supply what they
 * lack, method 0 or an empty body, and pass on to the five-argument form, which allocates the
 * object and has fill() set the common fields; the form with credentials calls it too and adds its
 * two fields afterwards. Nothing is sent or checked here, and the caller may still change the
 * returned object before queueing it.
 */
#include "Network/VTNetworkRequestQueue.h"

#include <utility>

void VTNetworkRequestQueue::fill(VTNetworkRequestQueue& q, const std::string& url, int method,
                                 const std::string& params, std::shared_ptr<VTNetworkManagerDelegate> delegate,
                                 const std::string& identifier) {
  q.url = url;
  q.method = method;
  q.params = params;
  q.responseDelegate = std::move(delegate);
  q.identifier = identifier;
}

std::shared_ptr<VTNetworkRequestQueue> VTNetworkRequestQueue::getRequestQueueWithURLString(
    const std::string& url, std::shared_ptr<VTNetworkManagerDelegate> delegate, const std::string& identifier) {
  return getRequestQueueWithURLString(url, 0, std::string(), std::move(delegate), identifier);
}

std::shared_ptr<VTNetworkRequestQueue> VTNetworkRequestQueue::getRequestQueueWithURLString(
    const std::string& url, int method, const std::string& params, std::shared_ptr<VTNetworkManagerDelegate> delegate,
    const std::string& identifier) {
  // redirectAllowed is not among the factory arguments, so a caller that wants to restrict
  // redirects sets it on the returned object.
  auto q = std::make_shared<VTNetworkRequestQueue>();
  fill(*q, url, method, params, std::move(delegate), identifier);
  return q;
}

std::shared_ptr<VTNetworkRequestQueue> VTNetworkRequestQueue::getRequestQueueWithURLString(
    const std::string& url, int method, std::shared_ptr<VTNetworkManagerDelegate> delegate,
    const std::string& identifier) {
  return getRequestQueueWithURLString(url, method, std::string(), std::move(delegate), identifier);
}

std::shared_ptr<VTNetworkRequestQueue> VTNetworkRequestQueue::getRequestQueueWithURLString(
    const std::string& url, int method, const std::string& params, const std::string& username,
    const std::string& password, std::shared_ptr<VTNetworkManagerDelegate> delegate, const std::string& identifier) {
  auto q = getRequestQueueWithURLString(url, method, params, std::move(delegate), identifier);
  q->username = username;
  q->password = password;
  return q;
}
