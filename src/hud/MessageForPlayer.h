#pragma once
#include <string>

#include "platform/scene/Ref.h"

namespace drovanel {

class GameObject;
class Label;

// A one-line prompt of the HUD (what the E key would do now): a root object shown and hidden
// as a whole, and its text.
class MessageForPlayer {
 public:
  void Toggle(bool show);
  void SetText(const std::string& text);
  // Whether the root is shown (false without one).
  bool IsShown() const;
  // The text shown; empty without a label.
  std::string Text() const;

  Ref<GameObject> m_Root;
  Ref<Label> m_Text;
};

}  // namespace drovanel
