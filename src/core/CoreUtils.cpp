#include "core/CoreUtils.h"

#include "core/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace drovanel {

void CoreUtils::KeepAcrossScenes(GameObject& go) {
  static const std::string PREFIX = "___SINGLETON_";
  Transform& t = go.GetTransform();
  if (t.Parent()) Log::WarnF("Object with singletop [{0}] has parent. ", go.Name());
  t.SetParent(nullptr);
  go.GetWorld().KeepAcrossScenes(go);
  if (go.Name().rfind(PREFIX, 0) != 0) go.SetName(PREFIX + go.Name());
}

}  // namespace drovanel
