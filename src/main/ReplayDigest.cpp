/*
 * Boils content files, cached configuration and game state down to short hex digests that can be
 * compared between a recording and its replay. Each function feeds its values to one Digest in a
 * fixed order, so a change in what is fed, or in the order, makes existing recordings disagree.
 * StateDigest runs at every checkpoint on both sides, so whatever it takes in must come out the
 * same when the same input is replayed.
 */
#include "main/ReplayDigest.h"

#include <optional>
#include <variant>

#include "entities/EntityEventHandler.h"
#include "meta/AuthContext.h"
#include "platform/crypto/Digest.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/Files.h"
#include "platform/ui/RectTransform.h"

namespace drovanel::replay {

namespace {
// The configuration the game caches from its server, in the data folder.
constexpr const char* CONFIG_CACHE_FILE = "/model";
}  // namespace

std::string ContentDigest(const std::string& contentDir) {
  Digest digest;
  for (const std::string& name : files::ListFilesUnder(contentDir)) {
    // The name goes in before the bytes, so renaming a file changes the digest even when its
    // content stays the same.
    digest.Text(name);
    const std::optional<std::string> bytes = files::ReadText(contentDir + "/" + name);
    // A file that can't be read counts as an empty one.
    digest.Text(bytes ? *bytes : std::string());
  }
  return digest.Hex();
}

std::string ConfigDigest(const std::string& dataDir, const std::string& configServer) {
  Digest digest;
  const std::string cache = dataDir + CONFIG_CACHE_FILE;
  const std::optional<std::string> bytes = files::Exists(cache) ? files::ReadText(cache) : std::nullopt;
  // The leading flag tells an absent cache from an empty one, since both feed the same empty text.
  digest.Number(bytes.has_value()).Text(bytes ? *bytes : std::string()).Text(configServer);
  return digest.Hex();
}

std::string StateDigest(World& world, const KeyValueStore* store) {
  Digest digest;
  const Clock& clock = world.GetClock();
  digest.Number(clock.FrameCount()).Number(clock.TimeAsDouble());
  for (GameObject* object : world.Objects()) {
    // An object already waiting to be destroyed is left out, as are empty slots; a RectTransform
    // is what marks a widget.
    if (!object || object->IsDestroyPending() || object->GetComponent<RectTransform>()) continue;
    const Transform& t = object->GetTransform();
    const Vector3 p = t.Position();
    const Quaternion q = t.Rotation();
    digest.Text(object->Name()).Number(object->ActiveInHierarchy());
    digest.Number(p.x).Number(p.y).Number(p.z).Number(q.x).Number(q.y).Number(q.z).Number(q.w);
  }
  for (const EntityEventHandler* entity : world.FindObjectsOfType<EntityEventHandler>(true))
    digest.Text(entity->Object().Name()).Number(entity->Health.Current()).Number(entity->Health.MaxHealth());
  if (store) {
    for (const std::string& key : store->Keys()) {
      // Skipping ahead of Text(key) keeps even the presence of these two entries out of the
      // digest.
      if (key == AuthContext::AUTH_SECRET_KEY || key == AuthContext::ACCOUNTS_KEY) continue;
      const std::optional<StoredValue> value = store->Get(key);
      if (!value) continue;
      // The type is fed with the value, so a key that changes from int 1 to long 1 alters the
      // digest.
      digest.Text(key).Number(static_cast<int32_t>(TypeOf(*value)));
      std::visit(
          [&digest](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
              digest.Text(v);
            } else {
              digest.Number(v);
            }
          },
          *value);
    }
  }
  return digest.Hex();
}

}  // namespace drovanel::replay
