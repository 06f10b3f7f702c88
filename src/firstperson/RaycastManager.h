#pragma once
#include <memory>

#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "firstperson/RaycastConfig.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AbstractRaycastStrategy;
class AimRaycastStrategy;
class BuildRaycastStrategy;
class Camera;
class ComponentRegistry;
class SimpleRaycastStrategy;

// Decides every physics step what the first-person player is looking at and publishes it on the
// player's hub (RaycastData, AimTarget, AimTargetShift, DemolishRaycastObject). It owns three
// strategies and switches between them on the player's activities: the default one, the aim one
// while a ranged weapon is aimed, the build one while the building plan is open.
class RaycastManager : public PlayerBehaviour {
 public:
  RaycastManager();
  ~RaycastManager() override;

  // The settings the strategies share (built when play starts).
  const RaycastConfig& Config() const { return m_Config; }
  // The strategy in force; null before play starts.
  AbstractRaycastStrategy* CurrentStrategy() const { return m_CurrentStrategy; }
  SimpleRaycastStrategy* DefaultStrategy() const { return m_SimpleStrategy.get(); }
  AimRaycastStrategy* AimStrategy() const { return m_AimStrategy.get(); }
  BuildRaycastStrategy* BuildStrategy() const { return m_BuildStrategy.get(); }

  static void Register(ComponentRegistry& registry);

  // Editor-set tuning (scene data uses these names).
  Ref<drovanel::Camera> m_WorldCamera;  // unset: the camera under the player, else the main camera
  float m_RayLength = 1.5f;
  float m_OverlapLength = 4.5f;
  LayerMask m_LayerMask;
  LayerMask m_BuildableMask;
  LayerMask m_AimLayerMask;
  LayerMask m_AimObstacleMask;
  float m_maxAngle = 65;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void On_StartAim();
  void On_ChangeInteractionType();
  void On_StartBuilding();
  void On_StopInteraction();
  void Unsubscribe();

  RaycastConfig m_Config;  // the strategies refer to it: declared first, destroyed last
  std::unique_ptr<SimpleRaycastStrategy> m_SimpleStrategy;
  std::unique_ptr<AimRaycastStrategy> m_AimStrategy;
  std::unique_ptr<BuildRaycastStrategy> m_BuildStrategy;
  AbstractRaycastStrategy* m_CurrentStrategy = nullptr;

  Ref<PlayerEventHandler> _subscribedTo;
  ListenerId _aimStart = 0, _aimStop = 0, _buildStart = 0, _buildStop = 0, _interactStop = 0;
};

}  // namespace drovanel
