// Sends requests one at a time, first in, first out, and hands each reply or
// failure to its requester on the main run loop.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "Base/Http.h"
#include "Base/WeakPtr.h"
#include "Network/VTNetworkManagerDelegate.h"
#include "Network/VTNetworkRequestQueue.h"

class VTNetworkActivity;

class VTNetworkManager : public std::enable_shared_from_this<VTNetworkManager> {
 public:
  // The process-wide manager most screens share.
  static VTNetworkManager& sharedManager();
  // A private manager; its request under way keeps it alive, so its owner
  // may drop it right after requestStart().
  static std::shared_ptr<VTNetworkManager> create();

  ~VTNetworkManager();

  // Appends the request unless that same object is already queued.
  VTNetworkManager& setHttpRequestQueue(std::shared_ptr<VTNetworkRequestQueue> request);
  // Starts the head of the queue unless a request is under way.
  void requestStart();
  bool isConnection() const { return isConnection_; }

  // Inspection.
  std::size_t queueCount() const { return requestQueues_.size(); }
  const std::shared_ptr<VTNetworkRequestQueue>& currentQueues() const { return currentQueues_; }
  const base::http::Headers& headerFields() const { return headerFields_; }
  const base::http::Error& error() const { return error_; }

  // Whether any manager has a request under way; the platform's
  // network-activity indicator follows it.
  static bool isNetworkActivityVisible();
  // Cancels the connection under way as the platform may (its answer, code
  // -999, reaches nobody and the queue goes on).
  void cancelConnectionForTesting();

  VTNetworkManager(const VTNetworkManager&) = delete;
  VTNetworkManager& operator=(const VTNetworkManager&) = delete;

 private:
  VTNetworkManager() = default;

  void onResponse(int status, const base::http::Headers& headers);
  void onProgress(std::uint64_t received, std::uint64_t expected);
  void onComplete(base::http::Response response);
  void onError(base::http::Error error);
  void finishHead();
  std::uint64_t expectedLength() const;

  std::deque<std::shared_ptr<VTNetworkRequestQueue>> requestQueues_;
  bool isConnection_ = false;
  std::shared_ptr<VTNetworkRequestQueue> currentQueues_;
  std::shared_ptr<VTNetworkManagerDelegate> responseDelegate_;
  base::http::RequestId connection_ = 0;
  bool hasConnection_ = false;
  base::http::Headers headerFields_;
  std::string data_;
  base::http::Error error_;
  // The activity count this manager's request under way is part of.
  std::weak_ptr<VTNetworkActivity> activity_;
  base::WeakPtrFactory<VTNetworkManager> requestWeakFactory_{this};
};
