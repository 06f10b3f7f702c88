#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "main/AutoplayStage.h"

namespace drovanel {

class GameObject;
class PlayerEventHandler;

// The autoplay's gathering and crafting, after the fight: it walks along the island's navigation
// mesh to the nearest palm and cuts it, to the nearest rock and breaks it, picks up a bundle of
// fibre, opens a chest and takes all, then learns a blueprint and crafts a tool on the crafting
// screen. It walks, aims and presses through the named input ("Vertical", "Mouse X", "Mouse Y",
// "Interact", "Crouch") as a player's keys and mouse would, and the screens through their buttons.
// It prints one line per step and the pocket and bag at the end.
class AutoplayGatherer : public AutoplayStage {
 public:
  enum class Step { Waiting, Tree, Rock, Bundle, Chest, Craft, Done };
  // The tools it tries to craft, best first.
  static constexpr const char* TOOLS[] = {"Pickaxe", "StoneHatchet"};

  bool Done() const override { return _step == Step::Done; }
  std::string Title() const override { return "gather"; }
  // "mined 3 Log, 4 Stone; picked 2 PlantFiber; looted 4 items; learned Pickaxe; crafted Pickaxe".
  std::string Summary() const override;
  Step CurrentStep() const { return _step; }
  // Once more, for the survival loop: a palm (more of them until `logs` are carried), a rock, a
  // bundle and a chest again; with `craft` it crafts the best tool it carries the inputs for as
  // well (rope from fibre first, when a tool lacks only that).
  void Again(int logs, bool craft);
  // Rounds played after the first.
  int Rounds() const { return _rounds; }

  int MinedLogs() const { return _mined[0]; }
  int MinedStone() const { return _mined[1]; }
  int Picked() const { return _picked; }
  int Looted() const { return _looted; }
  const std::string& Learned() const { return _learned; }
  const std::string& Crafted() const { return _crafted; }

 protected:
  void Update() override;

 private:
  void Next(float now);
  void Choose(PlayerEventHandler& player);
  // Walks up to the target until it is under the crosshair and within reach; true then.
  bool Approach(PlayerEventHandler& player, float now);
  void Mine(PlayerEventHandler& player, float now);
  void PickUp(PlayerEventHandler& player, float now);
  void Loot(PlayerEventHandler& player, float now);
  void Craft(PlayerEventHandler& player, float now);
  bool TargetUnderCrosshair(const PlayerEventHandler& player) const;
  Vector3 TargetPoint() const;
  void SendCrouch(bool tap);
  void PrintInventory() const;

  Step _step = Step::Waiting;
  float _appeared = -1;
  float _stepStart = 0;
  float _workStart = -1;
  bool _crouched = false;
  bool _pressed = false;
  int _phase = 0;
  int _countBefore = 0;
  int _extraTrees = 0;
  Ref<GameObject> _target;
  autoplay::PathWalker _walker;
  // The nearest the walk came to the target, and when it last came nearer.
  float _closest = 0;
  float _progressAt = 0;
  // Targets it could not reach, passed over from then on.
  std::vector<Ref<GameObject>> _unreachable;

  int _mined[2] = {0, 0};
  int _picked = 0;
  int _looted = 0;
  std::string _learned;
  std::string _crafted;
  std::string _tool;

  // The later rounds: what they gathered and crafted, the first round's summary kept.
  int _logsWanted = 2;  // a stone tool's logs
  bool _craft = true;
  bool _ropeTried = false;
  int _rounds = 0;
  int _laterMined[2] = {0, 0};
  std::vector<std::string> _laterCrafted;
  std::string _first;
};

}  // namespace drovanel
