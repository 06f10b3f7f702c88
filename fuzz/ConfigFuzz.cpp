// Fuzzes the configuration filler with arbitrary text: it must either refuse the text with an
// error or fill a document that writes and reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/GameStateDto.h"
#include "config/GameStateJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  drovanel::GameStateDto state;
  if (!drovanel::TryFillFromJsonText(state, text)) return 0;

  const std::string written = drovanel::ToJsonText(state);
  drovanel::GameStateDto reread;
  std::string error;
  if (!drovanel::TryFillFromJsonText(reread, written, &error)) std::abort();
  if (!(reread == state)) std::abort();
  return 0;
}
