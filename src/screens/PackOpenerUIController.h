#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/PackConfigDto.h"
#include "items/IPackOpener.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class GameObject;
class Image;
class Label;
class PackSlot;
class RewardItemsController;
class UIWindow;

// The pack window: it deals the pack's possible items to its slots (the common slots, one rare,
// one very rare, one extremely rare), and each opening wins one common slot and each rarer slot
// by its chance. The won items reach the inbox, and the pack is used up, in one commit before the
// slots are revealed one after another (a losing slot 0.5 s, a winning one 1 s); closing the
// window or quitting during the reveal only cuts the show short.
//
// A pack that can never yield anything (no common items, and no rarer tier with both items and a
// chance above 0) is refused with one error, and stays in the inbox.
class PackOpenerUIController : public Component, public IPackOpener {
 public:
  static void Register(ComponentRegistry& registry);

  bool OpenPackWindow(const PackDto& pack, int32_t entryId, const std::string& gameSku, int32_t itemCount) override;
  // Starts one opening; false when none can start now (no packs left, dealing or revealing).
  bool OnOpen();
  void OnPurchaseMore();
  void Close();
  void UpdateView();

  bool IsOpen() const;
  bool CanOpen() const;
  bool IsRevealing() const { return _revealing; }
  int32_t ItemCount() const { return _itemCount; }
  const std::vector<PackSlot*> CommonSlots();
  // The item when a draw in [0, 1) falls at or below `chance` (never for a chance of 0).
  static std::optional<SimpleItemDto> GetWithChance(const std::optional<SimpleItemDto>& item, float chance, float draw);
  // Whether any opening of `pack` can yield an item with `commonSlots` common slots.
  static bool CanYield(const PackDto& pack, size_t commonSlots);

  // The slots, as the screen's content sets them (for windows built in code).
  void SetSlots(GameObject* commonParent, PackSlot* rare, PackSlot* veryRare, PackSlot* extremelyRare,
                RewardItemsController* rewards);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine C_UpdateSlotsViewRoutine(float time);
  Routine C_ShowSlotsInOrder();
  Routine TryShowItem(PackSlot* slot, std::optional<SimpleItemDto> item);
  void DealSlots();
  UIWindow* Window();

  Ref<UIWindow> _window;
  Ref<Label> _title;
  Ref<Label> _description;
  Ref<Label> _counter;
  Ref<Image> _image;
  Ref<Button> _openButton;
  Ref<Button> _buyButton;
  Ref<Button> _closeButton;
  Ref<GameObject> _commonParent;
  Ref<PackSlot> _rareSlot;
  Ref<PackSlot> _veryRareSlot;
  Ref<PackSlot> _extremelyRareSlot;
  Ref<RewardItemsController> _rewardController;

  std::vector<Ref<PackSlot>> _commonSlots;
  bool _commonGathered = false;
  std::optional<PackDto> _packDto;
  int32_t _entryId = -1;
  int32_t _itemCount = 0;
  std::string _gameSku;
  bool _dealt = false;
  bool _revealing = false;
  int64_t _openedFrame = -1;
  RoutineHandle _dealing;
  RoutineHandle _showing;
  std::set<std::string> _refused;  // packs already reported as yielding nothing
  int32_t _openClick = 0, _buyClick = 0, _closeClick = 0;
};

}  // namespace drovanel
