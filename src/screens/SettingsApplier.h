#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;
enum class Setting;

// Puts the player's settings into force in its world: all of them on its first frame, and each
// one again the moment it changes (it listens from the moment it wakes: put it before the settings
// screen, which shows the keys the input system holds after a change). The volumes go to the sound, the shadows and the
// view distance to the renderer and the main camera, the language to the localizer, the touch layout's size and opacity
// to the on-screen controls, the remapped keys to the input system. The look (sensitivity, inversion), the field of
// view and aim assist are read by the look, the first-person manager and the aim where they are used; the window mode
// and size by the window.
//
// A language the localizer has no terms for is reported once and the current one kept.
class SettingsApplier : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  void Apply(Setting setting);
  void ApplyAll();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ApplyTouchLayout();
  void ApplyViewDistance();

  uint64_t _listener = 0;
  std::string _reportedLanguage;
};

}  // namespace drovanel
