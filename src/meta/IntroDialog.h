#pragma once
#include <string_view>
#include <vector>

#include "meta/DialogContext.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// A component that a dialog phrase's action can call by name: scene data names the object and
// the call ({"target": {"ref": "over"}, "call": "OverAction"}), and every receiver on that object
// is handed the name. Answers whether it knew the name.
class IDialogActionReceiver {
 public:
  virtual ~IDialogActionReceiver() = default;
  virtual bool OnDialogAction(std::string_view name) = 0;
};

// The phrases of the intro's dialog, as the intro scene lists them, and how long each phrase
// stays before the dialog moves on by itself (`_autoAdvanceSeconds`, 0: only on a tap).
class IntroDialog : public Component {
  DROVANEL_COMPONENT_CLASS(IntroDialog, Component)
 public:
  std::vector<Phrase> Phrases;
  float AutoAdvanceSeconds() const { return _autoAdvanceSeconds; }

  static void Register(ComponentRegistry& registry);

 private:
  float _autoAdvanceSeconds = 0;
};

}  // namespace drovanel
