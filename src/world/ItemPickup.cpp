/*
 * Moves item stacks from the world to the player and back. A pickup keeps its stack in _itemToAdd,
 * which comes from MakeDefaultItem (the authored name and amount) or from SetItemToAdd. OnInteract
 * finds the inventory and calls Pickup, which transfers units with GiveItemToPlayer, reports on
 * the HUD and calls Remove once the stack is used up. SpawnInFrontOf finds a spot on the ground
 * and leaves the building to SpawnDropped.
 */
#include "world/ItemPickup.h"

#include "core/IInventoryScreens.h"
#include "core/IMessageDisplayer.h"
#include "core/log/LogManager.h"
#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "items/ItemDatabase.h"
#include "items/SavableItem.h"
#include "platform/localization/Localization.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "world/ItemTransfer.h"

namespace drovanel {

namespace {

ILog& ItemPickupLog() {
  static ILog& log = LogManager::GetLogger("ItemPickup");
  return log;
}

constexpr float HUD_LINE_HEIGHT = 16;

// Without a message displayer the text is dropped, and the pickup goes on as usual.
void Push(const std::string& text) {
  if (IMessageDisplayer* hud = IMessageDisplayer::Find())
    hud->PushMessage(text, IMessageDisplayer::NO_COLOR, HUD_LINE_HEIGHT);
}

std::string ItemDisplayName(const SavableItem& item) { return GetName(item.Name()); }

}  // namespace

void ItemPickup::Awake() {
  // The base sets the scene object and the outline; without this call CanBeOverlapped would stay
  // false.
  InteractableObject::Awake();
  // A first, silent try; Start makes the last one, which logs an error if the item can't be found.
  MakeDefaultItem(false);
}

void ItemPickup::Start() { MakeDefaultItem(true); }

// At creation when the inventory service is already awake, else on the first frame.
void ItemPickup::MakeDefaultItem(bool last) {
  // A stack already held is kept, so Start changes nothing after a success in Awake and never
  // replaces an item handed over before it.
  if (_itemToAdd || m_DefaultItem.empty()) return;
  const InventoryController* controller = InventoryController::Instance();
  const ItemDatabase* database = controller ? controller->Database() : nullptr;
  const ItemData* data = database ? database->FindItemByName(m_DefaultItem) : nullptr;
  if (data)
    _itemToAdd = std::make_shared<SavableItem>(*data, m_DefaultAmount);
  else if (last)
    ItemPickupLog().ErrF("Pickup \"{0}\": no item \"{1}\" in the item database", Object().Name(), m_DefaultItem);
}

std::string ItemPickup::PickupItemName() const { return _itemToAdd ? _itemToAdd->Name() : std::string(); }

bool ItemPickup::CanPickup() const {
  return m_PickupMethod == PickupMethod::OnInteract && Object().ActiveInHierarchy();
}

int32_t ItemPickup::Pickup(IPlayerInventory& inventory, PlayerEventHandler* player) {
  if (!CanPickup() || !_itemToAdd) return 0;
  // Read before the transfer, which may change the stack's own count. If 4 of 10 fit, the message
  // needs 4 and 10 - 4 = 6.
  const int32_t count = _itemToAdd->CurrentInStack();
  const int32_t taken = GiveItemToPlayer(inventory, _itemToAdd);
  if (taken <= 0) {
    Push(Localize("AutocraftInventoryFullKey"));
    return 0;
  }
  if (taken < count) {
    const LogArg args[] = {ItemDisplayName(*_itemToAdd), int64_t{taken}, int64_t{count - taken}};
    Push(Console::Format(Localize("PickedUpPartOfItemKey"), args));
    return taken;
  }
  // The name has to be read before _itemToAdd is cleared below.
  const LogArg args[] = {ItemDisplayName(*_itemToAdd), int64_t{taken}};
  Push(Console::Format(Localize("PickedUpItemKey"), args));
  // The stack now lives in the inventory.
  _itemToAdd = nullptr;
  Remove(player);
  return taken;
}

void ItemPickup::Remove(PlayerEventHandler* player) {
  // Done first, so CanPickup and CanBeOverlapped refuse the object from here on, whenever the
  // destruction takes effect.
  Object().SetActive(false);
  if (player) {
    // Ends the targeting by hand and clears the result, so the player is not left aiming at a
    // destroyed object; InteractionIcon, for one, reads its target from there.
    OnRaycastEnd(*player);
    player->RaycastData.Set(nullptr);
  }
  GetWorld().Destroy(Object());
}

void ItemPickup::OnInteract(PlayerEventHandler& player, FPManager& /*manager*/) {
  if (IPlayerInventory* inventory = LocateService<IPlayerInventory>(true)) Pickup(*inventory, &player);
}

ItemPickup* ItemPickup::SpawnDropped(World& world, const std::shared_ptr<SavableItem>& item, const Vector3& position) {
  if (!item) return nullptr;
  GameObject* built = world.Scenes().Instantiate(DROPPED_TEMPLATE);
  ItemPickup* pickup = built ? built->GetComponent<ItemPickup>() : nullptr;
  if (!pickup) {
    ItemPickupLog().ErrF("The dropped-item template \"{0}\" has no ItemPickup; \"{1}\" is lost", DROPPED_TEMPLATE,
                         item->Name());
    // Otherwise an object that holds no item would stay in the world.
    if (built) world.Destroy(*built);
    return nullptr;
  }
  built->GetTransform().SetPosition(position);
  // Replaces any default stack the template may have made for itself.
  pickup->SetItemToAdd(item);
  return pickup;
}

ItemPickup* ItemPickup::SpawnInFrontOf(World& world, const std::shared_ptr<SavableItem>& item,
                                       const Transform& dropper) {
  Vector3 facing = dropper.Forward();
  // Levelled so that the item lands the full DROP_DISTANCE away even when the dropper looks
  // steeply down. Looking straight up or down leaves a length near 0, which can't be normalized,
  // so +z stands in.
  facing.y = 0;
  facing = glm::length(facing) > 1e-4f ? glm::normalize(facing) : Vector3(0, 0, 1);
  Vector3 spot = dropper.Position() + facing * DROP_DISTANCE;
  Physics::SyncTransforms();
  // Starts 2 above the spot and reaches 10 down: from a dropper at y = 5 it finds ground between 7
  // and -3. Triggers are ignored, so an item doesn't come to rest on one.
  if (const auto ground =
          Physics::Raycast(spot + Vector3(0, 2, 0), {0, -1, 0}, 10, LayerMask::GetMask({"TerrainLayer", "Default"}),
                           QueryTriggerInteraction::Ignore))
    spot = ground->point;
  return SpawnDropped(world, item, spot);
}

DROVANEL_COMPONENT(ItemPickup);
void ItemPickup::Register(ComponentRegistry& registry) {
  auto type = registry.Register<ItemPickup>("ItemPickup");
  AddFields(type);
  type.Field("m_PickupMethod", &ItemPickup::m_PickupMethod)
      .Field("m_DefaultItem", &ItemPickup::m_DefaultItem)
      .Field("m_DefaultAmount", &ItemPickup::m_DefaultAmount);
}

}  // namespace drovanel
