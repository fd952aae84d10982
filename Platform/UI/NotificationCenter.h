// A small in-process notification centre: observers register for a name
// (and optionally one sender) and hear every matching post, in the order they
// registered, on the thread that posts (the main thread).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {

struct Notification {
  std::string name;
  const void* object = nullptr;  // the sender, when it gave one
  std::any userInfo;             // typed details (the keyboard's KeyboardInfo...)
};

class NotificationCenter {
 public:
  using ObserverId = std::uint64_t;
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // `object` null: posts from any sender.
  ObserverId addObserverForName(const std::string& name, const void* object, Handler handler);
  void removeObserver(ObserverId id);
  void postNotification(const Notification& n);
  void postNotificationName(const std::string& name, const void* object = nullptr, std::any userInfo = {});
  std::size_t observerCount() const { return observers_.size(); }

 private:
  struct Observer {
    ObserverId id;
    std::string name;
    const void* object;
    Handler handler;
  };
  std::vector<Observer> observers_;
  ObserverId nextId_ = 1;
};

}  // namespace ui
