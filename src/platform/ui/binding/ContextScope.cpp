/*
 * Holds the context that bindings read and turns their names into properties and commands. A
 * ContextHost looks its class up in the registry, builds the context in Awake and owns it; a plain
 * scope borrows one through SetContext and checks a weak lifetime before using it. Failed lookups
 * travel up the chain of scopes to one that logs each key once.
 */
#include "platform/ui/binding/ContextScope.h"

#include <map>
#include <typeinfo>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/binding/ViewContext.h"

namespace drovanel {
namespace {

std::map<std::string, ViewContextRegistry::Factory, std::less<>>& Factories() {
  // A static inside the function is built on first use, so registrations that run during the
  // static initialisation of other files find it ready.
  static std::map<std::string, ViewContextRegistry::Factory, std::less<>> factories;
  return factories;
}

std::string QuotedName(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

bool ViewContextRegistry::Add(const std::string& className, Factory factory) {
  // A second Add under the same name replaces the first.
  Factories()[className] = std::move(factory);
  return true;
}

const ViewContextRegistry::Factory* ViewContextRegistry::Find(std::string_view className) {
  const auto it = Factories().find(className);
  return it == Factories().end() ? nullptr : &it->second;
}

ViewContext* ContextScope::Context() const { return _lifetime.expired() ? nullptr : _context; }

void ContextScope::SetContext(ViewContext* context, ContextScope* reportTo) {
  _context = context;
  // An empty lifetime counts as expired, so Context then returns null.
  _lifetime = context ? context->Lifetime() : std::weak_ptr<void>();
  _reportTo = reportTo;
  // A scope outlives nothing it reports to: the list's own scope may go first.
  _reportToLifetime = reportTo && reportTo->Context() ? reportTo->Context()->Lifetime() : std::weak_ptr<void>();
}

std::string ContextScope::Describe() const {
  const ViewContext* context = Context();
  return "the screen element " + QuotedName(IsAttached() ? Name() : std::string()) +
         (context ? std::string(" (context ") + typeid(*context).name() + ")" : std::string());
}

void ContextScope::ReportOnce(const std::string& key, const std::string& problem) {
  // Nested lists pass a report up step by step, so the key is remembered at the top: 50 rows
  // lacking "title" give one line. When the upper scope's context has gone, this scope logs the
  // problem itself.
  if (_reportTo && !_reportToLifetime.expired()) {
    _reportTo->ReportOnce(key, problem);
    return;
  }
  if (!_reported.insert(key).second) return;
  Console::Write(Console::Level::Error, "Binding: " + problem);
}

IObservable* ContextScope::Resolve(std::string_view name, ObservableKind kind, std::string_view user) {
  ViewContext* context = Context();
  if (!context) return nullptr;
  IObservable* property = context->FindProperty(name);
  if (!property) {
    // The key leaves out the user, so two bindings with the same wrong name log once.
    ReportOnce("property:" + std::string(name), Describe() + ": " + std::string(user) + " binds to " +
                                                    QuotedName(name) +
                                                    ", which its context has no property of; the binding stays idle");
    return nullptr;
  }
  // Bindings static_cast the result by its kind, so a mismatch must stop here.
  if (property->Kind() != kind) {
    ReportOnce("kind:" + std::string(name), Describe() + ": " + std::string(user) + " binds to " + QuotedName(name) +
                                                ", a " + ObservableKindName(property->Kind()) + ", but needs a " +
                                                ObservableKindName(kind) + "; the binding stays idle");
    return nullptr;
  }
  return property;
}

bool ContextScope::Invoke(std::string_view name, std::string_view user) {
  ViewContext* context = Context();
  // An empty name fails without a report.
  if (!context || name.empty()) return false;
  if (context->Invoke(name)) return true;
  ReportOnce("command:" + std::string(name), Describe() + ": " + std::string(user) + " calls the command " +
                                                 QuotedName(name) + ", which its context has not; nothing is done");
  return false;
}

void ContextScope::Register(ComponentRegistry& registry) { registry.Register<ContextScope>("ContextScope"); }

// Defined here, where ViewContext is a complete type, as the unique_ptr has to delete it.
ContextHost::~ContextHost() = default;

std::string ContextHost::Describe() const {
  // Uses the configured class name, so it reads the same when no context was built.
  return "the screen " + QuotedName(IsAttached() ? Name() : std::string()) + " (context " + _contextClass + ")";
}

void ContextHost::Awake() {
  const ViewContextRegistry::Factory* factory = ViewContextRegistry::Find(_contextClass);
  if (!factory) {
    Console::Write(Console::Level::Error, "Binding: the screen " + QuotedName(Name()) + " names the context class " +
                                              QuotedName(_contextClass) +
                                              ", which is not known; the screen has no context");
    return;
  }
  _owned = (*factory)(*this);
  // With no scope to report to, the host ends the report chain.
  SetContext(_owned.get(), nullptr);
}

void ContextHost::OnDestroy() {
  // Deactivate runs while the scope still offers the context; the pointer is cleared before the
  // context is destroyed.
  if (_owned) _owned->Deactivate();
  SetContext(nullptr, nullptr);
  _owned.reset();
}

void ContextHost::Register(ComponentRegistry& registry) {
  registry.Register<ContextHost>("ContextHost").Field("context", &ContextHost::_contextClass);
}

}  // namespace drovanel
