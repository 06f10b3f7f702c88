#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace drovanel {

// How a built-in resource of type T is loaded; text resources come with the game.
template <class T>
struct ResourceLoader;

template <>
struct ResourceLoader<std::string> {
  static std::optional<std::string> Load(const std::string& path);
};

// Loads built-in resources by path, keeping those asked to be cached. Owned by AppModel.
class ResourceManager {
 public:
  // Text of the built-in text resource at `path`; nullopt (and an error logged) when missing.
  std::optional<std::string> LoadTextAsset(const std::string& path);

  // The resource of type T at `path`: from the cache when `cache` is set and it was loaded
  // before, else from the built-in resources (then cached when `cache` is set). Null (and an
  // error logged) when there is none.
  template <class T>
  std::shared_ptr<const T> Load(const std::string& path, bool cache) {
    if (cache) {
      auto it = _cache.find(path);
      if (it != _cache.end()) return std::static_pointer_cast<const T>(it->second);
    }
    std::optional<T> loaded = ResourceLoader<T>::Load(path);
    if (!loaded) {
      LogLoadFailure(path);
      return nullptr;
    }
    auto resource = std::make_shared<const T>(std::move(*loaded));
    if (cache) _cache[path] = resource;
    return resource;
  }

 private:
  static void LogLoadFailure(const std::string& path);
  // One type per path: a path is always loaded as the same kind of resource.
  std::map<std::string, std::shared_ptr<const void>> _cache;
};

}  // namespace drovanel
