/*
 * Handles paying coins to finish a timed job at once. Start hooks both halves onto Skip:
 * On_TrySkip decides whether the price can be met, and On_SkipSuccessed takes the coins after a
 * grant.
 */
#include "world/ProgressInteractableObject.h"

#include "core/IShopScreen.h"
#include "core/log/ClassLogger.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/World.h"
#include "storage/RpgData.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(ProgressInteractableObjectLog, "ProgressInteractableObject");
}  // namespace

DROVANEL_COMPONENT(ProgressInteractableObject);
void ProgressInteractableObject::Register(ComponentRegistry& registry) {
  auto type = registry.Register<ProgressInteractableObject>("ProgressInteractableObject");
  AddFields(type);
}

void ProgressInteractableObject::Start() {
  Skip.SetTryer(this, &ProgressInteractableObject::On_TrySkip);
  // Through a lambda so a subclass's override finishes its own job.
  _skipListener = Skip.AddListener([this](int32_t amount) { On_SkipSuccessed(amount); });
}

// Both hooks refer to this object, so they must be gone before it is.
void ProgressInteractableObject::OnDestroy() {
  Skip.SetTryer(nullptr);
  Skip.RemoveListener(_skipListener);
}

// Only checks the balance and takes nothing. With 30 coins, a price of 30 passes and 50 is
// refused; a price of 0 passes even with no coins.
bool ProgressInteractableObject::On_TrySkip(int32_t amount) {
  // A negative price would hand out coins.
  if (amount < 0) {
    ProgressInteractableObjectLog().ErrF("\"{0}\" was asked to skip for {1} coins; refused", Object().Name(), amount);
    return false;
  }
  if (RpgData::Coins().Get() >= amount) return true;
  IShopScreen* shop = GetWorld().FindObjectOfType<IShopScreen>(true);
  if (shop) shop->OpenShop(ShopCategory::Money);
  return false;
}

// Does not check the balance again; it relies on On_TrySkip having granted the same amount.
void ProgressInteractableObject::On_SkipSuccessed(int32_t amount) {
  PersistedValue<int32_t>& coins = RpgData::Coins();
  coins.Set(coins.Get() - amount);
}

}  // namespace drovanel
