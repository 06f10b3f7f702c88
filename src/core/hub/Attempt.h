#pragma once
#include <concepts>
#include <functional>
#include <type_traits>
#include <memory>

#include "core/hub/Activity.h"
#include "core/hub/ListenerSet.h"

namespace drovanel {

// Approves or refuses a request that carries arguments.
template <class... Args>
using GenericTryerDelegate = std::function<bool(const Args&...)>;

// A request that one authority (the tryer) approves or refuses; listeners hear of every approved
// request, with its arguments. `Attempt<>` carries no argument and goes through when nobody
// guards it; `Attempt<T>` and `Attempt<T1, T2>` fail when nobody guards them.
template <class... Args>
class Attempt : public ListenerSet<Args...> {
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

  bool Try(const Args&... args) {
    if (m_Tryer) {
      const std::shared_ptr<const Tryer> tryer = m_Tryer;  // the tryer may replace itself
      if (!(*tryer)(args...)) return false;
    } else if constexpr (sizeof...(Args) != 0) {
      return false;
    }
    this->NotifyListeners(args...);
    return true;
  }

 private:
  std::shared_ptr<const Tryer> m_Tryer;
};

}  // namespace drovanel
