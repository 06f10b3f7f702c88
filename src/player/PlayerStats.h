#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "platform/audio/AudioClip.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class ILog;
class InventoryController;
class ItemHolder;
class Slot;
namespace ItemProperty {
class Value;
}

// The player's record keeper: restores the vitals from the player record at the end of the
// first frame and writes every change back, applies eaten or drunk items, sums the defence of
// the worn clothing, and runs experience, levels and learning points.
class PlayerStats : public PlayerBehaviour {
 public:
  // Least seconds between two consumptions.
  static constexpr float CONSUME_COOLDOWN = 0.1f;
  // Levels one gain may climb. A boost above 1 makes every surplus larger again, so a large
  // enough gain would otherwise climb for ever; what is left stays as experience.
  static constexpr int32_t MAX_LEVEL_UPS_PER_GAIN = 1000;

  static void Register(ComponentRegistry& registry);

  // The tryer of IncreaseXp: adds the experience (times the boost while one runs) to the
  // record and climbs as many levels as it pays for. Always approves.
  bool Try_IncreaseXp(int32_t xpToAdd);
  // The tryer of ConsumeItem: consumes the slot's item (see ConsumeFrom) and tells the slot.
  bool On_ConsumeItem(const Ref<Slot>& slot);
  // Eats or drinks one unit of the holder's item: refused without "Can Consume" or within
  // CONSUME_COOLDOWN of the last consumption. Applies "Thirst Change", "Hunger Change" (not
  // clamped here) and "Health Change" (through ChangeHealth, whose refusal does not stop the
  // consumption), plays "Consume Sound", lowers the stack by one and calls `consumed`.
  bool ConsumeFrom(ItemHolder& holder, const std::function<void()>& consumed = {});
  // Sums the "Defense" of the worn clothing into the player's Defense.
  void On_EquipmentChanged();
  int32_t ComputeDefense() const;

  const std::vector<std::shared_ptr<ItemHolder>>& EquipmentHolders() const { return m_EquipmentHolders; }
  // Where the random draws of consumption come from (a seeded generator in tests).
  void SetRandom(std::function<uint32_t()> bits) { _random = std::move(bits); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine C_InitStats();
  void ConnectToInventory();
  void RestoreRecord();
  void On_LevelUp();
  void LevelUp(int32_t newLevel);
  // A whole number from the property's random range (lower bound included, upper excluded).
  int32_t Draw(const ItemProperty::Value& property);
  uint32_t Bits();
  float GameTime() const;
  static ILog& Logger();

  AudioClipPtr m_LevelUpSound;
  float m_LevelUpVolume = 0.5f;
  std::vector<std::shared_ptr<ItemHolder>> m_EquipmentHolders;
  float m_LastConsumeTime = -std::numeric_limits<float>::infinity();
  float m_LastConsumeSoundLength = 0;

  std::function<uint32_t()> _random;
  Ref<InventoryController> m_Inventory;
  ListenerId m_EquipmentListener = 0;
  ListenerId m_LevelListener = 0;
  std::vector<ListenerId> m_RecordWriters;  // Health, Thirst, Stamina, Hunger, in that order
  bool m_Inited = false;
  // Bad configuration or saved data is reported once per kind.
  bool m_ReportedRequirement = false;
  bool m_ReportedBoost = false;
  bool m_ReportedXpRange = false;
  bool m_ReportedPointsPerLevel = false;
  bool m_ReportedChain = false;
};

}  // namespace drovanel
