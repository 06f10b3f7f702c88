#pragma once

namespace drovanel {

struct GameStateDto;

// The shop. It reads the configuration through the document in force, so a downloaded document
// takes effect at once. Purchases come with the shop work.
class StoreController {
 public:
  explicit StoreController(GameStateDto& gameState) : _gameState(gameState) {}

  GameStateDto& GameState() const { return _gameState; }

 private:
  GameStateDto& _gameState;
};

}  // namespace drovanel
