/*
 * Shows three kinds of HUD text, each with its own way of fading. PushMessage copies the template
 * row for every message and gives that copy its own fade routine, which destroys it at the end.
 * ShowMessage reuses a single label and ShowStatsMessage a single controller; both treat remaining
 * alpha as busy and drop the new message unless it is forced. Where the notice label has an
 * animation controller, that takes over its fade from the routine here.
 */
#include "hud/MessageDisplayer.h"

#include <limits>

#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "hud/StatsMessageController.h"
#include "platform/animation/Animator.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

namespace {

// Alpha above this counts as visible, so even a nearly faded text still blocks an unforced
// replacement.
constexpr float SMALLEST_POSITIVE = std::numeric_limits<float>::denorm_min();

DROVANEL_LOGGER_AS(MessageDisplayerLog, "MessageDisplayer");

// The marker is recognised by comparing the whole colour, so a caller's real colour must differ
// from NO_COLOR to be used.
bool IsNoColor(const Color& c) { return c == IMessageDisplayer::NO_COLOR; }

Color Opaque(Color c) {
  c.a = 1;
  return c;
}

// A copy of a message row: its widgets (rectangle, texts, pictures, transparency group, layout
// size) and those of its children, under `parent`.
GameObject& CopyWidget(World& world, const GameObject& source, GameObject* parent) {
  // Only the widget types handled below are carried over; a template that relies on another
  // component needs a block for it here. The copy's own active flag is left to the caller, because
  // the template itself is normally inactive.
  GameObject& copy = world.CreateObject(source.Name(), parent);
  copy.SetLayer(source.Layer());
  copy.SetTag(source.Tag());
  const Transform& from = source.GetTransform();
  Transform& to = copy.GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  if (const auto* rect = source.GetComponent<RectTransform>()) {
    auto& r = copy.AddComponent<RectTransform>();
    r.SetAnchors(rect->AnchorMin(), rect->AnchorMax());
    r.SetPivot(rect->Pivot());
    r.SetSizeDelta(rect->SizeDelta());
    r.SetAnchoredPosition(rect->AnchoredPosition());
  }
  if (const auto* group = source.GetComponent<CanvasGroup>()) {
    auto& g = copy.AddComponent<CanvasGroup>();
    g.SetAlpha(group->Alpha());
    g.SetInteractable(group->Interactable());
    g.SetBlocksRaycasts(group->BlocksRaycasts());
    g.SetIgnoreParentGroups(group->IgnoreParentGroups());
  }
  if (const auto* layout = source.GetComponent<LayoutElement>()) {
    auto& l = copy.AddComponent<LayoutElement>();
    l.SetMinWidth(layout->MinWidth());
    l.SetMinHeight(layout->MinHeight());
    l.SetPreferredWidth(layout->PreferredWidth());
    l.SetPreferredHeight(layout->PreferredHeight());
    l.SetFlexibleWidth(layout->FlexibleWidth());
    l.SetFlexibleHeight(layout->FlexibleHeight());
    l.SetIgnoreLayout(layout->IgnoreLayout());
  }
  // Each component is copied only if the source has it, so a plain container object stays without
  // a picture or text.
  if (const auto* image = source.GetComponent<Image>()) {
    auto& i = copy.AddComponent<Image>();
    i.SetSprite(image->Sprite());
    i.SetColor(image->GetColor());
    i.SetRaycastTarget(image->RaycastTarget());
    i.SetType(image->Type());
    i.SetFillMethod(image->GetFillMethod());
    i.SetFillAmount(image->FillAmount());
    i.SetFillOrigin(image->FillOrigin());
    i.SetPreserveAspect(image->PreserveAspect());
  }
  if (const auto* label = source.GetComponent<Label>()) {
    auto& l = copy.AddComponent<Label>();
    l.SetText(label->Text());
    l.SetColor(label->GetColor());
    l.SetRaycastTarget(label->RaycastTarget());
    l.SetFontSize(label->FontSize());
    l.SetAlignment(label->Alignment());
  }
  // The copy hangs under the given parent, so with the template's own parent passed in, this child
  // list does not grow while it is being walked.
  for (const Transform* child : from.Children()) {
    GameObject& childCopy = CopyWidget(world, child->Object(), &copy);
    // Children keep the template's flags, so a part hidden in the template stays hidden in each
    // row.
    childCopy.SetActive(child->Object().ActiveSelf());
  }
  return copy;
}

}  // namespace

