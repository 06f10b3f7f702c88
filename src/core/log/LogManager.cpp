#include "core/log/LogManager.h"

#include <map>
#include <memory>

#include "core/log/DefaultLogger.h"

namespace drovanel {
namespace {
// Never destroyed: class-wide loggers of other classes may still log while statics go away.
std::map<std::string, std::unique_ptr<ILog>, std::less<>>& Registry() {
  static auto* registry = new std::map<std::string, std::unique_ptr<ILog>, std::less<>>();
  return *registry;
}
}  // namespace

ILog& LogManager::GetLogger(const std::string& category) {
  auto& registry = Registry();
  auto it = registry.find(category);
  if (it == registry.end()) {
    it = registry.emplace(category, std::make_unique<DefaultLogger>(category)).first;
  }
  return *it->second;
}

}  // namespace drovanel
