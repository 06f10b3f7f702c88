/*
 * Logs a failed listener's message as a console error, on behalf of UiEvent's Invoke.
 */
#include "platform/ui/UiEvent.h"

#include <string>

#include "platform/log/Console.h"

namespace drovanel::detail {

void ReportUiListenerFailure(const char* what) {
  Console::Write(Console::Level::Error, std::string("A widget listener failed: ") + what);
}

}  // namespace drovanel::detail
