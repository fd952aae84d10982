/*
 * Delivers posts synchronously to handlers held in one list, kept in order of registration. A post
 * first collects the ids that match by name and sender, then looks each one up again before
 * calling it.
 */
#include "UI/NotificationCenter.h"

#include <algorithm>

namespace ui {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserverForName(const std::string& name, const void* object,
                                                                      Handler handler) {
  // Ids only count up, so one collected by a running post cannot come to mean a later observer.
  ObserverId id = nextId_++;
  observers_.push_back({id, name, object, std::move(handler)});
  return id;
}

void NotificationCenter::removeObserver(ObserverId id) {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.id == id; }),
                   observers_.end());
}

void NotificationCenter::postNotification(const Notification& n) {
  // Observers may add or remove observers while hearing a post: work on the
  // list as it was, skipping any removed meanwhile.
  std::vector<ObserverId> ids;
  for (const auto& o : observers_) {
    if (o.name == n.name && (!o.object || o.object == n.object)) ids.push_back(o.id);
  }
  for (ObserverId id : ids) {
    auto it = std::find_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.id == id; });
    if (it == observers_.end()) continue;
    // A copy, because the handler may change the list, which could move or destroy the stored
    // function while it runs.
    Handler h = it->handler;
    h(n);
  }
}

void NotificationCenter::postNotificationName(const std::string& name, const void* object, std::any userInfo) {
  postNotification(Notification{name, object, std::move(userInfo)});
}

}  // namespace ui
