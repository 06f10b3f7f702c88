/*
 * Keeps the warning for unguarded starts out of the header's inline code; its false becomes
 * TryStart's own result.
 */
#include "core/hub/Activity.h"

#include "platform/log/Console.h"

namespace drovanel {

bool Activity::WarnNoTryer() {
  Console::Write(Console::Level::Warning,
                 "[Activity] - You tried to start an activity which has no tryer (if no one checks if the "
                 "activity can start, it won't start).");
  return false;
}

}  // namespace drovanel
