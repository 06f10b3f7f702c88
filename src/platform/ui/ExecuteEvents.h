#pragma once
#include <exception>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

namespace detail {
void ReportHandlerFailure(const Component& handler, const char* what);
}  // namespace detail

// Sending widget notifications to the components that implement a handler interface.
namespace ExecuteEvents {

// Whether `object` has an active, enabled component implementing H.
template <class H>
bool CanHandle(const GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return false;
  for (const auto& c : object.Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}

// The object itself or its nearest parent that can handle H; null when none can.
template <class H>
GameObject* GetEventHandler(GameObject* object) {
  for (GameObject* go = object; go; go = go->GetTransform().Parent() ? &go->GetTransform().Parent()->Object() : nullptr)
    if (CanHandle<H>(*go)) return go;
  return nullptr;
}

// Calls `call(handler)` on every active, enabled component of `object` implementing H. A handler
// that throws is logged; the others still run. Answers whether any handler was called.
template <class H, class F>
bool Execute(GameObject* object, F&& call) {
  if (!object || !object->ActiveInHierarchy() || object->IsDestroyPending()) return false;
  std::vector<Component*> targets;
  for (const auto& c : object->Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (!c->IsActiveAndEnabled()) continue;  // an earlier handler may have switched it off
    try {
      call(*dynamic_cast<H*>(c));
    } catch (const std::exception& e) {
      detail::ReportHandlerFailure(*c, e.what());
    } catch (...) {
      detail::ReportHandlerFailure(*c, "unknown error");
    }
  }
  return !targets.empty();
}

// Execute on GetEventHandler<H>(object); answers the object that handled it, or null.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* object, F&& call) {
  GameObject* handler = GetEventHandler<H>(object);
  if (handler) Execute<H>(handler, call);
  return handler;
}

}  // namespace ExecuteEvents
}  // namespace drovanel
