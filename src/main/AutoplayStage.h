#pragma once
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ItemHolder;
class PlayerEventHandler;
class World;

// One chapter of the autoplay's scripted play (the fight, gathering and crafting, building...).
// The chapters sit on the autoplay's object and run one after another in the order they were
// added: each waits until every chapter before it is done. The walk across the island starts when
// all are done, and the summary prints one line per chapter.
class AutoplayStage : public Component {
 public:
  virtual bool Done() const = 0;
  // The chapter's word in the summary ("fight", "gather").
  virtual std::string Title() const = 0;
  // One line of what the chapter did.
  virtual std::string Summary() const = 0;

  // True while the chapter takes the player's input out of turn (a creature hunting the player is
  // answered whatever chapter is playing); the others hold still until it lets go.
  virtual bool Interrupting() const { return false; }

  // Whether every chapter before this one is done and none other is interrupting (this one may play).
  bool MyTurn() const;
  // Whether some chapter on the autoplay's object is interrupting.
  static bool Interrupted(World& world);
  // Whether every chapter on the autoplay's object is done.
  static bool AllDone(World& world);
};

// What the chapters share to play through the named input as a player's mouse and keys would.
namespace autoplay {

// The view's error towards a point (degrees) and the look axes that turn it there.
struct Aim {
  float turn = 0;   // "Mouse X"
  float pitch = 0;  // "Mouse Y"
  float yawError = 180;
  float pitchError = 90;
};
Aim AimAt(const PlayerEventHandler& player, const Vector3& point);

// One frame's input: forward move, look, and the buttons held.
struct Buttons {
  bool attack = false;
  bool interact = false;
  bool run = false;
  bool jump = false;
  bool aim = false;
};
void Send(World& world, float move, const Aim& aim, const Buttons& buttons = {});
// Lets go of everything.
void Release(World& world);
// Closes the inventory screens when they are open.
void CloseInventory();

// The first holder in the pocket or bag that holds the named item, or null.
std::shared_ptr<ItemHolder> FindCarried(const std::string& itemName);
// How many of the named item the pocket and bag hold together.
int CountCarried(const std::string& itemName);
// Puts the named item from the pocket or bag in hand, the previous one going where it lay, as a
// drag onto the hand slot would. False when it is not carried.
bool Equip(PlayerEventHandler& player, const std::string& itemName);

// Walks the player along the island's navigation mesh towards a goal: the path is planned again
// every second (the player drifts, the goal may move), and the view turns to the next corner, level
// with the eyes, walking on while it faces it. Where no path is found it heads straight for the goal.
class PathWalker {
 public:
  static constexpr float CORNER_REACHED = 0.6f;
  static constexpr float REPLAN_SECONDS = 1.f;
  // This frame's input towards `goal`; the buttons are held as given.
  void Steer(World& world, PlayerEventHandler& player, const Vector3& goal, float now, const Buttons& buttons = {});
  // Plans afresh at the next step.
  void Reset();

 private:
  NavMeshPath _path;
  size_t _corner = 0;
  float _nextPlan = 0;
};

// A named item and how many of it (what a build or a recipe takes).
struct ItemAmount {
  const char* name;
  int amount;
};
// How long a tapped button is held down.
constexpr float TAP_SECONDS = 0.1f;

inline Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0, v.z); }
inline float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(Flat(a - b)); }

}  // namespace autoplay
}  // namespace drovanel
