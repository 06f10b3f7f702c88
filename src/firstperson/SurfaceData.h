#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/SoundPlayer.h"
#include "platform/math/Math.h"

namespace drovanel {

class AudioSource;
class GameObject;
class Transform;

// Which sound set of a surface plays.
enum class SoundType {
  Footstep = 0,
  BulletImpact = 1,
  Chop = 2,
  Hit = 3,
  Jump = 4,
  Land = 5,
  SpearPenetration = 6,
  ArrowPenetration = 7,
};
DROVANEL_ENUM_NAMES(SoundType, Footstep, BulletImpact, Chop, Hit, Jump, Land, SpearPenetration, ArrowPenetration)

// One kind of surface (wood, stone, flesh ...): the textures that belong to it, and the sounds and
// effects for the ways it can be struck or stepped on. Textures are named as materials name them;
// effects are templates (content/templates/NAME.json), an empty name standing for a missing one.
class SurfaceData {
 public:
  std::string m_Name;
  std::vector<std::string> m_Textures;
  SoundPlayer m_FootstepSounds;
  SoundPlayer m_JumpSounds;
  SoundPlayer m_LandSounds;
  SoundPlayer m_BulletImpactSounds;
  std::vector<std::string> m_BulletDecals;
  std::vector<std::string> m_BulletImpactFX;
  SoundPlayer m_ChopSounds;
  SoundPlayer m_HitSounds;
  std::vector<std::string> m_ChopFX;
  std::vector<std::string> m_HitFX;
  SoundPlayer m_SpearPenetrationSounds;
  SoundPlayer m_ArrowPenetrationSounds;

  // The sound set of `soundType`; null for a value outside the enumeration.
  SoundPlayer* Sounds(SoundType soundType);
  // Plays the set of `soundType` on the source (the sound set's rule: clip by the method, pitch and
  // volume from its ranges, the volume times `volumeFactor`). Silent without a source or clips.
  void PlaySound(ItemSelectionMethod selectionMethod, SoundType soundType, float volumeFactor,
                 AudioSource* audioSource);
  // Plays the chosen clip once at a world position, at a volume from the set's range times
  // `volumeFactor`, changing no pitch.
  void PlaySound(ItemSelectionMethod selectionMethod, SoundType soundType, float volumeFactor, const Vector3& position);

  // Spawn a copy of a random entry of the effect list at the pose, under `parent` when given; null
  // when the list is empty, the entry chosen is missing (a warning names the surface) or the
  // template can't be built.
  GameObject* CreateBulletDecal(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
  GameObject* CreateBulletImpactFX(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
  GameObject* CreateChopFX(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
  GameObject* CreateHitFX(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);

  // Where effect choices come from: any source of uniform 32-bit numbers (a seeded pcg32 in
  // tests). Unset, every surface shares one generator seeded at start-up.
  void SetRandom(std::function<uint32_t()> bits) { _random = std::move(bits); }

 private:
  GameObject* CreateEffect(const std::vector<std::string>& list, const char* missingWarning, const Vector3& position,
                           const Quaternion& rotation, Transform* parent);

  std::function<uint32_t()> _random;
};

}  // namespace drovanel
