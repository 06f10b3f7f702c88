#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace drovanel {

namespace detail {
// Logs a listener that failed; the other listeners still run.
void ReportUiListenerFailure(const char* what);
}  // namespace detail

// Listeners of a widget notification (a click, a new slider value, a window opening), called in
// the order they were added. Adding answers a token that removes exactly that listener. A listener
// removed while the notification runs is not called any more, one added is called next time.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  // Answers the listener's token (never 0); an empty function is not added and answers 0.
  int32_t AddListener(Listener listener) {
    if (!listener) return 0;
    auto entry = std::make_shared<Entry>();
    entry->token = _nextToken++;
    entry->listener = std::move(listener);
    _entries.push_back(entry);
    return entry->token;
  }
  bool RemoveListener(int32_t token) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->alive = false;
        _entries.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : _entries) e->alive = false;
    _entries.clear();
  }
  size_t ListenerCount() const { return _entries.size(); }

  void Invoke(Args... args) {
    const auto snapshot = _entries;
    for (const auto& e : snapshot) {
      if (!e->alive) continue;
      try {
        e->listener(args...);
      } catch (const std::exception& ex) {
        detail::ReportUiListenerFailure(ex.what());
      } catch (...) {
        detail::ReportUiListenerFailure("unknown error");
      }
    }
  }

 private:
  struct Entry {
    int32_t token = 0;
    bool alive = true;
    Listener listener;
  };
  std::vector<std::shared_ptr<Entry>> _entries;
  int32_t _nextToken = 1;
};

}  // namespace drovanel
