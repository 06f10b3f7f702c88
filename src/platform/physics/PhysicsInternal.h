#pragma once
// The Bullet side of the physics world: for the engine layer's physics code and the physics
// benchmark only. Game code goes through Physics.h, the collider and body components and
// PhysicsWorld.h.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Transform.h"

namespace drovanel {

class CharacterController;
class Collider;
class Component;
class IPhysicsReceiver;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;
class World;

namespace detail {

class PhysicsScene;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline bool Finite(float f) { return std::isfinite(f); }
inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Reports `text` as a warning the first time it comes up in this physics scene (or in this run,
// without one).
void LogOnce(PhysicsScene* scene, const std::string& text);
// "BoxCollider on \"Crate\"": how messages name a component.
std::string Describe(const Component& c);

// A collider's shape as its component describes it.
struct ShapeBuild {
  std::shared_ptr<void> storage;  // data the shape points into; declared first, so it outlives the shape
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset = btTransform::getIdentity();  // the shape's frame in the object's frame (scaled units)
  bool concave = false;                             // a triangle mesh or a height field: never part of a simulated body
  bool mesh = false;                                // hits on it report triangle indices
  float volume = 0;                                 // for the centre of mass of a body of several colliders
  // Controllers: the capsule grown by the skin width, which their moves sweep.
  std::unique_ptr<btConvexShape> sweep;
};

// What a Bullet object is, kept in its user index.
enum ObjectKind : int {
  KIND_STATIC = 1 << 0,
  KIND_TRIGGER = 1 << 1,
  KIND_KINEMATIC = 1 << 2,
  KIND_DYNAMIC = 1 << 3,
  KIND_CONTROLLER = 1 << 4,
};
constexpr int KIND_MOVER = KIND_KINEMATIC | KIND_DYNAMIC | KIND_CONTROLLER;

struct BodyProxy;
struct ColliderProxy;
struct TransformLink;

// What a Bullet object stands for (its user pointer): one collider's own object, or a body.
struct ObjectTag {
  ColliderProxy* collider = nullptr;
  BodyProxy* body = nullptr;
  // A body's collider when it is the body's whole shape (the usual case), read by every step's
  // contact calls without going through the body.
  ColliderProxy* soleShape = nullptr;
};

struct Pose {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};
  bool operator==(const Pose&) const = default;
};
Pose WorldPoseThroughParents(const Transform& t);
// The world pose of a transform (a root one's is its local pose: the common, cheap case).
inline Pose WorldPose(const Transform& t) {
  if (!t.Parent()) return Pose{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  return WorldPoseThroughParents(t);
}

// A receiver component of a collider's object.
struct Receiver {
  ObjectId id;  // says whether it is still there
  IPhysicsReceiver* receiver = nullptr;
};
// The receivers of an object as found when its components were last looked through. Components
// are only ever added at the end of an object's list, so its length and newest component tell
// whether the list changed since.
struct ReceiverCache {
  size_t componentCount = SIZE_MAX;
  ObjectId newestComponent;
  std::vector<Receiver> receivers;
};

// One collider in the physics world.
struct ColliderProxy {
  // First, side by side: every step's contact calls read the one through the other.
  ObjectTag tag;
  ObjectId id;
  PhysicsScene* scene = nullptr;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object and transform
  Transform* transform = nullptr;
  TransformLink* link = nullptr;  // how the physics world hears that the transform changed
  ShapeBuild build;
  // Its own Bullet object (static, trigger or controller); null while it is part of a body.
  std::unique_ptr<btCollisionObject> object;
  BodyProxy* body = nullptr;  // the body it moves with
  bool controller = false;
  int layer = 0;
  Pose pose;         // as last put into the physics world
  size_t index = 0;  // place in the scene's list
  ReceiverCache receivers;
};

// One rigid body in the physics world.
struct BodyProxy {
  PhysicsScene* scene = nullptr;
  Rigidbody* rigidbody = nullptr;
  ObjectId id;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> ownShape;             // a compound of several colliders, or an empty shape
  std::vector<ColliderProxy*> parts;                      // the colliders on the body's object that are not triggers
  std::vector<ColliderProxy*> shapeParts;                 // those making up the shape now, in compound order
  std::vector<ColliderProxy*> triggers;                   // trigger colliders riding along
  btTransform centerOfMass = btTransform::getIdentity();  // the body's frame in the object's frame
  ObjectTag tag;
  TransformLink* link = nullptr;
  int layer = 0;
  Pose pose;  // as last written back or followed
  bool inWorld = false;
  size_t index = 0;
};

// The physics world's watch on one transform: the colliders and the body on its object. A change
// of the transform (or of one above it, or of the object's layer) lists it once for the next
// step, so a step reads only what moved.
struct TransformLink final : TransformWatcher {
  static constexpr size_t NOT_LISTED = SIZE_MAX;
  void OnTransformChanged(Transform& transform) override;

  PhysicsScene* scene = nullptr;
  Transform* transform = nullptr;
  std::vector<ColliderProxy*> colliders;
  BodyProxy* body = nullptr;
  size_t listed = NOT_LISTED;  // place in the scene's list of moved transforms
};

// A call to make on each receiver, borrowed for the length of one Notify (no copy, no allocation).
class ReceiverCall {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, ReceiverCall>)
  ReceiverCall(F&& f)  // NOLINT: implicit, so a lambda can be passed as it is
      : _target(const_cast<void*>(static_cast<const void*>(&f))),
        _call([](void* target, IPhysicsReceiver& r) { (*static_cast<std::remove_reference_t<F>*>(target))(r); }) {}
  void operator()(IPhysicsReceiver& r) const { _call(_target, r); }

 private:
  void* _target;
  void (*_call)(void*, IPhysicsReceiver&);
};

// Friend of the physics components: reaches their private state.
struct PhysicsAccess {
  static ColliderProxy*& Proxy(Collider& c);
  static BodyProxy*& Proxy(Rigidbody& r);
  static bool BuildShape(const Collider& c, ShapeBuild& out, const Vector3& scale, std::string& problem);
  static bool IsController(const Collider& c);
  static CharacterController* AsController(Collider& c);
};

struct PairKey {
  uint64_t a = 0, b = 0;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const noexcept {
    uint64_t h = k.a * 0x9E3779B97F4A7C15ull ^ k.b * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};
inline uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }
inline PairKey MakePair(ObjectId x, ObjectId y) {
  uint64_t a = Key(x), b = Key(y);
  return a < b ? PairKey{a, b} : PairKey{b, a};
}

// Pair -> place in a list of pairs: open addressing in one array kept between steps, so looking
// pairs up and listing new ones allocates nothing once it has grown to the pairs in touch. The
// empty key (no collider has a zero id) marks a free slot.
class PairTable {
 public:
  // Empties the table, sized for `expected` pairs.
  void Clear(size_t expected);
  // The place of `key`, or null.
  uint32_t* Find(const PairKey& key);
  // Sets the place of `key`, adding it when missing.
  void Set(const PairKey& key, uint32_t place);

