/*
 * Keeps console entries in order of arrival so that a test can count or search them.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Console.h"

namespace drovanel::testing {

// Records every console entry while it lives.
class LogCapture {
 public:
  struct Entry {
    Console::Level level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  // The console is given this object's address, so a copy would not be the one that receives
  // entries.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A live view: later entries and Clear change it.
  const std::vector<Entry>& Entries() const { return _entries; }
  bool Contains(std::string_view fragment) const;
  bool Contains(Console::Level level, std::string_view fragment) const;
  size_t Count(Console::Level level) const;
  size_t CountContaining(std::string_view fragment) const;
  void Clear() { _entries.clear(); }

 private:
  static void Sink(Console::Level level, std::string_view text, void* self);
  std::vector<Entry> _entries;
};

}  // namespace drovanel::testing