DROVANEL_COMPONENT(MessageDisplayer);
void MessageDisplayer::Register(ComponentRegistry& registry) {
  registry.Register<MessageDisplayer>("MessageDisplayer")
      .Field("m_MessageTemplate", &MessageDisplayer::m_MessageTemplate)
      .Field("m_SimpleMessage", &MessageDisplayer::m_SimpleMessage)
      .Field("m_StatsMessage", &MessageDisplayer::m_StatsMessage)
      .Field("m_BaseMessageColor", &MessageDisplayer::m_BaseMessageColor)
      .Field("m_FadeDelay", &MessageDisplayer::m_FadeDelay)
      .Field("m_FadeSpeed", &MessageDisplayer::m_FadeSpeed);
}

void MessageDisplayer::SetMessageTemplate(GameObject* messageTemplate) { m_MessageTemplate = messageTemplate; }
void MessageDisplayer::SetSimpleMessage(Label* label) {
  m_SimpleMessage = label;
  // The cached animator belonged to the previous label, so the next notice has to look it up
  // again.
  _noticeAnimatorLookedUp = false;
}
void MessageDisplayer::SetStatsMessage(StatsMessageController* stats) { m_StatsMessage = stats; }

void MessageDisplayer::Awake() {
  // A provider already registered under the concrete type keeps its place; the interface is
  // provided without that check.
  if (!FindService<MessageDisplayer>()) ProvideService<MessageDisplayer>(*this);
  ProvideService<IMessageDisplayer>(*this);
}

void MessageDisplayer::Start() {
  // The template is only a pattern to copy from, and would otherwise stand in the stack as a
  // message of its own.
  if (GameObject* messageTemplate = m_MessageTemplate.Get()) messageTemplate->SetActive(false);
}

void MessageDisplayer::OnDestroy() { GetWorld().Services().Withdraw<MessageDisplayer>(this); }

void MessageDisplayer::PushMessage(const std::string& message, Color color, float lineHeight) {
  // The base colour is taken whole, so its alpha also becomes the row's starting transparency.
  if (IsNoColor(color)) color = m_BaseMessageColor;
  GameObject* messageTemplate = m_MessageTemplate.Get();
  if (!messageTemplate) {
    MessageDisplayerLog().ErrF("No message template; \"{0}\" is not shown", message);
    return;
  }
  // Rows become siblings of the template, so whatever arranges the template's parent arranges them
  // too. A template at the root gives rows at the root.
  Transform* parent = messageTemplate->GetTransform().Parent();
  GameObject& row = CopyWidget(GetWorld(), *messageTemplate, parent ? &parent->Object() : nullptr);
  row.SetActive(true);
  // Puts the newest message at the end of the stack.
  row.GetTransform().SetAsLastSibling();
  Label* text = row.GetComponentInChildren<Label>();
  CanvasGroup* group = row.GetComponent<CanvasGroup>();
  // Without a group the row could not fade, and so would never be removed; it is destroyed here
  // rather than left on screen.
  if (!text || !group) {
    MessageDisplayerLog().Err("The message template lacks its text label or its transparency group");
    row.Destroy();
    return;
  }
  text->SetText(message);
  // Transparency is held by the group alone. If the text kept its alpha too, the two would
  // multiply and a colour at 0.5 would show at 0.25.
  text->SetColor(Opaque(color));
  if (LayoutElement* layout = row.GetComponent<LayoutElement>()) layout->SetPreferredHeight(lineHeight);
  group->SetAlpha(color.a);
  // Each row has its own routine and no handle is kept, so messages fade independently of one
  // another.
  StartRoutine(C_FadeMessage(&row, group));
}

