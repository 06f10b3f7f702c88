/*
 * Keeps a screen's properties and commands in two maps by name, which derived contexts fill and
 * callers look up or invoke. Routines and the world are reached through the site, and without one
 * those calls do nothing.
 */
#include "platform/ui/binding/ViewContext.h"

#include "platform/scene/Component.h"

namespace drovanel {

IObservable* ViewContext::FindProperty(std::string_view name) const {
  const auto it = _properties.find(name);
  return it == _properties.end() ? nullptr : it->second;
}

bool ViewContext::HasCommand(std::string_view name) const { return _commands.find(name) != _commands.end(); }

bool ViewContext::Invoke(std::string_view name) {
  const auto it = _commands.find(name);
  if (it == _commands.end()) return false;
  // A copy: the command may replace commands, or end the screen that holds this context.
  const std::function<void()> action = it->second;
  // From here on only locals are used, since the context itself may be gone when the action
  // returns.
  action();
  return true;
}

std::vector<std::string> ViewContext::PropertyNames() const {
  std::vector<std::string> names;
  for (const auto& [name, property] : _properties) names.push_back(name);
  return names;
}

std::vector<std::string> ViewContext::CommandNames() const {
  std::vector<std::string> names;
  for (const auto& [name, action] : _commands) names.push_back(name);
  return names;
}

// Only the address is stored, so the property must live as long as the context looks it up. A name
// exposed twice refers to the later property.
void ViewContext::Expose(std::string name, IObservable& property) { _properties[std::move(name)] = &property; }

void ViewContext::Command(std::string name, std::function<void()> action) {
  _commands[std::move(name)] = std::move(action);
}

RoutineHandle ViewContext::StartRoutine(Routine routine) {
  if (!_site) return {};
  return _site->StartRoutine(std::move(routine));
}

void ViewContext::StopRoutine(RoutineHandle& handle) {
  if (_site && handle) _site->StopRoutine(handle);
  // Emptied even without a site, so the caller keeps no stale handle.
  handle = {};
}

World* ViewContext::GetWorld() const { return _site ? &_site->GetWorld() : nullptr; }

}  // namespace drovanel
