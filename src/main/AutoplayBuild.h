#pragma once
#include <string>
#include <vector>

#include "main/AutoplayStage.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BuildingPiece;
class PlayerBuilder;

// The autoplay's building, after the fight: with the building plan opened through "Open Build
// Plan" it lays a foundation on open ground ahead, stands walls on its edges and a doorway on the
// edge nearest the player, a roof over them (a shelter), then places a campfire beside it and a
// sleeping bag inside, through the doorway, from the furniture tab. It chooses pieces with "Next
// Buildable" and "Buildable Tab", aims at the sockets with the look axes and places with "Place
// Object", as a player would. Materials it lacks it gives itself first, and says so.
class AutoplayBuilder : public AutoplayStage {
 public:
  enum class Step { Waiting, Open, Foundation, Walls, Roof, Campfire, Bag, Close, Done };

  bool Done() const override { return _step == Step::Done; }
  std::string Title() const override { return "build"; }
  // "placed Foundation, Wall, Wall, Doorway, Roof; campfire not placed (...)".
  std::string Summary() const override;
  const std::vector<std::string>& Placed() const { return _placed; }
  // Whether a shelter stands: a placed foundation carrying a doorway and a sleeping bag within
  // SHELTER_REACH of it.
  static bool ShelterStands(World& world);
  static constexpr float SHELTER_REACH = 6.f;
  // Once more, for the survival loop, from what the player carries (nothing is given): a new
  // shelter ahead of where the player stands.
  void Again();
  int Rounds() const { return _rounds; }

 protected:
  void Update() override;

 private:
  void GiveMaterials(PlayerEventHandler& player);
  // One piece, as a player with keys and mouse does it: the view stays still while the plan is
  // open, so the plan is put away, the view turned onto `point`, the plan opened again, the piece
  // chosen (on the furniture tab for furniture) and placed once its preview is snapped (when
  // `needSocket`) and allowed. True on the frame it was placed.
  bool PlaceAt(PlayerEventHandler& player, PlayerBuilder& builder, const std::string& name, const Vector3& point,
               bool needSocket, bool furniture, float now);
  void Press(const std::vector<std::string>& buttons, const autoplay::Aim& aim = {});
  void Next(Step step, float now);
  void Fail(const std::string& why, float now);

  enum class Phase { Aim, Open, Select, Place };
  Phase _phase = Phase::Aim;
  float _phaseStart = 0;
  int _presses = 0;
  Step _step = Step::Waiting;
  float _stepStart = 0;
  float _lastPress = -10;
  int _tries = 0;
  size_t _wall = 0;
  // The foundation's edge sockets, farthest from the player first: the doorway goes on the last.
  std::vector<std::string> _edges;
  // The tries at the middle of the floor, once the bag goes beside the shelter instead.
  int _bagTries = 0;
  Ref<BuildingPiece> _foundation;
  Vector3 _ground{0};
  Vector3 _fire{0};
  std::vector<std::string> _placed;
  std::vector<std::string> _problems;
  std::vector<std::string> _standing;
  std::string _given;
  bool _give = true;
  int _rounds = 0;
};

}  // namespace drovanel
