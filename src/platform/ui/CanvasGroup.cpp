/*
 * Combines the groups found on an object and its ancestors each time a caller asks, so nothing is
 * cached per widget. The three static queries share one upward walk and differ only in how they
 * fold the values. Changes to interactability or to the parent link, and switching a group on or
 * off, also refresh the selectables below.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Selectable.h"

namespace drovanel {

void CanvasGroup::SetAlpha(float alpha) {
  // std::clamp would let NaN through, and the multiplication in EffectiveAlpha would then spread
  // it to everything below.
  if (!std::isnan(alpha)) _alpha = std::clamp(alpha, 0.f, 1.f);
}

void CanvasGroup::SetInteractable(bool interactable) {
  if (_interactable == interactable) return;
  _interactable = interactable;
  RefreshSelectablesBelow();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
  if (_ignoreParentGroups == ignore) return;
  _ignoreParentGroups = ignore;
  RefreshSelectablesBelow();
}

void CanvasGroup::RefreshSelectablesBelow() {
  // Buttons below show their disabled look at once rather than at their next event.
  for (Selectable* s : Object().GetComponentsInChildren<Selectable>(true)) s->RefreshState();
}

namespace {
// Calls `f` with each enabled group from `object` upward until one ignores its parents.
template <class F>
void ForEachGroupUp(const GameObject& object, F&& f) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->Object().GetComponents<CanvasGroup>()) {
      // A disabled group counts for nothing, so its ignore flag does not end the walk either.
      if (!g->Enabled()) continue;
      f(*g);
      // The walk stops only after the whole object is done, so other groups on the same object
      // still count, whatever their order.
      stop = stop || g->IgnoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1;
  // Groups of 0.5 on a panel and 0.5 on its child give 0.25; if the child's group ignores its
  // parents, the result is 0.5. Without any group it stays 1.
  ForEachGroupUp(object, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroupUp(object, [&](const CanvasGroup& g) { allowed = allowed && g.Interactable(); });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroupUp(object, [&](const CanvasGroup& g) { allowed = allowed && g.BlocksRaycasts(); });
  return allowed;
}

void CanvasGroup::Register(ComponentRegistry& registry) {
  registry.Register<CanvasGroup>("CanvasGroup")
      .Setter("alpha", &CanvasGroup::SetAlpha)
      .Field("interactable", &CanvasGroup::_interactable)
      .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

}  // namespace drovanel
