/*
 * Carries values from a screen's context to its widgets, and button clicks back to it. A binding's
 * Start finds the nearest scope, resolves its path to a property, subscribes and hands over the
 * current value; later changes come through the same OnValue, which single-target bindings turn
 * into SetValue. A collection binding instead builds copies of a template and gives each a scope
 * for its element. The property is held as a raw pointer, so its later use is tied to the
 * context's lifetime.
 */
#include "platform/ui/binding/Bindings.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/binding/ContextScope.h"
#include "platform/ui/binding/TweenAnimation.h"
#include "platform/ui/binding/ViewContext.h"

namespace drovanel {

PropertyBinding::~PropertyBinding() = default;

void PropertyBinding::Start() {
  ContextScope* scope = GetComponentInParent<ContextScope>();
  // There is no retry: without a context at this point the binding stays idle.
  if (!scope || !scope->Context()) return;
  IObservable* property = scope->Resolve(_path, Expects(), TypeName());
  if (!property) return;
  // Both fields are set before Subscribe because the listener's IsBound check reads them.
  _property = property;
  _lifetime = scope->Context()->Lifetime();
  _listener = property->Subscribe([this] {
    if (IsBound()) OnValue(*_property, false);
  });
  OnValue(*property, true);
}

void PropertyBinding::OnDestroy() { Unbind(); }

void PropertyBinding::Unbind() {
  // Once the context is gone the property pointer may dangle, so it is just forgotten. Clearing it
  // makes a second call do nothing.
  if (IsBound()) _property->Unsubscribe(_listener);
  _property = nullptr;
  _listener = 0;
}

void PropertyBinding::Register(ComponentRegistry&) {}

// With invert set, a value of true gives true != true, so the target is switched off.
void ActiveBinding::SetValue(GameObject& target, const bool& value, bool) { target.SetActive(value != _invert); }

void TweenOpenCloseBinding::SetValue(TweenAnimation& target, const bool& value, bool first) {
  if (value != _invert) {
    target.Restart();
  } else if (first) {
    // At binding there was no open state to close from, so the tween snaps instead of playing
    // backwards.
    target.Snap(false);
  } else {
    target.PlayBackwards();
  }
}

void TweenPlayBinding::SetValue(TweenAnimation& target, const bool& value, bool) {
  if (value) target.Restart();
}

void TweenPlayStopBinding::SetValue(TweenAnimation& target, const bool& value, bool) {
  if (value) {
    target.Restart();
  } else {
    target.Pause();
  }
}

void LocalizeBinding::SetValue(LocalizedLabel& target, const std::string& value, bool) { target.SetKey(value); }

void UiTextSetter::SetValue(Label& target, const std::string& value, bool) { target.SetText(value); }

void SpriteBinding::SetValue(Image& target, const Sprite& value, bool) {
  target.SetSprite(value.path);
  // The enabled flag follows the sprite on each value, so a flag set elsewhere is overwritten.
  target.SetEnabled(!value.Empty());
}

std::vector<GameObject*> CollectionBinding::Items() const {
  std::vector<GameObject*> out;
  // Handles of copies that are gone come back null and are left out.
  for (const Ref<GameObject>& ref : _items)
    if (GameObject* item = ref.Get()) out.push_back(item);
  return out;
}

void CollectionBinding::OnValue(IObservable& property, bool) {
  // The cast holds because Resolve compared the property's kind with Expects before binding.
  auto& collection = static_cast<IObservableCollection&>(property);
  for (GameObject* item : Items()) {
    // Out of sight at once; gone at the end of the frame.
    item->SetActive(false);
    GetWorld().Destroy(*item);
  }
  _items.clear();
  ContextScope* listScope = GetComponentInParent<ContextScope>();
  GameObject& parent = _container.Get() ? *_container.Get() : Object();
  for (size_t i = 0; i < collection.Count(); ++i) {
    GameObject* item = GetWorld().Scenes().Instantiate(_itemTemplate, &parent);
    // One template serves all elements, so a failure ends the loop instead of repeating per
    // element.
    if (!item) {
      if (listScope)
        listScope->ReportOnce("template:" + _itemTemplate, listScope->Describe() + ": CollectionBinding \"" + Path() +
                                                               "\" repeats the template \"" + _itemTemplate +
                                                               "\", which can't be built; the list stays empty");
      return;
    }
    ContextScope* scope = item->GetComponent<ContextScope>();
    if (!scope) scope = &item->AddComponent<ContextScope>();
    // Set here because the copy's bindings look for a context once, in their Start. Passing
    // listScope sends their reports up to the list's screen, so a wrong name shared by 50 rows is
    // logged once.
    scope->SetContext(collection.ContextAt(i), listScope);
    _items.emplace_back(item);
  }
}

bool CommandButton::Execute() {
  // Looked up per call, so a scope or context set after Start is still found.
  ContextScope* scope = GetComponentInParent<ContextScope>();
  return scope && scope->Invoke(_command, "CommandButton");
}

void CommandButton::Start() {
  if (Button* button = GetComponent<Button>()) _click = button->OnClick().AddListener([this] { Execute(); });
}

void CommandButton::OnDestroy() {
  if (Button* button = GetComponent<Button>()) button->OnClick().RemoveListener(_click);
}

void CommandButton::Register(ComponentRegistry& registry) {
  registry.Register<CommandButton>("CommandButton").Field("command", &CommandButton::_command);
}

namespace {
// Adds the two settings that single-target bindings share, path and _target, and returns the
// builder so a caller can chain more, as invert does. Target must match the one in B's
// SingleTargetSetter base.
template <class B, class Target>
ComponentTypeBuilder<B> RegisterSetter(ComponentRegistry& registry, const std::string& name) {
  auto builder = registry.Register<B>(name);
  builder.template Setter<std::string>("path", &PropertyBinding::SetPath)
      .template Setter<Ref<Target>>("_target", &SingleTargetSetter<Target, typename B::Value>::SetTarget);
  return builder;
}
}  // namespace

void ActiveBinding::Register(ComponentRegistry& registry) {
  RegisterSetter<ActiveBinding, GameObject>(registry, "ActiveBinding").Field<bool>("invert", &ActiveBinding::_invert);
}
void TweenOpenCloseBinding::Register(ComponentRegistry& registry) {
  RegisterSetter<TweenOpenCloseBinding, TweenAnimation>(registry, "TweenOpenCloseBinding")
      .Field<bool>("invert", &TweenOpenCloseBinding::_invert);
}
void TweenPlayBinding::Register(ComponentRegistry& registry) {
  RegisterSetter<TweenPlayBinding, TweenAnimation>(registry, "TweenPlayBinding");
}
void TweenPlayStopBinding::Register(ComponentRegistry& registry) {
  RegisterSetter<TweenPlayStopBinding, TweenAnimation>(registry, "TweenPlayStopBinding");
}
void LocalizeBinding::Register(ComponentRegistry& registry) {
  RegisterSetter<LocalizeBinding, LocalizedLabel>(registry, "LocalizeBinding");
}
void UiTextSetter::Register(ComponentRegistry& registry) {
  RegisterSetter<UiTextSetter, Label>(registry, "UiTextSetter");
}
void SpriteBinding::Register(ComponentRegistry& registry) {
  RegisterSetter<SpriteBinding, Image>(registry, "SpriteBinding");
}
void CollectionBinding::Register(ComponentRegistry& registry) {
  // Not built with RegisterSetter, as this binding has no _target or Value.
  registry.Register<CollectionBinding>("CollectionBinding")
      .Setter<std::string>("path", &PropertyBinding::SetPath)
      .Field("itemTemplate", &CollectionBinding::_itemTemplate)
      .Field("_container", &CollectionBinding::_container);
}

void RegisterBindingComponents(ComponentRegistry& registry) {
  ContextScope::Register(registry);
  ContextHost::Register(registry);
  TweenAnimation::Register(registry);
  ActiveBinding::Register(registry);
  TweenOpenCloseBinding::Register(registry);
  TweenPlayBinding::Register(registry);
  TweenPlayStopBinding::Register(registry);
  LocalizeBinding::Register(registry);
  UiTextSetter::Register(registry);
  SpriteBinding::Register(registry);
  CollectionBinding::Register(registry);
  CommandButton::Register(registry);
}

}  // namespace drovanel
