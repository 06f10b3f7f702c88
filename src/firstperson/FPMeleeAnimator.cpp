/*
 * Plays a melee weapon's messages out on its animator and the camera. Connect subscribes to the
 * five messages of the weapon on the same object and keeps the listener ids, which Disconnect
 * needs to remove them again. MeleeAttack chooses the clip when a blow starts, while the weapon's
 * Hit message shakes the camera only once the blow has landed. Between the two, Update polls the
 * animator while a blow is pending and calls AbandonBlow when the clip is over.
 */
#include "firstperson/FPMeleeAnimator.h"

#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/FPManager.h"
#include "firstperson/FPMelee.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/CameraShaker.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(FPMeleeAnimatorLog, "FPMeleeAnimator");
// Must match the name of the animator state that plays the blow; under another name Update would
// never see the clip and a blow without its event would stay pending.
constexpr const char* BLOW_STATE = "Hit";
}  // namespace

DROVANEL_COMPONENT(FPMeleeAnimator);
void FPMeleeAnimator::Register(ComponentRegistry& registry) {
  registry.Register<FPMeleeAnimator>("FPMeleeAnimator")
      .Field("m_MissSpeed", &FPMeleeAnimator::m_MissSpeed)
      .Field("m_HitSpeed", &FPMeleeAnimator::m_HitSpeed)
      .Field("m_MeleeWooshShake", &FPMeleeAnimator::m_MeleeWooshShake)
      .Field("m_MeleeHitShake", &FPMeleeAnimator::m_MeleeHitShake);
}

FPMeleeAnimator::~FPMeleeAnimator() = default;

FPMelee* FPMeleeAnimator::Melee() const { return m_Melee.Get(); }

// The drawing and the first blow may come before the first frame: connect as soon as the object wakes.
void FPMeleeAnimator::Awake() { Connect(); }

void FPMeleeAnimator::Start() {
  // A second try for a weapon that was not there in Awake. If Awake has already connected, this
  // returns true at once and no listener is added twice.
  if (!Connect()) {
    FPMeleeAnimatorLog().Err("The animator is of type Melee, but no Melee script found on this game object!");
    SetEnabled(false);
  }
}

void FPMeleeAnimator::OnDestroy() { Disconnect(); }

bool FPMeleeAnimator::Connect() {
  if (m_Melee) return true;
  FPMelee* melee = GetComponent<FPMelee>();
  if (!melee) return false;
  m_Melee = melee;
  m_Animator = GetComponent<Animator>();
  _attack = melee->MeleeAttack.AddListener([this](bool hitObject) { On_MeleeAttack(hitObject); });
  _miss = melee->Miss.AddListener([this] { On_Miss(); });
  _hit = melee->Hit.AddListener([this] { On_Hit(); });
  _draw = melee->Draw.AddListener([this] { On_Draw(); });
  _holster = melee->Holster.AddListener([this] { On_Holster(); });
  return true;
}

void FPMeleeAnimator::Disconnect() {
  if (FPMelee* melee = m_Melee.Get()) {
    melee->MeleeAttack.RemoveListener(_attack);
    melee->Miss.RemoveListener(_miss);
    melee->Hit.RemoveListener(_hit);
    melee->Draw.RemoveListener(_draw);
    melee->Holster.RemoveListener(_holster);
  }
  m_Melee.Reset();
}

void FPMeleeAnimator::On_Draw() {
  if (Animator* animator = m_Animator.Get()) animator->SetTrigger("Draw");
}

void FPMeleeAnimator::On_Holster() {
  if (Animator* animator = m_Animator.Get()) animator->SetTrigger("Holster");
}

void FPMeleeAnimator::On_MeleeAttack(bool hitObject) {
  // Each blow is watched afresh, so the clip of the previous blow cannot count as this one's.
  _sawBlowClip = false;
  Animator* animator = m_Animator.Get();
  if (!animator) return;
  animator->SetFloat("Miss Speed", m_MissSpeed);
  animator->SetFloat("Hit Speed", m_HitSpeed);
  animator->SetTrigger(hitObject ? "Hit" : "Miss");
}

void FPMeleeAnimator::On_Miss() {
  PlayerEventHandler* player = Player();
  // The swing shakes the camera only when the player looks at nothing; with something under the
  // crosshair, even out of reach, there is no shake.
  if (player && !player->RaycastData.Get()) AddShake(m_MeleeWooshShake);
}

void FPMeleeAnimator::On_Hit() { AddShake(m_MeleeHitShake); }

void FPMeleeAnimator::AddShake(const WeaponShake& shake) {
  if (CameraShaker* shaker = Shaker()) shaker->AddShake(shake.GetShakeInstance(0, 0));
}

// The shaker of the first-person camera: above the view models, else on the manager's camera.
CameraShaker* FPMeleeAnimator::Shaker() {
  // Only a shaker that was found is kept; after a failed search the next shake searches again.
  if (CameraShaker* cached = m_Shaker.Get()) return cached;
  CameraShaker* found = GetComponentInParent<CameraShaker>();
  if (!found) {
    PlayerEventHandler* player = Player();
    const FPManager* manager = player ? player->GetComponent<FPManager>() : nullptr;
    if (const Camera* camera = manager ? manager->FPCamera() : nullptr) found = camera->GetComponent<CameraShaker>();
  }
  m_Shaker = found;
  return found;
}

// A blow waits for its clip's "On_Hit" event; once the "Hit" clip has played through (or the
// animator left it) without the event, the blow is dropped instead of waiting forever.
void FPMeleeAnimator::Update() {
  FPMelee* melee = m_Melee.Get();
  const Animator* animator = m_Animator.Get();
  if (!melee || !melee->IsBlowPending() || !animator) {
    _sawBlowClip = false;
    return;
  }
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  if (state.IsName(BLOW_STATE)) {
    _sawBlowClip = true;
    // Normalized time counts clip lengths, so the play rate does not matter: at 0.6 the event may
    // still come, from 1 on the clip has played through.
    if (state.normalizedTime < 1) return;
  } else if (!_sawBlowClip) {
    // Just after the trigger the animator may still be in its former state, so not being in the
    // clip means its end only once the clip has been seen.
    return;
  }
  _sawBlowClip = false;
  melee->AbandonBlow();
}

}  // namespace drovanel
