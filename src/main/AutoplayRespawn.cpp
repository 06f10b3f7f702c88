/*
 * Watches the player's health and answers a death by clicking the respawn button through the event
 * system. Update notes the time of death, lets the reading delay pass, then has Click find the
 * button, test that the pointer reaches it and send the press. A click is not yet a respawn:
 * _clicked carries it to the later update that finds health above zero, where the respawn is
 * counted and the state is cleared for the next death.
 */
#include "main/AutoplayRespawn.h"

#include <cstdio>

#include "entities/PlayerEventHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "screens/GameOverUIController.h"

namespace drovanel {

namespace {
// Whether `hit` is `button` or lies inside it (its label, its image).
bool Within(const GameObject* hit, const GameObject& button) {
  if (!hit) return false;
  // Climbs from the hit object itself through its parents, so a hit on a label nested in the
  // button counts too.
  for (const Transform* t = &hit->GetTransform(); t; t = t->Parent())
    if (&t->Object() == &button) return true;
  return false;
}

GameObject* FindButton(GameObject& root) {
  for (RectTransform* rect : root.GetComponentsInChildren<RectTransform>(true))
    if (rect->Object().Name() == AutoplayRespawner::BUTTON_NAME) return &rect->Object();
  return nullptr;
}
}  // namespace

bool AutoplayRespawner::Click() {
  World& world = GetWorld();
  GameOverUIController* gameOver = world.FindObjectOfType<GameOverUIController>();
  EventSystem* events = EventSystem::Current();
  GameObject* button = gameOver ? FindButton(gameOver->Object()) : nullptr;
  const RectTransform* rect = button ? button->GetComponent<RectTransform>() : nullptr;
  const auto complain = [&](const char* why) {
    if (!_complained) std::printf("autoplay: cannot respawn: %s\n", why);
    _complained = true;
    return false;
  };
  // This silent exit stands before the complaints: waiting for the screen is normal and must not
  // use up the one message that _complained allows.
  if (!gameOver || !gameOver->IsOpen()) return false;  // not shown yet
  if (!events) return complain("no pointer input in the scene");
  if (!rect || !button->ActiveInHierarchy()) return complain("the game-over screen has no respawn button");
  const Vector2 at = rect->ScreenRect().Center();
  const RaycastResult top = events->Raycast(at);
  if (!Within(top.gameObject.Get(), *button)) return complain("something lies over the respawn button");
  events->PointerMove(at);
  events->PointerDown(at);
  events->PointerUp(at);
  return true;
}

void AutoplayRespawner::Update() {
  World& world = GetWorld();
  PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
  if (!player) return;
  const float now = world.GetClock().Time();
  const bool dead = player->Health.Current() <= 0;
  if (!dead) {
    // Only a revival that follows a click of ours is counted; after one by other means the state
    // is just cleared.
    if (_clicked) {
      ++_respawns;
      std::printf("autoplay: respawned\n");
      std::fflush(stdout);
    }
    _diedAt = -1;
    _clicked = false;
    return;
  }
  if (_diedAt < 0) {
    _diedAt = now;
    ++_deaths;
    _lastDeath = player->GetTransform().Position();
    std::printf("autoplay: died at (%.1f, %.1f)\n", _lastDeath.x, _lastDeath.z);
    std::fflush(stdout);
    return;
  }
  // _diedAt stays set between clicks, so only the retry delay counts after the first: dead at 50
  // s, it clicks from 53 s and, if that failed, again 2 s after the click.
  if (now - _diedAt < READ_SECONDS || now - _lastClick < RETRY_SECONDS) return;
  const GameOverUIController* gameOver = world.FindObjectOfType<GameOverUIController>();
  if (gameOver && gameOver->IsRespawning()) return;
  if (!Click()) return;
  _lastClick = now;
  _clicked = true;
  std::printf("autoplay: clicked \"%s\" on the game-over screen\n", BUTTON_NAME);
  std::fflush(stdout);
}

std::string AutoplayRespawner::Summary() const {
  if (_deaths == 0) return "never died";
  char text[160];
  std::snprintf(text, sizeof text, "died %d time%s (last at (%.1f, %.1f)), respawned %d time%s", _deaths,
                _deaths == 1 ? "" : "s", _lastDeath.x, _lastDeath.z, _respawns, _respawns == 1 ? "" : "s");
  return text;
}

}  // namespace drovanel
