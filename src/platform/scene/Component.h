#pragma once
#include <cstdint>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/ObjectId.h"

namespace drovanel {

class GameObject;
class Transform;
class World;

// Behaviour attached to a scene object. The world calls the lifecycle in this order:
// Awake (once, when the object is first active), OnEnable, Start (before the first Update),
// FixedUpdate (each physics step), Update, LateUpdate (each frame), OnDisable, OnDestroy;
// OnApplicationPause and OnApplicationQuit when the application pauses or quits.
// An error thrown out of a lifecycle call is logged and contained; it never reaches other components.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& Object() const { return *_object; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  ObjectId Id() const { return _id; }
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Routines run by this component; they stop when it is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Destroys this component at the end of the frame.
  void Destroy();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions only tell the world that this type has no such step, so it stops calling
  // them: an override should not call them.
  virtual void FixedUpdate() { _skipSteps |= SKIP_FIXED; }
  virtual void Update() { _skipSteps |= SKIP_UPDATE; }
  virtual void LateUpdate() { _skipSteps |= SKIP_LATE; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* _object = nullptr;
  ObjectId _id;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enableCalled = false;  // inside an OnEnable .. OnDisable bracket
  bool _destroyPending = false;
  static constexpr uint8_t SKIP_FIXED = 1, SKIP_UPDATE = 2, SKIP_LATE = 4;
  uint8_t _skipSteps = 0;
};

}  // namespace drovanel

#include "platform/scene/GameObject.h"

namespace drovanel {
template <class T>
T* Component::GetComponent() const {
  return _object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return _object->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _object->GetComponentInChildren<T>(includeInactive);
}
}  // namespace drovanel
