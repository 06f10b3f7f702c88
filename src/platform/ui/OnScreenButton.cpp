/*
 * Turns pointer presses on a widget into the held state of a named touch button. The list of
 * pointers is the only record of the press: the button is written down when the list gets its
 * first entry and up when it loses its last. Pointer up, pointer exit, disabling and renaming all
 * release through that list.
 */
#include "platform/ui/OnScreenButton.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EventData.h"

namespace drovanel {

void OnScreenButton::SetButtonName(std::string name) {
  if (name == _buttonName) return;
  // This has to come before the new name is stored, because Write releases whatever button
  // _buttonName names.
  LetGoAll();
  _buttonName = std::move(name);
  _reportedUnknown = false;
}

void OnScreenButton::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // A pointer is listed once, so a single release is enough to take it out.
  if (std::find(_pointers.begin(), _pointers.end(), eventData.pointerId) != _pointers.end()) return;
  _pointers.push_back(eventData.pointerId);
  // A second finger only joins the list; the button is down already.
  if (_pointers.size() == 1) Write(true);
}

void OnScreenButton::OnPointerUp(PointerEventData& eventData) { LetGo(eventData.pointerId); }

void OnScreenButton::OnPointerExit(PointerEventData& eventData) { LetGo(eventData.pointerId); }

void OnScreenButton::OnDisable() { LetGoAll(); }

void OnScreenButton::LetGo(int32_t pointerId) {
  auto it = std::find(_pointers.begin(), _pointers.end(), pointerId);
  // A pointer that slid off is gone from the list, so its later lift ends here, as does one that
  // never pressed.
  if (it == _pointers.end()) return;
  _pointers.erase(it);
  if (_pointers.empty()) Write(false);
}

void OnScreenButton::LetGoAll() {
  if (_pointers.empty()) return;
  _pointers.clear();
  Write(false);
}

void OnScreenButton::Write(bool down) {
  // The write is tried each time, but a failure is reported once per name; SetButtonName clears
  // the flag.
  if (InputSystem::Of(GetWorld()).Touch().SetButton(_buttonName, down) || _reportedUnknown) return;
  _reportedUnknown = true;
  Console::Write(Console::Level::Warning, "OnScreenButton on \"" + Name() + "\": the input declares no button \"" +
                                              _buttonName + "\"; the widget presses nothing");
}

void OnScreenButton::Register(ComponentRegistry& registry) {
  registry.Register<OnScreenButton>("OnScreenButton").Setter<std::string>("buttonName", &OnScreenButton::SetButtonName);
}

}  // namespace drovanel
