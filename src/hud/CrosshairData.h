#pragma once
#include <cstdint>
#include <string>

#include "hud/DynamicCrosshair.h"
#include "platform/math/Math.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Image;
class PlayerEventHandler;

enum class CrosshairType : int32_t { Simple = 0, Dynamic = 1 };
DROVANEL_ENUM_NAMES(CrosshairType, Simple, Dynamic)

// One crosshair of the HUD: a simple picture, or four arms that spread with the player's
// movement. It belongs to the item named `m_ItemName` (the default crosshair to none), turns
// `m_OnEntityColor` while the view rests on something that can be hurt and may hide while the
// player aims. Several simple crosshairs may share one image: showing one gives the image its
// picture and size.
class CrosshairData {
 public:
  const std::string& ItemName() const { return m_ItemName; }
  bool HideWhenAiming() const { return m_HideWhenAiming; }

  // A dynamic crosshair shows or hides its arms; a simple one enables or disables its image and
  // gives it `m_Sprite` and `m_Size`.
  void SetActive(bool active);
  // One frame of `deltaTime` seconds: the colour after the target, and for the dynamic kind the
  // arm distance eased towards the distance of the player's movement.
  void Update(const PlayerEventHandler& player, float deltaTime);
  // The arm distance for the player's movement now: crouching wins over walking, walking over
  // running, running over jumping; idle otherwise.
  float TargetDistance(const PlayerEventHandler& player) const;
  // Whether the view rests on a hit box, or the player aims at a target.
  static bool IsOnTarget(const PlayerEventHandler& player);

  std::string m_ItemName;
  bool m_HideWhenAiming = true;
  Color m_NormalColor{1, 1, 1, 1};
  Color m_OnEntityColor{1, 0, 0, 1};
  CrosshairType m_Type = CrosshairType::Simple;
  Ref<Image> m_Image;
  std::string m_Sprite;
  Vector2 m_Size{64, 64};
  DynamicCrosshair m_Crosshair;
  float m_IdleDistance = 32;
  float m_CrouchDistance = 24;
  float m_WalkDistance = 36;
  float m_RunDistance = 48;
  float m_JumpDistance = 54;
};

}  // namespace drovanel
