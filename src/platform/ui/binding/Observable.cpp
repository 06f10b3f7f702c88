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
  if (_telling > 0) {
    _added.push_back(std::make_unique<Entry>(Entry{id, std::move(listener)}));
  } else {
    _listeners.push_back(Entry{id, std::move(listener)});
  }
  return id;
}

void IObservable::Unsubscribe(ListenerId id) {
  if (id == 0) return;
  if (_telling == 0) {
    std::erase_if(_listeners, [id](const Entry& entry) { return entry.id == id; });
    return;
  }
  // The listener may be the one running: it stays in place, marked, until the telling ends.
  for (Entry& entry : _listeners)
    if (entry.id == id) entry.id = 0;
  for (const std::unique_ptr<Entry>& entry : _added)
    if (entry->id == id) entry->id = 0;
  _removedWhileTelling = true;
}

size_t IObservable::ListenerCount() const {
  size_t count = 0;
  for (const Entry& entry : _listeners) count += entry.id != 0;
  for (const std::unique_ptr<Entry>& entry : _added) count += entry->id != 0;
  return count;
}

void IObservable::Notify() {
  struct Telling {
    IObservable& self;
    explicit Telling(IObservable& s) : self(s) { ++self._telling; }
    ~Telling() {
      if (--self._telling == 0) self.Settle();
    }
  } telling(*this);
  // The listeners of this moment: the list neither grows nor shrinks while telling, so its
  // places hold; those added during an earlier telling that is still under way come after.
  const size_t count = _listeners.size();
  const size_t added = _added.size();
  for (size_t i = 0; i < count; ++i)
    if (_listeners[i].id != 0) _listeners[i].call();
  for (size_t i = 0; i < added; ++i) {
    Entry& entry = *_added[i];
    if (entry.id != 0) entry.call();
  }
}

void IObservable::Settle() {
  if (_removedWhileTelling) {
    std::erase_if(_listeners, [](const Entry& entry) { return entry.id == 0; });
    _removedWhileTelling = false;
  }
  if (_added.empty()) return;
  for (std::unique_ptr<Entry>& entry : _added)
    if (entry->id != 0) _listeners.push_back(std::move(*entry));
  _added.clear();
}

}  // namespace drovanel
