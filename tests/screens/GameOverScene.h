/*
 * Adds a game-over screen to the death scene, wired by hand in the way the controller expects.
 * AddScreens creates the window, its labels and buttons, hands them to the controller and keeps
 * plain pointers for the tests; these are null until it has run.
 */
#pragma once
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "player/DeathScene.h"
#include "screens/GameOverUIController.h"

namespace drovanel::testing {

// The dying player's scene with the game-over screen: its window, title, price label and two
// buttons with their labels, the texts as content writes them (terms).
class GameOverScene : public DeathScene {
 protected:
  void AddScreens() override {
    GameObject& screen = world.Create("GameOver");
    window = &screen.AddComponent<UIWindow>();
    // The labels and buttons are children of the window's object, so it stays active while closed
    // and the tests can read their texts before a death.
    window->SetDeactivateWhenClosed(false);
    price = &world.Create("Price", &screen).AddComponent<Label>();
    title = &world.Create("Title", &screen).AddComponent<Label>();
    title->SetText("GameOverKey");
    // The controller sits on an object of its own, outside the window it opens and closes.
    GameObject& controllerObject = world.Create("GameOverController");
    gameOver = &controllerObject.AddComponent<GameOverUIController>();
    gameOver->SetWindow(window);
    gameOver->SetPriceLabel(price);
    atStartButton = &world.Create("RespawnAtStart", &screen).AddComponent<Button>();
    hereButton = &world.Create("RespawnHere", &screen).AddComponent<Button>();
    gameOver->SetButtons(atStartButton, hereButton);
    atStartLabel = &world.Create("Label", &atStartButton->Object()).AddComponent<Label>();
    atStartLabel->SetText("RespawnAtStartKey");
    hereLabel = &world.Create("Label", &hereButton->Object()).AddComponent<Label>();
    hereLabel->SetText("RespawnHereKey");
  }

  UIWindow* window = nullptr;
  Label* price = nullptr;
  Label* title = nullptr;
  Label* atStartLabel = nullptr;
  Label* hereLabel = nullptr;
  GameOverUIController* gameOver = nullptr;
  Button* atStartButton = nullptr;
  Button* hereButton = nullptr;
};

}  // namespace drovanel::testing
