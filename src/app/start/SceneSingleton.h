#pragma once
#include <string>

#include "platform/log/Console.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"

namespace drovanel {

// Base of components that exist once: Instance() finds the active one in the loaded scenes or
// creates one on an object named "<Type>_AUTOCREATED_INSTANCE". A destroyed instance counts as
// none, so the next access finds or creates another. T names itself with a TYPE_NAME constant.
template <class T>
class SceneSingleton : public Component {
 public:
  static T* Instance() {
    if (T* existing = m_Instance.Get()) return existing;
    World* world = World::Current();
    if (!world) {
      Console::Write(Console::Level::Error, std::string(T::TYPE_NAME) + ": no running world");
      return nullptr;
    }
    T* found = world->template FindObjectOfType<T>();
    if (!found) {
      GameObject& go = world->CreateObject(std::string(T::TYPE_NAME) + "_AUTOCREATED_INSTANCE");
      found = &go.template AddComponent<T>();
    }
    m_Instance = found;
    return found;
  }
  // The instance if there is one, without creating it.
  static T* ExistingInstance() { return m_Instance.Get(); }

 protected:
  static inline Ref<T> m_Instance;
};

}  // namespace drovanel
