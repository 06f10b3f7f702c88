/*
 * Keeps a map from event name to owner-tagged callbacks and calls them when the name is triggered.
 * The static functions take a world, look up its manager and forward to the member functions, so
 * callers need not hold a pointer. Awake offers the manager to the world's services and OnDestroy
 * withdraws it.
 */
#include "meta/EventManager.h"

#include <algorithm>

#include "core/log/ClassLogger.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ServiceRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(EventManagerLog, "EventManager");
const World* g_reportedMissingFor = nullptr;
}  // namespace

DROVANEL_COMPONENT(EventManager);
void EventManager::Register(ComponentRegistry& registry) { registry.Register<EventManager>("EventManager"); }

void EventManager::Awake() {
  GetWorld().Services().Provide<EventManager>(this);
  // A second entry under the interface lets the game's events arrive without their sender knowing
  // this class.
  GetWorld().Services().ProvideComponent<IGameEvents>(this, *this);
}

void EventManager::OnDestroy() {
  GetWorld().Services().Withdraw<EventManager>(this);
  GetWorld().Services().Withdraw<IGameEvents>(static_cast<IGameEvents*>(this));
}

EventManager* EventManager::Of(World& world) {
  if (EventManager* manager = world.Services().Find<EventManager>()) return manager;
  // Covers a manager in the scene that is not offered as a service.
  if (EventManager* manager = world.FindObjectOfType<EventManager>()) return manager;
  // Remembers just the last world reported, so a different world gets its own message.
  if (g_reportedMissingFor != &world) {
    g_reportedMissingFor = &world;
    EventManagerLog().Err("There needs to be one active EventManager in the scene; the tutorial's events go nowhere");
  }
  return nullptr;
}

void EventManager::StartListening(World& world, const std::string& eventName, const void* owner, Listener listener) {
  if (EventManager* manager = Of(world)) manager->Listen(eventName, owner, std::move(listener));
}

void EventManager::StopListening(World& world, const std::string& eventName, const void* owner) {
  // Looks in the services alone, unlike Of: an owner that stops listening after the manager has
  // withdrawn causes neither a scene search nor an error message.
  if (EventManager* manager = world.Services().Find<EventManager>()) manager->Unlisten(eventName, owner);
}

void EventManager::TriggerEvent(World& world, const std::string& eventName) {
  if (EventManager* manager = Of(world)) manager->Trigger(eventName);
}

void EventManager::Listen(const std::string& eventName, const void* owner, Listener listener) {
  // Empty callbacks are dropped here, which lets Trigger call each entry without testing it.
  if (listener) _eventDictionary[eventName].push_back({owner, std::move(listener)});
}

void EventManager::Unlisten(const std::string& eventName, const void* owner) {
  auto it = _eventDictionary.find(eventName);
  if (it == _eventDictionary.end()) return;
  // The name stays in the map with an empty list, which is why Trigger tests for both cases.
  std::erase_if(it->second, [owner](const Entry& entry) { return entry.owner == owner; });
}

void EventManager::Trigger(const std::string& eventName) {
  auto it = _eventDictionary.find(eventName);
  if (it == _eventDictionary.end() || it->second.empty()) return;
  // Listeners added or removed by the calls take effect from the next event.
  const std::vector<Entry> listeners = it->second;
  // Walks the copy, because a listener that calls Listen for the same name may reallocate the
  // stored vector.
  for (const Entry& entry : listeners) entry.listener();
}

size_t EventManager::ListenerCount(const std::string& eventName) const {
  auto it = _eventDictionary.find(eventName);
  return it == _eventDictionary.end() ? 0 : it->second.size();
}

}  // namespace drovanel
