// The first-person manager's choices of tools and of the automatic action's target.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/FPManager.h"
#include "firstperson/FPTool.h"
#include "firstperson/IInteractableObject.h"
#include "firstperson/IItemPickup.h"
#include "firstperson/IMineable.h"
#include "items/InventoryController.h"
#include "items/ItemHolder.h"
#include "items/PlayerInventory.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace drovanel {

namespace {
// Damage as a sort key: a value that is not a number ranks below every tool.
float DamageKey(const FPTool& tool) {
  // Ordinary comparisons treat a NaN as neither above nor below anything, so it would tie with
  // both 5 and 3 while 5 still outranks 3. std::sort can't work with such an order, hence the swap
  // to minus infinity.
  const float damage = tool.DamagePerHit();
  return std::isnan(damage) ? -std::numeric_limits<float>::infinity() : damage;
}

// Room is checked in the pocket and the bag, not in the tool slots. An empty name or a missing
// inventory service counts as no room.
bool CanAddOne(const std::string& itemName) {
  if (itemName.empty()) return false;
  const IPlayerInventory* inventory = LocateService<IPlayerInventory>(true);
  if (!inventory) return false;
  return PlayerInventory(inventory->PocketContainer(), inventory->BagContainer()).CanAddItem(itemName, 1);
}
}  // namespace

std::vector<std::string> FPManager::GetToolNames(ToolPurpose purpose) const {
  struct Candidate {
    const FPTool* tool;
    float damage;
    size_t order;
  };
  std::vector<Candidate> candidates;
  // Unbound references and objects that aren't tools fail the cast and are skipped. The index is
  // stored as the tie-breaker.
  for (size_t i = 0; i < m_Objects.size(); ++i)
    if (const auto* tool = dynamic_cast<const FPTool*>(m_Objects[i].Get()); tool && tool->CheckPurpose(purpose))
      candidates.push_back({tool, DamageKey(*tool), i});
  // Most damaging first; equal damage keeps the objects' order (a strict weak ordering: std::sort
  // needs one, and ties must not come out in an arbitrary order).
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.damage != b.damage) return a.damage > b.damage;
    return a.order < b.order;
  });
  std::vector<std::string> names;
  // Damages 10, 25 and 25 at indexes 0, 1 and 2 give the names of objects 1, 2 and 0. A repeated
  // name keeps its first, most damaging place.
  for (const Candidate& c : candidates)
    if (std::find(names.begin(), names.end(), c.tool->ObjectName()) == names.end())
      names.push_back(c.tool->ObjectName());
  return names;
}

std::shared_ptr<ItemHolder> FPManager::GetRightTool(ToolPurpose purpose) const {
  const InventoryController* inventory = Inventory();
  if (!inventory) return nullptr;
  // The ranking travels as the order of the names. Taking the front holder relies on
  // GetAvailableTools keeping that order.
  const std::vector<std::shared_ptr<ItemHolder>> holders = inventory->GetAvailableTools(GetToolNames(purpose));
  return holders.empty() ? nullptr : holders.front();
}

bool FPManager::IsToolPresent(IInteractableObject& object, bool& noTool) {
  noTool = false;
  auto* mineable = dynamic_cast<IMineable*>(&object);
  // Plants picked by hand need nothing in the pocket.
  if (mineable && mineable->NeedsTool() && !mineable->GetToolToMine(*this)) {
    noTool = true;
    return false;
  }
  return true;
}

bool FPManager::IsEnoughSpace(IInteractableObject& object, bool& noSpace) {
  // Set up front so that each early return reports failure; it is cleared once one unit is known
  // to fit.
  noSpace = true;
  std::string itemName;
  if (const auto* mineable = dynamic_cast<const IMineable*>(&object))
    itemName = mineable->MostLikelyLootName();
  else if (const auto* pickup = dynamic_cast<const IItemPickup*>(&object))
    itemName = pickup->PickupItemName();
  else
    return false;
  if (!CanAddOne(itemName)) return false;
  noSpace = false;
  return true;
}

IInteractableObject* FPManager::GetObjectToCraft() {
  const Vector3 position = Object().GetTransform().Position();
  // A negative setting becomes 0; cast directly to size_t it would ask for an enormous buffer.
  const size_t capacity = static_cast<size_t>(std::max<int32_t>(m_maxCraftOverlap, 0));
  // The buffer is kept between calls and reallocated when the setting changes.
  if (_toCraft.size() != capacity) _toCraft.assign(capacity, nullptr);
  const int32_t found = _toCraft.empty() ? 0
                                         : Physics::OverlapSphereNonAlloc(position, m_AutocraftRadius, _toCraft,
                                                                          m_AutocraftLayer, Physics::Trigger::Ignore);

  // Distance is measured to the object's origin, not its surface. With a radius of 15, a collider
  // that reaches into the sphere from an origin 16 away is passed over.
  float bestDistance = m_AutocraftRadius;
  IInteractableObject* best = nullptr;
  bool noTool = false;
  bool noSpace = false;
  for (int32_t i = 0; i < found; ++i) {
    const Collider* shape = _toCraft[static_cast<size_t>(i)];
    if (!shape) continue;
    GameObject& go = shape->Object();
    const float distance = glm::distance(position, go.GetTransform().Position());
    // Written as a negation so that a NaN distance is rejected too. With origins at 9, 6 and 7,
    // the 6 replaces the 9 and the 7 is skipped before any component lookup.
    if (!(bestDistance > distance)) continue;
    IInteractableObject* candidate = go.GetComponent<IInteractableObject>();
    if (candidate && candidate->CanBeOverlapped() && IsToolPresent(*candidate, noTool) &&
        IsEnoughSpace(*candidate, noSpace)) {
      best = candidate;
      bestDistance = distance;
    }
  }
  // Collider pointers must not outlive this call, since the objects may be destroyed before the
  // next one.
  std::fill(_toCraft.begin(), _toCraft.end(), nullptr);
  if (best) return best;
  ShowMessage(Localize(noTool ? "AutocraftNoToolKey" : noSpace ? "AutocraftInventoryFullKey" : "AutocraftNoItemsKey"));
  return nullptr;
}

}  // namespace drovanel
