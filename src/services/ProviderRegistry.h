#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

// Providers of an outside service, found by the name the configuration gives them: each name
// maps to a factory that builds the provider for a context (the configuration record and what
// else the service needs).
template <class Provider, class Context>
class ProviderRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Provider>(const Context&)>;

  // A later registration under the same name replaces the earlier one.
  void Register(std::string name, Factory factory) { _factories[std::move(name)] = std::move(factory); }
  bool Has(std::string_view name) const { return _factories.find(name) != _factories.end(); }
  // Null when no provider has that name (or its factory built none).
  std::unique_ptr<Provider> Create(std::string_view name, const Context& context) const {
    const auto it = _factories.find(name);
    if (it == _factories.end() || !it->second) return nullptr;
    return it->second(context);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : _factories) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace drovanel
