#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace drovanel {

class ItemHolder;

// What the player carries: the holders of the pocket and then of the bag, through the player's
// inventory service. Empty when there is none.
std::vector<std::shared_ptr<ItemHolder>> CarriedHolders();
// How many of the named item the pocket and bag hold together.
int32_t CountCarried(std::string_view itemName);

}  // namespace drovanel
