#pragma once
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class Image;
class Label;
class UIWindow;

// The crafting screen's message window: a title, a description, an optional icon, a confirm
// button with its own label and, for questions, a cancel button. Both buttons close it; the
// confirm button first runs the action it was shown with (which may show the next message).
class CraftingDialog : public Component {
 public:
  struct Request {
    std::string Title;
    std::string Description;
    std::string ConfirmText;
    std::string Icon;  // empty: no icon
    bool WithCancel = false;
    std::function<void()> OnConfirm;  // empty: the button only closes the window
  };

  static void Register(ComponentRegistry& registry);

  void Show(Request request);
  void Close();
  bool IsOpen() const { return _open; }
  const Request& Current() const { return _request; }
  // What the buttons do.
  void Confirm();
  void Cancel() { Close(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Ref<UIWindow> _window;
  Ref<Label> _title;
  Ref<Label> _description;
  Ref<Image> _icon;
  Ref<Button> _confirmButton;
  Ref<Label> _confirmLabel;
  Ref<Button> _cancelButton;
  Request _request;
  bool _open = false;
  int32_t _confirmListener = 0;
  int32_t _cancelListener = 0;
};

}  // namespace drovanel
