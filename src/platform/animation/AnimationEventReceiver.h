#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace drovanel {

// A component that animation events may call. It names its callable methods once (in its
// constructor), each taking nothing, a float, an int, a string or the whole event; an event
// passes the argument of the kind the method takes.
//
//   class FootstepEvents : public Component, public AnimationEventReceiver {
//    public:
//     FootstepEvents() { AddAnimationEvent("On_Step", &FootstepEvents::On_Step); }
//     void On_Step(int32_t foot);
//   };
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;

  // Calls the method named by the event; false when this receiver has none of that name.
  bool ReceiveAnimationEvent(const AnimationEvent& event);
  bool HasAnimationEvent(std::string_view name) const;

 protected:
  template <class T>
  void AddAnimationEvent(std::string name, void (T::*method)()) {
    T* self = Self<T>();
    Add(std::move(name), NoArg{[self, method] { (self->*method)(); }});
  }
  template <class T>
  void AddAnimationEvent(std::string name, void (T::*method)(float)) {
    T* self = Self<T>();
    Add(std::move(name), FloatArg{[self, method](float v) { (self->*method)(v); }});
  }
  template <class T>
  void AddAnimationEvent(std::string name, void (T::*method)(int32_t)) {
    T* self = Self<T>();
    Add(std::move(name), IntArg{[self, method](int32_t v) { (self->*method)(v); }});
  }
  template <class T>
  void AddAnimationEvent(std::string name, void (T::*method)(const std::string&)) {
    T* self = Self<T>();
    Add(std::move(name), StringArg{[self, method](const std::string& v) { (self->*method)(v); }});
  }
  template <class T>
  void AddAnimationEvent(std::string name, void (T::*method)(const AnimationEvent&)) {
    T* self = Self<T>();
    Add(std::move(name), EventArg{[self, method](const AnimationEvent& e) { (self->*method)(e); }});
  }
  // Any callable taking the whole event.
  void AddAnimationEvent(std::string name, std::function<void(const AnimationEvent&)> method) {
    Add(std::move(name), EventArg{std::move(method)});
  }

 private:
  // Distinct wrapper types, so a callable's argument kind is never guessed from conversions.
  struct NoArg {
    std::function<void()> f;
  };
  struct FloatArg {
    std::function<void(float)> f;
  };
  struct IntArg {
    std::function<void(int32_t)> f;
  };
  struct StringArg {
    std::function<void(const std::string&)> f;
  };
  struct EventArg {
    std::function<void(const AnimationEvent&)> f;
  };
  using Method = std::variant<NoArg, FloatArg, IntArg, StringArg, EventArg>;

  template <class T>
  T* Self() {
    static_assert(std::is_base_of_v<AnimationEventReceiver, T>, "the method must belong to the receiver");
    return static_cast<T*>(this);
  }
  void Add(std::string name, Method method);

  std::vector<std::pair<std::string, Method>> _methods;
};

}  // namespace drovanel
