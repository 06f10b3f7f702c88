/*
 * Gives a World one simulation that follows its transforms and reports touching colliders to
 * receiver components. PhysicsWorld is the outer face, found through a registry, and PhysicsScene
 * does the work behind it on a Bullet world. Colliders and bodies enter as proxies, and a watcher
 * lists a transform when it changes. SyncTransforms carries those changes into Bullet; Step then
 * simulates, writes moved bodies back and turns contact manifolds into enter, stay and exit
 * events. Receivers may change the scene while they are called, so events and contacts are copied
 * out before the first call and colliders are looked up again by id afterwards.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <set>
#include <span>
#include <typeinfo>

#include "platform/log/Console.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/IPhysicsReceiver.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

// Contacts closer than this count as touching for collision calls (a resting body hovers
// within it); trigger calls need a real overlap.
constexpr float CONTACT_OFFSET = 0.01f;

// Keyed by the world's address, so an entry has to go before that address can be used by another
// world; the PhysicsWorld destructor takes care of that. The map is a function-local static, built
// at its first use.
std::unordered_map<const World*, PhysicsWorld*>& Registry() {
  static std::unordered_map<const World*, PhysicsWorld*> registry;
  return registry;
}

// Holds a world's physics on a hidden object kept across scenes; the physics goes with it.
class PhysicsWorldHost : public Component {
 public:
  // The physics goes at OnDestroy or here, whichever runs first; resetting an empty pointer a
  // second time does nothing.
  ~PhysicsWorldHost() override { physics.reset(); }
  std::unique_ptr<PhysicsWorld> physics;

 protected:
  void OnDestroy() override { physics.reset(); }
};

}  // namespace

// ---- PhysicsWorld ----

PhysicsWorld& PhysicsWorld::Of(World& world) {
  // Makes the physics at the first request and answers the registered one after that. The
  // PhysicsWorld constructor enters itself in the registry, so a later Find for the same world
  // succeeds without any work here.
  if (PhysicsWorld* found = Find(world)) return *found;
  GameObject& host = world.CreateObject("[Physics]");
  world.KeepAcrossScenes(host);
  auto& holder = host.AddComponent<PhysicsWorldHost>();
  holder.physics.reset(new PhysicsWorld(world));
  return *holder.physics;
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
  auto& registry = Registry();
  auto it = registry.find(&world);
  return it == registry.end() ? nullptr : it->second;
}

PhysicsWorld::PhysicsWorld(World& world) : _scene(std::make_unique<detail::PhysicsScene>(*this, world)) {
  Registry()[&world] = this;
}

PhysicsWorld::~PhysicsWorld() {
  // The world's address is read through the scene, so the registry entry has to be erased before
  // the scene is reset.
  Registry().erase(&_scene->GetWorld());
  _scene.reset();
}

World& PhysicsWorld::GetWorld() const { return _scene->GetWorld(); }
Vector3 PhysicsWorld::Gravity() const { return _scene->gravity; }

// Bodies carry a gravity of their own (ApplyBodySettings turns the world's off for them), so
// setting it on the Bullet world does not reach them. Going through ApplyBodySettings hands the
// new value to the bodies that use gravity, and wakes the simulated ones so that a sleeping body
// feels the change. A value that is not finite changes nothing.
void PhysicsWorld::SetGravity(const Vector3& gravity) {
  if (!detail::Finite(gravity)) {
    detail::LogOnce(_scene.get(), "Physics: a gravity that is not a finite number was refused");
    return;
  }
  _scene->gravity = gravity;
  _scene->Bullet()->setGravity(detail::ToBt(gravity));
  for (Rigidbody* r : GetWorld().FindObjectsOfType<Rigidbody>(true))
    if (detail::BodyProxy* b = detail::PhysicsAccess::Proxy(*r)) _scene->ApplyBodySettings(*b);
}

bool PhysicsWorld::QueriesHitTriggers() const { return _scene->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { _scene->queriesHitTriggers = hit; }

// The bounds check matters beyond the message: SetLayersCollide shifts by the layer number and
// indexes an array of 32 with it, without checking again.
void PhysicsWorld::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= LayerMask::LAYER_COUNT || layer2 < 0 || layer2 >= LayerMask::LAYER_COUNT) {
    detail::LogOnce(_scene.get(), "Physics: IgnoreLayerCollision was given a layer outside 0..31; nothing changed");
    return;
  }
  _scene->SetLayersCollide(layer1, layer2, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const {
  // LayersCollide answers false for a layer outside 0..31, so such a layer reads as ignored here:
  // asking about layers 40 and 2 gives true.
  return !_scene->LayersCollide(layer1, layer2);
}

void PhysicsWorld::SyncTransforms() { _scene->SyncTransforms(); }

namespace detail {

// ---- small helpers ----

std::string Describe(const Component& c) {
  int status = 0;
  // The demangled name is allocated with malloc and belongs to the caller, hence the free once it
  // has been copied into a string. When demangling fails, the raw type name serves instead.
  char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  std::string type = status == 0 && name ? name : typeid(c).name();
  std::free(name);
  // Keeps what follows the last scope mark: "drovanel::BoxCollider" becomes "BoxCollider".
  if (auto pos = type.rfind("::"); pos != std::string::npos) type = type.substr(pos + 2);
  return type + " on \"" + c.Name() + "\"";
}

void LogOnce(PhysicsScene* scene, const std::string& text) {
  static std::set<std::string> withoutScene;
  // insert tells whether the text was new, so the set is both the memory and the test. With a
  // scene the memory ends with that scene; without one it lasts for the whole run. Texts naming
  // different components count as different messages.
  const bool first = scene ? scene->logged.insert(text).second : withoutScene.insert(text).second;
  if (first) Console::Write(Console::Level::Warning, text);
}

Pose WorldPoseThroughParents(const Transform& t) { return Pose{t.Position(), t.Rotation(), t.LossyScale()}; }

ColliderProxy*& PhysicsAccess::Proxy(Collider& c) { return c._proxy; }
BodyProxy*& PhysicsAccess::Proxy(Rigidbody& r) { return r._proxy; }
bool PhysicsAccess::BuildShape(const Collider& c, ShapeBuild& out, const Vector3& scale, std::string& problem) {
  return c.BuildShape(out, scale, problem);
}
bool PhysicsAccess::IsController(const Collider& c) { return dynamic_cast<const CharacterController*>(&c) != nullptr; }
CharacterController* PhysicsAccess::AsController(Collider& c) { return dynamic_cast<CharacterController*>(&c); }

btCollisionWorld* BulletWorld(PhysicsWorld& world) { return world.Scene().Bullet(); }

// ---- broadphase filter ----

// Decides which pairs the simulation looks at: pairs with a simulated body, and triggers with
// something that moves; layers that collide; not the parts of one body; not ignored pairs.
struct PhysicsScene::OwnFilter : btOverlapFilterCallback {
  explicit OwnFilter(const PhysicsScene& s) : scene(s) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both directions must agree: each object's layer bit has to be in the other's mask.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int ka = a->getUserIndex(), kb = b->getUserIndex();
    // Without a simulated body, a pair is worth looking at only when it has a trigger and
    // something that moves. A static box (1) and a kinematic body (4) are dropped. A trigger
    // riding with a body (2 | 4 = 6) counts as trigger and mover at once, so it meets a plain
    // static box. Two static objects are dropped even when one is a trigger.
    if (!((ka | kb) & KIND_DYNAMIC)) {
      const bool trigger = ((ka | kb) & KIND_TRIGGER) != 0;
      const bool mover = ((ka & KIND_MOVER) | (kb & KIND_MOVER)) != 0;
      if (!trigger || !mover) return false;
    }
    const ObjectTag* ta = TagOf(a);
    const ObjectTag* tb = TagOf(b);
    if (!ta || !tb) return false;
    // A body's object names the body in its tag, while a riding trigger names its collider, which
    // in turn knows the body. Resolving both forms lets the comparison below drop a trigger
    // against the very body it rides on.
    const BodyProxy* ba = ta->body ? ta->body : ta->collider ? ta->collider->body : nullptr;
    const BodyProxy* bb = tb->body ? tb->body : tb->collider ? tb->collider->body : nullptr;
    if (ba && ba == bb) return false;
    // The cheap question of whether there are ignored pairs comes first, so that with none set no
    // ids are hashed for this test.
    if (scene.HasIgnoredPairs() && scene.Ignored(*ta, *tb)) return false;
    return true;
  }
  const PhysicsScene& scene;
};

// A copied contact that no longer points into Bullet, so it outlasts changes receivers make to the
// world. It is stored from the first collider's point of view; Dispatch turns it round for the
// second.
struct PhysicsScene::Contact {
  Vector3 onFirst{0};   // the touching point on the surface of the pair's first collider
  Vector3 onSecond{0};  // and on the second's
  Vector3 normal{0};    // towards the pair's first collider
  float separation = 0;
  float impulse = 0;
};

// What is remembered of a pair in touch from one step to the next. The ids are what lasts; the
// proxy pointers are refreshed when a step first sees the pair and may dangle after that, so they
// are read only for a pair seen at the current step.
struct PhysicsScene::PairState {
  PairKey key;  // empty once the pair changed kind (it ends at this step)
  ObjectId a, b;
  bool trigger = false;
  bool seen = false;          // in touch at this step
  uint32_t contactCount = 0;  // this step's contacts,
  uint32_t firstContact = 0;  // and where they start among the events' contacts
  // When seen, the two colliders as this step found them (a's, then b's): good until the first
  // receiver is called.
  ColliderProxy* proxyA = nullptr;
  ColliderProxy* proxyB = nullptr;
};

// A touching point of this step, read into a contact only when some receiver will hear of it.
struct PhysicsScene::FoundPoint {
  const btManifoldPoint* point;  // good until the first receiver is called
  uint32_t pair;                 // its pair's place; then its contact's place
  bool flip;                     // the pair's first collider is the manifold's second object
};

// One call to make for a pair. The order of Kind is relied on: Dispatch uses its number to index
// the tables of names and methods, so Enter, Stay and Exit must stay 0, 1 and 2.
struct PhysicsScene::Event {
  enum class Kind : uint8_t { Enter, Stay, Exit };
  Kind kind;
  bool trigger;
  ObjectId a, b;
  uint32_t firstContact = 0, contactCount = 0;
  ColliderProxy* proxyA = nullptr;  // as in PairState; null for an exit
  ColliderProxy* proxyB = nullptr;
};

// ---- pair table ----

void PairTable::Clear(size_t expected) {
  // The size is a power of two, since SlotOf wraps with a mask, and at least twice the expected
  // pairs. For 20 pairs it goes 16, 32, 64 and stops, as 64 is not below 40. A table that already
  // has 64 to 512 slots is then wiped in place instead of being allocated again.
  size_t want = 16;
  while (want < expected * 2) want <<= 1;
  // Keeps its storage unless it grew far beyond what is in touch now.
  if (_slots.size() < want || _slots.size() > want * 8)
    _slots.assign(want, Slot{});
  else
    std::fill(_slots.begin(), _slots.end(), Slot{});
  _used = 0;
}

// Linear probing: starts at the hash and walks on until it meets the key or a free slot. The walk
// ends because Set keeps at least half of the slots free. The table must have slots when this is
// called: with none, the mask would wrap round to a huge number.
size_t PairTable::SlotOf(const PairKey& key) const {
  const size_t mask = _slots.size() - 1;
  size_t i = PairKeyHash()(key) & mask;
  while (_slots[i].key != PairKey{} && _slots[i].key != key) i = (i + 1) & mask;
  return i;
}

uint32_t* PairTable::Find(const PairKey& key) {
  if (_slots.empty()) return nullptr;
  Slot& slot = _slots[SlotOf(key)];
  return slot.key == key ? &slot.place : nullptr;
}

void PairTable::Set(const PairKey& key, uint32_t place) {
  // Grows before the table would be more than half full. With 16 slots the eighth pair still fits
  // (16 is not above 16); the ninth makes 18 and doubles the table to 32. The check runs before
  // the key is looked up, so setting a key already present may grow the table too.
  if ((_used + 1) * 2 > _slots.size()) Grow();
  Slot& slot = _slots[SlotOf(key)];
  if (slot.key != key) {
    slot.key = key;
    ++_used;
  }
  slot.place = place;
}

// Keys have to be placed anew because the mask, and with it their slot, changes with the size. Set
// counts them again from zero. It does not grow the table in turn, since the old keys fill at most
// a quarter of the doubled one.
void PairTable::Grow() {
  std::vector<Slot> old = std::move(_slots);
  _slots.assign(std::max<size_t>(16, old.size() * 2), Slot{});
  _used = 0;
  for (const Slot& s : old)
    if (s.key != PairKey{}) Set(s.key, s.place);
}

// ---- transform links ----

void TransformLink::OnTransformChanged(Transform&) {
  // Several changes between two steps cost one entry: once listed, further calls return at once.
  // SyncTransforms clears the mark when it takes the list over.
  if (listed == NOT_LISTED) scene->List(*this);
}

// ---- PhysicsScene ----

PhysicsScene::PhysicsScene(PhysicsWorld& owner, World& world) : _owner(owner), _world(world) {
  _filter = std::make_unique<OwnFilter>(*this);
  _config = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _dynamics =
      std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
  // Takes the scene's default gravity; SetGravity changes both this and the scene's own value
  // together.
  _dynamics->setGravity(ToBt(gravity));
  // Static objects keep their boxes until they move; only moving ones are refreshed each step.
  _dynamics->setForceUpdateAllAabbs(false);
  _dynamics->getPairCache()->setOverlapFilterCallback(_filter.get());
  // A copy of the table as it is now. Later changes for this world go through SetLayersCollide and
  // stay in this scene.
  _collides = LayerTable::Current().collides;
  // Step reads no transform to move things, so what game code has moved reaches Bullet through
  // SyncTransforms alone. Having the two in separate phases puts the fixed step's own changes into
  // the simulation that follows.
  _syncHook = world.AddFrameHook(World::FramePhase::FixedStep, [this] { SyncTransforms(); });
  _stepHook =
      world.AddFrameHook(World::FramePhase::AfterFixedStep, [this] { Step(_world.GetClock().FixedDeltaTime()); });
}

PhysicsScene::~PhysicsScene() {
  // The hooks hold a plain pointer to this scene, so they go first: a phase run after this would
  // otherwise call into a destroyed object.
  _world.RemoveFrameHook(_syncHook);
  _world.RemoveFrameHook(_stepHook);
  DetachAll();
}

// Objects leave the Bullet world before anything is freed, since it holds plain pointers to them.
// Components then lose their proxy pointers and transforms their watcher, so a later
// RemoveCollider or RemoveBody finds nothing and returns. Bodies are deleted before colliders
// because a body's shape may belong to one of its colliders. Remembered pairs are dropped without
// exit calls.
void PhysicsScene::DetachAll() {
  for (BodyProxy* b : _bodies) {
    if (b->inWorld) _dynamics->removeRigidBody(b->body.get());
    PhysicsAccess::Proxy(*b->rigidbody) = nullptr;
  }
  for (ColliderProxy* p : _colliders) {
    if (p->object) _dynamics->removeCollisionObject(p->object.get());
    PhysicsAccess::Proxy(*p->collider) = nullptr;
  }
  for (auto& entry : _links) entry.second->transform->SetWatcher(nullptr);
  for (BodyProxy* b : _bodies) delete b;
  for (ColliderProxy* p : _colliders) delete p;
  _bodies.clear();
  _colliders.clear();
  _links.clear();
  _moved.clear();
  _syncing.clear();
  _pairs.clear();
  _pairIndex.Clear(0);
}

// The index stored here is what lets Forget remove the proxy without searching the list.
void PhysicsScene::Remember(ColliderProxy* p) {
  p->index = _colliders.size();
  _colliders.push_back(p);
  TransformLink& link = LinkOf(*p->transform);
  link.colliders.push_back(p);
  p->link = &link;
}

// Swaps the last proxy into the gap, so removal costs the same whatever the number of colliders,
// but the order of the list is not kept. When the proxy is itself the last, it is written over
// itself and then popped.
void PhysicsScene::Forget(ColliderProxy* p) {
  const size_t i = p->index;
  ColliderProxy* last = _colliders.back();
  _colliders[i] = last;
  last->index = i;
  _colliders.pop_back();
  std::erase(p->link->colliders, p);
  // This may destroy the link, so the proxy's pointer to it is cleared right after and must not be
  // used in between.
  Unlink(*p->link);
  p->link = nullptr;
}

// A transform gets one link, shared by the colliders and the body on it. The link lives behind a
// unique_ptr, so its address holds when the map grows; the watcher and the proxies rely on that.
TransformLink& PhysicsScene::LinkOf(Transform& t) {
  std::unique_ptr<TransformLink>& link = _links[&t];
  if (!link) {
    link = std::make_unique<TransformLink>();
    link->scene = this;
    link->transform = &t;
    t.SetWatcher(link.get());
  }
  return *link;
}

void PhysicsScene::Unlink(TransformLink& link) {
  // The link stays while a collider or the body still needs it, so callers take themselves off it
  // first and then call this.
  if (!link.colliders.empty() || link.body) return;
  if (link.listed != TransformLink::NOT_LISTED) {
    // Out of the list of moved transforms, so the next step finds nothing of it.
    TransformLink* last = _moved.back();
    _moved[link.listed] = last;
    last->listed = link.listed;
    _moved.pop_back();
  }
  link.transform->SetWatcher(nullptr);
  // The link is destroyed by this line; the reference passed in is dead afterwards.
  _links.erase(link.transform);
}

void PhysicsScene::List(TransformLink& link) {
  link.listed = _moved.size();
  _moved.push_back(&link);
}

// Carries position and rotation but no scale: shapes are built at the object's scale already, and
// their offsets are in scaled units.
btTransform PhysicsScene::ObjectFrame(const Pose& pose) const {
  return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

btTransform PhysicsScene::ShapeWorldTransform(const ColliderProxy& p) const {
  if (p.object) return p.object->getWorldTransform();
  // The body's Bullet transform sits at its centre of mass. The inverse leads back to the object's
  // frame, and the offset from there to this part. For a body of one part the two cancel out, as
  // its centre of mass is that part's offset.
  if (p.body) return p.body->body->getWorldTransform() * p.body->centerOfMass.inverse() * p.build.offset;
  return ObjectFrame(p.pose) * p.build.offset;
}

void PhysicsScene::AddCollider(Collider& c) {
  // A collider with a proxy is already in the world, so adding it twice changes nothing.
  if (PhysicsAccess::Proxy(c)) return;
  const Pose pose = WorldPose(c.GetTransform());
  ShapeBuild build;
  std::string problem;
  bool ok = false;
  if (!Finite(pose.position) || !Finite(pose.rotation) || !Finite(pose.scale))
    problem = "sits at a position, rotation or scale that is not a finite number";
  else
    ok = PhysicsAccess::BuildShape(c, build, pose.scale, problem);
  if (!ok) {
    // A collider still waiting for its shape (a mesh or grid not given yet) says nothing.
    if (!problem.empty()) LogOnce(this, Describe(c) + " " + problem + "; it takes no part in physics");
    return;
  }
  // The scene owns the proxy through a plain pointer in its list; RemoveCollider and DetachAll are
  // where it is deleted. The tag has to point back at the proxy before a Bullet object is given
  // the tag's address.
  auto* p = new ColliderProxy;
  p->scene = this;
  p->collider = &c;
  p->gameObject = &c.Object();
  p->transform = &c.GetTransform();
  p->id = c.Id();
  p->build = std::move(build);
  p->tag.collider = p;
  p->controller = PhysicsAccess::IsController(c);
  p->layer = c.Object().Layer();
  p->pose = pose;
  PhysicsAccess::Proxy(c) = p;
  Remember(p);

  // There are three outcomes. A solid collider on an object with a body becomes part of the body's
  // shape and gets no Bullet object. A trigger there gets its own object and rides along. Without
  // a body, or for a controller, it stands on its own. A Rigidbody that is not in the world yet
  // counts as none; AddBody collects the collider later.
  BodyProxy* body = nullptr;
  if (!p->controller)
    if (Rigidbody* r = c.Object().GetComponent<Rigidbody>()) body = PhysicsAccess::Proxy(*r);
  if (body && !c.IsTrigger()) {
    p->body = body;
    body->parts.push_back(p);
    RebuildBody(*body);
    return;
  }
  if (body) {
    p->body = body;
    body->triggers.push_back(p);
  }
  AttachOwnObject(*p);
}

void PhysicsScene::RemoveCollider(Collider& c) {
  ColliderProxy* p = PhysicsAccess::Proxy(c);
  if (!p) return;
  // The body is rebuilt while the proxy still exists: until then its Bullet shape is, or contains,
  // the shape this proxy owns. Removing a riding trigger changes no shape and needs no rebuild.
  if (BodyProxy* body = p->body) {
    std::erase(body->triggers, p);
    const bool part = std::find(body->parts.begin(), body->parts.end(), p) != body->parts.end();
    std::erase(body->parts, p);
    if (part) RebuildBody(*body);
  }
  DetachOwnObject(*p);
  // Pairs that hold this collider are left in the list by id. They are not seen at the next step
  // and so end there.
  Forget(p);
  PhysicsAccess::Proxy(c) = nullptr;
  delete p;
}

// Gives a collider a Bullet object of its own. p.body must be settled before the call, since it
// decides between a riding trigger and a static object, and the kind stored in the user index is
// what the broadphase filter and the wake-up logic go by. A controller is not treated as a trigger
// whatever its setting.
void PhysicsScene::AttachOwnObject(ColliderProxy& p) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(p.build.shape.get());
  object->setUserPointer(&p.tag);
  int kind = 0;
  int flags = object->getCollisionFlags();
  const bool trigger = p.collider->IsTrigger() && !p.controller;
  if (p.controller) {
    kind = KIND_CONTROLLER;
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else if (p.body) {
    // A trigger riding with a body: moved by hand after each step.
    kind = KIND_TRIGGER | KIND_KINEMATIC;
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
  } else {
    kind = KIND_STATIC | (trigger ? KIND_TRIGGER : 0);
    flags |= btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  }
  object->setCollisionFlags(flags);
  object->setUserIndex(kind);
  p.object = std::move(object);
  // Placed before it is added: adding computes the broadphase box from the transform, and an
  // object added first would enter at the origin.
  PlaceOwnObject(p);
  _dynamics->addCollisionObject(p.object.get(), LayerMask::Bit(p.layer), static_cast<int>(LayerMaskOf(p.layer)));
  if (kind & KIND_STATIC) {
    // Static objects rest: their boxes are refreshed only when they move.
    p.object->forceActivationState(ISLAND_SLEEPING);
    btVector3 lo, hi;
    p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), lo, hi);
    WakeAround(lo, hi);
  } else {
    // Moving objects must stay active. Static boxes are not refreshed by the step, and an object
    // that fell asleep would be passed over in the same way.
    p.object->forceActivationState(DISABLE_DEACTIVATION);
  }
}

void PhysicsScene::DetachOwnObject(ColliderProxy& p) {
  if (!p.object) return;
  // The box has to be read while the object exists. The waking waits until the object is gone, so
  // that woken bodies no longer find it.
  btVector3 lo, hi;
  p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), lo, hi);
  const bool wasStatic = (p.object->getUserIndex() & KIND_STATIC) != 0;
  _dynamics->removeCollisionObject(p.object.get());
  p.object.reset();
  // Bodies resting on it must notice that it is gone.
  if (wasStatic) WakeAround(lo, hi);
}

void PhysicsScene::PlaceOwnObject(ColliderProxy& p) {
  btTransform t;
  if (p.controller) {
    // A controller stays upright whatever its object's rotation.
    t.setIdentity();
    // The rotation still swings the capsule's centre about the object, but does not tilt the
    // capsule. With a centre at (0, 1, 0) and the object turned 90 degrees about z, the centre
    // lies at (-1, 0, 0) from the object and the capsule stands upright there.
    t.setOrigin(ToBt(p.pose.position + p.pose.rotation * FromBt(p.build.offset.getOrigin())));
  } else {
    t = ObjectFrame(p.pose) * p.build.offset;
  }
  p.object->setWorldTransform(t);
  p.object->setInterpolationWorldTransform(t);
  // Before the object is added it has no broadphase handle, and so no box to refresh.
  if (p.object->getBroadphaseHandle()) _dynamics->updateSingleAabb(p.object.get());
}

void PhysicsScene::PlaceAtTransform(ColliderProxy& p) {
  p.pose = WorldPose(p.collider->GetTransform());
  if (p.object) PlaceOwnObject(p);
}

void PhysicsScene::WakeAround(const btVector3& lo, const btVector3& hi) {
  // Sleeping bodies rest with a small gap or overlap, so the box is widened by 0.05 on each side
  // to catch those just touching it. Bodies outside the world and kinematic ones are passed over.
  const btVector3 margin(0.05f, 0.05f, 0.05f);
  for (BodyProxy* b : _bodies) {
    if (!b->inWorld || b->rigidbody->IsKinematic()) continue;
    btVector3 blo, bhi;
    b->body->getAabb(blo, bhi);
    if (TestAabbAgainstAabb2(lo - margin, hi + margin, blo, bhi)) b->body->activate(true);
  }
}

void PhysicsScene::AddBody(Rigidbody& r) {
  if (PhysicsAccess::Proxy(r)) return;
  const Pose pose = WorldPose(r.GetTransform());
  if (!Finite(pose.position) || !Finite(pose.rotation) || !Finite(pose.scale)) {
    LogOnce(this,
            Describe(r) + " sits at a position, rotation or scale that is not a finite number; it is not simulated");
    return;
  }
  auto* b = new BodyProxy;
  b->scene = this;
  b->rigidbody = &r;
  b->id = r.Id();
  b->tag.body = b;
  b->layer = r.Object().Layer();
  b->pose = pose;
  // A body must have some shape when it is made. This empty one, like the mass and inertia of 1
  // below, stands in until RebuildBody at the end sets the real values.
  b->ownShape = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->ownShape.get(), btVector3(1, 1, 1));
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(&b->tag);
  b->body->setLinearVelocity(ToBt(r.Velocity()));
  b->body->setAngularVelocity(ToBt(r.AngularVelocity()));
  b->index = _bodies.size();
  _bodies.push_back(b);
  b->link = &LinkOf(r.GetTransform());
  b->link->body = b;
  PhysicsAccess::Proxy(r) = b;
  // The object's colliders that are already in the world join the body.
  for (Collider* c : r.Object().GetComponents<Collider>()) {
    ColliderProxy* p = PhysicsAccess::Proxy(*c);
    // Controllers keep their own object even beside a body, and a collider that already has a body
    // is not taken twice.
    if (!p || p->controller || p->body) continue;
    // Its static object goes before p->body is set. For a trigger a new object follows, because
    // AttachOwnObject now sees the body and makes the riding, kinematic kind.
    DetachOwnObject(*p);
    p->body = b;
    if (c->IsTrigger()) {
      b->triggers.push_back(p);
      AttachOwnObject(*p);
    } else {
      b->parts.push_back(p);
    }
  }
  RebuildBody(*b);
}

void PhysicsScene::RemoveBody(Rigidbody& r) {
  BodyProxy* b = PhysicsAccess::Proxy(r);
  if (!b) return;
  if (b->inWorld) _dynamics->removeRigidBody(b->body.get());
  // This body is still in the list while its colliders are attached again, and those calls wake
  // bodies around them. The cleared flag makes WakeAround pass over it.
  b->inWorld = false;
  PhysicsAccess::Proxy(r) = nullptr;
  // Its colliders stay behind as static ones.
  const auto parts = b->parts;
  const auto triggers = b->triggers;
  for (ColliderProxy* p : parts) {
    p->body = nullptr;
    // The pose of a part is not kept up to date while it moves with a body, so it is read afresh
    // before the collider gets an object of its own.
    p->pose = WorldPose(p->collider->GetTransform());
    AttachOwnObject(*p);
  }
  for (ColliderProxy* p : triggers) {
    DetachOwnObject(*p);
    p->body = nullptr;
    p->pose = WorldPose(p->collider->GetTransform());
    AttachOwnObject(*p);
  }
  BodyProxy* last = _bodies.back();
  _bodies[b->index] = last;
  last->index = b->index;
  _bodies.pop_back();
  b->link->body = nullptr;
  // The link survives this when colliders remain on the same transform.
  Unlink(*b->link);
  delete b;
}

// Puts the body together again from its parts: chooses the shapes, finds the centre of mass, and
// enters the world anew. The body is taken out first because its shape, flags and filter bits are
// read when it is added. Call this whenever the parts or their shapes change, since the Bullet
// body holds plain pointers to shapes its colliders own.
void PhysicsScene::RebuildBody(BodyProxy& b) {
  if (b.inWorld) _dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
  const Rigidbody& r = *b.rigidbody;
  const bool dynamic = !r.IsKinematic();
  b.shapeParts.clear();
  for (ColliderProxy* p : b.parts) {
    if (dynamic && p->build.concave) {
      LogOnce(this, Describe(*p->collider) +
                        " is a triangle mesh or a height field; a simulated body cannot use it "
                        "(make the mesh convex or the body kinematic), so it is left out");
      continue;
    }
    b.shapeParts.push_back(p);
  }
  b.tag.soleShape = b.shapeParts.size() == 1 ? b.shapeParts.front() : nullptr;
  btCollisionShape* shape = nullptr;
  btTransform com = btTransform::getIdentity();
  std::unique_ptr<btCollisionShape> own;
  // One part is used directly, with the body's frame laid on the shape's frame, which spares a
  // compound around it.
  if (b.shapeParts.size() == 1) {
    shape = b.shapeParts[0]->build.shape.get();
    com = b.shapeParts[0]->build.offset;
  } else if (b.shapeParts.empty()) {
    own = std::make_unique<btEmptyShape>();
    shape = own.get();
  } else {
    // The centre of mass lies amid the parts, each weighed by its volume.
    btVector3 centre(0, 0, 0);
    float total = 0;
    for (ColliderProxy* p : b.shapeParts) {
      // The floor keeps the total above zero when parts report no volume. As an example, volumes 3
      // and 1 at x = 0 and x = 4 give a centre at x = 1; the children are then added at x = -1 and
      // x = 3 from it. Adding them in shapeParts order is a rule: ProxyOf turns a child index
      // straight into a place in that list.
      const float w = std::max(p->build.volume, 1e-6f);
      centre += p->build.offset.getOrigin() * w;
      total += w;
    }
    com.setOrigin(centre / total);
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.shapeParts.size()));
    for (ColliderProxy* p : b.shapeParts)
      compound->addChildShape(com.inverse() * p->build.offset, p->build.shape.get());
    shape = compound.get();
    own = std::move(compound);
  }
  b.centerOfMass = com;
  // The body is pointed at its new shape before the next line frees the old one.
  b.body->setCollisionShape(shape);
  b.ownShape = std::move(own);
  // Settings come after the shape, as the inertia is worked out from it, and before the body is
  // added, as the world sorts bodies by their static or kinematic flags.
  ApplyBodySettings(b);
  PlaceBody(b);
  _dynamics->addRigidBody(b.body.get(), LayerMask::Bit(b.layer), static_cast<int>(LayerMaskOf(b.layer)));
  b.inWorld = true;
  if (dynamic) {
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->setDeactivationTime(0);
  } else {
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  }
  SyncTriggersOf(b);
}

void PhysicsScene::ApplyBodySettings(BodyProxy& b) {
  const Rigidbody& r = *b.rigidbody;
  const bool dynamic = !r.IsKinematic();
  btRigidBody& body = *b.body;
  // The flags are taken before setMassProps and written back after it: a mass of 0 makes Bullet
  // mark the body static, and that mark must not replace the kinematic one.
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  btVector3 inertia(0, 0, 0);
  if (dynamic) {
    const float mass = r.Mass();
    if (b.shapeParts.empty()) {
      // An empty shape has no inertia to offer, so a cube with sides of 1 is assumed: mass x (1 +
      // 1) / 12, which is mass / 6. A mass of 3 gives 0.5 about each axis.
      inertia = btVector3(1, 1, 1) * (mass / 6.f);  // a unit cube
    } else {
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    body.setMassProps(mass, inertia);
  } else {
    body.setMassProps(0, inertia);
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  body.setCollisionFlags(flags);
  body.setUserIndex(dynamic ? KIND_DYNAMIC : KIND_KINEMATIC);
  body.updateInertiaTensor();
  // Without this flag, adding the body to the world or setting the world's gravity would replace
  // the body's own, and UseGravity would have no effect. The gravity is set after the mass because
  // Bullet stores it as a force, the acceleration times the mass.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(r.UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
  // Drag slows a body by 1 / (1 + step x drag) each step; Bullet's damping takes the per-second form.
  const float dt = _world.GetClock().FixedDeltaTime();
  // Bullet multiplies a velocity by (1 - damping) to the power of the step each step, so this
  // solves for the damping that leaves 1 / (1 + step x drag). With a step of 0.02 and a drag of 5,
  // one step keeps 1 / 1.1, about 0.909; the damping is 1 - 1.1^-50, about 0.9915. A step or drag
  // that is not positive gives no damping.
  auto damping = [dt](float drag) {
    if (!(dt > 0) || drag <= 0) return 0.f;
    return std::clamp(1.f - std::pow(1.f + dt * drag, -1.f / dt), 0.f, 1.f);
  };
  body.setDamping(damping(r.Drag()), damping(r.AngularDrag()));
  if (b.inWorld && dynamic) body.activate(true);
}

// Sets the interpolation transform as well, which makes this a jump: Bullet derives a kinematic
// body's velocity from the difference between the two transforms, and here there is none. SyncBody
// leaves the interpolation transform alone when a kinematic body is meant to push things on its
// way.
void PhysicsScene::PlaceBody(BodyProxy& b) {
  const btTransform t = ObjectFrame(b.pose) * b.centerOfMass;
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  if (b.body->getBroadphaseHandle()) _dynamics->updateSingleAabb(b.body.get());
}

// Riding triggers have objects of their own that Bullet does not move, so whatever changes the
// body's pose has to call this.
void PhysicsScene::SyncTriggersOf(BodyProxy& b) {
  for (ColliderProxy* p : b.triggers) {
    p->pose = b.pose;
    if (p->object) PlaceOwnObject(*p);
  }
}

void PhysicsScene::Refilter(ColliderProxy& p) {
  // A part has no object of its own, so its body is refreshed instead, with the body's layer.
  // Something not in the broadphase yet is skipped; it gets its filter bits when it is added.
  btCollisionObject* object = p.object ? p.object.get() : p.body ? p.body->body.get() : nullptr;
  if (!object || !object->getBroadphaseHandle()) return;
  const int layer = p.object ? p.layer : p.body->layer;
  object->getBroadphaseHandle()->m_collisionFilterGroup = LayerMask::Bit(layer);
  object->getBroadphaseHandle()->m_collisionFilterMask = static_cast<int>(LayerMaskOf(layer));
  // This makes a new broadphase entry with the group and mask read from the old one, so both have
  // to be written to the old handle first. The cached pairs are dropped with it and go through the
  // filter again.
  _dynamics->refreshBroadphaseProxy(object);
  // A sleeping body would not react to having lost or gained something to rest on, so it is woken.
  if (btRigidBody* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject()) body->activate(true);
}

void PhysicsScene::SetLayersCollide(int a, int b, bool collide) {
  // Both directions are stored, so the table stays symmetric: for layers 3 and 5, bit 5 changes in
  // row 3 and bit 3 in row 5. Both numbers must be in 0..31.
  const uint32_t bitA = 1u << static_cast<uint32_t>(a), bitB = 1u << static_cast<uint32_t>(b);
  if (collide) {
    _collides[static_cast<size_t>(a)] |= bitB;
    _collides[static_cast<size_t>(b)] |= bitA;
  } else {
    _collides[static_cast<size_t>(a)] &= ~bitB;
    _collides[static_cast<size_t>(b)] &= ~bitA;
  }
  for (ColliderProxy* p : _colliders)
    if (p->object && (p->layer == a || p->layer == b)) Refilter(*p);
  // Refilter takes a collider, so a body is reached through its first part; one call covers the
  // whole body.
  for (BodyProxy* body : _bodies)
    if (body->inWorld && (body->layer == a || body->layer == b) && !body->parts.empty()) Refilter(*body->parts.front());
}

bool PhysicsScene::Ignored(const ObjectTag& a, const ObjectTag& b) const {
  // Runs the question over the colliders of one object and stops at the first that fails. Bullet
  // pairs a compound as a whole, so for a body of parts P and Q against a collider X, both P-X and
  // Q-X must be set to ignore before the pair is dropped. A body with no shape parts answers
  // false, so that "nothing fails" is not taken for "ignored".
  auto each = [](const ObjectTag& t, auto&& f) {
    if (t.collider) return f(t.collider->id);
    if (!t.body || t.body->shapeParts.empty()) return false;
    for (const ColliderProxy* p : t.body->shapeParts)
      if (!f(p->id)) return false;
    return true;
  };
  return each(a, [&](ObjectId x) { return each(b, [&](ObjectId y) { return IgnoredPair(x, y); }); });
}

void PhysicsScene::SetIgnored(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  // Pairs are stored by id, not by proxy, so they can be set for colliders outside the physics
  // world and hold when these enter it.
  const PairKey key = MakePair(a.Id(), b.Id());
  if (ignore)
    _ignored.insert(key);
  else
    _ignored.erase(key);
  for (Collider* c : {&a, &b})
    if (ColliderProxy* p = PhysicsAccess::Proxy(*c)) Refilter(*p);
}

void PhysicsScene::ForgetIgnored(ObjectId collider) {
  if (_ignored.empty()) return;
  const uint64_t key = Key(collider);
  std::erase_if(_ignored, [key](const PairKey& k) { return k.a == key || k.b == key; });
}

ColliderProxy* PhysicsScene::ProxyOf(const btCollisionObject* object, int childIndex) {
  const ObjectTag* t = object ? TagOf(object) : nullptr;
  if (!t) return nullptr;
  if (t->collider) return t->collider;
  // Answered before the index is looked at: for a single mesh the index Bullet passes is a
  // triangle's number, not a child's. For a compound the index picks the part, and one out of
  // range, such as -1, falls back to the first.
  if (t->soleShape) return t->soleShape;
  if (!t->body || t->body->shapeParts.empty()) return nullptr;
  const auto& parts = t->body->shapeParts;
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < parts.size()) return parts[static_cast<size_t>(childIndex)];
  return parts.front();
}

Collider* PhysicsScene::ColliderOf(const btCollisionObject* object, int childIndex) const {
  const ColliderProxy* p = ProxyOf(object, childIndex);
  return p ? p->collider : nullptr;
}

Rigidbody* PhysicsScene::RigidbodyOf(const btCollisionObject* object) const {
  const ObjectTag* t = object ? TagOf(object) : nullptr;
  if (!t) return nullptr;
  if (t->body) return t->body->rigidbody;
  // A riding trigger has an object of its own but still belongs to its body.
  if (t->collider && t->collider->body) return t->collider->body->rigidbody;
  return nullptr;
}

// ---- the frame loop ----

void PhysicsScene::SyncTransforms() {
  // Only the transforms that changed since the last step (they, one above them, or their object's
  // layer), each once: resting colliders cost nothing here. Reading them changes no transform,
  // but changes told meanwhile would wait in the fresh list for the next step.
  if (_moved.empty()) return;
  // Swapping leaves an empty list that still has its storage, so a steady scene allocates nothing
  // here.
  _syncing.swap(_moved);
  // The marks are cleared before anything is read: with an old mark, a change arriving meanwhile
  // would be ignored, and Unlink would take the old place for one in the new list.
  for (TransformLink* link : _syncing) link->listed = TransformLink::NOT_LISTED;
  for (TransformLink* link : _syncing)
    for (ColliderProxy* p : link->colliders) SyncCollider(*p);
  for (TransformLink* link : _syncing)
    if (link->body) SyncBody(*link->body);
  _syncing.clear();
}

void PhysicsScene::SyncCollider(ColliderProxy& p) {
  const int layer = p.gameObject->Layer();
  if (p.object && layer != p.layer) {
    p.layer = layer;
    Refilter(p);
  }
  if (!p.object || p.body) return;  // parts and riding triggers follow their body
  const Pose pose = WorldPose(*p.transform);
  // The comparison is exact. It also filters out notices that changed nothing in the world pose,
  // such as a layer change.
  if (pose == p.pose) return;
  if (!Finite(pose.position) || !Finite(pose.rotation) || !Finite(pose.scale)) {
    LogOnce(this, Describe(*p.collider) +
                      " was moved to a position, rotation or scale that is not a finite "
                      "number; it stays where it was");
    return;
  }
  // The box at the old place is kept for the end: a static object that moves concerns bodies that
  // rested on it as well as those it arrives at. The joined box also takes in what lies between
  // the two, so a floor moved from y = 0 to y = 10 wakes bodies at both heights and in between.
  btVector3 oldLo, oldHi;
  p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), oldLo, oldHi);
  if (pose.scale != p.pose.scale) {
    ShapeBuild build;
    std::string problem;
    if (!PhysicsAccess::BuildShape(*p.collider, build, pose.scale, problem)) {
      LogOnce(this, Describe(*p.collider) + " " + problem + " at its new scale; it keeps its old shape");
    } else {
      // The object gets the new shape before the old one is destroyed by the assignment. Moving
      // the build hands over the pointer and leaves the shape where it is, so the address given
      // here stays good.
      p.object->setCollisionShape(build.shape.get());
      p.build = std::move(build);
      p.pose = pose;
      PlaceOwnObject(p);
      // Drops the pairs cached for the old shape, whose contact handling was chosen by its type.
      _dynamics->refreshBroadphaseProxy(p.object.get());
    }
  }
  // The new pose is taken even when the shape could not be rebuilt: the collider moves with its
  // old shape, and the build is not tried again until the scale changes once more.
  p.pose = pose;
  PlaceOwnObject(p);
  if (p.object->getUserIndex() & KIND_STATIC) {
    btVector3 lo, hi;
    p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), lo, hi);
    lo.setMin(oldLo);
    hi.setMax(oldHi);
    WakeAround(lo, hi);
  }
}

void PhysicsScene::SyncBody(BodyProxy& b) {
  Transform& t = b.rigidbody->GetTransform();
  const int layer = b.rigidbody->Object().Layer();
  if (layer != b.layer) {
    b.layer = layer;
    if (b.inWorld) {
      b.body->getBroadphaseHandle()->m_collisionFilterGroup = LayerMask::Bit(layer);
      b.body->getBroadphaseHandle()->m_collisionFilterMask = static_cast<int>(LayerMaskOf(layer));
      _dynamics->refreshBroadphaseProxy(b.body.get());
    }
  }
  const Pose pose = WorldPose(t);
  // This stops Step's own results from coming back as moves: writing a body's transform lists its
  // link, but Step also records the resulting pose, so the two are equal here unless someone else
  // moved the object.
  if (pose == b.pose) return;
  if (!Finite(pose.position) || !Finite(pose.rotation) || !Finite(pose.scale)) {
    LogOnce(this, Describe(*b.rigidbody) +
                      " was moved to a position, rotation or scale that is not a finite "
                      "number; it stays where it was");
    return;
  }
  const bool rescale = pose.scale != b.pose.scale;
  b.pose = pose;
  if (rescale) {
    for (ColliderProxy* p : b.parts) {
      ShapeBuild build;
      std::string problem;
      if (PhysicsAccess::BuildShape(*p->collider, build, pose.scale, problem))
        p->build = std::move(build);
      else
        LogOnce(this, Describe(*p->collider) + " " + problem + " at its new scale; it keeps its old shape");
    }
    // Needed even if just one part was rebuilt, as the body still refers to shapes replaced above.
    // The rebuild also places the body and its triggers, so nothing is left to do after it.
    RebuildBody(b);
    return;
  }
  if (b.rigidbody->IsKinematic()) {
    // The step works out the kinematic body's velocity from where it was to here.
    b.body->setWorldTransform(ObjectFrame(pose) * b.centerOfMass);
    if (b.inWorld) _dynamics->updateSingleAabb(b.body.get());
  } else {
    // A simulated body jumps to the new place and keeps its velocity; it is woken because it may
    // no longer rest on anything.
    PlaceBody(b);
    b.body->activate(true);
  }
  SyncTriggersOf(b);
}

void PhysicsScene::Step(float dt) {
  if (!(dt > 0)) return;
  // Damping depends on the step's length, so a new length means settings have to be worked out
  // again. The starting value of -1 makes this happen at the first step.
  if (dt != _dampingStep) {
    _dampingStep = dt;
    for (BodyProxy* b : _bodies) ApplyBodySettings(*b);
  }
  // With 0 as the number of substeps, Bullet takes one step of exactly dt instead of dividing time
  // into steps of its own.
  _dynamics->stepSimulation(dt, 0);
  for (BodyProxy* b : _bodies) {
    // Asleep first: resting bodies are the most, and their Bullet side was just read.
    if (!b->body->isActive() || !b->inWorld || b->rigidbody->IsKinematic()) continue;
    // From the centre of mass back to the object's origin: a body at y = 3 whose centre lies 1
    // above the origin, unrotated, puts the object at y = 2.
    const btTransform pivot = b->body->getWorldTransform() * b->centerOfMass.inverse();
    Transform& t = b->rigidbody->GetTransform();
    t.SetPosition(FromBt(pivot.getOrigin()));
    t.SetRotation(FromBt(pivot.getRotation()));
    // Read back rather than copied from the pivot, so that it matches exactly what SyncBody will
    // compute at the next sync, rounding through parents included.
    b->pose = WorldPose(t);
    SyncTriggersOf(*b);
  }
  DispatchEvents();
}

const std::vector<Receiver>& PhysicsScene::ReceiversOf(Collider& c) {
  ColliderProxy* p = PhysicsAccess::Proxy(c);
  if (p) return ReceiversOf(*p);
  _looseReceivers.componentCount = SIZE_MAX;  // it holds some other object's
  return FindReceivers(_looseReceivers, c.Object());
}

const std::vector<Receiver>& PhysicsScene::ReceiversOf(ColliderProxy& p) {
  return FindReceivers(p.receivers, *p.gameObject);
}

// The component list is searched with dynamic_casts only after it changed. An object without
// receivers caches an empty list too, which is what makes skipping pairs nobody listens to cheap
// in DispatchEvents. The reference answered holds until the cache is filled again.
const std::vector<Receiver>& PhysicsScene::FindReceivers(ReceiverCache& cache, const GameObject& go) {
  const auto& components = go.Components();
  const ObjectId newest = components.empty() ? ObjectId{} : components.back()->Id();
  if (components.size() == cache.componentCount && newest == cache.newestComponent) return cache.receivers;
  cache.componentCount = components.size();
  cache.newestComponent = newest;
  cache.receivers.clear();
  for (const auto& component : components)
    if (auto* receiver = dynamic_cast<IPhysicsReceiver*>(component.get()))
      cache.receivers.push_back({component->Id(), receiver});
  return cache.receivers;
}

void PhysicsScene::Notify(Collider& self, const char* what, ReceiverCall call) {
  // The calls may add components, or take the collider out of the world: call those there now,
  // from a copy (on the stack for the usual few).
  const std::vector<Receiver>& found = ReceiversOf(self);
  constexpr size_t ON_STACK = 8;
  std::array<Receiver, ON_STACK> few;
  std::vector<Receiver> many;
  std::span<const Receiver> receivers;
  if (found.size() <= ON_STACK) {
    std::copy(found.begin(), found.end(), few.begin());
    receivers = std::span<const Receiver>(few.data(), found.size());
  } else {
    many = found;
    receivers = many;
  }
  for (const Receiver& r : receivers) {
    // Looked up again before each call, because a receiver called earlier may have destroyed or
    // disabled this one; its stored pointer is used only once the id still resolves.
    Component* c = _world.ResolveComponent(r.id);
    if (!c || !c->IsActiveAndEnabled()) continue;
    try {
      call(*r.receiver);
    } catch (const std::exception& e) {
      Console::Write(Console::Level::Error, Describe(*c) + " failed in " + what + ": " + e.what());
    } catch (...) {
      Console::Write(Console::Level::Error, Describe(*c) + " failed in " + what);
    }
  }
}

void PhysicsScene::DispatchEvents() {
  CollectPairs();
  // The calls may step the physics again: such a step makes its events in buffers of its own.
  std::vector<Event> events;
  std::vector<Contact> contacts;
  // The events and contacts are held in local vectors for the length of the calls, and handed back
  // at the end so their storage serves the next step.
  events.swap(_events);
  contacts.swap(_eventContacts);
  const size_t contactCount = MakeEvents(events);
  bool called = false;  // whether a receiver may have run (and changed anything) yet
  for (const Event& e : events) {
    Collider* ca = nullptr;
    Collider* cb = nullptr;
    // Until a receiver has run, the proxies found by CollectPairs can be used directly. Exits
    // carry none, and after the first call a proxy may be gone, so those cases go by id. When
    // either id no longer resolves, neither side is called.
    if (!called && e.proxyA) {
      // Nothing has changed since the pair was found: its colliders are where they were.
      if (ReceiversOf(*e.proxyA).empty() && ReceiversOf(*e.proxyB).empty()) continue;
      ca = e.proxyA->collider;
      cb = e.proxyB->collider;
    } else {
      ca = static_cast<Collider*>(_world.ResolveComponent(e.a));
      cb = static_cast<Collider*>(_world.ResolveComponent(e.b));
      if (!ca || !cb) continue;
      // Most pairs have nobody listening: build nothing for them.
      if (ReceiversOf(*ca).empty() && ReceiversOf(*cb).empty()) continue;
    }
    // Done once, and only when somebody listens. All contacts are read at this point, not just
    // this event's, because the Bullet points they come from may not survive the call.
    if (!called) {
      // Before the first call: calls may take colliders out of the world, and their contacts with it.
      ReadContacts(contacts, contactCount);
      called = true;
    }
    Dispatch(e, contacts, *ca, *cb);
  }
  events.clear();
  contacts.clear();
  _events.swap(events);
  _eventContacts.swap(contacts);
}

void PhysicsScene::CollectPairs() {
  for (PairState& s : _pairs) {
    s.seen = false;
    s.contactCount = 0;
  }
  // Pairs are appended during a step, so a place at or above this number marks a pair that began
  // now.
  _pairsBefore = _pairs.size();
  _found.clear();
  const int manifolds = _dispatcher->getNumManifolds();
  // New entries are 0, which is merely a guess: it is checked against the pair's key before use,
  // so a wrong or outdated one costs a table lookup.
  if (_pairGuess.size() < static_cast<size_t>(manifolds)) _pairGuess.resize(static_cast<size_t>(manifolds), 0);
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* A = m->getBody0();
    const btCollisionObject* B = m->getBody1();
    const bool trigger = ((A->getUserIndex() | B->getUserIndex()) & KIND_TRIGGER) != 0;
    // A point at a distance of 0.004 counts for a collision but not for a trigger; at -0.002 it
    // counts for both.
    const float threshold = trigger ? 0.f : CONTACT_OFFSET;
    // The points of one manifold mostly share their colliders: find the pair once for them.
    int lastIndex0 = -2, lastIndex1 = -2;
    uint32_t place = 0;
    ColliderProxy* pa = nullptr;
    ColliderProxy* pb = nullptr;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > threshold) continue;
      if (pt.m_index0 != lastIndex0 || pt.m_index1 != lastIndex1) {
        lastIndex0 = pt.m_index0;
        lastIndex1 = pt.m_index1;
        pa = ProxyOf(A, pt.m_index0);
        pb = ProxyOf(B, pt.m_index1);
        if (pa && pb && pa != pb) {
          // Manifolds keep their order from step to step: the pair this one found last time is
          // the first guess, checked by its key, before the table.
          uint32_t& guess = _pairGuess[static_cast<size_t>(i)];
          const PairKey key = MakePair(pa->id, pb->id);
          if (guess < _pairs.size() && _pairs[guess].key == key && _pairs[guess].trigger == trigger)
            place = guess;
          else
            place = guess = PairOf(key, *pa, *pb, trigger);
        }
      }
      if (!pa || !pb || pa == pb) continue;
      // Taken after the lookup, since PairOf may add to the list and move its elements.
      PairState& s = _pairs[place];
      // The pair keeps the order in which it was first found, while a manifold may hold the two
      // objects the other way round; the flag lets ReadContacts swap the sides for that point.
      const bool flip = s.a != pa->id;
      if (!s.seen) {
        s.seen = true;
        s.proxyA = flip ? pb : pa;
        s.proxyB = flip ? pa : pb;
      }
      ++s.contactCount;
      _found.push_back({&pt, place, flip});
    }
  }
}

uint32_t PhysicsScene::PairOf(const PairKey& key, const ColliderProxy& a, const ColliderProxy& b, bool trigger) {
  // A hit counts only when the kind matches. Otherwise the old entry stays in the list, unseen and
  // with an empty key so that no guess can match it, and yields an exit of its old kind; the table
  // is pointed at the new entry, which yields the enter.
  uint32_t* found = _pairIndex.Find(key);
  if (found && _pairs[*found].trigger == trigger) return *found;
  if (found) {
    // The pair changed kind (a collider became a trigger or stopped being one): the old kind
    // ends, the new begins.
    PairState& old = _pairs[*found];
    old.seen = false;
    old.key = PairKey{};
  }
  const auto place = static_cast<uint32_t>(_pairs.size());
  PairState& s = _pairs.emplace_back();
  s.key = key;
  s.a = a.id;
  s.b = b.id;
  s.trigger = trigger;
  _pairIndex.Set(key, place);
  return place;
}

size_t PhysicsScene::MakeEvents(std::vector<Event>& events) {
  // Each pair's contacts get one run, in pair order; each found point learns its contact's place.
  uint32_t next = 0;
  // Lays the contacts out in runs. With pairs holding 2, 0 (ended) and 3 contacts, the runs start
  // at 0, 2 and 2, and the total is 5. The counts are then set to zero and counted up again below,
  // which hands the third pair's points the places 2, 3 and 4.
  for (PairState& s : _pairs) {
    s.firstContact = next;
    if (s.seen) next += s.contactCount;
    s.contactCount = 0;
  }
  for (FoundPoint& f : _found) {
    PairState& s = _pairs[f.pair];
    // Points already recorded for a pair that changed kind during this step have no run to go to
    // and are marked to be skipped.
    f.pair = s.seen ? s.firstContact + s.contactCount++ : NOT_READ;
  }
  // Exits first, then the pairs still (or newly) in touch, each in the order the pairs began.
  const size_t before = _pairsBefore;
  for (const PairState& s : _pairs)
    if (!s.seen) events.push_back({Event::Kind::Exit, s.trigger, s.a, s.b, 0, 0, nullptr, nullptr});
  for (size_t i = 0; i < _pairs.size(); ++i) {
    const PairState& s = _pairs[i];
    if (s.seen)
      events.push_back({i >= before ? Event::Kind::Enter : Event::Kind::Stay, s.trigger, s.a, s.b, s.firstContact,
                        s.contactCount, s.proxyA, s.proxyB});
  }
  // The pairs that ended leave the list; the others keep their order (and, when none ended,
  // their places in the table).
  const size_t ended = std::erase_if(_pairs, [](const PairState& s) { return !s.seen; });
  if (ended > 0) {
    _pairIndex.Clear(_pairs.size());
    for (size_t i = 0; i < _pairs.size(); ++i) _pairIndex.Set(_pairs[i].key, static_cast<uint32_t>(i));
  }
  return next;
}

void PhysicsScene::ReadContacts(std::vector<Contact>& contacts, size_t count) const {
  contacts.resize(count);
  for (const FoundPoint& f : _found) {
    if (f.pair == NOT_READ) continue;
    const btManifoldPoint& pt = *f.point;
    Contact& c = contacts[f.pair];
    c.onFirst = FromBt(f.flip ? pt.m_positionWorldOnB : pt.m_positionWorldOnA);
    c.onSecond = FromBt(f.flip ? pt.m_positionWorldOnA : pt.m_positionWorldOnB);
    // Bullet's normal points from the second object towards the first. When the pair's first
    // collider is the manifold's second object, it is turned round, so the stored one points
    // towards the pair's first collider in both cases.
    c.normal = FromBt(f.flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
    c.separation = pt.getDistance();
    c.impulse = pt.getAppliedImpulse();
  }
}

void PhysicsScene::Dispatch(const Event& e, const std::vector<Contact>& contacts, Collider& first, Collider& second) {
  Collider* ca = &first;
  Collider* cb = &second;
  // Tells the first side, then (when both still exist: the first call may have destroyed or
  // disabled things) the second.
  auto bothSides = [&](auto&& tellFirst, auto&& tellSecond) {
    // The first side is told without a lookup, as the caller has just found both colliders.
    // Afterwards they are looked up by id, and the second side stays silent if either is gone.
    tellFirst(*ca, *cb);
    ca = static_cast<Collider*>(_world.ResolveComponent(e.a));
    cb = static_cast<Collider*>(_world.ResolveComponent(e.b));
    if (ca && cb) tellSecond(*cb, *ca);
  };
  // The receivers of `self` hear of the event by the call of its kind (enter, stay, exit).
  const auto phase = static_cast<size_t>(e.kind);
  auto tell = [&](Collider& self, const char* const (&names)[3], auto (&calls)[3], auto& argument) {
    Notify(self, names[phase], [&](IPhysicsReceiver& r) { (r.*calls[phase])(argument); });
  };
  if (e.trigger) {
    static constexpr const char* NAMES[3] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    static constexpr void (IPhysicsReceiver::*CALLS[3])(Collider&) = {
        &IPhysicsReceiver::OnTriggerEnter, &IPhysicsReceiver::OnTriggerStay, &IPhysicsReceiver::OnTriggerExit};
    auto call = [&](Collider& self, Collider& other) { tell(self, NAMES, CALLS, other); };
    bothSides(call, call);
    return;
  }
  static constexpr const char* NAMES[3] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  static constexpr void (IPhysicsReceiver::*CALLS[3])(const Collision&) = {
      &IPhysicsReceiver::OnCollisionEnter, &IPhysicsReceiver::OnCollisionStay, &IPhysicsReceiver::OnCollisionExit};
  // Empty for an exit, whose contact count is 0.
  const std::span<const Contact> touching(contacts.data() + e.firstContact, e.contactCount);
  auto make = [&](Collider& self, Collider& other, bool first) {
    // Stored normals point towards the first collider; the sign turns them for the second, so a
    // receiver sees normals pointing towards its own collider.
    const float sign = first ? 1.f : -1.f;
    Collision c;
    c.collider = &other;
    Rigidbody* otherBody = other.AttachedRigidbody();
    Rigidbody* selfBody = self.AttachedRigidbody();
    c.rigidbody = otherBody;
    c.gameObject = &other.Object();
    // Own velocity minus the other's, with a collider without a body counting as still: 3 along x
    // against -1 gives 4.
    c.relativeVelocity =
        (selfBody ? selfBody->Velocity() : Vector3(0)) - (otherBody ? otherBody->Velocity() : Vector3(0));
    c.contacts.reserve(touching.size());
    for (const Contact& k : touching) {
      ContactPoint p;
      p.point = first ? k.onSecond : k.onFirst;  // where the other collider's surface is
      p.normal = k.normal * sign;
      p.separation = k.separation;
      p.thisCollider = &self;
      p.otherCollider = &other;
      // The impulses are summed as vectors along the turned normals, so the total points the way
      // the contacts push this side.
      c.impulse += p.normal * k.impulse;
      c.contacts.push_back(p);
    }
    return c;
  };
  // Both versions are made before either side is told, so the second side does not see velocities
  // the first side's receivers have changed.
  const Collision forA = make(*ca, *cb, true);
  const Collision forB = make(*cb, *ca, false);
  bothSides([&](Collider& self, Collider&) { tell(self, NAMES, CALLS, forA); },
            [&](Collider& self, Collider&) { tell(self, NAMES, CALLS, forB); });
}

// Applies by hand what the broadphase filter does for simulated pairs, as sweeps and rays do not
// pass through that filter. Layers must agree in both directions; the controller itself, triggers,
// objects without contact response and ignored pairs are passed over.
bool PhysicsScene::ControllerMeets(const ColliderProxy& self, const btBroadphaseProxy* proxy) const {
  const int group = LayerMask::Bit(self.layer);
  const int mask = static_cast<int>(LayerMaskOf(self.layer));
  if (!(proxy->m_collisionFilterGroup & mask) || !(group & proxy->m_collisionFilterMask)) return false;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object == self.object.get()) return false;
  if ((object->getUserIndex() & KIND_TRIGGER) || !object->hasContactResponse()) return false;
  const ObjectTag* tag = TagOf(object);
  if (!tag) return false;
  return !(HasIgnoredPairs() && Ignored(self.tag, *tag));
}

namespace {
// A hit of the controller's sweep or probe; a normal too short to point anywhere reads as up.
PhysicsScene::SweepResult SweepHit(float fraction, const btVector3& point, const btVector3& normal,
                                   const btCollisionObject* object) {
  PhysicsScene::SweepResult out;
  out.hit = true;
  out.fraction = fraction;
  out.point = FromBt(point);
  // length2 is the squared length, so the limit stands for a normal of length 1e-6.
  out.normal = normal.length2() > 1e-12f ? FromBt(normal.normalized()) : Vector3(0, 1, 0);
  out.object = object;
  return out;
}
}  // namespace

PhysicsScene::SweepResult PhysicsScene::SweepController(const ColliderProxy& self, const Vector3& from,
                                                        const Vector3& to) const {
  struct Callback : btCollisionWorld::ClosestConvexResultCallback {
    Callback(const PhysicsScene& s, const ColliderProxy& me, const btVector3& f, const btVector3& t)
        : ClosestConvexResultCallback(f, t), scene(s), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return scene.ControllerMeets(self, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      const btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
      // For a compound, Bullet reports the child's number in the triangle field. Closer hits
      // overwrite it, so at the end it belongs to the nearest one.
      childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return f;
    }
    const PhysicsScene& scene;
    const ColliderProxy& self;
    int childIndex = -1;
  };
  SweepResult out;
  // Without a sweep capsule in the build the answer is "no hit", with the fraction left at 1.
  if (!self.build.sweep) return out;
  const btVector3 f = ToBt(from), t = ToBt(to);
  Callback cb(*this, self, f, t);
  _dynamics->convexSweepTest(self.build.sweep.get(), btTransform(btQuaternion::getIdentity(), f),
                             btTransform(btQuaternion::getIdentity(), t), cb, 0);
  if (!cb.hasHit()) return out;
  out = SweepHit(cb.m_closestHitFraction, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_hitCollisionObject);
  const ObjectTag* tag = TagOf(out.object);
  // The number is kept only for bodies, where ProxyOf can turn it into a part; on a collider's own
  // object it would be a triangle's.
  out.childIndex = tag && tag->body ? cb.childIndex : -1;
  return out;
}

PhysicsScene::SweepResult PhysicsScene::ProbeForController(const ColliderProxy& self, const Vector3& from,
                                                           const Vector3& to) const {
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const PhysicsScene& s, const ColliderProxy& me, const btVector3& f, const btVector3& t)
        : ClosestRayResultCallback(f, t), scene(s), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return scene.ControllerMeets(self, proxy); }
    const PhysicsScene& scene;
    const ColliderProxy& self;
  };
  SweepResult out;
  const btVector3 f = ToBt(from), t = ToBt(to);
  Callback cb(*this, self, f, t);
  // The child index stays at -1 for a ray, so looking up the collider of a hit on a compound
  // answers its first part.
  _dynamics->rayTest(f, t, cb);
  if (!cb.hasHit()) return out;
  return SweepHit(cb.m_closestHitFraction, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_collisionObject);
}

}  // namespace detail
}  // namespace drovanel
