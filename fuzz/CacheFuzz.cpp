// Fuzzes the configuration cache decoder. The first byte picks what the rest is:
//   even: the text of a cache file (Base64 of AES), decoded and, when it decodes, filled;
//   odd:  a plain document, encrypted as the cache and decoded again, which must give it back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/FileUtils.h"
#include "config/GameStateDto.h"
#include "config/GameStateJson.h"
#include "platform/system/AppInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool prepared = [] {
    drovanel::AppInfo::SetDeviceUniqueIdentifier("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    return true;
  }();
  (void)prepared;
  if (size == 0) return 0;
  const bool plain = (data[0] & 1) != 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string cacheText;
  if (plain) {
    const auto encrypted = drovanel::FileUtils::EncryptToCacheText(rest);
    if (!encrypted) std::abort();
    cacheText = *encrypted;
  } else {
    cacheText = std::string(rest);
  }

  const auto decoded = drovanel::FileUtils::DecryptCacheText(cacheText);
  if (plain && decoded != std::string(rest)) std::abort();
  if (!decoded) return 0;
  drovanel::GameStateDto state;
  drovanel::TryFillFromJsonText(state, *decoded);
  return 0;
}
