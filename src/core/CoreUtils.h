#pragma once
#include <string>
#include <string_view>

namespace drovanel {

class GameObject;

namespace CoreUtils {
// Makes `go` a root that survives scene changes and marks it as a singleton by its name
// ("___SINGLETON_" prefix).
void KeepAcrossScenes(GameObject& go);
// `text` with the letters A to Z made small (other bytes as they are).
std::string AsciiLower(std::string_view text);
}  // namespace CoreUtils

}  // namespace drovanel
