#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace drovanel {

// Identifies one addition of a callback to a channel. Tokens are unique for the whole run, so a
// token can never remove somebody else's callback, not even from another channel. Zero is never
// handed out.
using ListenerId = uint64_t;

namespace detail {

inline ListenerId NextListenerId() {
  static ListenerId next = 0;
  return ++next;
}

// Who added a callback when it was added as "owner + member function": lets the owner take it
// back without keeping the token. Empty for plain function objects.
struct CallbackKey {
  const void* owner = nullptr;
  unsigned char member[16] = {};
  uint8_t size = 0;

  bool Empty() const { return owner == nullptr && size == 0; }
  bool operator==(const CallbackKey& o) const {
    return owner == o.owner && size == o.size && std::memcmp(member, o.member, size) == 0;
  }

  template <class O, class M>
  static CallbackKey Of(const O* owner, M member) {
    static_assert(std::is_member_function_pointer_v<M>, "a member function is expected");
    static_assert(sizeof(M) <= sizeof(CallbackKey::member), "member function pointer too large");
    CallbackKey key;
    key.owner = owner;
    key.size = static_cast<uint8_t>(sizeof(M));
    std::memcpy(key.member, &member, sizeof(M));
    return key;
  }
};

// A callback of any kind, moved to the heap once when added and called through one pointer.
template <class Signature>
class Callable;

template <class R, class... Args>
class Callable<R(Args...)> {
 public:
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callable>)
  explicit Callable(F&& fn) {
    using D = std::decay_t<F>;
    _target = new D(std::forward<F>(fn));
    _call = [](void* target, Args... args) -> R { return (*static_cast<D*>(target))(std::forward<Args>(args)...); };
    _destroy = [](void* target) { delete static_cast<D*>(target); };
  }
  Callable(Callable&& other) noexcept : _call(other._call), _destroy(other._destroy), _target(other._target) {
    other._target = nullptr;
    other._destroy = nullptr;
  }
  Callable& operator=(Callable&& other) noexcept {
    if (this != &other) {
      Reset();
      _call = other._call;
      _destroy = other._destroy;
      _target = other._target;
      other._target = nullptr;
      other._destroy = nullptr;
    }
    return *this;
  }
  Callable(const Callable&) = delete;
  Callable& operator=(const Callable&) = delete;
  ~Callable() { Reset(); }

  template <class... CallArgs>
  R operator()(CallArgs&&... args) const {
    return _call(_target, std::forward<CallArgs>(args)...);
  }

 private:
  void Reset() {
    if (_destroy) _destroy(_target);
    _destroy = nullptr;
    _target = nullptr;
  }
  R (*_call)(void*, Args...) = nullptr;
  void (*_destroy)(void*) = nullptr;
  void* _target = nullptr;
};

template <class F>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

// Whether `fn` is an empty function object or a null function pointer.
template <class F>
bool IsNullCallback(const F& fn) {
  if constexpr (IsStdFunction<F>::value || std::is_pointer_v<F> || std::is_member_pointer_v<F>)
    return !fn;
  else
    return false;
}

}  // namespace detail

template <class Signature>
class CallbackList;

// The ordered list of callbacks behind every channel of an entity hub.
//
// - Callbacks are called in the order they were added; a callback added twice is called twice.
// - Removing by token removes exactly that addition; removing by owner + member removes the most
//   recent addition of that pair that is still in the list.
// - A notification calls the list as it was when the notification began: callbacks added during
//   the calls are first called by the next notification, callbacks removed during the calls are
//   still called by the notifications already running (not by ones that start after the removal).
// - An exception thrown by a callback leaves the notification at once and reaches the caller.
//
// Notifying never allocates. While a notification runs the main list is never reallocated or
// shortened, so the callback being called stays where it is: additions made meanwhile wait in a
// side list (each on the heap, so it stays put as well) and removals only leave a stamped mark;
// the outermost notification merges and sweeps when it ends. Only a notification nested inside
// another has to look at the marks.
template <class R, class... Args>
class CallbackList<R(Args...)> {
 public:
  CallbackList() = default;
  CallbackList(const CallbackList&) = delete;
  CallbackList& operator=(const CallbackList&) = delete;

  // Adds any function object callable with the list's arguments. An empty std::function (or a
  // null function pointer) adds nothing and answers the token 0.
  template <class F>
    requires std::is_invocable_r_v<R, std::decay_t<F>&, Args...>
  ListenerId Add(F&& fn) {
    if (detail::IsNullCallback(fn)) return 0;
    return Insert(detail::Callable<R(Args...)>(std::forward<F>(fn)), {});
  }

  // Adds `owner->*member` (called with the channel's arguments), removable by the same pair.
  template <class O, class M>
  ListenerId Add(O* owner, M member) {
    return Insert(detail::Callable<R(Args...)>(
                      [owner, member](Args... args) -> R { return (owner->*member)(std::forward<Args>(args)...); }),
                  detail::CallbackKey::Of(owner, member));
  }

  // Removes the addition made under `id`. False when there is no such addition (already removed,
  // never added here, or zero).
  bool Remove(ListenerId id) {
    if (id == 0) return false;
    return RemoveLast([id](const Slot& s) { return s.id == id; });
  }

  // Removes the most recent addition of `owner->*member`.
  template <class O, class M>
  bool Remove(O* owner, M member) {
    const detail::CallbackKey key = detail::CallbackKey::Of(owner, member);
    return RemoveLast([&key](const Slot& s) { return s.key == key; });
  }

  // Callbacks that the next notification would call.
  size_t Count() const { return _listed; }
  bool Empty() const { return _listed == 0; }

