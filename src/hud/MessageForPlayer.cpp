/*
 * Passes a prompt's visibility and text to the scene objects it refers to. Either may be missing:
 * setters then do nothing and getters answer false or empty, so callers need no checks of their
 * own.
 */
#include "hud/MessageForPlayer.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"

namespace drovanel {

void MessageForPlayer::Toggle(bool show) {
  if (GameObject* root = m_Root.Get()) root->SetActive(show);
}

void MessageForPlayer::SetText(const std::string& text) {
  if (Label* label = m_Text.Get()) label->SetText(text);
}

bool MessageForPlayer::IsShown() const {
  const GameObject* root = m_Root.Get();
  return root && root->ActiveSelf();
}

std::string MessageForPlayer::Text() const {
  const Label* label = m_Text.Get();
  return label ? label->Text() : std::string();
}

}  // namespace drovanel
