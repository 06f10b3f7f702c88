#pragma once
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Transparency and input switches for a whole subtree of widgets. Groups combine down the tree:
// alphas multiply, and a group that is not interactable (or does not block hits) makes every
// widget below it so, up to a group that ignores its parent groups.
class CanvasGroup : public Component {
  DROVANEL_COMPONENT_CLASS(CanvasGroup, Component)
 public:
  float Alpha() const { return _alpha; }
  // Kept within 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  // False: pointer hits pass through the widgets below this group.
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore);

  // What the groups at and above `object` allow, combined.
  static float EffectiveAlpha(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override { RefreshSelectablesBelow(); }
  void OnDisable() override { RefreshSelectablesBelow(); }

 private:
  void RefreshSelectablesBelow();
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace drovanel
