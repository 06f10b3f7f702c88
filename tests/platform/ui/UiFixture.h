#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << "}";
}
}  // namespace drovanel

namespace drovanel::testing {

// A world with one 800 x 600 canvas at scale 1 and an event system. Widgets placed with Place()
// are anchored at their parent's bottom-left corner, so under the canvas their anchored position
// is their screen position.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    GameObject& root = world.CreateObject("Canvas");
    canvas = &root.AddComponent<Canvas>();
    canvas->SetScreenSize({800, 600});
    events = &world.CreateObject("EventSystem").AddComponent<EventSystem>();
  }

  // An object under `parent` (the canvas when null) covering `x, y, w, h` measured from the
  // parent's bottom-left corner.
  GameObject& Place(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    GameObject& go = world.CreateObject(name, parent ? parent : &canvas->Object());
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({x, y});
    rt.SetSizeDelta({w, h});
    return go;
  }
  // As Place, with a picture that catches the pointer.
  GameObject& Panel(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    GameObject& go = Place(name, parent, x, y, w, h);
    go.AddComponent<Image>();
    return go;
  }
  std::string UnderPointer() const {
    GameObject* go = events->ObjectUnderPointer();
    return go ? go->Name() : "";
  }

  World world;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace drovanel::testing
