#include "platform/ui/binding/Observable.h"

#include <algorithm>

namespace drovanel {

const char* ObservableKindName(ObservableKind kind) {
  switch (kind) {
    case ObservableKind::Bool:
      return "bool";
    case ObservableKind::Number:
      return "number";
    case ObservableKind::String:
      return "string";
    case ObservableKind::Sprite:
      return "sprite";
    case ObservableKind::Object:
      return "object reference";
    case ObservableKind::Collection:
      return "collection";
  }
  return "unknown";
}

IObservable::ListenerId IObservable::Subscribe(std::function<void()> listener) {
  const ListenerId id = _next++;
  _listeners.emplace_back(id, std::move(listener));
  return id;
}

void IObservable::Unsubscribe(ListenerId id) {
  std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void IObservable::Notify() {
  std::vector<ListenerId> ids;
  ids.reserve(_listeners.size());
  for (const auto& entry : _listeners) ids.push_back(entry.first);
  for (ListenerId id : ids) {
    const auto it = std::find_if(_listeners.begin(), _listeners.end(), [id](const auto& e) { return e.first == id; });
    if (it == _listeners.end()) continue;
    const std::function<void()> call = it->second;
    call();
  }
}

}  // namespace drovanel
