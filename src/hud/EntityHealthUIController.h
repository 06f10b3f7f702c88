#pragma once
#include <string>

#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class EntityEventHandler;
class HealthData;
class IOverlappedObject;
class Image;
class Label;
class UIWindow;

// The health of what the player looks at: the window shows the name and the health bar of the
// creature or building in view (or, while aiming, under aim) and flashes the amount of each
// change of its health ("-12.5") for half a second. It follows one entity's health at a time:
// turning to another target leaves the first one's changes unseen. It closes when the view
// leaves every damageable target and when aiming stops.
//
// The controller stays on an object that is always active; `m_Window` is the panel it opens.
class EntityHealthUIController : public PlayerBehaviour {
 public:
  static constexpr float DAMAGE_FLASH_SECONDS = 0.5f;

  static void Register(ComponentRegistry& registry);
  // The running world's health window, or null.
  static EntityHealthUIController* I();

  void OnChanged_RaycastData();
  void OnChanged_AimTarget();
  // Shows `change` (when not 0) and the bar of the observed health.
  void On_ValueChanged(float change);

  bool IsOpen() const;
  // The entity whose health is shown; null while closed.
  EntityEventHandler* ObservedEntity() const;
  // A change as the window writes it: at most one decimal, none when it is whole ("-12.5", "30").
  static std::string FormatChange(float change);

  void SetWidgets(UIWindow* window, Image* bar, Label* name, Label* amount);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Configure(IOverlappedObject* target);
  void Close();
  void StopObserving();
  void StopDamageFlash();
  void ShowAmount(bool show);
  Routine C_DamageFlash();

  Ref<UIWindow> m_Window;
  Ref<Image> m_image;
  Ref<Label> m_entityName;
  Ref<Label> m_damageAmount;

  // `_observedValue` is the Health of this entity, reached through it so that a destroyed entity
  // reads as none.
  Ref<EntityEventHandler> _observedEntity;
  ListenerId _observedListener = 0;
  bool _aimActive = false;
  RoutineHandle _damageRoutine;

  Ref<PlayerEventHandler> _connectedPlayer;
  ListenerId _raycastListener = 0;
  ListenerId _aimTargetListener = 0;
  ListenerId _aimStartListener = 0;
  ListenerId _aimStopListener = 0;
};

}  // namespace drovanel