// Takes references rather than raw pointers, because the row can be destroyed while the routine is
// waiting.
Routine MessageDisplayer::C_FadeMessage(Ref<GameObject> message, Ref<CanvasGroup> group) {
  co_await Wait(m_FadeDelay);
  for (;;) {
    CanvasGroup* g = group.Get();
    if (!g) co_return;  // the row went some other way
    if (!(g->Alpha() > SMALLEST_POSITIVE)) break;
    // The fade is linear: with the default delay of 3 s and speed of 0.3, a row starting at alpha
    // 1 is gone about 3 + 1 / 0.3 = 6.3 s after it was pushed, and one starting at 0.6 after about
    // 5 s.
    g->SetAlpha(g->Alpha() - GetWorld().GetClock().DeltaTime() * m_FadeSpeed);
    co_await NextFrame();
  }
  if (GameObject* row = message.Get()) row->Destroy();
}

Animator* MessageDisplayer::NoticeAnimator() {
  // The result is cached even when the label has no animator, which saves repeating the search for
  // every notice.
  if (!_noticeAnimatorLookedUp) {
    Label* label = m_SimpleMessage.Get();
    _noticeAnimator = label ? label->GetComponent<Animator>() : nullptr;
    // Without a label the lookup does not count as done, so it is tried again once one is
    // assigned.
    _noticeAnimatorLookedUp = label != nullptr;
  }
  return _noticeAnimator.Get();
}

void MessageDisplayer::ShowMessage(const std::string& message, Color color, bool forceReplace) {
  Label* label = m_SimpleMessage.Get();
  if (!label) {
    MessageDisplayerLog().ErrF("No notice label; \"{0}\" is not shown", message);
    return;
  }
  // The label's own alpha tells whether the last notice is still showing. An unforced message that
  // arrives meanwhile is dropped, not queued.
  if (label->GetColor().a > SMALLEST_POSITIVE && !forceReplace) return;
  if (IsNoColor(color)) color = Color{m_BaseMessageColor.r, m_BaseMessageColor.g, m_BaseMessageColor.b, 1};
  label->SetText(message);
  // Any alpha the caller gave is discarded: the fade starts from 1, and the full alpha marks the
  // label as busy.
  label->SetColor(Opaque(color));
  label->Object().SetActive(true);
  // An animator without a controller has nothing to play, so it is treated like a missing one and
  // the fade in code is used.
  if (Animator* animator = NoticeAnimator(); animator && animator->HasController()) {
    animator->SetTrigger("Show");
    return;
  }
  // No animation authored for the notice: it fades the way stacked messages do.
  if (_noticeFade) StopRoutine(_noticeFade);
  // The handle is kept so that a forced notice can end the earlier fade first; two at once would
  // lower the same label twice as fast.
  _noticeFade = StartRoutine(C_FadeNoticeWithoutAnimator());
}

Routine MessageDisplayer::C_FadeNoticeWithoutAnimator() {
  co_await Wait(m_FadeDelay);
  for (;;) {
    Label* label = m_SimpleMessage.Get();
    if (!label) co_return;
    Color c = label->GetColor();
    // A speed of 0 or less, or NaN, hides the notice right after the delay; otherwise it would
    // stay visible and block later unforced ones.
    if (!(c.a > SMALLEST_POSITIVE) || !(m_FadeSpeed > 0)) {
      c.a = 0;
      label->SetColor(c);
      break;
    }
    c.a = std::max(0.f, c.a - GetWorld().GetClock().DeltaTime() * m_FadeSpeed);
    label->SetColor(c);
    co_await NextFrame();
  }
  // Marks the fade as over, so the next notice does not try to stop a finished routine.
  _noticeFade = {};
}

void MessageDisplayer::ShowStatsMessage(int32_t type, Color color, bool forceReplace) {
  StatsMessageController* stats = m_StatsMessage.Get();
  if (!stats) return;
  // Same rule as for the notice, but the controller's group is asked, since icon and text fade
  // together there.
  if (stats->Alpha() > SMALLEST_POSITIVE && !forceReplace) return;
  stats->Show(type, IsNoColor(color) ? m_BaseMessageColor : color);
}

}  // namespace drovanel
