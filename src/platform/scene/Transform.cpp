/*
 * Keeps an object's pose relative to its parent and derives world values by climbing the parent
 * links. Pose changes end in Touch, which takes a new stamp and alerts watchers below; the cached
 * world matrix and rotation compare stamps when read, so nothing is pushed down to children.
 * World-space setters first convert their input to local values through the parent. Re-parenting
 * also informs the owner object, which passes the news on to components and the world.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"

namespace drovanel {

void Transform::SetLocalRotation(const Quaternion& q) {
  float len = glm::length(q);
  // A zero, tiny or non-finite quaternion gives no usable direction, so the old rotation stays.
  // Others are scaled to unit length: (2, 0, 0, 0) is stored as (1, 0, 0, 0).
  if (std::isfinite(len) && len > 1e-6f) {
    _localRotation = q / len;
    Touch();
  }
}

Vector3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(_localRotation)); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
  if (!IsFinite(degrees)) return;
  _localRotation = Quaternion(glm::radians(degrees));
  Touch();
}

Vector3 Transform::Position() const {
  return _parent ? Vector3(_parent->LocalToWorldMatrix() * Vector4(_localPosition, 1)) : _localPosition;
}

void Transform::SetPosition(const Vector3& world) {
  if (!IsFinite(world)) return;
  _localPosition = _parent ? Vector3(_parent->WorldToLocalMatrix() * Vector4(world, 1)) : world;
  Touch();
}

Quaternion Transform::Rotation() const {
  if (!_parent) return _localRotation;
  const uint64_t stamp = ChangeStamp();
  // Stamps handed out start at 1, so the initial 0 in the cache forces a computation on the first
  // read.
  if (stamp != _worldRotationStamp) {
    _worldRotation = _parent->Rotation() * _localRotation;
    _worldRotationStamp = stamp;
  }
  return _worldRotation;
}

void Transform::SetRotation(const Quaternion& world) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * world : world);
}

Vector3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }

void Transform::SetEulerAngles(const Vector3& degrees) {
  if (IsFinite(degrees)) SetRotation(Quaternion(glm::radians(degrees)));
}

Vector3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

Vector3 Transform::Forward() const { return Rotation() * Vector3(0, 0, 1); }
Vector3 Transform::Right() const { return Rotation() * Vector3(1, 0, 0); }
Vector3 Transform::Up() const { return Rotation() * Vector3(0, 1, 0); }

Matrix4 Transform::LocalToWorldMatrix() const {
  const uint64_t stamp = ChangeStamp();
  if (stamp != _worldMatrixStamp) {
    const Matrix4 local = glm::translate(Matrix4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(Matrix4(1), _localScale);
    _worldMatrix = _parent ? _parent->LocalToWorldMatrix() * local : local;
    _worldMatrixStamp = stamp;
  }
  return _worldMatrix;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(LocalToWorldMatrix() * Vector4(local, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(WorldToLocalMatrix() * Vector4(world, 1));
}
Vector3 Transform::TransformDirection(const Vector3& local) const { return Rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

void Transform::Rotate(const Vector3& degrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  if (IsFinite(degrees)) SetLocalRotation(_localRotation * Quaternion(glm::radians(degrees)));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  Vector3 dir = worldTarget - Position();
  if (!IsFinite(dir) || glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // An up vector almost parallel to the view direction leaves the roll undefined. Looking straight
  // up with the default up gives a dot product of 1, so +Z takes its place.
  Vector3 up = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f ? Vector3(0, 0, 1) : worldUp;
  // glm::quatLookAt looks down -Z; the game's forward is +Z.
  SetRotation(glm::quatLookAtLH(dir, up));
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return true;
  // Climbs from the new parent; meeting this object on the way means the move would close a loop.
  for (Transform* p = parent; p; p = p->_parent)
    if (p == this) return false;
  // The world pose must be read before the links change, as it is computed through the old parent.
  Vector3 pos = Position();
  Quaternion rot = Rotation();
  Vector3 scale = LossyScale();
  Transform* oldParent = _parent;
  if (_parent) _parent->DetachChild(this);
  _parent = parent;
  if (parent) {
    parent->_children.push_back(this);
    if (_watchedBelow) parent->CountWatched(_watchedBelow);
  }
  Touch();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    Vector3 ps = parent ? parent->LossyScale() : Vector3(1);
    // Divides out the new parent's scale per axis: world scale 6 under a parent of 2 gives local
    // 3. An axis where the parent's scale is 0 takes the world value undivided.
    _localScale = Vector3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                          ps.z != 0 ? scale.z / ps.z : scale.z);
    Touch();
  }
  _owner.OnParentChanged(oldParent ? &oldParent->_owner : nullptr);
  return true;
}

// Leaves the child's own parent pointer alone; the caller must reset it.
void Transform::DetachChild(Transform* child) {
  std::erase(_children, child);
  // Widened before negating, since negating the unsigned 32-bit count would wrap around.
  if (child->_watchedBelow) CountWatched(-static_cast<int64_t>(child->_watchedBelow));
}

void Transform::SetWatcher(TransformWatcher* watcher) {
  // Swapping one watcher for another leaves the counts as they are; only gaining or losing one
  // changes them.
  if ((watcher != nullptr) != (_watcher != nullptr)) CountWatched(watcher ? 1 : -1);
  _watcher = watcher;
}

// Walks the live child lists, so a watcher must not add, remove or reorder children from its
// callback.
void Transform::TellWatchers() {
  if (_watcher) _watcher->OnTransformChanged(*this);
  for (Transform* child : _children)
    if (child->_watchedBelow) child->TellWatchers();
}

void Transform::CountWatched(int64_t delta) {
  for (Transform* t = this; t; t = t->_parent) t->_watchedBelow = static_cast<uint32_t>(t->_watchedBelow + delta);
}

// Takes the first child matching each name and never backtracks: with two children "A", "A/B"
// searches only the first. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->_children)
      if (c->_owner.Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &ancestor) return true;
  return false;
}

size_t Transform::SiblingIndex() const {
  if (!_parent) return 0;
  auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
  return static_cast<size_t>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!_parent) return;
  auto& list = _parent->_children;
  // The list holds at least this object, so the subtraction can't wrap. The target is the final
  // position: moving a to 2 in [a, b, c, d] gives [b, c, a, d], and index 9 is clamped to 3.
  const size_t to = std::min(index, list.size() - 1);
  if (to == SiblingIndex()) return;
  std::erase(list, this);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), this);
  _parent->_owner.NotifyChildrenChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

}  // namespace drovanel
