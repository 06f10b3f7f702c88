#pragma once
#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/hub/ListenerList.h"

namespace drovanel {

// The listeners of a hub member that tells of something with `Args`: added as any function object
// or as an owner's member function, removed by token or by owner and member. Messages and attempts
// are built on it; they decide when the listeners hear.
template <class... Args>
class ListenerSet {
 public:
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

 protected:
  ListenerSet() = default;
  ~ListenerSet() = default;
  void NotifyListeners(const Args&... args) { m_Listeners.Notify(args...); }

 private:
  CallbackList<void(const Args&...)> m_Listeners;
};

}  // namespace drovanel
