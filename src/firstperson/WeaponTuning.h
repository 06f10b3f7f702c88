#pragma once
#include <cmath>
#include <string>

#include "core/log/ILog.h"

namespace drovanel {

// Guards a weapon's tuning against a broken configuration or scene: a value that is not a number
// or is negative (or zero, where `positive` asks for more) is reported once and replaced by
// `fallback`. Answers whether the value was usable.
inline bool KeepSaneTuning(ILog& log, const std::string& owner, const char* field, float& value, float fallback,
                           bool positive) {
  const bool ok = std::isfinite(value) && (positive ? value > 0 : value >= 0);
  if (!ok) {
    log.ErrF("{0}: {1} of {2} is not usable; using {3}", owner, field, value, fallback);
    value = fallback;
  }
  return ok;
}

}  // namespace drovanel
