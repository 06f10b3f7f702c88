#pragma once

namespace drovanel {

class GameObject;

namespace CoreUtils {
// Makes `go` a root that survives scene changes and marks it as a singleton by its name
// ("___SINGLETON_" prefix).
void KeepAcrossScenes(GameObject& go);
}  // namespace CoreUtils

}  // namespace drovanel
