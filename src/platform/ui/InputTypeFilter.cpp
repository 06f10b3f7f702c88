#include "platform/ui/InputTypeFilter.h"

#include "platform/input/InputSystem.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace drovanel {

void InputTypeFilter::SetInputType(InputType type) {
  if (type != InputType::Standalone && type != InputType::Mobile) {
    Console::Write(Console::Level::Warning,
                   "InputTypeFilter on \"" + Name() + "\": unknown input type, keeping the current one");
    return;
  }
  _inputType = type;
}

void InputTypeFilter::OnEnable() { Apply(); }

void InputTypeFilter::Update() { Apply(); }

void InputTypeFilter::Apply() {
  _showing = InputSystem::Of(GetWorld()).Type() == _inputType;
  if (_showing) {
    if (_hidden.empty()) return;
    std::vector<Ref<GameObject>> hidden;
    hidden.swap(_hidden);
    for (const Ref<GameObject>& ref : hidden) {
      GameObject* child = ref.Get();
      // A child moved elsewhere in the meantime is no longer this filter's business.
      if (child && child->GetTransform().Parent() == &GetTransform()) child->SetActive(true);
    }
    return;
  }
  // Children may be added while hidden, so every check puts away any that are showing.
  const std::vector<Transform*> children = GetTransform().Children();
  for (Transform* t : children) {
    GameObject& child = t->Object();
    if (!child.ActiveSelf() || child.IsDestroyPending()) continue;
    child.SetActive(false);
    _hidden.emplace_back(&child);
  }
}

void InputTypeFilter::Register(ComponentRegistry& registry) {
  registry.Register<InputTypeFilter>("InputTypeFilter").Setter<InputType>("inputType", &InputTypeFilter::SetInputType);
}

}  // namespace drovanel
