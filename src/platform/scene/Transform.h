#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {

class GameObject;
class Transform;

// Told when the world pose of a transform it watches may have changed (it, or any object above
// it, was moved, turned, scaled or re-parented) or its object's layer changed. Told at once, on
// every such change, so it should only take note (the physics world lists the transform for its
// next step).
class TransformWatcher {
 public:
  virtual void OnTransformChanged(Transform& transform) = 0;

 protected:
  ~TransformWatcher() = default;
};

// Position, rotation and scale of a scene object, local to its parent. World values are
// computed through the parent chain, and kept until something on the chain changes.
class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Object() const { return _owner; }

  const Vector3& LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    Touch();
  }
  const Quaternion& LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& q);
  const Vector3& LocalScale() const { return _localScale; }
  void SetLocalScale(const Vector3& s) {
    _localScale = s;
    Touch();
  }
  // Euler angles in degrees (pitch about X, yaw about Y, roll about Z).
  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 Position() const;
  void SetPosition(const Vector3& world);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  Vector3 LossyScale() const;

  // Unit axes of the object in world space. The game's convention: +Z forward, +Y up, +X right.
  Vector3 Forward() const;
  Vector3 Right() const;
  Vector3 Up() const;

  Matrix4 LocalToWorldMatrix() const;
  Matrix4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;

  void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
  // Rotates by `degrees` (Euler) about the local axes.
  void Rotate(const Vector3& degrees);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

  Transform* Parent() const { return _parent; }
  // Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
  // Refuses (and answers false) to make an object its own ancestor.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return _children.size(); }
  Transform* GetChild(size_t i) const { return i < _children.size() ? _children[i] : nullptr; }
  const std::vector<Transform*>& Children() const { return _children; }
  // A direct child by name, or a path of names separated by "/".
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform& ancestor) const;
  size_t SiblingIndex() const;
  // Moves this object among its siblings (drawing order of widgets follows it).
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Changes when this object's world pose may have changed: a later stamp than before once it, or
  // any object above it, was moved, turned, scaled or re-parented. Stamps only grow, so keeping
  // the last one seen tells whether a world pose needs reading again.
  uint64_t ChangeStamp() const {
    uint64_t stamp = _stamp;
    for (const Transform* p = _parent; p; p = p->_parent) stamp = std::max(stamp, p->_stamp);
    return stamp;
  }

  // The one watcher of this transform (the physics world's), or null. Whoever sets it removes it
  // before the transform goes. Changes reach only the watchers of the transforms below the one
  // that changed, so a tree nobody watches costs nothing.
  void SetWatcher(TransformWatcher* watcher);
  TransformWatcher* Watcher() const { return _watcher; }

 private:
  friend class World;
  friend class GameObject;  // a layer change
  void DetachChild(Transform* child);
  void Touch() {
    _stamp = ++s_stamps;
    if (_watchedBelow) TellWatchers();
  }
  void LayerChanged() {
    if (_watcher) _watcher->OnTransformChanged(*this);
  }
  void TellWatchers();
  // Adds `delta` to the count of watched transforms of this one and every one above it.
  void CountWatched(int64_t delta);

  static inline uint64_t s_stamps = 0;  // main thread only, like every scene object

  GameObject& _owner;
  Vector3 _localPosition{0};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  uint64_t _stamp = ++s_stamps;
  // The world matrix and rotation as last computed, and the change stamp they were computed at:
  // read again only once this object or one above it has changed since.
  mutable Matrix4 _worldMatrix{1};
  mutable Quaternion _worldRotation{1, 0, 0, 0};
  mutable uint64_t _worldMatrixStamp = 0;
  mutable uint64_t _worldRotationStamp = 0;
  TransformWatcher* _watcher = nullptr;
  uint32_t _watchedBelow = 0;  // watched transforms from this one down, itself included
};

}  // namespace drovanel
