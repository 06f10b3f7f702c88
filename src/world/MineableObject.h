#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "firstperson/IMineable.h"
#include "firstperson/ToolPurpose.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"
#include "world/InteractableObject.h"

namespace drovanel {

class ComponentRegistry;
class GenericVitals;
class ILog;
class ItemDatabase;
struct MineableDto;

// One line of a resource's loot table: the item, the whole amount range a winning roll draws
// from, and the chance (0..1) that the roll wins.
struct MineableLoot {
  std::string itemName;
  int32_t minAmount = 1;
  int32_t maxAmount = 1;
  float spawnChance = 1;

  bool operator==(const MineableLoot&) const = default;
};

// A tree, a rock or a plant bundle the player gathers from. Health and resistance live in the
// GenericVitals on the same object (an EntityEventHandler beside it); both and the loot table come
// from the configuration's mineable entry named m_ConfigName when the object starts (the table
// set in the scene comes first).
//
// - Pressing Interact with a tool-mined resource picks the best tool the player carries for
//   m_RequiredToolPurpose, puts it in hand and makes the hub's MineableTool/MineableObject point
//   at it; the first-person manager then swings it while Interact is held. Without such a tool
//   the "RequireToolKey" line says which one is needed and nothing is set. A full inventory says
//   "AutocraftInventoryFullKey" first.
// - Every landed swing of a tool that serves the purpose (OnToolHit) takes damage off the health
//   and rolls the whole table: each winning line is added to the inventory and announced on the
//   HUD with the "Gathered" line; each winning roll is worth 5 experience.
// - A resource picked by hand (m_NeedsTool false: plant bundles) is taken in one go when the
//   player interacts: the loot is rolled once and it is mined out.
// - Mined out (its health reached 0, or picked): the destroyed form (template m_DestroyedObject)
//   is placed ONCE, the object's colliders and renderers are switched off and it can no longer be
//   targeted. m_RegrowSeconds later it comes back at full health and the destroyed form goes.
//
// Bad content is reported once per resource name and problem and skipped: a loot line naming an
// item the item database does not know, a chance outside 0..1, an amount range whose minimum is
// above its maximum; a regrowth time that is not a positive number falls back to
// DEFAULT_REGROW_SECONDS.
class MineableObject : public InteractableObject, public IMineable {
 public:
  static constexpr float DEFAULT_REGROW_SECONDS = 300;
  static constexpr int32_t XP_PER_LOOT_ROLL = 5;
  static constexpr float GATHER_LINE_HEIGHT = 16;

  static void Register(ComponentRegistry& registry);
  MineableObject();
  ~MineableObject() override;

  // Scene settings.
  std::string m_objectName;  // display-name key
  std::string m_ConfigName;  // key of the configuration's mineable entry
  ToolPurpose m_RequiredToolPurpose = ToolPurpose::CutWood;
  bool m_NeedsTool = true;
  std::string m_DestroyedObject;  // template placed when mined out; empty for none
  Vector3 m_DestroyedObjectOffset{0.0f};
  std::vector<MineableLoot> m_Loot;
  bool m_ShowGatherMessage = true;
  Color m_MessageColor{0.75f, 0.75f, 0.75f, 1};
  Color m_LootNameColor{1, 0.92f, 0.016f, 1};
  Ref<GameObject> m_pivotPoint;  // aim point and normal; the object itself when unset
  bool m_UsePivotHeight = true;
  float m_RegrowSeconds = DEFAULT_REGROW_SECONDS;

  // IOverlappedObject: a mined-out resource is no target; the aim point is m_pivotPoint's.
  bool CanBeOverlapped() const override;
  Vector3 HitPivotPoint() const override;
  bool UsePivotHeight() const override { return m_UsePivotHeight; }
  Vector3 HitPivotNormal() const override;
  EntityEventHandler* EntityVitals() const override;
  std::string DisplayName() const override { return m_objectName; }

  // IInteractableObject.
  void OnInteract(PlayerEventHandler& player, FPManager& manager) override;

  // IMineable.
  std::shared_ptr<ItemHolder> GetToolToMine(FPManager& manager) override;
  bool NeedsTool() const override { return m_NeedsTool; }
  std::string MostLikelyLootName() const override;
  void OnToolHit(const std::vector<ToolPurpose>& toolPurposes, float damage, float efficiency) override;

  // Appends the entry's rewards to the loot table (each count as both ends of the range) and
  // sets the vitals from its health and resistance; bad lines are reported and skipped.
  void Init(const MineableDto& dto);
  // Rolls the table once with this amount factor (see the class comment).
  void GiveLootToPlayer(float amountFactor);

  GenericVitals* Vitals();
  const std::vector<MineableLoot>& Loot() const { return m_Loot; }
  bool IsMinedOut() const { return _minedOut; }
  // The destroyed form placed for the current depletion; null while the resource stands.
  GameObject* DestroyedForm() const;
  // Seconds of game time until a mined-out resource comes back (0 while it stands).
  float RegrowIn() const;
  // Tests give the loot rolls a seeded source; by default the game's random source.
  void SetRandomSource(std::function<uint32_t()> source) { _random = std::move(source); }

 protected:
  void Start() override;

 private:
  static ILog& Logger();
  void CheckLoot(const ItemDatabase* database);
  void ReportOnce(const std::string& problem);
  void MineOut();
  void Regrow();
  Routine C_Regrow();
  void SetStanding(bool standing);
  float Now() const;
  float DrawUnit();
  int32_t DrawAmount(const MineableLoot& loot);

  Ref<GenericVitals> _vitals;
  Ref<GameObject> _destroyedForm;
  bool _minedOut = false;
  bool _configured = false;
  float _regrowAt = 0;
  std::function<uint32_t()> _random;
  std::set<std::string> _reported;
};

}  // namespace drovanel
