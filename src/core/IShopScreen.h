#pragma once
#include <cstdint>

namespace drovanel {

// The shop's pages.
enum class ShopCategory : int32_t {
  Best = 0,
  Building = 1,
  Food = 2,
  Equipment = 3,
  Experience = 4,
  Weapon = 5,
  Cloth = 6,
  Money = 7,
  Inbox = 8,
};

// The shop screen as the rest of the game asks it to open. The shop implements it on its
// component; callers find that component in the running world.
class IShopScreen {
 public:
  virtual ~IShopScreen() = default;
  // Opens the shop on `category`; false when it cannot open now.
  virtual bool OpenShop(ShopCategory category) = 0;
};

}  // namespace drovanel