  void Clear() {
    if (_depth == 0) {
      _slots.clear();
      _added.clear();
      _listed = 0;
      _unsettled = 0;
      return;
    }
    for (Slot& s : _slots) Mark(s);
    for (auto& s : _added) Mark(*s);
  }

  // Calls every callback in order.
  template <class... CallArgs>
  void Notify(CallArgs&&... args) {
    if (_listed != 0) NotifyAll(args...);
  }

  // Asks every callback in order and stops at the first that answers false.
  // True when all approved (and when there are none).
  template <class... CallArgs>
  bool AllApprove(CallArgs&&... args)
    requires std::is_same_v<R, bool>
  {
    return _listed == 0 || AskAll(args...);
  }

 private:
  struct Slot {
    ListenerId id = 0;
    uint64_t removedAt = 0;  // stamp of a removal made during a notification, 0 while listed
    detail::Callable<R(Args...)> fn;
    detail::CallbackKey key;
  };

  // Marks a notification in progress. Notifications nest strictly, so each puts back the depth
  // it found; the outermost one merges the waiting additions and sweeps the removals.
  class Scope {
   public:
    explicit Scope(CallbackList& list) : _list(list), _outer(list._depth) { _list._depth = _outer + 1; }
    ~Scope() {
      _list._depth = _outer;
      if (_outer == 0 && _list._unsettled != 0) [[unlikely]]
        _list.Settle();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    CallbackList& _list;
    const uint32_t _outer;
  };

  // Whether a slot is called by a notification that began at stamp `start`: yes unless it was
  // removed before that (removal stamps count from 1; 0 wraps round to the largest value).
  static bool CalledBy(const Slot& slot, uint64_t start) { return slot.removedAt - 1 >= start; }

  // An outermost notification finds every slot listed and none waiting (the previous one settled),
  // and whatever is removed while it runs is still called by it: it simply calls the main list.
  // The main list does not move while notifications run, so its iterators stay valid.
  template <class... CallArgs>
  void NotifyAll(CallArgs&... args) {
    if (_depth != 0) [[unlikely]]
      return NotifyNested(args...);
    Scope scope(*this);
    for (auto slot = _slots.begin(), end = _slots.end(); slot != end; ++slot) slot->fn(args...);
  }

  template <class... CallArgs>
  bool AskAll(CallArgs&... args) {
    if (_depth != 0) [[unlikely]]
      return AskNested(args...);
    Scope scope(*this);
    for (auto slot = _slots.begin(), end = _slots.end(); slot != end; ++slot)
      if (!slot->fn(args...)) return false;
    return true;
  }

  // A notification inside another: skips what was removed before it began, and calls what the
  // running notifications added before it began.
  template <class... CallArgs>
  [[gnu::noinline]] void NotifyNested(CallArgs&... args) {
    const uint64_t start = _clock;
    const size_t waiting = _added.size();
    Scope scope(*this);
    for (auto slot = _slots.begin(), end = _slots.end(); slot != end; ++slot)
      if (CalledBy(*slot, start)) slot->fn(args...);
    for (size_t i = 0; i < waiting; ++i) {
      Slot& slot = *_added[i];
      if (CalledBy(slot, start)) slot.fn(args...);
    }
  }

  template <class... CallArgs>
  [[gnu::noinline]] bool AskNested(CallArgs&... args) {
    const uint64_t start = _clock;
    const size_t waiting = _added.size();
    Scope scope(*this);
    for (auto slot = _slots.begin(), end = _slots.end(); slot != end; ++slot)
      if (CalledBy(*slot, start) && !slot->fn(args...)) return false;
    for (size_t i = 0; i < waiting; ++i) {
      Slot& slot = *_added[i];
      if (CalledBy(slot, start) && !slot.fn(args...)) return false;
    }
    return true;
  }

  ListenerId Insert(detail::Callable<R(Args...)> fn, detail::CallbackKey key) {
    const ListenerId id = detail::NextListenerId();
    ++_listed;
    if (_depth == 0)
      _slots.push_back(Slot{id, 0, std::move(fn), key});
    else {
      _added.push_back(std::make_unique<Slot>(Slot{id, 0, std::move(fn), key}));
      ++_unsettled;
    }
    return id;
  }

  // Removes the most recent listed slot that matches.
  template <class Match>
  bool RemoveLast(const Match& match) {
    for (size_t i = _added.size(); i-- > 0;)
      if (_added[i]->removedAt == 0 && match(*_added[i])) return Mark(*_added[i]);
    for (size_t i = _slots.size(); i-- > 0;) {
      if (_slots[i].removedAt != 0 || !match(_slots[i])) continue;
      if (_depth != 0) return Mark(_slots[i]);
      _slots.erase(_slots.begin() + static_cast<std::ptrdiff_t>(i));
      --_listed;
      return true;
    }
    return false;
  }

  // Only ever called during a notification (the side list is empty otherwise).
  bool Mark(Slot& slot) {
    if (slot.removedAt != 0) return false;
    slot.removedAt = ++_clock;
    --_listed;
    ++_unsettled;
    return true;
  }

  // After the outermost notification: the waiting additions join the list, removed slots go.
  [[gnu::noinline, gnu::cold]] void Settle() noexcept {
    for (auto& added : _added) _slots.push_back(std::move(*added));
    _added.clear();
    std::erase_if(_slots, [](const Slot& s) { return s.removedAt != 0; });
    _unsettled = 0;
  }

  std::vector<Slot> _slots;
  std::vector<std::unique_ptr<Slot>> _added;
  uint64_t _clock = 0;  // counts removals made during notifications, to order them
  uint32_t _depth = 0;  // notifications in progress
  size_t _listed = 0;     // callbacks in the list and not removed
  size_t _unsettled = 0;  // additions waiting and removals marked, for the outermost notification
};

}  // namespace drovanel