 private:
  struct Slot {
    PairKey key;
    uint32_t place = 0;
  };
  size_t SlotOf(const PairKey& key) const;
  void Grow();
  std::vector<Slot> _slots;
  size_t _used = 0;
};

// The simulation and collision world of one PhysicsWorld.
class PhysicsScene {
 public:
  PhysicsScene(PhysicsWorld& owner, World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  PhysicsWorld& Owner() { return _owner; }
  World& GetWorld() { return _world; }
  btDiscreteDynamicsWorld* Bullet() { return _dynamics.get(); }
  const btDiscreteDynamicsWorld* Bullet() const { return _dynamics.get(); }

  // Components entering and leaving.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& r);
  void RemoveBody(Rigidbody& r);
  // A body's mass, gravity, drag or kinematic choice changed.
  void ApplyBodySettings(BodyProxy& b);
  void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
  // Cuts every tie to the components (when the world goes first).
  void DetachAll();

  // Frame loop.
  void SyncTransforms();
  void Step(float dt);

  // Lookups.
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  static ColliderProxy* ProxyOf(const btCollisionObject* object, int childIndex);
  Rigidbody* RigidbodyOf(const btCollisionObject* object) const;
  static const ObjectTag* TagOf(const btCollisionObject* object) {
    return static_cast<const ObjectTag*>(object->getUserPointer());
  }
  bool LayersCollide(int a, int b) const {
    return a >= 0 && a < 32 && b >= 0 && b < 32 && (_collides[static_cast<size_t>(a)] >> b & 1u) != 0;
  }
  void SetLayersCollide(int a, int b, bool collide);
  uint32_t LayerMaskOf(int layer) const { return layer >= 0 && layer < 32 ? _collides[static_cast<size_t>(layer)] : 0; }
  bool HasIgnoredPairs() const { return !_ignored.empty(); }
  bool IgnoredPair(ObjectId a, ObjectId b) const { return _ignored.count(MakePair(a, b)) != 0; }
  // Whether every collider of one object ignores every collider of the other.
  bool Ignored(const ObjectTag& a, const ObjectTag& b) const;
  void SetIgnored(Collider& a, Collider& b, bool ignore);
  // Drops the ignored pairs of a collider that is gone.
  void ForgetIgnored(ObjectId collider);
  // Makes the broadphase look at an object's pairs afresh (after a filter rule changed).
  void Refilter(ColliderProxy& c);

  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  std::unordered_set<std::string> logged;

  // Controllers: a sweep of the controller's capsule from `from` to `to` (centres), ignoring
  // itself, triggers, layers it does not collide with and pairs set to ignore.
  struct SweepResult {
    bool hit = false;
    float fraction = 1;
    Vector3 point{0};
    Vector3 normal{0};
    const btCollisionObject* object = nullptr;
    int childIndex = -1;
  };
  SweepResult SweepController(const ColliderProxy& self, const Vector3& from, const Vector3& to) const;
  // A ray with the same choice of what the controller collides with.
  SweepResult ProbeForController(const ColliderProxy& self, const Vector3& from, const Vector3& to) const;
  // Whether a controller collides with `object`.
  bool ControllerMeets(const ColliderProxy& self, const btBroadphaseProxy* proxy) const;
  // Puts a collider's own object where its transform is now.
  void PlaceAtTransform(ColliderProxy& p);
  // Calls every enabled receiver component of the collider's object (those there when the call
  // begins); an error in one is reported and contained.
  void Notify(Collider& self, const char* what, ReceiverCall call);
  // The receiver components of the collider's object.
  const std::vector<Receiver>& ReceiversOf(Collider& c);
  const std::vector<Receiver>& ReceiversOf(ColliderProxy& p);
  // Where a collider's shape is in the world now.
  btTransform ShapeWorldTransform(const ColliderProxy& p) const;

 private:
  friend struct TransformLink;
  struct OwnFilter;
  struct Contact;
  struct PairState;
  struct FoundPoint;
  struct Event;
  static constexpr uint32_t NOT_READ = UINT32_MAX;  // a found point whose pair ends

  void AttachOwnObject(ColliderProxy& p);
  void DetachOwnObject(ColliderProxy& p);
  void RebuildBody(BodyProxy& b);
  void PlaceOwnObject(ColliderProxy& p);
  void PlaceBody(BodyProxy& b);
  void SyncTriggersOf(BodyProxy& b);
  btTransform ObjectFrame(const Pose& pose) const;
  void Remember(ColliderProxy* p);
  void Forget(ColliderProxy* p);
  TransformLink& LinkOf(Transform& t);
  // Drops the link when nothing on its transform is in the physics world any more.
  void Unlink(TransformLink& link);
  void List(TransformLink& link);
  void SyncCollider(ColliderProxy& p);
  void SyncBody(BodyProxy& b);
  static const std::vector<Receiver>& FindReceivers(ReceiverCache& cache, const GameObject& go);
  void DispatchEvents();
  void CollectPairs();
  uint32_t PairOf(const PairKey& key, const ColliderProxy& a, const ColliderProxy& b, bool trigger);
  // Lists this step's events; answers how many contacts they hold.
  size_t MakeEvents(std::vector<Event>& events);
  void ReadContacts(std::vector<Contact>& contacts, size_t count) const;
  void Dispatch(const Event& e, const std::vector<Contact>& contacts, Collider& first, Collider& second);

  PhysicsWorld& _owner;
  World& _world;
  std::unique_ptr<OwnFilter> _filter;  // declared before the Bullet world, so it outlives it
  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
  int _stepHook = 0, _syncHook = 0;
  std::array<uint32_t, 32> _collides{};
  std::unordered_set<PairKey, PairKeyHash> _ignored;

  std::vector<ColliderProxy*> _colliders;
  std::vector<BodyProxy*> _bodies;
  std::unordered_map<const Transform*, std::unique_ptr<TransformLink>> _links;
  // Transforms changed since the last step, each once; and those being read now.
  std::vector<TransformLink*> _moved;
  std::vector<TransformLink*> _syncing;
  ReceiverCache _looseReceivers;  // for a collider that has left the world

  // Pairs in touch after the last step, in the order they began; all kept between steps.
  PairTable _pairIndex;
  std::vector<PairState> _pairs;
  size_t _pairsBefore = 0;           // those in touch before this step's new ones
  std::vector<FoundPoint> _found;   // this step's touching points
  std::vector<uint32_t> _pairGuess;  // beside each manifold, the pair it found at the last step
  std::vector<Event> _events;
  std::vector<Contact> _eventContacts;
  float _dampingStep = -1;
};

// The collision world of a PhysicsWorld, for benchmarks that compare with raw Bullet calls.
btCollisionWorld* BulletWorld(PhysicsWorld& world);

}  // namespace detail
}  // namespace drovanel
