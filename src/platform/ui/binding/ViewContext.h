#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/ui/binding/Observable.h"

namespace drovanel {

class Component;
class World;

// The state of one screen as named observable properties and named commands (no-argument
// actions). A screen's widgets bind to the names; the context never knows its widgets.
//
// A context declares each property as a member and names it in its constructor with
// `Expose("IsEnabled", _isEnabled)`, and each command with `Command("ClaimCmd", [this] {...})`.
// A top-level context is built by the screen's ContextHost (by class name, see
// ViewContextRegistry) and is handed the host as its site: its timed routines run on the host,
// so they stop when the screen goes. A child context (an element of a collection) is built with
// its plain constructor and has no site.
class ViewContext {
 public:
  ViewContext() = default;
  explicit ViewContext(Component& site) : _site(&site) {}
  virtual ~ViewContext() = default;
  ViewContext(const ViewContext&) = delete;
  ViewContext& operator=(const ViewContext&) = delete;

  // Called by the screen when it is destroyed, before the context is.
  virtual void Deactivate() {}

  // The property named `name`, or null.
  IObservable* FindProperty(std::string_view name) const;
  bool HasCommand(std::string_view name) const;
  // Runs the command named `name`; false (nothing run) when there is none.
  bool Invoke(std::string_view name);
  std::vector<std::string> PropertyNames() const;
  std::vector<std::string> CommandNames() const;

  // Empty once the context is gone: bindings hold it so they never touch a destroyed context.
  std::weak_ptr<void> Lifetime() const { return _lifetime; }
  // The screen component that hosts this context; null for a child context.
  Component* Site() const { return _site; }

 protected:
  void Expose(std::string name, IObservable& property);
  void Command(std::string name, std::function<void()> action);
  // A timed routine on the host; an empty handle (and nothing run) without one.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  // The world of the host, or null for a child context.
  World* GetWorld() const;

 private:
  Component* _site = nullptr;
  std::map<std::string, IObservable*, std::less<>> _properties;
  std::map<std::string, std::function<void()>, std::less<>> _commands;
  std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace drovanel
