#pragma once
// Type ids for component lookups (GetComponent and its relatives, FindObjectOfType).
//
// A component class declares its place in the class tree with one line at the top of its body:
//
//   class Label : public Graphic {
//     DROVANEL_COMPONENT_CLASS(Label, Graphic)
//    public:
//     ...
//
// naming itself and the class it derives from directly (the one in its class head). The line
// leaves the class body public. Each declared class then gets a number of its own the first time
// it is asked for, and knows the numbers of the declared classes above it by their depth below
// Component, so "is this component a T" is one comparison: the id at T's depth in the component's
// lineage against T's id. A class that declares nothing carries the lineage of the nearest
// declared class above it, so a lookup of any declared base still finds it; a lookup *of* a class
// that declares nothing (a game component, an interface such as a pointer handler) takes the
// dynamic_cast path and is as correct, only slower. Debug builds check every id answer against
// dynamic_cast, so a wrong declaration shows up in the first test that looks the type up.
#include <cstdint>
#include <type_traits>

namespace drovanel {

class Component;

using ComponentTypeId = uint32_t;

// The declared classes from Component (depth 0) down to one class.
struct ComponentLineage {
  static constexpr int MAX_DEPTH = 8;
  // ids[d] is the id of the declared class at depth d; zero below the class itself (no class has
  // id zero).
  ComponentTypeId ids[MAX_DEPTH] = {};
  int depth = 0;

  ComponentTypeId Id() const { return ids[depth]; }
};

namespace component_type_detail {

// A fresh id, never zero. Thread-safe.
ComponentTypeId NextId();

// T declared its own place (the declaration is not merely inherited from a base).
template <class T>
concept Declared = requires {
  typename T::ComponentSelf;
}
&&std::is_same_v<typename T::ComponentSelf, T>;

template <class T>
constexpr int DepthOf() {
  if constexpr (std::is_same_v<T, Component>)
    return 0;
  else
    return DepthOf<typename T::ComponentBase>() + 1;
}

// Whether a component is a T and can be looked up; defined in Component.h.
template <class T>
class Match;

}  // namespace component_type_detail

// The lineage of a declared class, made the first time it is asked for.
template <class T>
const ComponentLineage& ComponentLineageOf() {
  static_assert(component_type_detail::Declared<T>, "the class does not declare itself with DROVANEL_COMPONENT_CLASS");
  static const ComponentLineage lineage = [] {
    ComponentLineage l;
    if constexpr (!std::is_same_v<T, Component>) {
      using Base = typename T::ComponentBase;
      static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>,
                    "DROVANEL_COMPONENT_CLASS names a class this one does not derive from");
      static_assert(component_type_detail::DepthOf<T>() < ComponentLineage::MAX_DEPTH,
                    "component classes nest deeper than lineages hold");
      l = ComponentLineageOf<Base>();
      ++l.depth;
    }
    l.ids[l.depth] = component_type_detail::NextId();
    return l;
  }();
  return lineage;
}

template <class T>
ComponentTypeId ComponentTypeIdOf() {
  return ComponentLineageOf<T>().Id();
}

}  // namespace drovanel

// Declares a component class and the class it derives from (see the top of this file). The base
// recorded is the nearest declared class at or above `Parent`, so a class in between that
// declares nothing is simply skipped.
#define DROVANEL_COMPONENT_CLASS(Self, Parent)                           \
 public:                                                                 \
  using ComponentSelf = Self;                                            \
  using ComponentBase = typename Parent::ComponentSelf;                  \
  const ::drovanel::ComponentLineage& DeclaredLineage() const override { \
    return ::drovanel::ComponentLineageOf<Self>();                       \
  }
