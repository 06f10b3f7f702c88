/*
 * Puts the tutorial's screens up and turns what the player does into events on the scene's
 * EventManager. A block window opens, marks its scene objects with a TutorialObject, and answers
 * through its callback (OK) or with NEXT or FINISH (the intro question). A marked object follows
 * the player's raycast and raises EVENT_SHOW or EVENT_HIDE with its block number; a task window
 * raises NEXT_EVENT once its task is done. The numbers handed to Open tie these events to a step,
 * so Open or Init has to run before anything is reported.
 */
#include "meta/TutorialWindows.h"

#include <set>
#include <utility>

#include "app/AppModel.h"
#include "core/log/ClassLogger.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "meta/EventManager.h"
#include "meta/TutorialManager.h"
#include "platform/input/InputSystem.h"
#include "platform/localization/Localizer.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "services/AnalyticsController.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(TutorialWindowsLog, "TutorialWindow");

// One set for the whole process, shared by missing texts and missing objects; the latter are
// stored with the prefix "object:" to keep the two kinds apart.
std::set<std::string>& ReportedKeys() {
  static std::set<std::string> keys;
  return keys;
}

// An empty name means no key is assigned, so it never counts as pressed.
bool KeyWentDown(World& world, const std::string& button) {
  return !button.empty() && InputSystem::Of(world).GetButtonDown(button);
}
}  // namespace

// Without a localizer the key comes back with no report, since nothing can be said about its text.
// The report is once per key, whichever window asked first.
std::string TutorialText(const std::string& key, const std::string& reporter) {
  Localizer* localizer = Localizer::Current();
  if (const std::string* text = localizer ? localizer->Find(key) : nullptr) return localizer->Localize(key);
  if (localizer && ReportedKeys().insert(key).second)
    TutorialWindowsLog().ErrF("{0}: the term \"{1}\" has no text; the key is shown instead", reporter, key);
  return key;
}

// ---- TutorialWindow ----

void TutorialWindow::Awake() {
  // Open sets `_opened` before it activates the object, so a window that first wakes during that
  // activation stays visible; any other window hides here.
  if (!_opened) Object().SetActive(false);
}

bool TutorialWindow::IsOpen() const { return _opened && Object().ActiveSelf(); }

void TutorialWindow::Open(const TutorialBlock& block, int32_t id, std::function<void()> callback) {
  AppModel::AnController().TutorialStep(id);
  if (Label* text = m_Text.Get()) text->SetText(TutorialText(block.m_Key, "TutorialWindow"));
  m_BlockId = id;
  World& world = GetWorld();
  // A missing object costs only its own mark: the block still opens with the others.
  for (const std::string& name : block.m_Objects) {
    GameObject* marked = world.Find(name);
    if (!marked) {
      if (ReportedKeys().insert("object:" + name).second)
        TutorialWindowsLog().ErrF("Tutorial block #{0} marks \"{1}\", which is not in the scene", id, name);
      continue;
    }
    marked->SetActive(true);
    TutorialObject* object = marked->GetComponent<TutorialObject>();
    // An object marked by an earlier block keeps its component, and Init moves it to this block,
    // so it never reports for two blocks at once.
    if (!object) object = &marked->AddComponent<TutorialObject>();
    object->Init(id);
  }
  // Callback and flag are in place before the activation, which may wake the window.
  m_Callback = std::move(callback);
  _opened = true;
  Object().SetActive(true);
}

void TutorialWindow::Close() {
  _opened = false;
  Object().SetActive(false);
}

DROVANEL_COMPONENT(TutorialWindow);
// Registers nothing under its own name; the derived windows register `m_Text` themselves. Their
// casts are needed because a pointer to an inherited member has the base class's type.
void TutorialWindow::Register(ComponentRegistry&) {}

// ---- OkTutorialWindow ----

void OkTutorialWindow::Awake() {
  TutorialWindow::Awake();
  if (Button* button = GetComponentInChildren<Button>(true)) {
    m_okButton = button;
    // The listener captures `this`, so OnDestroy has to remove it by its token in case the button
    // outlives the window.
    _clickToken = button->OnClick().AddListener([this] { Ok(); });
  }
}

void OkTutorialWindow::OnDestroy() {
  if (Button* button = m_okButton.Get()) button->OnClick().RemoveListener(_clickToken);
}

void OkTutorialWindow::Update() {
  if (KeyWentDown(GetWorld(), m_okKey)) Ok();
}

// Shared by the button and the key. The open check drops a press that comes while the window is
// closed, so one opening runs its callback at most once.
void OkTutorialWindow::Ok() {
  if (!IsOpen()) return;
  AppModel::AnController().TutorialStepOk(m_BlockId);
  // The callback may open this window again (the next block): close first.
  std::function<void()> callback = std::move(m_Callback);
  Close();
  if (callback) callback();
}

