#pragma once
#include <concepts>
#include <functional>
#include <type_traits>
#include <memory>

#include "entities/Activity.h"
#include "entities/ListenerList.h"

namespace drovanel {

// Approves or refuses a request that carries arguments.
template <class... Args>
using GenericTryerDelegate = std::function<bool(const Args&...)>;

// A request that one authority (the tryer) approves or refuses; listeners hear of every approved
// request, with its arguments. `Attempt<>` carries no argument and goes through when nobody
// guards it; `Attempt<T>` and `Attempt<T1, T2>` fail when nobody guards them.
template <class... Args>
class Attempt {
 public:
  using Tryer = std::conditional_t<sizeof...(Args) == 0, TryerDelegate, GenericTryerDelegate<Args...>>;
  using Listener = std::function<void(const Args&...)>;

  Attempt() = default;
  Attempt(const Attempt&) = delete;
  Attempt& operator=(const Attempt&) = delete;

  // Replaces the one tryer; an empty function leaves the request unguarded.
  void SetTryer(Tryer tryer) { m_Tryer = tryer ? std::make_shared<const Tryer>(std::move(tryer)) : nullptr; }
  template <class O, class M>
  void SetTryer(O* owner, M member) {
    SetTryer(Tryer([owner, member](const Args&... args) { return (owner->*member)(args...); }));
  }
  bool HasTryer() const { return m_Tryer != nullptr; }

  // Any function object taking the request's arguments.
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

  bool Try(const Args&... args) {
    if (m_Tryer) {
      const std::shared_ptr<const Tryer> tryer = m_Tryer;  // the tryer may replace itself
      if (!(*tryer)(args...)) return false;
    } else if constexpr (sizeof...(Args) != 0) {
      return false;
    }
    m_Listeners.Notify(args...);
    return true;
  }

 private:
  std::shared_ptr<const Tryer> m_Tryer;
  CallbackList<void(const Args&...)> m_Listeners;
};

}  // namespace drovanel
