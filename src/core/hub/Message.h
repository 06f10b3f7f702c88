#pragma once
#include <functional>

#include "core/hub/ListenerSet.h"

namespace drovanel {

// A notification without approval: `Message<>` carries nothing, `Message<T>` one argument.
template <class... Args>
class Message : public ListenerSet<Args...> {
 public:
  static_assert(sizeof...(Args) <= 1, "a message carries at most one argument");
  using Listener = std::function<void(const Args&...)>;

  Message() = default;
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  void Send(const Args&... message) { this->NotifyListeners(message...); }
};

}  // namespace drovanel
