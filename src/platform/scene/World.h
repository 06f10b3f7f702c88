#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/ServiceRegistry.h"
#include "platform/time/Clock.h"

namespace drovanel {

class ComponentRegistry;
class SceneManager;

// The running game: every scene object, the clock, the routines and the loaded scenes, and the
// frame loop that calls the components. One world is current at a time (World::Current()).
//
// Order of one frame (Tick): clock; scene activation; Start of new components; FixedUpdate per
// physics step; Update; routines; LateUpdate; end-of-frame routines; deferred destruction.
class World {
 public:
  explicit World(const ComponentRegistry* registry = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();

  Clock& GetClock() { return _clock; }
  const Clock& GetClock() const { return _clock; }
  RoutineScheduler& Routines() { return *_routines; }
  SceneManager& Scenes() { return *_scenes; }
  const ComponentRegistry* Registry() const { return _registry; }
  // The game's services of this world (see ServiceRegistry).
  ServiceRegistry& Services() { return _services; }
  const ServiceRegistry& Services() const { return _services; }

  // Creates an object in the active scene (or under `parent`), active, with no components.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Marks the object (and its children) for destruction at the end of the frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Destroys at once; used when scenes are replaced and by tests.
  void DestroyImmediate(GameObject& object);
  // Keeps the object (a root) when scenes are replaced.
  void KeepAcrossScenes(GameObject& object);

  GameObject* Resolve(ObjectId id) const;
  Component* ResolveComponent(ObjectId id) const;

  // Finds among live objects of the loaded scenes, in creation order.
  GameObject* Find(const std::string& name) const;            // active objects only
  GameObject* FindWithTag(const std::string& tag) const;      // active objects only
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    const component_type_detail::Match<T> is;
    for (GameObject* go : _objects) {
      if (!go || go->IsDestroyPending() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      for (const auto& c : go->Components())
        if (T* t = is.Live(c.get()); t && (includeInactive || c->Enabled()))
          return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    const component_type_detail::Match<T> is;
    for (GameObject* go : _objects) {
      if (!go || go->IsDestroyPending() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      for (const auto& c : go->Components())
        if (T* t = is.Live(c.get()); t && (includeInactive || c->Enabled()))
          out.push_back(t);
    }
    return out;
  }
  // Every live object, in creation order.
  std::vector<GameObject*> Objects() const;

  // Engine services (physics, navigation, input) that run at fixed points of the frame:
  // BeginFrame after the clock advanced and before anything else; FixedStep at the start of each
  // physics step (before the components' FixedUpdate) and AfterFixedStep once they ran (where the
  // simulation steps, so forces applied in FixedUpdate act in the same step); EndFrame after
  // deferred destruction.
  enum class FramePhase { BeginFrame, FixedStep, AfterFixedStep, EndFrame };
  int AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(int token);

  // Runs one frame of `seconds` real time.
  void Tick(float seconds);
  // The application lost or regained focus / is quitting: tells every component.
  void SetPaused(bool paused);
  bool IsPaused() const { return _paused; }
  void Quit();
  bool QuitRequested() const { return _quitRequested; }
  void RequestQuit() { _quitRequested = true; }

  // Loaders build objects with waking held back, then wake them together, so that Awake sees
  // every object of the scene.
  void BeginBuild() { ++_buildDepth; }
  void EndBuild(const std::vector<GameObject*>& built);
  int CurrentSceneIndex() const { return _currentScene; }
  void SetCurrentSceneIndex(int index) { _currentScene = index; }
  // Destroys at once every object that is not kept across scenes.
  void DestroySceneObjects();

  // Lifecycle plumbing used by GameObject and Component.
  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& go);
  void OnComponentEnabledChanged(Component& c);

 private:
  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  struct ComponentSlot {
    Component* component = nullptr;
    uint32_t generation = 1;
    // Started and enabled: the frame's steps may call it. Kept here, beside the pointer, so the
    // steps pass over sleeping components without reading them.
    bool runnable = false;
  };

  template <class Slot>
  static uint32_t TakeSlot(std::vector<Slot>& slots, std::vector<uint32_t>& freeList);
  void Wake(Component& c);
  void Activate(GameObject& go);
  void Deactivate(GameObject& go);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void RunStarts();
  void FlushDestroyed();
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void ReleaseComponentSlot(Component& c);
  template <class F>
  void Call(Component& c, const char* what, F&& f);
  template <class F>
  void RunStep(std::vector<ObjectId>& list, uint8_t skipFlag, const char* what, F&& step);

  Clock _clock;
  // Declared before the objects so that services outlive the components that provide them.
  ServiceRegistry _services{this};
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<SceneManager> _scenes;
  const ComponentRegistry* _registry;
  World* _previous = nullptr;

  std::vector<ObjectSlot> _objectSlots;
  std::vector<uint32_t> _freeObjectSlots;
  std::vector<ComponentSlot> _componentSlots;
  std::vector<uint32_t> _freeComponentSlots;
  // Live objects in creation order; a destroyed object leaves a null until the next compaction.
  std::vector<GameObject*> _objects;
  // Components by id (a destroyed one stops resolving): all of them, those that have each
  // step (a type without the step drops out after one call), and those waiting for Start.
  std::vector<ObjectId> _components;
  std::vector<ObjectId> _fixedList, _updateList, _lateList;
  std::vector<ObjectId> _startQueue;
  bool _objectsDirty = false;
  struct FrameHook {
    int token;
    FramePhase phase;
    std::function<void()> hook;
  };
  std::vector<FrameHook> _frameHooks;
  int _nextHookToken = 1;
  void RunHooks(FramePhase phase);
  void Compact();
  std::vector<ObjectId> _destroyQueue;       // objects
  std::vector<ObjectId> _componentDestroyQueue;
  bool _componentsDirty = false;
  int _buildDepth = 0;
  int _currentScene = 0;
  bool _paused = false;
  bool _quitRequested = false;
};

}  // namespace drovanel
