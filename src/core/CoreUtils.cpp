/*
 * Lowercases text and turns game objects into roots that outlive a scene change.
 */
#include "core/CoreUtils.h"

#include <algorithm>
#include <cctype>

#include "core/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace drovanel {

std::string CoreUtils::AsciiLower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

void CoreUtils::KeepAcrossScenes(GameObject& go) {
  static const std::string PREFIX = "___SINGLETON_";
  Transform& t = go.GetTransform();
  // Checked before the detaching below, which would hide the parent.
  if (t.Parent()) Log::WarnF("Object with singletop [{0}] has parent. ", go.Name());
  t.SetParent(nullptr);
  go.GetWorld().KeepAcrossScenes(go);
  // An object passed in twice keeps a single prefix.
  if (go.Name().rfind(PREFIX, 0) != 0) go.SetName(PREFIX + go.Name());
}

}  // namespace drovanel
