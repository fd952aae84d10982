#include "Network/VTAuthApiRequestQueue.h"

#include <utility>

#include "Base/Url.h"
#include "Common/KeyValueString.h"
#include "Network/VTGatewayRequest.h"

namespace {

// The frame followed by the caller's parameters in the caller's order. Every
// function value is escaped as a query component, so that a "&", "=", "+",
// "%" or "#" in a station name or a message never adds, overrides or cuts a
// parameter. The frame's own values are fixed texts and stay as they are
// (MODEL carries its blanks as "+").
std::string queryWithFrame(const base::Value& params) {
  std::string query;
  for (const auto& [key, value] : VTGatewayRequest::frame(base::Date::now())) {
    if (!query.empty()) query += '&';
    query += key + "=" + value;
  }
  for (const auto& [key, value] : params.dict().entries()) {
    query += "&" + key.str() + "=" + base::url::escapeComponent(value.text());
  }
  return query;
}

}  // namespace

std::shared_ptr<VTNetworkRequestQueue> VTAuthApiRequestQueue::getRequestQueueWithDictionary(
    const base::Value& params, std::shared_ptr<VTNetworkManagerDelegate> delegate, const std::string& identifier) {
  return getRequestQueueWithUrlDictionary(VTGatewayRequest::gatewayURL(), params, std::move(delegate), identifier);
}

std::shared_ptr<VTNetworkRequestQueue> VTAuthApiRequestQueue::getRequestQueueWithUrlDictionary(
    const std::string& baseURL, const base::Value& params, std::shared_ptr<VTNetworkManagerDelegate> delegate,
    const std::string& identifier) {
  auto q = std::make_shared<VTAuthApiRequestQueue>();
  fill(*q, baseURL + "?" + queryWithFrame(params), 0, std::string(), std::move(delegate), identifier);
  return q;
}

std::shared_ptr<VTNetworkRequestQueue> VTAuthApiRequestQueue::getPostRequestQueueWithDictionary(
    const base::Value& params, std::shared_ptr<VTNetworkManagerDelegate> delegate, const std::string& identifier) {
  // Function values are form-encoded; the frame's fixed texts stay as they
  // are. A function parameter named like a frame parameter is replaced.
  base::Value body = base::Value::dictionary();
  for (const auto& [key, value] : params.dict().entries()) {
    body.set(key, base::url::escapeFormValue(value.text()));
  }
  for (const auto& [key, value] : VTGatewayRequest::frame(base::Date::now())) body.set(key, value);
  auto q = std::make_shared<VTAuthApiRequestQueue>();
  fill(*q, VTGatewayRequest::gatewayURL(), 1, keyValueString(body), std::move(delegate), identifier);
  return q;
}
