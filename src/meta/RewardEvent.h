#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace drovanel {

// A class-wide event of a reward given: (item name, count). Listeners are called in the order they
// were added; one that is removed while the event is raised is not called any more.
class RewardEvent {
 public:
  using Listener = std::function<void(const std::string&, int32_t)>;
  using ListenerId = uint64_t;

  ListenerId Add(Listener listener) {
    const ListenerId id = _next++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
  }
  void Remove(ListenerId id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
  }
  size_t Count() const { return _listeners.size(); }
  void Raise(const std::string& itemName, int32_t count) {
    std::vector<ListenerId> ids;
    for (const auto& entry : _listeners) ids.push_back(entry.first);
    for (ListenerId id : ids)
      for (const auto& entry : _listeners)
        if (entry.first == id) {
          const Listener call = entry.second;
          call(itemName, count);
          break;
        }
  }

 private:
  std::vector<std::pair<ListenerId, Listener>> _listeners;
  ListenerId _next = 1;
};

}  // namespace drovanel
