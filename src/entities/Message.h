/*
 * Delivers one-way notifications: Send passes its argument by const reference to the listener list
 * and returns nothing, so the sender gets no answer. A listener is removed by the id it was given,
 * or by naming its owner and member again.
 */
#pragma once
#include <concepts>
#include <functional>
#include <type_traits>

#include "entities/ListenerList.h"

namespace drovanel {

// A notification without approval: `Message<>` carries nothing, `Message<T>` one argument.
template <class... Args>
class Message {
 public:
  // Several values have to travel in one struct.
  static_assert(sizeof...(Args) <= 1, "a message carries at most one argument");
  using Listener = std::function<void(const Args&...)>;

  Message() = default;
  // Deleting the copy also rules out moving, so the listeners and their ids stay with one message.
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  // Any function object taking the message's argument.
  template <class F>
    requires std::invocable<std::decay_t<F>&, const Args&...>
  ListenerId AddListener(F&& listener) {
    return m_Listeners.Add(std::forward<F>(listener));
  }
  template <class O, class M>
  ListenerId AddListener(O* owner, M member) {
    return m_Listeners.Add(owner, member);
  }
  bool RemoveListener(ListenerId id) { return m_Listeners.Remove(id); }
  template <class O, class M>
  bool RemoveListener(O* owner, M member) {
    return m_Listeners.Remove(owner, member);
  }
  size_t ListenerCount() const { return m_Listeners.Count(); }

  void Send(const Args&... message) { m_Listeners.Notify(message...); }

 private:
  CallbackList<void(const Args&...)> m_Listeners;
};

}  // namespace drovanel
