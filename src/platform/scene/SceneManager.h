#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/AsyncOperation.h"
#include "platform/scene/SceneProblem.h"

namespace drovanel {

class GameObject;
class World;

// A scene being loaded. Progress climbs to 0.9 while the file is read and parsed off the main
// thread, stays there while activation is held back, and reaches 1 when the scene is built.
class SceneLoadOperation final : public AsyncOperation {
 public:
  bool IsDone() const override { return _done; }
  float Progress() const override { return _progress; }
  bool AllowSceneActivation() const { return _allowActivation; }
  void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
  const std::string& SceneName() const { return _name; }
  // False when the scene's file could not be read or parsed (the operation is then done).
  bool Succeeded() const { return _succeeded; }
  // What was wrong with the scene's data and the templates it places, once it is done.
  const std::vector<SceneProblem>& Problems() const { return _problems; }

  struct Pending;

 private:
  friend class SceneManager;
  std::string _name;
  float _progress = 0;
  bool _done = false;
  bool _allowActivation = true;
  bool _succeeded = true;
  std::vector<SceneProblem> _problems;
  std::shared_ptr<Pending> _pending;
};

// Scenes are data: content/scenes/NAME.json lists objects with their transforms, components and
// field values; content/templates/NAME.json describes reusable object trees the same way.
// Loading a scene replaces every loaded scene object except those kept across scenes.
//
// A document and the templates it places are built as one: every object first, then every
// component, then every field, and the objects wake in document order, as if each template were
// written where it is placed. Bad data (an unknown key, component type or field, a value that does
// not fit, a reference that does not resolve) is logged, reported as a SceneProblem and left out;
// the rest is built. docs/content.md describes the format.
class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Starts loading; null when there is no scene of that name.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Loads and activates at once (tools and tests).
  bool LoadScene(const std::string& name);
  bool SceneExists(const std::string& name) const;
  const std::string& ActiveSceneName() const { return _activeScene; }

  // Told after a scene has been built and woken, before its components start.
  int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
  void RemoveSceneLoadedListener(int token);

  // Builds the template content/templates/NAME.json under `parent`; the root object, or null.
  // The build's problems are added to `problems` when given.
  GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr,
                          std::vector<SceneProblem>* problems = nullptr);
  // Builds the objects of a scene document given as text (tests and tools). Answers the roots.
  std::vector<GameObject*> BuildFromText(const std::string& text, const std::string& sourceName,
                                         GameObject* parent = nullptr, std::vector<SceneProblem>* problems = nullptr);

  // Frame loop: moves pending loads on and activates a ready scene.
  void Update();

 private:
  void Activate(SceneLoadOperation& op);

  World& _world;
  std::string _activeScene;
  std::vector<std::shared_ptr<SceneLoadOperation>> _loads;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> _listeners;
  int _nextToken = 1;
  int _sceneCounter = 0;
};

}  // namespace drovanel
