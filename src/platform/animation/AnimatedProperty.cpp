/*
 * Keeps a table that maps a component name and a property name to functions reading and writing
 * that value as a single float on a GameObject. The first use fills it with the built-in
 * properties of objects, transforms and widgets; Register adds more or replaces existing ones, and
 * Find hands out pointers into the table. A mutex guards the lookups and changes of the table, not
 * the later calls through a returned pointer. Vectors and colours are split into one property per
 * axis or channel.
 */
#include "platform/animation/AnimatedProperty.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {
namespace {

// A property of component type C read and written through two plain functions.
template <class C>
AnimatedProperty Of(std::string component, std::string property, float (*get)(C&), void (*set)(C&, float)) {
  // The component is looked up on every call, not cached, so one entry serves any object and
  // notices components added or removed later. If it is missing, the getter gives no value and the
  // setter returns false and changes nothing.
  AnimatedProperty p;
  p.component = std::move(component);
  p.property = std::move(property);
  p.get = [get](GameObject& go) -> std::optional<float> {
    C* c = go.GetComponent<C>();
    if (!c) return std::nullopt;
    return get(*c);
  };
  p.set = [set](GameObject& go, float v) {
    C* c = go.GetComponent<C>();
    if (!c) return false;
    set(*c, v);
    return true;
  };
  return p;
}

// A property of the object's transform (every object has one).
AnimatedProperty OfTransform(std::string property, float (*get)(Transform&), void (*set)(Transform&, float)) {
  // The setter always reports success, because no component lookup can fail here.
  AnimatedProperty p;
  p.component = "Transform";
  p.property = std::move(property);
  p.get = [get](GameObject& go) -> std::optional<float> { return get(go.GetTransform()); };
  p.set = [set](GameObject& go, float v) {
    set(go.GetTransform(), v);
    return true;
  };
  return p;
}

// One channel of a widget's colour: Label.color.a, Image.color.r ...
template <class C>
void AddColor(std::vector<AnimatedProperty>& out, const std::string& component) {
  out.push_back(Of<C>(
      component, "color.r", [](C& c) { return c.GetColor().r; },
      [](C& c, float v) {
        // The whole colour is read, one channel replaced and the result written back, so curves on
        // the other channels keep their values. The three setters below do the same.
        Color k = c.GetColor();
        k.r = v;
        c.SetColor(k);
      }));
  out.push_back(Of<C>(
      component, "color.g", [](C& c) { return c.GetColor().g; },
      [](C& c, float v) {
        Color k = c.GetColor();
        k.g = v;
        c.SetColor(k);
      }));
  out.push_back(Of<C>(
      component, "color.b", [](C& c) { return c.GetColor().b; },
      [](C& c, float v) {
        Color k = c.GetColor();
        k.b = v;
        c.SetColor(k);
      }));
  out.push_back(Of<C>(
      component, "color.a", [](C& c) { return c.GetColor().a; },
      [](C& c, float v) {
        Color k = c.GetColor();
        k.a = v;
        c.SetColor(k);
      }));
}

// The names given here are the lookup keys and must match exactly, including case and the axis
// suffix; renaming one makes Find return null for the old name.
std::vector<AnimatedProperty> BuiltIn() {
  std::vector<AnimatedProperty> out;
  {
    AnimatedProperty active;
    active.component = "GameObject";
    active.property = "active";
    // Marks a value that is either on or off, with nothing meaningful in between.
    active.discrete = true;
    active.get = [](GameObject& go) -> std::optional<float> { return go.ActiveSelf() ? 1.f : 0.f; };
    active.set = [](GameObject& go, float v) {
      // A float has to become a switch: 0.6 turns the object on, while 0.5 and below turn it off.
      const bool on = v > 0.5f;
      // SetActive is called only on a real change, so writing the same value every frame does not
      // activate the object again.
      if (go.ActiveSelf() != on) go.SetActive(on);
      return true;
    };
    out.push_back(std::move(active));
  }
  // Transform: local position, Euler angles (degrees) and scale, one axis per curve.
  out.push_back(OfTransform(
      "localPosition.x", [](Transform& t) { return t.LocalPosition().x; },
      [](Transform& t, float v) {
        // Each axis has its own curve, so the other two are read back and kept; building a new
        // vector from `v` alone would wipe them. The rotation, scale and rectangle setters follow
        // the same pattern.
        Vector3 p = t.LocalPosition();
        p.x = v;
        t.SetLocalPosition(p);
      }));
  out.push_back(OfTransform(
      "localPosition.y", [](Transform& t) { return t.LocalPosition().y; },
      [](Transform& t, float v) {
        Vector3 p = t.LocalPosition();
        p.y = v;
        t.SetLocalPosition(p);
      }));
  out.push_back(OfTransform(
      "localPosition.z", [](Transform& t) { return t.LocalPosition().z; },
      [](Transform& t, float v) {
        Vector3 p = t.LocalPosition();
        p.z = v;
        t.SetLocalPosition(p);
      }));
  out.push_back(OfTransform(
      "localEulerAngles.x", [](Transform& t) { return t.LocalEulerAngles().x; },
      [](Transform& t, float v) {
        // The two other angles are whatever the transform reports at this moment, so setting x, y
        // and z in turn reads the rotation back between the steps.
        Vector3 e = t.LocalEulerAngles();
        e.x = v;
        t.SetLocalEulerAngles(e);
      }));
  out.push_back(OfTransform(
      "localEulerAngles.y", [](Transform& t) { return t.LocalEulerAngles().y; },
      [](Transform& t, float v) {
        Vector3 e = t.LocalEulerAngles();
        e.y = v;
        t.SetLocalEulerAngles(e);
      }));
  out.push_back(OfTransform(
      "localEulerAngles.z", [](Transform& t) { return t.LocalEulerAngles().z; },
      [](Transform& t, float v) {
        Vector3 e = t.LocalEulerAngles();
        e.z = v;
        t.SetLocalEulerAngles(e);
      }));
  out.push_back(OfTransform(
      "localScale.x", [](Transform& t) { return t.LocalScale().x; },
      [](Transform& t, float v) {
        Vector3 s = t.LocalScale();
        s.x = v;
        t.SetLocalScale(s);
      }));
  out.push_back(OfTransform(
      "localScale.y", [](Transform& t) { return t.LocalScale().y; },
      [](Transform& t, float v) {
        Vector3 s = t.LocalScale();
        s.y = v;
        t.SetLocalScale(s);
      }));
  out.push_back(OfTransform(
      "localScale.z", [](Transform& t) { return t.LocalScale().z; },
      [](Transform& t, float v) {
        Vector3 s = t.LocalScale();
        s.z = v;
        t.SetLocalScale(s);
      }));
  // Widgets.
  AddColor<Label>(out, "Label");
  // Label, Image and Graphic each get four entries of their own, so a colour can be addressed by
  // the exact widget type or by the general one.
  AddColor<Image>(out, "Image");
  AddColor<Graphic>(out, "Graphic");  // whichever picture or text the object has
  out.push_back(Of<Image>(
      "Image", "fillAmount", [](Image& i) { return i.FillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }));
  out.push_back(Of<CanvasGroup>(
      "CanvasGroup", "alpha", [](CanvasGroup& g) { return g.Alpha(); },
      [](CanvasGroup& g, float v) { g.SetAlpha(v); }));
  out.push_back(Of<RectTransform>(
      "RectTransform", "anchoredPosition.x", [](RectTransform& r) { return r.AnchoredPosition().x; },
      [](RectTransform& r, float v) {
        Vector2 p = r.AnchoredPosition();
        p.x = v;
        r.SetAnchoredPosition(p);
      }));
  out.push_back(Of<RectTransform>(
      "RectTransform", "anchoredPosition.y", [](RectTransform& r) { return r.AnchoredPosition().y; },
      [](RectTransform& r, float v) {
        Vector2 p = r.AnchoredPosition();
        p.y = v;
        r.SetAnchoredPosition(p);
      }));
  out.push_back(Of<RectTransform>(
      "RectTransform", "sizeDelta.x", [](RectTransform& r) { return r.SizeDelta().x; },
      [](RectTransform& r, float v) {
        Vector2 s = r.SizeDelta();
        s.x = v;
        r.SetSizeDelta(s);
      }));
  out.push_back(Of<RectTransform>(
      "RectTransform", "sizeDelta.y", [](RectTransform& r) { return r.SizeDelta().y; },
      [](RectTransform& r, float v) {
        Vector2 s = r.SizeDelta();
        s.y = v;
        r.SetSizeDelta(s);
      }));
  return out;
}

// The map owns each entry through its own allocation, so an entry's address does not depend on the
// map's layout.
struct Table {
  std::mutex mutex;
  // Entries are never removed, so the pointers clips hold stay valid.
  std::map<std::string, std::unique_ptr<AnimatedProperty>, std::less<>> byKey;
};

// The line break keeps the two names apart: without it "Ab" with "c" and "A" with "bc" would both
// give "Abc".
std::string Key(std::string_view component, std::string_view property) {
  std::string key(component);
  key += '\n';
  key += property;
  return key;
}

// Built on first use, which the language makes thread-safe for a local static. The table is never
// deleted, so entries stay usable even while other static objects are destroyed at exit.
Table& Properties() {
  static Table* table = [] {
    auto* t = new Table;
    for (AnimatedProperty& p : BuiltIn()) {
      // The key is made before the entry is moved, since the move takes the strings it is built
      // from.
      std::string key = Key(p.component, p.property);
      t->byKey[key] = std::make_unique<AnimatedProperty>(std::move(p));
    }
    return t;
  }();
  return *table;
}

}  // namespace

namespace AnimatedProperties {

// Returns null for an unknown pair. The pointer may be kept for the rest of the run, and after a
// Register for the same pair it shows the new functions.
const AnimatedProperty* Find(std::string_view component, std::string_view property) {
  Table& table = Properties();
  std::lock_guard lock(table.mutex);
  auto it = table.byKey.find(Key(component, property));
  return it == table.byKey.end() ? nullptr : it->second.get();
}

void Register(AnimatedProperty property) {
  Table& table = Properties();
  std::lock_guard lock(table.mutex);
  // Taken before the property is moved into the table.
  const std::string key = Key(property.component, property.property);
  auto& slot = table.byKey[key];
  // An existing entry is overwritten in place, not replaced by a new allocation, so pointers
  // already handed out by Find stay valid. For a new key the map has just created an empty slot,
  // which gets its own object.
  if (slot)
    *slot = std::move(property);
  else
    slot = std::make_unique<AnimatedProperty>(std::move(property));
}

}  // namespace AnimatedProperties
}  // namespace drovanel
