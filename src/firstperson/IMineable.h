#pragma once
#include <memory>
#include <string>
#include <vector>

#include "firstperson/ToolPurpose.h"

namespace drovanel {

class FPManager;
class ItemHolder;

// A resource mined with a tool (trees, rocks), as the first-person manager and the tools see it.
// Implemented by the mineable objects of the world on the same component as their
// IInteractableObject.
class IMineable {
 public:
  virtual ~IMineable() = default;
  // The holder of the best tool the player carries for this resource (through
  // manager.GetRightTool with the purpose it needs); null when the player has none.
  virtual std::shared_ptr<ItemHolder> GetToolToMine(FPManager& manager) = 0;
  // Whether mining takes a tool at all; plants picked by hand take none.
  virtual bool NeedsTool() const { return true; }
  // The name of the loot entry most likely to drop (the highest chance, the earliest on ties):
  // one of it must fit in the inventory before mining starts. Empty without loot.
  virtual std::string MostLikelyLootName() const = 0;
  // One landed swing of a tool with these purposes, damage and loot factor.
  virtual void OnToolHit(const std::vector<ToolPurpose>& toolPurposes, float damage, float efficiency) = 0;
};

}  // namespace drovanel
