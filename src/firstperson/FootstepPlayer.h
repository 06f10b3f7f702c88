#pragma once
#include <cstdint>

#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AudioSource;
class ComponentRegistry;
class SurfaceData;

enum class FootType { Left = 0, Right = 1 };

// The player's steps, jumps and landings, heard from the surface underfoot: a step each time the
// player has walked a step length on the ground, alternating feet, louder and longer while
// running; the surface's jump sound on take-off and its landing sound after a hard enough fall.
class FootstepPlayer : public PlayerBehaviour {
 public:
  FootstepPlayer();
  ~FootstepPlayer() override;

  // The surface under the component's position (a short ray down, against m_Mask); null when
  // nothing is there or the game has no surface database (a warning says so).
  SurfaceData* GetDataFromBelow();

  static void Register(ComponentRegistry& registry);

  // Editor-set tuning (scene data uses these names).
  ItemSelectionMethod m_FootstepSelectionMethod = ItemSelectionMethod::Randomly;
  // The slowest landing that makes a sound.
  float m_LandSpeedThreeshold = 3;
  // Layers of the ground test.
  LayerMask m_Mask;
  // Source of the jump and landing sounds.
  Ref<AudioSource> m_AudioSource;
  // Metres per step, and the step volume, while walking and while running.
  float m_WalkStepLength = 1.7f;
  float m_RunStepLength = 2;
  float m_WalkVolumeFactor = 0.5f;
  float m_RunVolumeFactor = 1;

  // Made when play starts: one source per foot.
  Ref<AudioSource> m_LeftFootSource;
  Ref<AudioSource> m_RightFootSource;
  FootType m_LastFroundedFoot = FootType::Left;
  // Distance walked on the ground since the last step.
  float m_AccumulatedDistance = 0;

  static constexpr float GROUND_RAY_RISE = 0.1f;
  static constexpr float GROUND_RAY_LENGTH = 1;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void PlayFootstep();
  void On_Jump();
  void On_Land(float landSpeed);
  AudioSource* MakeFootSource(const char* name, float x);

  Ref<PlayerEventHandler> _subscribedTo;
  ListenerId _jumpStart = 0, _land = 0;
};

}  // namespace drovanel
