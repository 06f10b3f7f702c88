/*
 * Turns the player's movement into surface sounds. Start subscribes to the hub's jump and landing
 * and makes one audio source per foot, while FixedUpdate adds up the distance covered on the
 * ground and asks for a step when it passes the step length. Steps, jumps and landings all look up
 * the surface with the same short ray and let that surface play the sound. A landing that sounds
 * also restarts the distance count.
 */
#include "firstperson/FootstepPlayer.h"

#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/SurfaceData.h"
#include "firstperson/SurfaceDatabase.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(FootstepPlayerLog, "FootstepPlayer");

}  // namespace

// Leaves the player's own layer and water out of the ground test, so the ray can pass through both
// to the floor. Scene data may replace this mask.
FootstepPlayer::FootstepPlayer() : m_Mask(Physics::DEFAULT_RAYCAST_LAYERS & ~LayerMask::GetMask({"Player", "Water"})) {}

FootstepPlayer::~FootstepPlayer() = default;

// Makes a child object whose source is fully spatial, shifted sideways by `x` metres: negative for
// the left foot, positive for the right.
AudioSource* FootstepPlayer::MakeFootSource(const char* name, float x) {
  GameObject& foot = GetWorld().CreateObject(name, &Object());
  foot.SetActive(false);  // so that the source does not try to play before it is set up
  foot.GetTransform().SetLocalPosition({x, 0, 0});
  auto& source = foot.AddComponent<AudioSource>();
  source.SetPlayOnAwake(false);
  source.SetSpatialBlend(1);
  source.SetVolume(1);
  source.SetMinDistance(3);
  foot.SetActive(true);
  return &source;
}

void FootstepPlayer::Start() {
  if (PlayerEventHandler* player = Player()) {
    _subscribedTo = player;
    _jumpStart = player->Jump.AddStartListener(this, &FootstepPlayer::On_Jump);
    _land = player->Land.AddListener([this](float speed) { On_Land(speed); });
  } else {
    FootstepPlayerLog().Err("No player hub found: no footsteps");
  }
  m_LeftFootSource = MakeFootSource("Left Foot Footstep", -0.2f);
  m_RightFootSource = MakeFootSource("Right Foot Footstep", 0.2f);
}

void FootstepPlayer::OnDestroy() {
  // The listeners call into this component, so they must go before it does; the weak handle covers
  // a hub that went first.
  if (PlayerEventHandler* player = _subscribedTo.Get()) {
    player->Jump.RemoveStartListener(_jumpStart);
    player->Land.RemoveListener(_land);
  }
  _subscribedTo.Reset();
}

void FootstepPlayer::FixedUpdate() {
  PlayerEventHandler* player = _subscribedTo.Get();
  if (!player || !player->IsGrounded.Get()) return;
  // Uses the full length of the velocity, vertical part included. At 3.4 m/s the default walking
  // step of 1.7 m is used up in about half a second.
  m_AccumulatedDistance += glm::length(player->Velocity.Get()) * GetWorld().GetClock().FixedDeltaTime();
  const float stepLength = player->Run.Active() ? m_RunStepLength : m_WalkStepLength;
  if (m_AccumulatedDistance > stepLength) {
    PlayFootstep();
    // Starts from zero instead of carrying the excess over, and does so even when no surface was
    // found to sound.
    m_AccumulatedDistance = 0;
  }
}

void FootstepPlayer::PlayFootstep() {
  SurfaceData* surface = GetDataFromBelow();
  if (!surface) return;
  AudioSource* source = nullptr;
  // The foot changes only once a surface is found. As the field starts at Left, the first step
  // heard is the right one.
  if (m_LastFroundedFoot == FootType::Left) {
    source = m_RightFootSource.Get();
    m_LastFroundedFoot = FootType::Right;
  } else {
    source = m_LeftFootSource.Get();
    m_LastFroundedFoot = FootType::Left;
  }
  const PlayerEventHandler* player = _subscribedTo.Get();
  const float volumeFactor = player && player->Run.Active() ? m_RunVolumeFactor : m_WalkVolumeFactor;
  surface->PlaySound(m_FootstepSelectionMethod, SoundType::Footstep, volumeFactor, source);
}

void FootstepPlayer::On_Jump() {
  if (SurfaceData* surface = GetDataFromBelow())
    surface->PlaySound(ItemSelectionMethod::RandomlyButExcludeLast, SoundType::Jump, 1, m_AudioSource.Get());
}

void FootstepPlayer::On_Land(float landSpeed) {
  SurfaceData* surface = GetDataFromBelow();
  // Written as a negated comparison so that a speed that is not a number is refused too. With the
  // default threshold, 2.9 is silent and 3 sounds.
  if (!surface || !(landSpeed >= m_LandSpeedThreeshold)) return;
  surface->PlaySound(ItemSelectionMethod::RandomlyButExcludeLast, SoundType::Land, 1, m_AudioSource.Get());
  m_AccumulatedDistance = 0;
}

SurfaceData* FootstepPlayer::GetDataFromBelow() {
  SurfaceDatabase* database = SurfaceDatabase::Current();
  if (!database) {
    FootstepPlayerLog().WarnF("No surface database found! can't play any footsteps...");
    return nullptr;
  }
  // Starting 0.1 above the position keeps a floor level with it in the ray's path; with a length
  // of 1 the ray reaches 0.9 below the position.
  const Ray down{GetTransform().Position() + Vector3(0, GROUND_RAY_RISE, 0), Vector3(0, -1, 0)};
  return database->GetSurfaceData(down, GROUND_RAY_LENGTH, m_Mask);
}

DROVANEL_COMPONENT(FootstepPlayer);
void FootstepPlayer::Register(ComponentRegistry& registry) {
  registry.Register<FootstepPlayer>("FootstepPlayer")
      .Field("m_FootstepSelectionMethod", &FootstepPlayer::m_FootstepSelectionMethod)
      .Field("m_LandSpeedThreeshold", &FootstepPlayer::m_LandSpeedThreeshold)
      .Field("m_Mask", &FootstepPlayer::m_Mask)
      .Field("m_AudioSource", &FootstepPlayer::m_AudioSource)
      .Field("m_WalkStepLength", &FootstepPlayer::m_WalkStepLength)
      .Field("m_RunStepLength", &FootstepPlayer::m_RunStepLength)
      .Field("m_WalkVolumeFactor", &FootstepPlayer::m_WalkVolumeFactor)
      .Field("m_RunVolumeFactor", &FootstepPlayer::m_RunVolumeFactor);
}

}  // namespace drovanel
