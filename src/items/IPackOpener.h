#pragma once
#include <cstdint>
#include <string>

namespace drovanel {

struct PackDto;

// The pack window as the inbox sees it. The window implements it on its component and provides
// it as a service of the world; a test may provide a fake.
class IPackOpener {
 public:
  virtual ~IPackOpener() = default;
  // Shows `pack` for the inbox entry `entryId`, which holds `itemCount` of them; each opening
  // there goes through ShopController::OpenPack. False when the window cannot open it.
  virtual bool OpenPackWindow(const PackDto& pack, int32_t entryId, const std::string& gameSku, int32_t itemCount) = 0;
};

}  // namespace drovanel
