#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/ComponentTypeId.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Transform.h"

namespace drovanel {

class Component;
class World;

// An object of a scene: a name, a tag, a layer, a transform and components.
class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& GetWorld() const { return _world; }
  ObjectId Id() const { return _id; }
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer) {
    _layer = layer;
    _transform.LayerChanged();
  }

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyPending() const { return _destroyPending; }
  // Survives scene changes (set by World::KeepAcrossScenes).
  bool KeptAcrossScenes() const { return _keep; }
  int SceneIndex() const { return _sceneIndex; }

  // Adds a component; it wakes at once when the object is active (and not being built by a loader).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  // Lookups skip components being destroyed. A type that declared itself (ComponentTypeId.h) is
  // matched by its id, any other type by dynamic_cast.
  template <class T>
  T* GetComponent() const {
    const component_type_detail::Match<T> is;
    for (const auto& c : _components)
      if (T* t = is.Live(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    const component_type_detail::Match<T> is;
    for (const auto& c : _components)
      if (T* t = is.Live(c.get())) out.push_back(t);
    return out;
  }
  // Searches this object and then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
      if (T* c = t->Object().GetComponent<T>()) return c;
    return nullptr;
  }
  // Searches this object and then its children, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : _transform.Children())
      if (T* c = child->Object().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Destroys this object and its children at the end of the frame.
  void Destroy();

 private:
  friend class World;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  // After a re-parent: tells the old and new parents' components their children changed, this
  // object's and its descendants' components that their parent changed, and wakes or puts to
  // sleep what the move activated or deactivated.
  void OnParentChanged(GameObject* oldParent);
  void NotifyChildrenChanged();
  void NotifyParentChanged();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    const component_type_detail::Match<T> is;
    for (const auto& c : _components)
      if (T* t = is.Live(c.get())) out.push_back(t);
    for (Transform* child : _transform.Children()) child->Object().CollectInChildren<T>(out, includeInactive);
  }

  World& _world;
  ObjectId _id;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  Transform _transform{*this};
  bool _activeSelf = true;
  bool _destroyPending = false;
  bool _keep = false;
  int _sceneIndex = 0;
  size_t _orderIndex = 0;  // place in the world's object list
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace drovanel