DROVANEL_COMPONENT(OkTutorialWindow);
void OkTutorialWindow::Register(ComponentRegistry& registry) {
  registry.Register<OkTutorialWindow>("OkTutorialWindow")
      .Field("m_Text", static_cast<Ref<Label> OkTutorialWindow::*>(&OkTutorialWindow::m_Text))
      .Field("m_okKey", &OkTutorialWindow::m_okKey);
}

// ---- IntroTutorialWindow ----

void IntroTutorialWindow::Awake() {
  TutorialWindow::Awake();
  if (Button* yes = m_yesButton.Get()) _yesToken = yes->OnClick().AddListener([this] { OnClick(true); });
  if (Button* no = m_noButton.Get()) _noToken = no->OnClick().AddListener([this] { OnClick(false); });
}

Button* IntroTutorialWindow::YesButton() const { return m_yesButton.Get(); }
Button* IntroTutorialWindow::NoButton() const { return m_noButton.Get(); }

void IntroTutorialWindow::OnDestroy() {
  if (Button* yes = m_yesButton.Get()) yes->OnClick().RemoveListener(_yesToken);
  if (Button* no = m_noButton.Get()) no->OnClick().RemoveListener(_noToken);
}

// If both keys go down in the same frame, yes wins.
void IntroTutorialWindow::Update() {
  if (KeyWentDown(GetWorld(), m_yesKey)) {
    OnClick(true);
  } else if (KeyWentDown(GetWorld(), m_noKey)) {
    OnClick(false);
  }
}

// The window stays open until a listener of the event closes it; from then on the open check
// ignores further answers.
void IntroTutorialWindow::OnClick(bool showTutorial) {
  if (!IsOpen()) return;
  if (showTutorial) {
    EventManager::TriggerEvent(GetWorld(), tutorial_events::NEXT);
  } else {
    AppModel::AnController().TutorialSkip();
    EventManager::TriggerEvent(GetWorld(), tutorial_events::FINISH);
  }
}

DROVANEL_COMPONENT(IntroTutorialWindow);
void IntroTutorialWindow::Register(ComponentRegistry& registry) {
  registry.Register<IntroTutorialWindow>("IntroTutorialWindow")
      .Field("m_Text", static_cast<Ref<Label> IntroTutorialWindow::*>(&IntroTutorialWindow::m_Text))
      .Field("m_yesButton", &IntroTutorialWindow::m_yesButton)
      .Field("m_noButton", &IntroTutorialWindow::m_noButton)
      .Field("m_yesKey", &IntroTutorialWindow::m_yesKey)
      .Field("m_noKey", &IntroTutorialWindow::m_noKey);
}

// ---- TutorialEventWindow ----

void TutorialEventWindow::Awake() {
  if (!_opened) Object().SetActive(false);
}

bool TutorialEventWindow::IsOpen() const { return _opened && Object().ActiveSelf(); }

void TutorialEventWindow::Open(const TutorialEvent& tutorialEvent, int32_t blockId, int32_t eventIndex) {
  if (Label* text = m_Text.Get()) text->SetText(TutorialText(tutorialEvent.m_EventKey, "TutorialEventWindow"));
  m_BlockId = blockId;
  m_EventId = eventIndex;
  _opened = true;
  Object().SetActive(true);
}

void TutorialEventWindow::Close() {
  _opened = false;
  Object().SetActive(false);
}

// The step number is ten times the block plus the task: task 2 of block 1 reports 12 and raises
// NEXT_EVENT with "12" appended. Closing the window is left to whoever listens.
void TutorialEventWindow::Complete() {
  AppModel::AnController().TutorialStepOk(m_EventId + 10 * m_BlockId);
  EventManager::TriggerEvent(GetWorld(),
                             tutorial_events::NEXT_EVENT + std::to_string(m_BlockId) + std::to_string(m_EventId));
}

DROVANEL_COMPONENT(TutorialEventWindow);
void TutorialEventWindow::Register(ComponentRegistry& registry) {
  registry.Register<TutorialEventWindow>("TutorialEventWindow").Field("m_Text", &TutorialEventWindow::m_Text);
}

// ---- ButtonTutorialWindow ----

void ButtonTutorialWindow::Open(const TutorialEvent& tutorialEvent, int32_t blockId, int32_t eventIndex) {
  TutorialEventWindow::Open(tutorialEvent, blockId, eventIndex);
  m_Button = tutorialEvent.m_Button;
  m_Duration = tutorialEvent.m_EventDuration;
}

void ButtonTutorialWindow::Update() {
  if (!IsOpen()) return;
  // An unnamed button never gathers time, so such a task is not completed by holding.
  if (m_Button.empty() || !InputSystem::Of(GetWorld()).GetButton(m_Button)) {
    m_PressDuration = 0;
    return;
  }
  m_PressDuration += GetWorld().GetClock().DeltaTime();
  // The comparison is strict: with a duration of 0.5 and frames of 0.2 seconds, the sums 0.2 and
  // 0.4 are not enough and the third frame completes the task.
  if (m_PressDuration > m_Duration) Complete();
}

