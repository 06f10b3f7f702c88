#pragma once
#include <string>

#include "firstperson/IInteractableObject.h"
#include "firstperson/RaycastOutline.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Ref.h"

namespace drovanel {

// The icon the on-screen interact button shows for an object.
enum class InteractionType : int32_t { HAND = 0, HATCHET = 1, GEARS = 2, AXE = 3 };
DROVANEL_ENUM_NAMES(InteractionType, HAND, HATCHET, GEARS, AXE)

// The base of every world object the player can use (trees, rocks, containers, pickups, doors,
// lamps, sleeping bags, buildings, stations). Targeting picks it (IOverlappedObject); its outline
// turns yellow while it is a proximity candidate and green while under the crosshair, and vanishes
// (alpha 0) otherwise; the first-person manager hands it the player's interaction.
//
// The outline is the "_FirstOutlineColor" of a material of the object's own: that of
// m_OutlineMeshRenderer, or of the object's own renderer when none is set. With m_EnableOutline
// off, or with no renderer to be found (a warning then), every colour call does nothing. The colour
// kept (m_OutlineColor) is the material's outline colour when the object woke.
class InteractableObject : public Component, public IInteractableObject {
 public:
  static constexpr Color RaycastColor = RaycastOutline::RaycastColor;
  static constexpr Color OverlapColor = RaycastOutline::OverlapColor;

  static void Register(ComponentRegistry& registry);
  template <class T>
  static void AddFields(ComponentTypeBuilder<T>& type) {
    type.template Field<drovanel::InteractionType>("m_InteractionType", &InteractableObject::m_InteractionType)
        .template Field<bool>("m_EnableOutline", &InteractableObject::m_EnableOutline)
        .template Field<Ref<MeshRenderer>>("m_OutlineMeshRenderer", &InteractableObject::m_OutlineMeshRenderer);
  }

  drovanel::InteractionType InteractionType() const { return m_InteractionType; }
  void SetInteractionType(drovanel::InteractionType type) { m_InteractionType = type; }
  bool EnableOutline() const { return m_EnableOutline; }
  // Takes effect when the object wakes.
  void SetEnableOutline(bool enable) { m_EnableOutline = enable; }
  void SetOutlineMeshRenderer(MeshRenderer* renderer);
  // Whether the outline is in use (enabled and a renderer found).
  bool OutlineActive() const { return _outline.Enabled(); }
  const Color& OutlineColor() const { return _outline.OutlineColor(); }

  // Shows `color` as the outline, the kept colour unchanged.
  void UpdateColor(const Color& color);
  // Sets the kept colour's alpha and shows the kept colour.
  void UpdateColorAlpha(float alpha);

  // IOverlappedObject
  bool CanBeOverlapped() const override;
  GameObject* SceneObject() const override { return m_SceneObject.Get(); }
  Vector3 HitPivotPoint() const override;
  bool UsePivotHeight() const override { return true; }
  Vector3 HitPivotNormal() const override;
  EntityEventHandler* EntityVitals() const override { return nullptr; }
  std::string DisplayName() const override { return {}; }
  void OnPlayerOverlapStart() override;
  void OnPlayerOverlapFinish() override;
  // IRaycastInteractable
  void OnRaycastStart(PlayerEventHandler& player) override;
  void OnRaycastUpdate(PlayerEventHandler& player) override;
  void OnRaycastEnd(PlayerEventHandler& player) override;
  // IInteractableObject
  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;
  void SetAsAutocraftObject(PlayerEventHandler& player) override;
  // Held interaction (mining keeps the button down); nothing here.
  virtual void OnInteractHold(PlayerEventHandler& player);

 protected:
  void Awake() override;

 private:
  drovanel::InteractionType m_InteractionType = drovanel::InteractionType::HAND;
  bool m_EnableOutline = false;
  Ref<MeshRenderer> m_OutlineMeshRenderer;
  Ref<GameObject> m_SceneObject;
  RaycastOutline _outline;  // m_RealMaterail and m_OutlineColor
};

}  // namespace drovanel
