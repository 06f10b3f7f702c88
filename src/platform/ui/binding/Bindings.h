#pragma once
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/binding/Observable.h"

namespace drovanel {

class ComponentRegistry;
class ContextScope;
class Image;
class Label;
class LocalizedLabel;
class TweenAnimation;

// Connects one property of the screen's context (named by `path`) to its widget. It binds on its
// first frame: finds the nearest scope above it (see ContextScope), reads the property, hands the
// current value over at once and then every new one. An unknown name, or a property of another
// kind, is reported once by the screen and leaves the binding idle. Values keep arriving while
// the binding's object is inactive, so a widget shows the right state when it appears.
class PropertyBinding : public Component {
  DROVANEL_COMPONENT_CLASS(PropertyBinding, Component)
 public:
  ~PropertyBinding() override;
  const std::string& Path() const { return _path; }
  void SetPath(std::string path) { _path = std::move(path); }
  bool IsBound() const { return _property != nullptr && !_lifetime.expired(); }

  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
  void OnDestroy() override;
  virtual ObservableKind Expects() const = 0;
  virtual const char* TypeName() const = 0;
  // `first` is the value handed over when the binding binds.
  virtual void OnValue(IObservable& property, bool first) = 0;
  template <class T>
  static const T& ValueOf(IObservable& property) {
    return static_cast<Observable<T>&>(property).Get();
  }

 private:
  void Unbind();
  std::string _path;
  IObservable* _property = nullptr;
  std::weak_ptr<void> _lifetime;
  IObservable::ListenerId _listener = 0;
};

// The binding facility's single-target setter: a binding that hands each new value of kind T to
// one target component, `_target` (the one on its own object when not given).
template <class Target, class T>
class SingleTargetSetter : public PropertyBinding {
 public:
  using Value = T;
  Target* TargetComponent() const {
    if (Target* target = _target.Get()) return target;
    if constexpr (std::is_same_v<Target, GameObject>) {
      return nullptr;
    } else {
      // The one on its own object, looked up once and then held by handle (empty once it is gone).
      if (Target* own = _own.Get()) return own;
      Target* own = IsAttached() ? GetComponent<Target>() : nullptr;
      _own = own;
      return own;
    }
  }
  void SetTarget(Ref<Target> target) { _target = target; }

 protected:
  ObservableKind Expects() const override { return observable_detail::KindOf<T>(); }
  void OnValue(IObservable& property, bool first) override {
    if (Target* target = TargetComponent()) SetValue(*target, ValueOf<T>(property), first);
  }
  virtual void SetValue(Target& target, const T& value, bool first) = 0;

  Ref<Target> _target;
  mutable Ref<Target> _own;
};

// bool -> the target object active (or inactive with `invert`).
class ActiveBinding : public SingleTargetSetter<GameObject, bool> {
  DROVANEL_COMPONENT_CLASS(ActiveBinding, PropertyBinding)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  const char* TypeName() const override { return "ActiveBinding"; }
  void SetValue(GameObject& target, const bool& value, bool first) override;

 private:
  bool _invert = false;
};

// bool -> a prepared tween: true (open) restarts it from its start state, false (closed) plays it
// backwards from where it stands; `invert` reads the value the other way round (a flag that says
// hidden). On binding a closed value shows the start state without playing; an open one plays the
// opening. A binding that should animate an element its screen activates sits on an element that
// stays active, naming the tween by `_target`, so it hears every change.
class TweenOpenCloseBinding : public SingleTargetSetter<TweenAnimation, bool> {
  DROVANEL_COMPONENT_CLASS(TweenOpenCloseBinding, PropertyBinding)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  const char* TypeName() const override { return "TweenOpenCloseBinding"; }
  void SetValue(TweenAnimation& target, const bool& value, bool first) override;

 private:
  bool _invert = false;
};

// bool -> a prepared tween: true restarts it from its start state; false does nothing.
class TweenPlayBinding : public SingleTargetSetter<TweenAnimation, bool> {
  DROVANEL_COMPONENT_CLASS(TweenPlayBinding, PropertyBinding)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  const char* TypeName() const override { return "TweenPlayBinding"; }
  void SetValue(TweenAnimation& target, const bool& value, bool first) override;
};

// bool -> a prepared tween: true restarts it from its start state; false pauses it where it is.
class TweenPlayStopBinding : public SingleTargetSetter<TweenAnimation, bool> {
  DROVANEL_COMPONENT_CLASS(TweenPlayStopBinding, PropertyBinding)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  const char* TypeName() const override { return "TweenPlayStopBinding"; }
  void SetValue(TweenAnimation& target, const bool& value, bool first) override;
};

// string -> the localization key of a localized label (shown in the current language).
class LocalizeBinding : public SingleTargetSetter<LocalizedLabel, std::string> {
  DROVANEL_COMPONENT_CLASS(LocalizeBinding, PropertyBinding)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  const char* TypeName() const override { return "LocalizeBinding"; }
  void SetValue(LocalizedLabel& target, const std::string& value, bool first) override;
};

// string -> a label's text, unchanged (no localization).
class UiTextSetter : public SingleTargetSetter<Label, std::string> {
  DROVANEL_COMPONENT_CLASS(UiTextSetter, PropertyBinding)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  const char* TypeName() const override { return "UiTextSetter"; }
  void SetValue(Label& target, const std::string& value, bool first) override;
};

// sprite -> an image's picture; no picture hides the image.
class SpriteBinding : public SingleTargetSetter<Image, Sprite> {
  DROVANEL_COMPONENT_CLASS(SpriteBinding, PropertyBinding)
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  const char* TypeName() const override { return "SpriteBinding"; }
  void SetValue(Image& target, const Sprite& value, bool first) override;
};

// collection -> one copy of the template `itemTemplate` per element, under this object (or
// `_container`), in order; each copy reads its element through a scope of its own. Any change
// of the collection builds the copies afresh.
class CollectionBinding : public PropertyBinding {
  DROVANEL_COMPONENT_CLASS(CollectionBinding, PropertyBinding)
 public:
  std::vector<GameObject*> Items() const;

  static void Register(ComponentRegistry& registry);

 protected:
  ObservableKind Expects() const override { return ObservableKind::Collection; }
  const char* TypeName() const override { return "CollectionBinding"; }
  void OnValue(IObservable& property, bool first) override;

 private:
  std::string _itemTemplate;
  Ref<GameObject> _container;
  std::vector<Ref<GameObject>> _items;
};

// A button that calls the command `command` of the screen's context when clicked.
class CommandButton : public Component {
  DROVANEL_COMPONENT_CLASS(CommandButton, Component)
 public:
  const std::string& Command() const { return _command; }
  // Calls the command as a click would; false when it could not be called.
  bool Execute();

  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::string _command;
  int32_t _click = 0;
};

// Registers the binding components (the engine's component list calls it).
void RegisterBindingComponents(ComponentRegistry& registry);

}  // namespace drovanel