DROVANEL_COMPONENT(ButtonTutorialWindow);
void ButtonTutorialWindow::Register(ComponentRegistry& registry) {
  registry.Register<ButtonTutorialWindow>("ButtonTutorialWindow")
      .Field("m_Text", static_cast<Ref<Label> ButtonTutorialWindow::*>(&ButtonTutorialWindow::m_Text));
}

// ---- GameEventTutorialWindow ----

void GameEventTutorialWindow::Open(const TutorialEvent& tutorialEvent, int32_t blockId, int32_t eventIndex) {
  TutorialEventWindow::Open(tutorialEvent, blockId, eventIndex);
  // The old subscription is dropped while its name is still known; after the next assignment it
  // could no longer be named, and the old event would go on counting here.
  if (!m_GameEvent.empty()) EventManager::StopListening(GetWorld(), m_GameEvent, this);
  m_GameEvent = tutorialEvent.m_GameEvent;
  m_Count = tutorialEvent.m_Count;
  // Each opening counts from zero, so progress made before the window was closed is not kept.
  _done = 0;
  // The base Open has already stored the block and task numbers, which Complete needs.
  if (m_GameEvent.empty()) {
    TutorialWindowsLog().ErrF("The task \"{0}\" waits for no game event; it counts as done", tutorialEvent.m_EventKey);
    Complete();
    return;
  }
  EventManager::StartListening(GetWorld(), m_GameEvent, this, [this] { On_GameEvent(); });
}

void GameEventTutorialWindow::Close() {
  // A closed task must not count events, so the subscription ends with the display.
  if (!m_GameEvent.empty()) EventManager::StopListening(GetWorld(), m_GameEvent, this);
  TutorialEventWindow::Close();
}

void GameEventTutorialWindow::OnDestroy() {
  if (!m_GameEvent.empty()) EventManager::StopListening(GetWorld(), m_GameEvent, this);
}

void GameEventTutorialWindow::On_GameEvent() {
  if (!IsOpen()) return;
  // With a count of 3 the third event completes the task; a count of 0 or less completes on the
  // first event.
  if (++_done >= m_Count) Complete();
}

DROVANEL_COMPONENT(GameEventTutorialWindow);
void GameEventTutorialWindow::Register(ComponentRegistry& registry) {
  registry.Register<GameEventTutorialWindow>("GameEventTutorialWindow")
      .Field("m_Text", static_cast<Ref<Label> GameEventTutorialWindow::*>(&GameEventTutorialWindow::m_Text));
}

// ---- TutorialObject ----

void TutorialObject::Init(int32_t id) {
  // Must come before `m_BlockId` changes: if the player is looking at the object now, the hide
  // event has to carry the old block's number.
  Disconnect();
  m_BlockId = id;
  _looked = false;
  if (PlayerEventHandler* player = Player()) {
    // The handler is remembered so that the listener is later removed from the same one it was
    // added to. Without a player the object stays unconnected and raises no look events.
    _connected = player;
    _listener = player->RaycastData.AddChangeListener(this, &TutorialObject::OnChanged_Raycast);
  }
}

// Can be called repeatedly: the fields are cleared at the end, so a second call, such as OnDestroy
// after OnDisable, finds nothing to remove or tell. If no EventManager is found, the hide event is
// dropped.
void TutorialObject::Disconnect() {
  if (PlayerEventHandler* player = _connected.Get()) player->RaycastData.RemoveChangeListener(_listener);
  // An object that goes while looked at is looked away from.
  if (_looked)
    if (EventManager* manager = GetWorld().Services().Find<EventManager>())
      manager->Trigger(tutorial_events::EVENT_HIDE + std::to_string(m_BlockId));
  _looked = false;
  _connected = nullptr;
  _listener = 0;
}

void TutorialObject::OnDisable() { Disconnect(); }
void TutorialObject::OnDestroy() { Disconnect(); }

void TutorialObject::OnChanged_Raycast() {
  PlayerEventHandler* player = _connected.Get();
  if (!player) return;
  // The hit object and its parents are compared with this one, so looking at a child part counts
  // as looking at the marked object. No raycast data or no hit counts as looking away.
  bool looking = false;
  if (const auto& data = player->RaycastData.Get())
    if (const GameObject* hit = data->SceneObject())
      for (const Transform* t = &hit->GetTransform(); t && !looking; t = t->Parent())
        looking = &t->Object() == &Object();
  // Only the changes are told, so several marked objects never hide each other's task.
  if (looking == _looked) return;
  // Stored before the event goes out, so a listener that disables this object in response makes
  // Disconnect see the new state and send the matching hide.
  _looked = looking;
  EventManager::TriggerEvent(
      GetWorld(), (looking ? tutorial_events::EVENT_SHOW : tutorial_events::EVENT_HIDE) + std::to_string(m_BlockId));
}

DROVANEL_COMPONENT(TutorialObject);
void TutorialObject::Register(ComponentRegistry& registry) { registry.Register<TutorialObject>("TutorialObject"); }

}  // namespace drovanel
