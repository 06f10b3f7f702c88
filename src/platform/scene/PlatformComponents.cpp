#include "platform/scene/PlatformComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LinearLayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIWindow.h"

namespace drovanel {
void RegisterPlatformComponents(ComponentRegistry& registry) {
  RectTransform::Register(registry);
  Canvas::Register(registry);
  CanvasGroup::Register(registry);
  RectMask2D::Register(registry);
  Image::Register(registry);
  Label::Register(registry);
  Button::Register(registry);
  Slider::Register(registry);
  LayoutElement::Register(registry);
  VerticalLayoutGroup::Register(registry);
  HorizontalLayoutGroup::Register(registry);
  GridLayoutGroup::Register(registry);
  UIWindow::Register(registry);
  EventSystem::Register(registry);
}
}  // namespace drovanel
