/*
 * Plays a surface's sounds and spawns its visual effects. Both PlaySound overloads go through
 * Sounds, which maps a sound type to one of the surface's sound sets. The four public Create
 * methods go through CreateEffect and differ just in the list they draw from and the warning they
 * pass. CreateEffect picks an entry at random, builds it in the current world and then sets its
 * pose. It can return null, so callers must check the object they get.
 */
#include "firstperson/SurfaceData.h"

#include <random>

#include "core/log/ClassLogger.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "core/RandomBits.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(SurfaceDataLog, "SurfaceData");

// CreateEffect fills {0} with the surface's name, so a new message here needs the same
// placeholder.
constexpr const char* MISSING_DECAL =
    "[({0}) SurfaceData] - A decal object was found null, please check the surface database for missing decals.";
constexpr const char* MISSING_BULLET_IMPACT =
    "[({0}) SurfaceData] - A bullet impact effect was found null, please check the surface database for missing bullet "
    "impact effects.";
constexpr const char* MISSING_CHOP =
    "[({0}) SurfaceData] - A chop effect was found null, please check the surface database for missing chop effects.";
constexpr const char* MISSING_HIT =
    "[({0}) SurfaceData] - A hit effect was found null, please check the surface database for missing hit effects.";

}  // namespace

SoundPlayer* SurfaceData::Sounds(SoundType soundType) {
  switch (soundType) {
    case SoundType::Footstep:
      return &m_FootstepSounds;
    case SoundType::BulletImpact:
      return &m_BulletImpactSounds;
    case SoundType::Chop:
      return &m_ChopSounds;
    case SoundType::Hit:
      return &m_HitSounds;
    case SoundType::Jump:
      return &m_JumpSounds;
    case SoundType::Land:
      return &m_LandSounds;
    case SoundType::SpearPenetration:
      return &m_SpearPenetrationSounds;
    case SoundType::ArrowPenetration:
      return &m_ArrowPenetrationSounds;
  }
  // Reached when a number cast to SoundType matches no member, as
  // ShaftedProjectile::SetPenetrationType allows; both PlaySound overloads then stay silent.
  return nullptr;
}

void SurfaceData::PlaySound(ItemSelectionMethod selectionMethod, SoundType soundType, float volumeFactor,
                            AudioSource* audioSource) {
  if (SoundPlayer* sounds = Sounds(soundType)) sounds->Play(selectionMethod, audioSource, volumeFactor);
}

void SurfaceData::PlaySound(ItemSelectionMethod selectionMethod, SoundType soundType, float volumeFactor,
                            const Vector3& position) {
  if (SoundPlayer* sounds = Sounds(soundType)) sounds->PlayAtPosition(selectionMethod, position, volumeFactor);
}

GameObject* SurfaceData::CreateBulletDecal(const Vector3& position, const Quaternion& rotation, Transform* parent) {
  return CreateEffect(m_BulletDecals, MISSING_DECAL, position, rotation, parent);
}

GameObject* SurfaceData::CreateBulletImpactFX(const Vector3& position, const Quaternion& rotation, Transform* parent) {
  return CreateEffect(m_BulletImpactFX, MISSING_BULLET_IMPACT, position, rotation, parent);
}

GameObject* SurfaceData::CreateChopFX(const Vector3& position, const Quaternion& rotation, Transform* parent) {
  return CreateEffect(m_ChopFX, MISSING_CHOP, position, rotation, parent);
}

GameObject* SurfaceData::CreateHitFX(const Vector3& position, const Quaternion& rotation, Transform* parent) {
  return CreateEffect(m_HitFX, MISSING_HIT, position, rotation, parent);
}

GameObject* SurfaceData::CreateEffect(const std::vector<std::string>& list, const char* missingWarning,
                                      const Vector3& position, const Quaternion& rotation, Transform* parent) {
  // This also keeps count from being 0 in the two remainders below.
  if (list.empty()) return nullptr;
  // A uniform pick: draws below 2^32 mod n would favour the first entries.
  const auto count = static_cast<uint32_t>(list.size());
  // Unsigned wrap-around gives 2^32 mod count without 64-bit arithmetic. With 3 entries it is 1,
  // so just the draw 0 is thrown away and the other 4294967295 draws give 1431655765 to each
  // index. With 4 entries it is 0 and nothing is redrawn.
  const uint32_t threshold = (0u - count) % count;
  uint32_t bits = RandomBits(_random);
  while (bits < threshold) bits = RandomBits(_random);
  const std::string& entry = list[bits % count];
  if (entry.empty()) {
    SurfaceDataLog().WarnF(missingWarning, m_Name);
    return nullptr;
  }
  // The world is looked up after the draw, so a missing entry is reported even when no world is
  // current.
  World* world = World::Current();
  if (!world) return nullptr;
  GameObject* effect = world->Scenes().Instantiate(entry, parent ? &parent->Object() : nullptr);
  if (!effect) return nullptr;
  effect->GetTransform().SetPosition(position);
  effect->GetTransform().SetRotation(rotation);
  return effect;
}

}  // namespace drovanel
