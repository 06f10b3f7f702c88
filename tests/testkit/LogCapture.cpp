/*
 * Gathers console entries by registering a static function as the console's capture sink, with the
 * object itself as the context pointer. Sink turns that pointer back into the capture and appends
 * a copy of the entry. The queries scan the stored entries and match text as a case-sensitive
 * substring.
 */
#include "testkit/LogCapture.h"

#include <algorithm>

namespace drovanel::testing {

LogCapture::LogCapture() { Console::SetCaptureSink(&LogCapture::Sink, this); }
// Detaches while _entries still exists, since members are destroyed after the destructor's body.
LogCapture::~LogCapture() { Console::SetCaptureSink(nullptr, nullptr); }

void LogCapture::Sink(Console::Level level, std::string_view text, void* self) {
  static_cast<LogCapture*>(self)->_entries.push_back({level, std::string(text)});
}

bool LogCapture::Contains(std::string_view fragment) const { return CountContaining(fragment) > 0; }

bool LogCapture::Contains(Console::Level level, std::string_view fragment) const {
  return std::any_of(_entries.begin(), _entries.end(),
                     [&](const Entry& e) { return e.level == level && e.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(Console::Level level) const {
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.level == level; }));
}

size_t LogCapture::CountContaining(std::string_view fragment) const {
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                           [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; }));
}

}  // namespace drovanel::testing
