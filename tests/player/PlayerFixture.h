#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entities/PlayerEventHandler.h"
#include "player/PlayerStats.h"
#include "player/PlayerVitals.h"
#include "core/IMessageDisplayer.h"
#include "core/Services.h"
#include "platform/scene/Component.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// Records what the game asks the HUD to show.
class RecordingDisplayer : public Component, public IMessageDisplayer {
 public:
  void PushMessage(const std::string& message, Color, float) override { pushed.push_back(message); }
  void ShowMessage(const std::string& message, Color, bool) override { notices.push_back(message); }
  void ShowStatsMessage(int32_t type, Color, bool) override { statsMessages.push_back(type); }

  std::vector<std::string> pushed;
  std::vector<std::string> notices;
  std::vector<int32_t> statsMessages;

 protected:
  void Awake() override { ProvideService<IMessageDisplayer>(*this); }
};

// The player as the game scene has it (hub, vitals, stats), on the shipped configuration, in a
// world that has run `Frames()` frames of 1/60 s. Stored values the test wants the player to
// start from go into the store before Build().
class PlayerFixture : public ::testing::Test {
 protected:
  static constexpr float FRAME = TestWorld::FRAME;

  PlayerFixture() : world(DROVANEL_GAME_CONTENT_DIR) {}

  // Creates the player and runs its first frame (the stored record is restored at its end).
  void Build() {
    GameObject& hud = world.Create("HUD");
    displayer = &hud.AddComponent<RecordingDisplayer>();
    GameObject& object = world.Create("Player");
    player = &object.AddComponent<PlayerEventHandler>();
    vitals = &object.AddComponent<PlayerVitals>();
    stats = &object.AddComponent<PlayerStats>();
    world.Step();
  }

  // Runs frames of 1/60 s for `seconds` of game time.
  void Run(float seconds) { world.Step(static_cast<int>(seconds / FRAME + 0.5f)); }
  float Now() { return world->GetClock().Time(); }

  TestWorld world;
  RecordingDisplayer* displayer = nullptr;
  PlayerEventHandler* player = nullptr;
  PlayerVitals* vitals = nullptr;
  PlayerStats* stats = nullptr;
};

}  // namespace drovanel::testing
