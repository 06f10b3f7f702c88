#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#ifndef NDEBUG
#include <typeinfo>
#endif

#include "platform/routine/Routine.h"
#include "platform/scene/ComponentTypeId.h"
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
  using ComponentSelf = Component;

  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The lineage of the nearest class at or above this one that declared itself with
  // DROVANEL_COMPONENT (see ComponentTypeId.h); lookups by type compare against it.
  virtual const ComponentLineage& DeclaredLineage() const { return ComponentLineageOf<Component>(); }

  GameObject& Object() const { return *_object; }
  // False until the component is added to an object.
  bool IsAttached() const { return _object != nullptr; }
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
  // The object's parent changed: it, or an object above it, was re-parented.
  virtual void OnTransformParentChanged() {}
  // The object's children changed: one was added, taken away, destroyed or moved among its
  // siblings.
  virtual void OnTransformChildrenChanged() {}

 private:
  friend class World;
  friend class GameObject;
  template <class T>
  friend class component_type_detail::Match;
  GameObject* _object = nullptr;
  const ComponentLineage* _lineage = &ComponentLineageOf<Component>();  // set when attached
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

namespace component_type_detail {
// Debug builds: a type id answer that disagrees with dynamic_cast. Logs both types and stops.
[[noreturn]] void ReportLineageMismatch(const Component& c, const char* wanted);

// Declared types compare one id at their depth; others ask dynamic_cast.
template <class T>
class Match {
  using Plain = std::remove_cv_t<T>;
  static constexpr bool BY_ID = Declared<Plain>;

 public:
  Match() {
    if constexpr (BY_ID) _id = ComponentTypeIdOf<Plain>();
  }
  // `c` as a T, or null.
  T* operator()(Component* c) const {
    if constexpr (BY_ID) {
      T* t = c->_lineage->ids[DepthOf<Plain>()] == _id ? static_cast<T*>(c) : nullptr;
#ifndef NDEBUG
      if ((t != nullptr) != (dynamic_cast<T*>(c) != nullptr)) ReportLineageMismatch(*c, typeid(T).name());
#endif
      return t;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  // `c` as a T when it is one and not being destroyed.
  T* Live(Component* c) const {
    T* t = (*this)(c);
    return t && !c->_destroyPending ? t : nullptr;
  }

 private:
  ComponentTypeId _id = 0;
};
}  // namespace component_type_detail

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
