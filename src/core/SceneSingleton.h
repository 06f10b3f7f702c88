#pragma once
#include <string>

#include "core/Services.h"
#include "platform/log/Console.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace drovanel {

// Base of components that exist once per world: Instance() answers the one the running world's
// services hold, else finds the active one in the loaded scenes, else creates one on an object
// named "<Type>_AUTOCREATED_INSTANCE". A destroyed instance counts as none, so the next access
// finds or creates another. Each world has its own instance; nothing is kept per process.
// T names itself with a TYPE_NAME constant.
template <class T>
class SceneSingleton : public Component {
 public:
  static T* Instance() {
    World* world = World::Current();
    if (!world) {
      Console::Write(Console::Level::Error, std::string(T::TYPE_NAME) + ": no running world");
      return nullptr;
    }
    if (T* found = LocateService<T>(false)) return found;
    GameObject& go = world->CreateObject(std::string(T::TYPE_NAME) + "_AUTOCREATED_INSTANCE");
    T* created = &go.template AddComponent<T>();
    world->Services().template Provide<T>(created);
    return created;
  }
  // The instance if there is one, without creating it.
  static T* ExistingInstance() { return FindService<T>(); }
};

}  // namespace drovanel
