#pragma once
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectId.h"

namespace drovanel {

// The services of one world, found by type: the inventory screens, the item database, the
// routine launcher and every other "one per game" piece register here instead of in
// process-wide statics, so each world (and each test) has its own and a test can put a fake in
// place before the scene wakes.
//
// A component that provides a service is held by its id: once the engine destroyed it, Find
// answers null. A plain object can be owned by the registry (Emplace) or lent (Provide), in
// which case the lender withdraws it before it dies. Lookups are by a per-type key, no RTTI.
class World;

class ServiceRegistry {
 public:
  // `world` tells whether a providing component still lives; a registry of no world holds
  // plain objects only.
  explicit ServiceRegistry(const World* world = nullptr) : _world(world) {}
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;

  // Makes `service` the one answered for T (replacing any other).
  template <class T>
  void Provide(T* service) {
    Entry entry;
    entry.service = service;
    if constexpr (std::is_base_of_v<Component, T>)
      if (service) entry.component = service->Id();
    Set(Key<T>(), std::move(entry));
  }
  // A component serving as T (T may be an interface the component implements).
  template <class T>
  void ProvideComponent(T* service, const Component& owner) {
    Entry entry;
    entry.service = service;
    entry.component = owner.Id();
    Set(Key<T>(), std::move(entry));
  }
  // Owns a new T and answers it for T.
  template <class T, class... Args>
  T& Emplace(Args&&... args) {
    auto owned = std::make_shared<T>(std::forward<Args>(args)...);
    Entry entry;
    entry.service = owned.get();
    entry.owned = owned;
    Set(Key<T>(), std::move(entry));
    return *owned;
  }
  // Forgets T if `service` is the one answered (a later provider is left alone).
  template <class T>
  void Withdraw(const void* service) {
    auto it = _entries.find(Key<T>());
    if (it != _entries.end() && it->second.service == service) _entries.erase(it);
  }
  template <class T>
  void Withdraw() {
    _entries.erase(Key<T>());
  }
  // The service answered for T, or null (none, or its component was destroyed).
  template <class T>
  T* Find() const {
    auto it = _entries.find(Key<T>());
    if (it == _entries.end() || !Alive(it->second)) return nullptr;
    return static_cast<T*>(it->second.service);
  }
  void Clear() { _entries.clear(); }

 private:
  struct Entry {
    void* service = nullptr;
    ObjectId component;
    std::shared_ptr<void> owned;
  };
  template <class T>
  static const void* Key() {
    static const char key = 0;
    return &key;
  }
  void Set(const void* key, Entry entry) { _entries[key] = std::move(entry); }
  bool Alive(const Entry& entry) const;

  const World* _world;

  std::unordered_map<const void*, Entry> _entries;
};

}  // namespace drovanel
