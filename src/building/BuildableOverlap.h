#pragma once
#include <string>

#include "firstperson/RaycastTargets.h"
#include "platform/scene/Component.h"

namespace drovanel {

class BuildingPiece;
class ComponentRegistry;

// What demolition targeting sees of a placed piece: the piece is picked by the demolition ray
// and outlined while it is the target.
class BuildableOverlap : public Component, public IRaycastBuildable {
 public:
  bool m_EnableOutline = true;

  static void Register(ComponentRegistry& registry);

  BuildingPiece* Piece() const;

  bool CanBeOverlapped() const override { return true; }
  GameObject* SceneObject() const override { return &Object(); }
  Vector3 HitPivotPoint() const override;
  bool UsePivotHeight() const override { return true; }
  Vector3 HitPivotNormal() const override;
  EntityEventHandler* EntityVitals() const override;
  // The piece's name key ("<name>NameKey").
  std::string DisplayName() const override;
  void OnPlayerOverlapStart() override { UpdateColorAlpha(1); }
  void OnPlayerOverlapFinish() override { UpdateColorAlpha(0); }
  void UpdateColorAlpha(float alpha) override;
  void SetAsDemolishTarget(PlayerEventHandler& player) override;
};

}  // namespace drovanel
