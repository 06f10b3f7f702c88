/*
 * Keeps a list of named callables and passes an animation event to the one whose name matches,
 * with the argument its wrapper type asks for. Names are unique because Add replaces an existing
 * entry, so a lookup can stop at its first match.
 */
#include "platform/animation/AnimationEventReceiver.h"

namespace drovanel {

void AnimationEventReceiver::Add(std::string name, Method method) {
  for (auto& [existing, m] : _methods)
    if (existing == name) {
      m = std::move(method);  // a second registration replaces the first
      return;
    }
  _methods.emplace_back(std::move(name), std::move(method));
}

bool AnimationEventReceiver::HasAnimationEvent(std::string_view name) const {
  for (const auto& [existing, m] : _methods)
    if (existing == name) return true;
  return false;
}

bool AnimationEventReceiver::ReceiveAnimationEvent(const AnimationEvent& event) {
  for (const auto& [name, registered] : _methods) {
    if (name != event.functionName) continue;
    const Method method = registered;  // the call may register more methods
    // One overload per wrapper type: a FloatArg method receives only floatParameter, whatever else
    // the event carries, and a new wrapper will not compile without its overload.
    struct Call {
      const AnimationEvent& e;
      void operator()(const NoArg& m) const { m.f(); }
      void operator()(const FloatArg& m) const { m.f(e.floatParameter); }
      void operator()(const IntArg& m) const { m.f(e.intParameter); }
      void operator()(const StringArg& m) const { m.f(e.stringParameter); }
      void operator()(const EventArg& m) const { m.f(e); }
    };
    std::visit(Call{event}, method);
    return true;
  }
  return false;
}

}  // namespace drovanel
