#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BlueprintSlot;
class Button;
class ComponentRegistry;
class CraftingDetailsUIController;
class CraftingDialog;
class InventoryController;
class ItemData;
class ItemDatabase;
class Label;
class PlayerEventHandler;
class UIWindow;
struct BlueprintPointerEvent;

// The blueprint crafting screen: every craftable item with an "Unlock Level", in the order of
// that level. A blueprint is locked below its level, then learned once for its "Learn Points",
// then crafted from the player's pocket (and bag while a backpack is worn) in one second, for 10
// experience points. Spent learning points come back for as many coins plus one (a reset that
// forgets every learned blueprint); with too few coins the shop opens on its coins page.
// Learned blueprints, points, coins and the level live in the player record. One per game
// scene, reachable as I().
class CraftingUIController : public Component {
 public:
  static constexpr int32_t XP_PER_CRAFT = 10;
  static constexpr float CRAFT_START_VALUE = 0.1f;
  static constexpr float CRAFT_FILL_TIME = 1;

  static void Register(ComponentRegistry& registry);
  // The screen of the running game, or null.
  static CraftingUIController* I();

  // Sent after the screen opened or closed.
  Message<> VisibilityChanged;

  // Opens the screen over the inventory (which opens too, freeing the pointer): refreshes the
  // learning points and re-selects the current blueprint.
  void Open();
  void Close();
  void Toggle();
  bool IsOpen() const;

  // The buttons.
  void Craft();
  void Learn();
  void OnResetLearnPoints();
  void OnSlotPointerUp(const BlueprintPointerEvent& event);
  void Select(BlueprintSlot* slot);

  void UpdateSlotsView();
  void UpdateDetailedView();

  // Blueprints unlocked by the player's level and not yet learned.
  int32_t UnlearnedRecipesCount() const;

  const std::vector<const ItemData*>& CraftableItems() const { return _craftableItems; }
  std::vector<BlueprintSlot*> Slots() const;
  BlueprintSlot* SelectedSlot() const;
  CraftingDetailsUIController* Details() const;
  CraftingDialog* Dialog() const;
  bool IsCrafting() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void ReportStaleBlueprints() const;
  void RefreshLearnPoints();
  void ShowDetails(const ItemData& item);
  void HandleCraftItem(const ItemData& item);
  void OfferInventory();
  void ConfirmReset();
  void On_InventoryState();

  std::string _blueprintSlotTemplate = "BlueprintSlot";
  Ref<GameObject> _blueprintList;
  Ref<Label> _learnPoints;
  AudioClipPtr m_OnCraftedSound;
  float m_OnCraftedVolume = 1;
  Ref<CraftingDetailsUIController> _detailsUiController;
  Ref<CraftingDialog> _dialog;
  Ref<UIWindow> _window;
  Ref<Button> _craftButton;
  Ref<Button> _learnButton;
  Ref<Button> _resetButton;
  Ref<Button> _closeButton;

  const ItemDatabase* _database = nullptr;
  std::vector<const ItemData*> _craftableItems;
  std::vector<Ref<BlueprintSlot>> _slots;
  Ref<BlueprintSlot> _selectedSlot;
  const ItemData* _coinItemData = nullptr;

  bool _isInstance = false;
  bool _built = false;
  bool _openedInventory = false;
  ListenerId _learnPointsListener = 0;
  ListenerId _stateListener = 0;
  Ref<InventoryController> _stateSource;
  Ref<PlayerEventHandler> _player;
  std::vector<std::pair<Ref<Button>, int32_t>> _buttonListeners;
};

}  // namespace drovanel
