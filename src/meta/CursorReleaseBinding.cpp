/*
 * Frees the cursor while a bound bool is true and restores the saved lock mode and visibility when
 * it turns false.
 */
#include "meta/CursorReleaseBinding.h"

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

DROVANEL_COMPONENT(CursorReleaseBinding);
void CursorReleaseBinding::Register(ComponentRegistry& registry) {
  registry.Register<CursorReleaseBinding>("CursorReleaseBinding")
      .Setter<std::string>("path", &PropertyBinding::SetPath);
}

void CursorReleaseBinding::OnValue(IObservable& property, bool) {
  const bool open = ValueOf<bool>(property);
  InputSystem& input = InputSystem::Of(GetWorld());
  // _released makes this act on changes only: a second true would otherwise save the already freed
  // cursor as the state to restore.
  if (open && !_released) {
    _lock = input.CursorLockState();
    _visible = input.CursorVisible();
    input.SetCursorLockState(CursorLockMode::None);
    input.SetCursorVisible(true);
    _released = true;
  } else if (!open && _released) {
    input.SetCursorLockState(_lock);
    input.SetCursorVisible(_visible);
    _released = false;
  }
}

}  // namespace drovanel
