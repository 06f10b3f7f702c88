#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;
class IObservable;
class ViewContext;
enum class ObservableKind;

// The context that the bindings on an object and the objects below it read. A screen's root has
// a ContextHost (a scope that builds its context); each element a CollectionBinding repeats gets
// a scope of its own that points at its child context.
//
// Problems of the screen's data (a binding naming a property or command the context has not, or
// a property of another kind) are logged once per name, by the screen's host, and the binding
// stays idle.
class ContextScope : public Component {
  DROVANEL_COMPONENT_CLASS(ContextScope, Component)
 public:
  // Null when the context is gone or was never made.
  ViewContext* Context() const;
  void SetContext(ViewContext* context, ContextScope* reportTo);

  // The property `name` of kind `kind`, or null (reported once).
  IObservable* Resolve(std::string_view name, ObservableKind kind, std::string_view user);
  // Runs the command `name`; false when there is none (reported once).
  bool Invoke(std::string_view name, std::string_view user);
  // Logs `problem` under `key` unless this screen logged that key before.
  void ReportOnce(const std::string& key, const std::string& problem);
  // The text a report names the screen by: its object's name and its context's class.
  virtual std::string Describe() const;

  static void Register(ComponentRegistry& registry);

 private:
  ViewContext* _context = nullptr;
  std::weak_ptr<void> _lifetime;
  ContextScope* _reportTo = nullptr;
  std::weak_ptr<void> _reportToLifetime;
  std::set<std::string, std::less<>> _reported;
};

// A screen's top-level context: built in Awake from the class named by `context` (see
// ViewContextRegistry), handed `Deactivate` and destroyed when the screen is. An unknown or empty
// class name is one logged error; the screen then has no context and its bindings stay idle.
class ContextHost : public ContextScope {
  DROVANEL_COMPONENT_CLASS(ContextHost, ContextScope)
 public:
  ~ContextHost() override;
  const std::string& ContextClass() const { return _contextClass; }
  ViewContext* Owned() const { return _owned.get(); }
  template <class T>
  T* ContextAs() const {
    return dynamic_cast<T*>(_owned.get());
  }
  std::string Describe() const override;

  static void Register(ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string _contextClass;
  std::unique_ptr<ViewContext> _owned;
};

// Class name -> how to build the top-level context of that class on its host.
class ViewContextRegistry {
 public:
  using Factory = std::function<std::unique_ptr<ViewContext>(Component& site)>;
  // Answers true so that a file can register at static initialisation.
  static bool Add(const std::string& className, Factory factory);
  static const Factory* Find(std::string_view className);
};

}  // namespace drovanel

// Registers the context class Type (constructible from Component&) under its own name.
#define DROVANEL_VIEW_CONTEXT(Type)                                                                  \
  [[maybe_unused]] static const bool drovanel_context_##Type = ::drovanel::ViewContextRegistry::Add( \
      #Type, [](::drovanel::Component& site) -> std::unique_ptr<::drovanel::ViewContext> {           \
        return std::make_unique<Type>(site);                                                         \
      })
