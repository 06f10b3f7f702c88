#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameEvents.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;
class World;

// The scene's bus of named events without arguments, through which the tutorial's parts talk.
// Listeners are named by their owner: StopListening removes every registration of that owner
// under the name. TriggerEvent calls the listeners of the name synchronously, in the order they
// were added, as the list stood when the event began; a name nobody listens to is ignored.
// It also receives the game's events (IGameEvents) and passes them on under their own names.
//
// The scene holds one; the class-wide operations find it through the world. Without one they
// do nothing, and the missing manager is reported once.
class EventManager : public Component, public IGameEvents {
  DROVANEL_COMPONENT_CLASS(EventManager, Component)
 public:
  using Listener = std::function<void()>;

  static EventManager* Of(World& world);
  static void StartListening(World& world, const std::string& eventName, const void* owner, Listener listener);
  static void StopListening(World& world, const std::string& eventName, const void* owner);
  static void TriggerEvent(World& world, const std::string& eventName);

  void Listen(const std::string& eventName, const void* owner, Listener listener);
  void Unlisten(const std::string& eventName, const void* owner);
  void Trigger(const std::string& eventName);
  size_t ListenerCount(const std::string& eventName) const;

  void OnGameEvent(std::string_view name) override { Trigger(std::string(name)); }

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Entry {
    const void* owner;
    Listener listener;
  };
  std::map<std::string, std::vector<Entry>, std::less<>> _eventDictionary;
};

}  // namespace drovanel
