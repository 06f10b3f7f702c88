#pragma once
#include <cstdint>
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "core/Services.h"

namespace drovanel {

// The HUD's message overlay as the rest of the game sees it: a stack of short texts that fade
// on their own, one replaceable notice line, and the warning that hunger or thirst is hurting
// the player. The overlay registers itself when it wakes; tests may register a fake.
class IMessageDisplayer {
 public:
  // "No colour given": the overlay's base colour is used.
  static constexpr Color NO_COLOR{0, 0, 0, 0};
  static constexpr float DEFAULT_LINE_HEIGHT = 30;

  virtual ~IMessageDisplayer() = default;

  virtual void PushMessage(const std::string& message, Color color = NO_COLOR,
                           float lineHeight = DEFAULT_LINE_HEIGHT) = 0;
  // Ignored while the previous notice is still visible, unless `forceReplace`.
  virtual void ShowMessage(const std::string& message, Color color = NO_COLOR, bool forceReplace = false) = 0;
  // Type 0 is hunger, any other value thirst.
  virtual void ShowStatsMessage(int32_t type, Color color = NO_COLOR, bool forceReplace = false) = 0;

  // The registered overlay while it lives, else the first one in the running world; null when
  // there is none (nothing is created).
  static IMessageDisplayer* Find() { return LocateService<IMessageDisplayer>(false); }
};

}  // namespace drovanel
