/*
 * Passes one registry through the engine's component classes in turn, so that scene data can name,
 * create and fill them.
 */
#include "platform/scene/PlatformComponents.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/navigation/ColliderNavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputTypeFilter.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LinearLayoutGroup.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/binding/Bindings.h"

namespace drovanel {
// Call this once per registry; RegisterLinkedComponents already does so. On a second call the
// names are taken, so the repeats land in Duplicates() and the first types stay. An engine
// component needs either a call here or a DROVANEL_COMPONENT line, since having both under one
// name counts as a repeat too.
void RegisterPlatformComponents(ComponentRegistry& registry) {
  RectTransform::Register(registry);
  Canvas::Register(registry);
  CanvasGroup::Register(registry);
  RectMask2D::Register(registry);
  Image::Register(registry);
  Label::Register(registry);
  LocalizedLabel::Register(registry);
  Button::Register(registry);
  Slider::Register(registry);
  LayoutElement::Register(registry);
  VerticalLayoutGroup::Register(registry);
  HorizontalLayoutGroup::Register(registry);
  GridLayoutGroup::Register(registry);
  UIWindow::Register(registry);
  // A free function that fills the same registry, so its type names must differ from those
  // registered above and below.
  RegisterBindingComponents(registry);
  EventSystem::Register(registry);
  OnScreenJoystick::Register(registry);
  OnScreenButton::Register(registry);
  InputTypeFilter::Register(registry);
  Animator::Register(registry);
  AudioSource::Register(registry);
  AudioListener::Register(registry);
  RegisterGraphicsComponents(registry);
  ColliderNavMesh::Register(registry);
  NavMeshAgent::Register(registry);
  NavMeshGeometry::Register(registry);
  // Order here need not follow which component refers to which: Register<T> stores a factory
  // without running it, and a Ref field looks for its target when scene data is converted, not
  // during registration.
  BoxCollider::Register(registry);
  SphereCollider::Register(registry);
  CapsuleCollider::Register(registry);
  MeshCollider::Register(registry);
  TerrainCollider::Register(registry);
  Rigidbody::Register(registry);
  CharacterController::Register(registry);
}
}  // namespace drovanel
