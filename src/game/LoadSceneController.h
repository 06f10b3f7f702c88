#pragma once
#include <memory>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class Image;
class Label;
class SceneLoadOperation;

// The loading scene: shows the version and a progress bar, then loads the intro on a player's
// first runs and the island afterwards, staying at least m_minimumLoadTime seconds.
class LoadSceneController : public Component {
 public:
  static const std::string GAME_SCENE;
  static const std::string INTRO_SCENE;

  static bool ShowIntro();
  static void SetShowIntro(bool show);

  Routine StartLevelLoad(std::string nextLevel);

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Ref<Image> m_ProgressBar;
  float m_minimumLoadTime = 0;
  Ref<Label> _version;
  float _timePassed = 0;
  std::shared_ptr<SceneLoadOperation> _async;
};

}  // namespace drovanel
