/*
 * Owns the scene's objects and carries their components through waking, enabling, starting,
 * stepping and destruction. Objects and components sit in slots addressed by index and generation,
 * and work that may call into components mostly keeps ids and resolves them again, because a
 * callback can destroy anything. Tick drives a frame: starts first, then fixed steps, updates,
 * routines and late updates, and queued destruction near the end. While a build is in progress
 * waking is held back, and EndBuild makes up for it. Destroyed entries leave gaps or stale ids in
 * the lists until Compact removes them.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "platform/log/Console.h"
#include "platform/scene/SceneManager.h"

namespace drovanel {

namespace {
World* g_currentWorld = nullptr;

// Generations are drawn from one counter for the whole process, so an id stays unique even
// across worlds (tests make many) and a stale handle can never find a newer object.
uint32_t g_generation = 0;
uint32_t NextGeneration(uint32_t) {
  // When the counter wraps, 0 is skipped, so a generation drawn here is never 0.
  if (++g_generation == 0) g_generation = 1;
  return g_generation;
}
}  // namespace

// ---- weak handles ----
namespace detail {
Component* ResolveComponent(ObjectId id) { return g_currentWorld ? g_currentWorld->ResolveComponent(id) : nullptr; }
GameObject* ResolveGameObject(ObjectId id) { return g_currentWorld ? g_currentWorld->Resolve(id) : nullptr; }
ObjectId IdOf(const Component* c) { return c ? c->Id() : ObjectId{}; }
ObjectId IdOf(const GameObject* go) { return go ? go->Id() : ObjectId{}; }
}  // namespace detail

// ---- Component ----
Transform& Component::GetTransform() const { return _object->GetTransform(); }
World& Component::GetWorld() const { return _object->GetWorld(); }
const std::string& Component::Name() const { return _object->Name(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  _object->GetWorld().OnComponentEnabledChanged(*this);
}

// A component queued for destruction counts as inactive at once, though it still exists until the
// flush.
bool Component::IsActiveAndEnabled() const { return _enabled && _object->ActiveInHierarchy() && !_destroyPending; }

RoutineHandle Component::StartRoutine(Routine routine) {
  // An inactive object gets an empty handle and a warning instead of a routine. A started routine
  // is filed under the component's id, which is how StopAllRoutines, deactivation and destruction
  // find it.
  if (_destroyPending || !_object->ActiveInHierarchy()) {
    Console::Write(Console::Level::Warning, "A routine can't be started on the inactive object \"" + Name() + "\"");
    return {};
  }
  return GetWorld().Routines().Start(std::move(routine), _id);
}
void Component::StopRoutine(RoutineHandle handle) { GetWorld().Routines().Stop(handle); }
void Component::StopAllRoutines() { GetWorld().Routines().StopAllOf(_id); }
bool Component::IsRoutineRunning(RoutineHandle handle) const { return GetWorld().Routines().IsRunning(handle); }
void Component::Destroy() { GetWorld().Destroy(*this); }

// ---- GameObject ----
GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}
GameObject::~GameObject() = default;

// Climbs to the root on each call; a single inactive ancestor makes the object inactive, whatever
// its own flag says.
bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &_transform; t; t = t->Parent())
    if (!t->Object()._activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  // Called even if an ancestor is inactive; the world then takes the deactivation path, which does
  // nothing for components that were never enabled.
  _world.OnActiveChanged(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  Attach(std::move(component));
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // The owner has to be set before the world hears of the component, since registration asks it
  // whether the object is active and may run Awake straight away.
  component->_object = this;
  component->_lineage = &component->DeclaredLineage();
  Component& c = *component;
  _components.push_back(std::move(component));
  _world.OnComponentAttached(c);
}

void GameObject::Destroy() { _world.Destroy(*this); }
void GameObject::OnParentChanged(GameObject* oldParent) {
  if (oldParent) oldParent->NotifyChildrenChanged();
  if (Transform* parent = _transform.Parent()) parent->Object().NotifyChildrenChanged();
  NotifyParentChanged();
  // The new ancestors may differ in active state from the old ones, so the subtree is activated or
  // deactivated to match. Components already in the right state are passed over.
  _world.OnActiveChanged(*this);
}

// Only components that are awake and staying hear of changes; the rest learn the tree when they
// wake. Indices, not iterators: a receiver may add components or children.
void GameObject::NotifyChildrenChanged() {
  if (_destroyPending) return;
  for (size_t i = 0; i < _components.size(); ++i)
    if (Component* c = _components[i].get(); c->_awoken && !c->_destroyPending) c->OnTransformChildrenChanged();
}

// Recurses through the whole subtree, because a new ancestor matters to descendants as well as to
// the moved object.
void GameObject::NotifyParentChanged() {
  for (size_t i = 0; i < _components.size(); ++i)
    if (Component* c = _components[i].get(); c->_awoken && !c->_destroyPending) c->OnTransformParentChanged();
  for (size_t i = 0; i < _transform.Children().size(); ++i) _transform.Children()[i]->Object().NotifyParentChanged();
}

// ---- World ----
World::World(const ComponentRegistry* registry)
    : _routines(std::make_unique<RoutineScheduler>(_clock)), _registry(registry), _previous(g_currentWorld) {
  // Set before the scene manager is built, so handles resolve against this world from then on. The
  // previous world is remembered and comes back when this one is destroyed.
  g_currentWorld = this;
  _scenes = std::make_unique<SceneManager>(*this);
  _objectSlots.push_back({});  // index 0 is never used, so a zero id stays null
  _componentSlots.push_back({});
}

World::~World() {
  _routines->StopAll();
  // Every object goes, kept ones too, with their OnDisable/OnDestroy.
  std::vector<ObjectId> roots;
  for (GameObject* go : _objects)
    if (go && !go->GetTransform().Parent()) roots.push_back(go->Id());
  for (ObjectId id : roots)
    if (GameObject* go = Resolve(id)) DestroyNow(*go);
  _scenes.reset();
  if (g_currentWorld == this) g_currentWorld = _previous;
}

World* World::Current() { return g_currentWorld; }

namespace {
std::string TypeName(const Component& c) {
  int status = 0;
  // The demangled name is allocated with malloc and must be released with free. If demangling
  // fails the raw type name is used. The namespace is then cut off, so "drovanel::World" would
  // read "World".
  char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : typeid(c).name();
  std::free(name);
  if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
  return out;
}
}  // namespace

// Keeps an exception in one component's callback from ending the loop that called it. Callers set
// their state flags before coming here, so a callback that throws is logged and not repeated.
template <class F>
void World::Call(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Console::Write(Console::Level::Error, TypeName(c) + " on \"" + c.Name() + "\" failed in " + what + ": " + e.what());
  } catch (...) {
    Console::Write(Console::Level::Error, TypeName(c) + " on \"" + c.Name() + "\" failed in " + what);
  }
}

// A free slot of `slots` (reused first), its generation fresh from the process-wide counter.
template <class Slot>
uint32_t World::TakeSlot(std::vector<Slot>& slots, std::vector<uint32_t>& freeList) {
  if (!freeList.empty()) {
    // No new generation is needed here: the slot received one when it was released.
    uint32_t index = freeList.back();
    freeList.pop_back();
    return index;
  }
  slots.push_back({nullptr, NextGeneration(0)});
  return static_cast<uint32_t>(slots.size() - 1);
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  const uint32_t index = TakeSlot(_objectSlots, _freeObjectSlots);
  ObjectSlot& slot = _objectSlots[index];
  slot.object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& go = *slot.object;
  go._id = ObjectId{index, slot.generation};
  go._sceneIndex = _currentScene;
  go._orderIndex = _objects.size();
  _objects.push_back(&go);
  if (parent) {
    // The raised depth makes OnActiveChanged return early. The local pose is kept, so the new
    // object starts at its parent's origin.
    ++_buildDepth;  // a fresh object has nothing to wake yet
    go.GetTransform().SetParent(&parent->GetTransform(), false);
    --_buildDepth;
  }
  return go;
}

GameObject* World::Resolve(ObjectId id) const {
  if (!id || id.index >= _objectSlots.size()) return nullptr;
  const ObjectSlot& s = _objectSlots[id.index];
  // If slot 5 had generation 12 and was released, it now carries a newer number, so the old id (5,
  // 12) gives null even when another object occupies the slot.
  return s.generation == id.generation ? s.object.get() : nullptr;
}

Component* World::ResolveComponent(ObjectId id) const {
  if (!id || id.index >= _componentSlots.size()) return nullptr;
  const ComponentSlot& s = _componentSlots[id.index];
  return s.generation == id.generation ? s.component : nullptr;
}

void World::OnComponentAttached(Component& c) {
  const uint32_t index = TakeSlot(_componentSlots, _freeComponentSlots);
  _componentSlots[index].component = &c;
  // Not steppable until Start is due; RunStarts sets the flag.
  _componentSlots[index].runnable = false;
  c._id = ObjectId{index, _componentSlots[index].generation};
  _components.push_back(c._id);
  // Joins all three step lists at first; RunStep later drops it from those whose step it marks as
  // skipped.
  _fixedList.push_back(c._id);
  _updateList.push_back(c._id);
  _lateList.push_back(c._id);
  // During a build the component only gets registered, and EndBuild wakes it once the objects are
  // complete.
  if (_buildDepth == 0 && c.Object().ActiveInHierarchy()) {
    Wake(c);
    EnableComponent(c);
  }
}

void World::Wake(Component& c) {
  if (c._awoken || c._destroyPending) return;
  // Set before the call, so a component that triggers activation from its own Awake isn't woken
  // twice.
  c._awoken = true;
  Call(c, "Awake", [&] { c.Awake(); });
}

void World::EnableComponent(Component& c) {
  if (c._enableCalled || !c._enabled || c._destroyPending || !c._awoken) return;
  if (!c.Object().ActiveInHierarchy()) return;
  c._enableCalled = true;
  // A component that has already started resumes stepping at once when enabled again; a new one
  // has to wait for Start.
  _componentSlots[c._id.index].runnable = c._started;
  Call(c, "OnEnable", [&] { c.OnEnable(); });
  // Switching off and on before Start queues the id twice. RunStarts tolerates this, as it skips
  // whatever has started.
  if (!c._started) _startQueue.push_back(c._id);
}

void World::DisableComponent(Component& c) {
  // Pairs each OnDisable with an earlier OnEnable, so disabling twice, or before ever being
  // enabled, does nothing.
  if (!c._enableCalled) return;
  c._enableCalled = false;
  _componentSlots[c._id.index].runnable = false;
  Call(c, "OnDisable", [&] { c.OnDisable(); });
}

// All components of the object wake before any of them is enabled, so OnEnable can rely on its
// siblings having had Awake. Children follow after their parent, and those inactive themselves are
// left out.
void World::Activate(GameObject& go) {
  // Components may deactivate or destroy things while waking; walk by id.
  std::vector<ObjectId> ids;
  for (const auto& c : go.Components()) ids.push_back(c->Id());
  for (ObjectId id : ids)
    if (Component* c = ResolveComponent(id)) Wake(*c);
  for (ObjectId id : ids)
    if (Component* c = ResolveComponent(id); c && go.ActiveInHierarchy()) EnableComponent(*c);
  std::vector<ObjectId> children;
  for (Transform* t : go.GetTransform().Children()) children.push_back(t->Object().Id());
  for (ObjectId id : children)
    if (GameObject* child = Resolve(id); child && child->ActiveInHierarchy()) Activate(*child);
}

void World::Deactivate(GameObject& go) {
  std::vector<ObjectId> ids;
  for (const auto& c : go.Components()) ids.push_back(c->Id());
  for (ObjectId id : ids) {
    if (Component* c = ResolveComponent(id)) {
      DisableComponent(*c);
      // Deactivating the object ends its routines; DisableComponent alone doesn't stop them.
      _routines->StopAllOf(id);
    }
  }
  std::vector<ObjectId> children;
  for (Transform* t : go.GetTransform().Children()) children.push_back(t->Object().Id());
  for (ObjectId id : children)
    if (GameObject* child = Resolve(id)) Deactivate(*child);
}

void World::OnActiveChanged(GameObject& go) {
  // An object awaiting destruction is left alone: its components get their OnDisable when it is
  // actually destroyed.
  if (_buildDepth > 0 || go.IsDestroyPending()) return;
  if (go.ActiveInHierarchy())
    Activate(go);
  else
    Deactivate(go);
}

void World::OnComponentEnabledChanged(Component& c) {
  if (_buildDepth > 0) return;
  if (c._enabled) {
    if (c.Object().ActiveInHierarchy()) {
      Wake(c);
      EnableComponent(c);
    }
  } else {
    DisableComponent(c);
  }
}

void World::EndBuild(const std::vector<GameObject*>& built) {
  if (_buildDepth > 0) --_buildDepth;
  // Only the call that brings the depth back to zero wakes anything, and it wakes just the objects
  // in its own list.
  if (_buildDepth > 0) return;
  std::vector<ObjectId> ids;
  for (GameObject* go : built) ids.push_back(go->Id());
  // Every component of the built objects that are still active wakes, then every one is enabled:
  // a component may deactivate or destroy others while it wakes, so each pass looks them up afresh.
  auto eachComponent = [&](auto&& act) {
    for (ObjectId id : ids) {
      GameObject* go = Resolve(id);
      if (!go || !go->ActiveInHierarchy()) continue;
      std::vector<ObjectId> comps;
      for (const auto& c : go->Components()) comps.push_back(c->Id());
      for (ObjectId cid : comps)
        if (Component* c = ResolveComponent(cid)) act(*c);
    }
  };
  // Two full passes, so every Awake among the built objects comes before the first OnEnable, even
  // across different objects.
  eachComponent([&](Component& c) { Wake(c); });
  eachComponent([&](Component& c) { EnableComponent(c); });
}

void World::Destroy(GameObject& object) {
  if (object._destroyPending) return;
  // The object and everything below it are gone for finds and updates from now on.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    go->_destroyPending = true;
    for (const auto& c : go->Components()) c->_destroyPending = true;
    for (Transform* t : go->GetTransform().Children()) stack.push_back(&t->Object());
  }
  // Only the top object is queued, since DestroyNow takes the subtree along. A child queued
  // earlier does no harm: whichever goes second no longer resolves.
  _destroyQueue.push_back(object.Id());
  // The parent loses the child now for everything that looks (layouts, finds), so it hears now.
  if (Transform* parent = object.GetTransform().Parent()) parent->Object().NotifyChildrenChanged();
}

void World::Destroy(Component& component) {
  if (component._destroyPending) return;
  component._destroyPending = true;
  _componentDestroyQueue.push_back(component.Id());
}

void World::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void World::KeepAcrossScenes(GameObject& object) { object._keep = true; }

// OnDisable comes before OnDestroy, and a component that never woke gets neither. The id still
// resolves during both calls. The memory isn't freed here: that happens when the flush erases it
// from its owner, or when the owner itself goes.
void World::DestroyComponentNow(Component& c) {
  c._destroyPending = true;
  DisableComponent(c);
  _routines->StopAllOf(c.Id());
  if (c._awoken) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
  ReleaseComponentSlot(c);
}

void World::ReleaseComponentSlot(Component& c) {
  ComponentSlot& slot = _componentSlots[c._id.index];
  slot.component = nullptr;
  // From here on, existing handles to the component resolve to null.
  slot.generation = NextGeneration(slot.generation);
  _freeComponentSlots.push_back(c._id.index);
  _componentsDirty = true;  // the lists drop its id at the next compaction
}

void World::DestroyNow(GameObject& go) {
  // Copied now, because the object may already be gone when the id is checked again after the
  // callbacks.
  const ObjectId id = go.Id();
  go._destroyPending = true;
  std::vector<ObjectId> children;
  for (Transform* t : go.GetTransform().Children()) children.push_back(t->Object().Id());
  // Children go before the object's own components, so a parent's OnDestroy runs when the children
  // it had are already gone.
  for (ObjectId cid : children)
    if (GameObject* child = Resolve(cid)) DestroyNow(*child);
  std::vector<ObjectId> comps;
  for (const auto& c : go.Components()) comps.push_back(c->Id());
  for (ObjectId cid : comps)
    if (Component* c = ResolveComponent(cid)) DestroyComponentNow(*c);
  if (!Resolve(id)) return;  // destroyed again from an OnDestroy
  if (Transform* parent = go.GetTransform().Parent()) {
    parent->DetachChild(&go.GetTransform());
    parent->Object().NotifyChildrenChanged();
  }
  go.GetTransform()._parent = nullptr;
  go.GetTransform().Touch();
  // Leaves a null gap instead of erasing, so the order indices of the other objects stay right
  // until Compact.
  if (go._orderIndex < _objects.size() && _objects[go._orderIndex] == &go) _objects[go._orderIndex] = nullptr;
  _objectsDirty = true;
  ObjectSlot& slot = _objectSlots[id.index];
  slot.generation = NextGeneration(slot.generation);
  _freeObjectSlots.push_back(id.index);
  // The slot is emptied and its generation renewed before the destructor runs, so no handle can
  // reach a half-destroyed object, and a new object may already take the slot.
  std::unique_ptr<GameObject> owned = std::move(slot.object);
  owned.reset();
}

void World::DestroySceneObjects() {
  std::vector<ObjectId> roots;
  // The keep flag counts only on roots: a kept root saves its whole subtree, while a flagged child
  // under an ordinary root goes with it.
  for (GameObject* go : _objects)
    if (go && !go->GetTransform().Parent() && !go->KeptAcrossScenes()) roots.push_back(go->Id());
  for (ObjectId id : roots)
    if (GameObject* go = Resolve(id)) DestroyNow(*go);
  Compact();
}

// Shortens the lists that RunStep walks by index up to a length fixed beforehand, so it must not
// run inside that loop. Tick reaches it through FlushDestroyed, after the last step.
void World::Compact() {
  if (_componentsDirty) {
    auto gone = [this](ObjectId id) { return ResolveComponent(id) == nullptr; };
    for (auto* list : {&_components, &_fixedList, &_updateList, &_lateList, &_startQueue}) std::erase_if(*list, gone);
    _componentsDirty = false;
  }
  if (_objectsDirty) {
    std::erase(_objects, nullptr);
    // Every index after a removed gap has shifted, and DestroyNow needs the right one to clear its
    // entry.
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_orderIndex = i;
    _objectsDirty = false;
  }
}

std::vector<GameObject*> World::Objects() const {
  std::vector<GameObject*> out;
  for (GameObject* go : _objects)
    if (go) out.push_back(go);
  return out;
}

void World::FlushDestroyed() {
  // Repeats because an OnDisable or OnDestroy may queue more. Swapping each queue into a local
  // vector keeps the one being walked from changing.
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    std::vector<ObjectId> comps;
    comps.swap(_componentDestroyQueue);
    for (ObjectId id : comps) {
      Component* c = ResolveComponent(id);
      if (!c) continue;
      GameObject& owner = c->Object();
      DestroyComponentNow(*c);
      auto& list = owner._components;
      // DestroyComponentNow leaves the component allocated; erasing the owning pointer here frees
      // it.
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<ObjectId> objects;
    objects.swap(_destroyQueue);
    for (ObjectId id : objects)
      if (GameObject* go = Resolve(id)) DestroyNow(*go);
  }
  Compact();
}

void World::RunStarts() {
  if (_startQueue.empty()) return;
  std::vector<ObjectId> queue;
  // Components enabled by a Start land in the emptied queue and wait for the next call.
  queue.swap(_startQueue);
  for (ObjectId id : queue) {
    Component* c = ResolveComponent(id);
    // One disabled before its turn is dropped here, but enabling it again puts it back in the
    // queue, as it still hasn't started.
    if (!c || c->_started || !c->_enableCalled || c->_destroyPending) continue;
    c->_started = true;
    // Must precede the call: if Start disables its own component, the flag DisableComponent clears
    // has to stay cleared.
    _componentSlots[id.index].runnable = true;
    Call(*c, "Start", [&] { c->Start(); });
  }
}

template <class F>
void World::RunStep(std::vector<ObjectId>& list, uint8_t skipFlag, const char* what, F&& step) {
  // Components added during the loop wait for the next frame.
  const size_t n = list.size();
  bool dropped = false;
  // Goes by index because a step may add components, which can reallocate the list.
  for (size_t i = 0; i < n; ++i) {
    const ObjectId id = list[i];
    const ComponentSlot& slot = _componentSlots[id.index];
    // The slot alone rules out stale and idle entries, so the component's own memory isn't touched
    // for them.
    if (slot.generation != id.generation || !slot.runnable) continue;
    Component* c = slot.component;
    if (!c || !c->_started || !c->_enableCalled || c->_destroyPending) continue;
    Call(*c, what, [&] { step(c); });
    // Read after the call, so a component may set the flag during the step itself. The entry is
    // only blanked here and erased after the loop, which keeps the remaining indices steady.
    if ((c->_skipSteps & skipFlag) && ResolveComponent(id) == c) {
      list[i] = ObjectId{};
      dropped = true;
    }
  }
  if (dropped) std::erase(list, ObjectId{});
}

int World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  int token = _nextHookToken++;
  _frameHooks.push_back({token, phase, std::move(hook)});
  return token;
}

void World::RemoveFrameHook(int token) {
  std::erase_if(_frameHooks, [token](const FrameHook& h) { return h.token == token; });
}

void World::RunHooks(FramePhase phase) {
  if (_frameHooks.empty()) return;
  // Working from a copy means a hook added now first runs at a later call, and one removed now
  // still gets its turn in this pass if it hasn't run yet.
  const auto hooks = _frameHooks;  // a hook may add or remove hooks
  for (const auto& h : hooks) {
    if (h.phase != phase) continue;
    try {
      h.hook();
    } catch (const std::exception& e) {
      Console::Write(Console::Level::Error, std::string("A frame hook failed: ") + e.what());
    }
  }
}

void World::Tick(float seconds) {
  _clock.BeginFrame(seconds);
  RunHooks(FramePhase::BeginFrame);
  _scenes->Update();
  // Runs once per frame, so a component enabled during the steps below gets its Start, and with it
  // its first step, in the next frame.
  RunStarts();
  // May run no times or several in one frame, depending on how many fixed steps the clock hands
  // out.
  while (_clock.ConsumeFixedStep()) {
    RunHooks(FramePhase::FixedStep);
    RunStep(_fixedList, Component::SKIP_FIXED, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    RunHooks(FramePhase::AfterFixedStep);
  }
  RunStep(_updateList, Component::SKIP_UPDATE, "Update", [](Component* c) { c->Update(); });
  _routines->RunUpdatePhase();
  RunStep(_lateList, Component::SKIP_LATE, "LateUpdate", [](Component* c) { c->LateUpdate(); });
  _routines->RunEndOfFramePhase();
  // Objects destroyed during the frame stay allocated until here, though their pending flag has
  // already kept them out of later steps. EndFrame hooks run with them gone.
  FlushDestroyed();
  RunHooks(FramePhase::EndFrame);
}

void World::SetPaused(bool paused) {
  _paused = paused;
  // A copy, since a handler may add components; those added now aren't told. Disabled components
  // are told too, as long as they have woken.
  const std::vector<ObjectId> ids = _components;
  for (ObjectId id : ids)
    if (Component* c = ResolveComponent(id); c && c->_awoken && !c->_destroyPending)
      Call(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void World::Quit() {
  // Only raises the flag and tells the components; nothing is destroyed here.
  _quitRequested = true;
  const std::vector<ObjectId> ids = _components;
  for (ObjectId id : ids)
    if (Component* c = ResolveComponent(id); c && c->_awoken && !c->_destroyPending)
      Call(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

GameObject* World::Find(const std::string& name) const {
  for (GameObject* go : _objects)
    if (go && !go->IsDestroyPending() && go->Name() == name && go->ActiveInHierarchy()) return go;
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (GameObject* go : _objects)
    if (go && !go->IsDestroyPending() && go->Tag() == tag && go->ActiveInHierarchy()) return go;
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (GameObject* go : _objects)
    if (go && !go->IsDestroyPending() && go->Tag() == tag && go->ActiveInHierarchy()) out.push_back(go);
  return out;
}

}  // namespace drovanel
