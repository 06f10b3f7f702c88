/*
 * Builds a shelter by sending button taps and look-axis values to a scripted player, frame by
 * frame, without ever blocking. Update runs an outer machine of steps, and the steps that place
 * something call PlaceAt, an inner machine of phases that handles one piece. Next starts a step
 * and resets the phase, the timer and the try count together, while Fail skips to a later step, so
 * trouble with one piece does not end the chapter. The machines talk through _tries: PlaceAt
 * raises it on each refusal, and the step compares it with the value before the call. Press sends
 * all the input, and the time of the last tap spaces the presses.
 */
#include "main/AutoplayBuild.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "building/BuildingHelpers.h"
#include "building/BuildingHolder.h"
#include "building/BuildingPiece.h"
#include "building/PlayerBuilder.h"
#include "building/Socket.h"
#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "entities/PlayerEventHandler.h"
#include "items/SavableItem.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "world/SleepingBag.h"

namespace drovanel {

namespace {
// What a foundation, three walls, a doorway, a roof, a campfire and a sleeping bag take.
constexpr autoplay::ItemAmount MATERIALS[] = {{"Stone", 6},      {"Log", 17},     {"Rope", 1},
                                              {"PlantFiber", 4}, {"Campfire", 1}, {"SleepingBag", 1}};
// Seconds a step may take before the chapter gives it up.
constexpr float STEP_TIMEOUT = 12;
// Between two presses of a button, so every press is seen as its own.
constexpr float PRESS_GAP = 0.25f;
// How far ahead the foundation goes, and where the campfire goes beside the shelter.
constexpr float FOUNDATION_DISTANCE = 3.2f;
// Aim close enough to place (degrees).
constexpr float AIM_TOLERANCE = 1.5f;
// The edges that get a wall, the one that gets the doorway (the nearest to the player, last).
constexpr const char* EDGE_PIECES[] = {"Wall", "Wall", "Wall", "Doorway"};
// Tries at the middle of the floor before the sleeping bag is given up.
constexpr int BAG_TRIES = 4;
// How far from the foundation's middle the bag goes when it must lie outside, beside a wall.
constexpr float BAG_OUTSIDE = 3.f;
}  // namespace

// The "|" entries that Again puts into _placed are not pieces but breaks between rounds:
// Foundation, |, Wall reads "placed Foundation; then placed Wall".
std::string AutoplayBuilder::Summary() const {
  std::string text = _placed.empty() ? "placed nothing" : "placed";
  bool first = true;
  for (const std::string& piece : _placed) {
    if (piece == "|") {
      text += "; then placed";
      first = true;
      continue;
    }
    text += (first ? " " : ", ") + piece;
    first = false;
  }
  if (!_given.empty()) text += "; gave itself " + _given;
  if (!_standing.empty()) {
    text += "; the shelter holds";
    for (size_t i = 0; i < _standing.size(); ++i) text += (i ? ", " : " ") + _standing[i];
  }
  for (const std::string& problem : _problems) text += "; " + problem;
  return text;
}

// Callers that tap a button must set _lastPress themselves, since the guard below relies on it.
void AutoplayBuilder::Press(const std::vector<std::string>& buttons, const autoplay::Aim& aim) {
  // A tap lasts a few frames: nothing replaces it before the game has seen it.
  const float now = GetWorld().GetClock().Time();
  // The aim is dropped along with the empty button list, so the view does not turn while a tap is
  // still running.
  if (buttons.empty() && now - _lastPress < autoplay::TAP_SECONDS) return;
  ScriptedInput script;
  // Both movement axes are set to zero in every script, so the player builds from where it stands
  // and only the view moves.
  script.SetAxis(0, "Horizontal", 0).SetAxis(0, "Vertical", 0);
  script.SetAxis(0, "Mouse X", aim.turn).SetAxis(0, "Mouse Y", aim.pitch);
  for (const std::string& button : buttons) script.Tap(0, button, autoplay::TAP_SECONDS);
  InputSystem::Of(GetWorld()).RunScript(std::move(script));
}

// Zeroing _tries here makes it a count per step, so a caller that still needs the old count must
// read it before calling Next.
void AutoplayBuilder::Next(Step step, float now) {
  _step = step;
  _stepStart = now;
  _tries = 0;
  _phase = Phase::Aim;
  _phaseStart = now;
  if (step == Step::Campfire) {
    // Beside the shelter, on the player's right as it stands now.
    const PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>();
    const Vector3 right = player ? autoplay::Flat(player->GetTransform().Right()) : Vector3(1, 0, 0);
    // A flattened direction can shrink to almost nothing, and normalizing that would divide by
    // about zero, hence the fixed axis instead.
    _fire = _ground + (glm::length(right) > 1e-3f ? glm::normalize(right) : Vector3(1, 0, 0)) * 3.5f;
    // The ray starts 5 above the point and is 20 long, so it finds ground down to 15 below; on a
    // miss the point keeps its height.
    if (const std::optional<RaycastHit> hit = Physics::Raycast(_fire + Vector3(0, 5, 0), Vector3(0, -1, 0), 20.f))
      _fire = hit->point;
  }
  Press({});
}

// Every failure leads forward, so the chapter cannot loop: Bag goes to Close, Campfire to Bag, and
// any other step to Campfire, which also skips the walls and roof still to come.
void AutoplayBuilder::Fail(const std::string& why, float now) {
  _problems.push_back(why);
  std::printf("autoplay: build: %s\n", why.c_str());
  // Without a foundation there is nothing to stand walls on; the fire and the bag go on anyway.
  Next(_step == Step::Bag ? Step::Close : _step == Step::Campfire ? Step::Bag : Step::Campfire, now);
}

// What was placed, given and failed is kept, so the summary covers all rounds, while the
// foundation and its edges are dropped so that the walls go on the new one.
void AutoplayBuilder::Again() {
  ++_rounds;
  _give = false;
  _wall = 0;
  _bagTries = 0;
  _edges.clear();
  _foundation.Reset();
  _standing.clear();
  _placed.push_back("|");  // the rounds apart in the summary
  Next(Step::Waiting, GetWorld().GetClock().Time());
}

// The doorway may belong to any part of the foundation's building, but the bag is matched by
// distance alone. A bag put outside, 3 from the middle, is therefore still within the reach of 6.
bool AutoplayBuilder::ShelterStands(World& world) {
  const std::vector<SleepingBag*> bags = world.FindObjectsOfType<SleepingBag>();
  for (const BuildingPiece* piece : world.FindObjectsOfType<BuildingPiece>()) {
    // A foundation without a building has no list of parts to search for a doorway.
    if (piece->m_PieceName != "Foundation" || piece->State() != PieceState::Placed || !piece->Building()) continue;
    const Vector3 at = piece->GetTransform().Position();
    bool door = false;
    for (const BuildingPiece* part : piece->Building()->Pieces())
      door = door || (part->m_PieceName == "Doorway" && part->State() == PieceState::Placed);
    const bool bag = std::any_of(bags.begin(), bags.end(), [&](const SleepingBag* b) {
      return glm::length(b->GetTransform().Position() - at) <= SHELTER_REACH;
    });
    if (door && bag) return true;
  }
  return false;
}

void AutoplayBuilder::GiveMaterials(PlayerEventHandler& /*player*/) {
  auto* inventory = LocateService<IPlayerInventory>(true);
  for (const autoplay::ItemAmount& m : MATERIALS) {
    // Only the shortfall is asked for: with 5 Log carried of the 17 needed, 12 are added; with 17
    // or more the item is skipped.
    const int lacking = m.amount - autoplay::CountCarried(m.name);
    if (lacking <= 0 || !inventory) continue;
    int32_t added = 0;
    inventory->AddItem(m.name, lacking, added);
    // The count reported is what the inventory took, which can be less than what was asked.
    if (added > 0) _given += (_given.empty() ? "" : ", ") + std::to_string(added) + " " + m.name;
  }
  if (!_given.empty()) std::printf("autoplay: build: gave itself the materials it lacked: %s\n", _given.c_str());
}

// Called again each frame until it returns true. False means either still busy or refused, and
// only a raised _tries tells the two apart. Success and refusal both go back to Aim, ready for the
// next piece.
bool AutoplayBuilder::PlaceAt(PlayerEventHandler& player, PlayerBuilder& builder, const std::string& name,
                              const Vector3& point, bool needSocket, bool furniture, float now) {
  // Clearing the press count on entry lets Select tell its first press from the later ones.
  const auto enter = [&](Phase phase) {
    _phase = phase;
    _phaseStart = now;
    _presses = 0;
  };
  const bool gap = now - _lastPress >= PRESS_GAP;
  const auto press = [&](const char* button) {
    Press({button});
    _lastPress = now;
    ++_presses;
  };
  switch (_phase) {
    case Phase::Aim: {
      // A plan still open from the previous piece or try has to be closed before the view can
      // turn.
      if (player.SelectBuildable.Active()) {
        if (gap)
          press("Close Buildable");
        else
          Press({});
        return false;
      }
      autoplay::Aim aim = autoplay::AimAt(player, point);
      if (std::fabs(aim.yawError) < AIM_TOLERANCE && std::fabs(aim.pitchError) < AIM_TOLERANCE) {
        Press({});
        enter(Phase::Open);
        return false;
      }
      // Half the turn that AimAt asks for, so the view comes onto the point more gently.
      aim.turn *= 0.5f;
      aim.pitch *= 0.5f;
      Press({}, aim);
      return false;
    }
    case Phase::Open:
      if (player.SelectBuildable.Active()) {
        enter(Phase::Select);
        return false;
      }
      // The wait is longer than PRESS_GAP and also counts from the tap that closed the plan:
      // closed at 10.0, it is asked to open no sooner than 11.0.
      if (now - _lastPress >= 1.f)
        press("Open Build Plan");
      else
        Press({});
      return false;
    case Phase::Select: {
      const BuildingPiece* selected = player.SelectedBuildable.Get().Get();
      if (selected && selected->m_PieceName == name) {
        enter(Phase::Place);
        return false;
      }
      if (!gap) {
        Press({});
        return false;
      }
      // The first press for furniture changes the tab and the rest step through the pieces. After
      // 24 presses nothing more is sent, and the phase waits for the caller's time limit to end
      // it.
      if (furniture && _presses == 0)
        press("Buildable Tab");
      else if (_presses < 24)
        press("Next Buildable");
      return false;
    }
    case Phase::Place: {
      const BuildingHelpers& helpers = builder.Helpers();
      // A few frames for the preview to find its place.
      if (now - _phaseStart < 0.2f) {
        Press({});
        return false;
      }
      if (helpers.Preview() && helpers.PlacementAllowed() && (!needSocket || helpers.HasSocket())) {
        // Staying in this phase keeps the preview where it is, and the next frame checks it again.
        if (!gap) return false;
        press("Place Object");
        enter(Phase::Aim);
        return true;
      }
      // Not here: look again (the caller may move the point).
      enter(Phase::Aim);
      // This is the only sign of a refusal the caller gets.
      ++_tries;
      return false;
    }
  }
  return false;
}

void AutoplayBuilder::Update() {
  World& world = GetWorld();
  PlayerEventHandler* player = world.FindObjectOfType<PlayerEventHandler>();
  PlayerBuilder* builder = world.FindObjectOfType<PlayerBuilder>();
  if (!player || !MyTurn() || _step == Step::Done) return;
  const float now = world.GetClock().Time();
  if (!builder) {
    _problems.push_back("no builder on the player");
    Next(Step::Done, now);
    return;
  }
  // Waiting and Close are left out because they end by themselves. The number in the message is
  // the place in Step counted from 0, so Walls reads as step 3.
  if (_step != Step::Waiting && _step != Step::Close && now - _stepStart > STEP_TIMEOUT) {
    Fail("gave up waiting at step " + std::to_string(static_cast<int>(_step)), now);
    return;
  }
  const auto placedNow = [&](const char* name) {
    _placed.emplace_back(name);
    std::printf("autoplay: build: placed %s\n", name);
  };
  switch (_step) {
    case Step::Waiting:
      if (_give) GiveMaterials(*player);
      Next(Step::Open, now);
      return;
    case Step::Open: {
      // Open ground ahead; after each refusal (a slope, a tree) a quarter turn further round.
      const Transform& body = player->GetTransform();
      Vector3 ahead = autoplay::Flat(body.Forward());
      ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vector3(0, 0, 1);
      _ground = body.Position() + ahead * FOUNDATION_DISTANCE;
      if (const std::optional<RaycastHit> hit = Physics::Raycast(_ground + Vector3(0, 5, 0), Vector3(0, -1, 0), 20.f))
        _ground = hit->point;
      Next(Step::Foundation, now);
      return;
    }
    case Step::Foundation: {
      // Kept so that a refusal in this very frame can be told from a frame in which PlaceAt is
      // merely busy.
      const int before = _tries;
      if (PlaceAt(*player, *builder, "Foundation", _ground, false, false, now)) {
        placedNow("Foundation");
        Next(Step::Walls, now);
      } else if (_tries != before) {
        // Six refusals move the point and the seventh gives up, unless STEP_TIMEOUT, which runs
        // over all the tries together, comes first.
        if (_tries > 6) {
          Fail("no open ground for the foundation", now);
          return;
        }
        const float turn = glm::radians(60.f * static_cast<float>(_tries));
        const Vector3 from = player->GetTransform().Position();
        const Vector3 offset = autoplay::Flat(_ground - from);
        // Turns the offset about the upright axis through the player, keeping its length: at the
        // first refusal, 60 degrees, (0, 0, 3.2) becomes about (2.77, 0, 1.6).
        _ground = from + Vector3(offset.x * std::cos(turn) + offset.z * std::sin(turn), 0,
                                 -offset.x * std::sin(turn) + offset.z * std::cos(turn));
        if (const std::optional<RaycastHit> hit = Physics::Raycast(_ground + Vector3(0, 5, 0), Vector3(0, -1, 0), 20.f))
          _ground = hit->point;
      }
      return;
    }
    case Step::Walls: {
      // Looked up once and then held by reference; the search runs again only if that reference
      // becomes empty.
      if (!_foundation.Get()) {
        for (BuildingPiece* piece : world.FindObjectsOfType<BuildingPiece>())
          if (piece->m_PieceName == "Foundation" && piece->State() == PieceState::Placed &&
              glm::length(piece->GetTransform().Position() - _ground) < 1.f)
            _foundation = Ref<BuildingPiece>(piece);
        // The placed piece may not be found yet, so the step tries again next frame until the
        // timeout.
        if (!_foundation.Get()) return;
        // Farthest edge first, so the view to each socket passes over the open edges; the
        // doorway, last, faces the player.
        const Vector3 from = player->GetTransform().Position();
        std::vector<std::pair<float, std::string>> edges;
        for (Socket* socket : _foundation->Sockets())
          if (socket->Object().Name().rfind("EdgeSocket", 0) == 0)
            edges.emplace_back(autoplay::FlatDistance(socket->GetTransform().Position(), from),
                               socket->Object().Name());
        // Distances of 2, 5, 3.5 and 4 are sorted to 5, 4, 3.5 and 2, so with four edges the last
        // one, the nearest, lines up with "Doorway" in EDGE_PIECES.
        std::sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        _edges.clear();
        // Names are kept rather than socket pointers, and the socket is looked up by name each
        // frame.
        for (const auto& edge : edges) _edges.push_back(edge.second);
      }
      if (_wall >= std::size(EDGE_PIECES)) {
        Next(Step::Roof, now);
        return;
      }
      const std::vector<Socket*>& sockets = _foundation->Sockets();
      // With fewer edges found than pieces to stand, the name is made from the index, such as
      // EdgeSocket2 for the third piece.
      const std::string edge = _wall < _edges.size() ? _edges[_wall] : "EdgeSocket" + std::to_string(_wall);
      Socket* target = nullptr;
      for (Socket* socket : sockets)
        if (socket->Object().Name() == edge) target = socket;
      if (!target) {
        Fail("the foundation has no " + edge, now);
        return;
      }
      if (PlaceAt(*player, *builder, EDGE_PIECES[_wall], target->GetTransform().Position(), true, false, now)) {
        placedNow(EDGE_PIECES[_wall]);
        ++_wall;
        // Each wall gets the full STEP_TIMEOUT to itself, because the step does not change between
        // walls.
        _stepStart = now;
      }
      return;
    }
    case Step::Roof: {
      // The first socket with an offset for "Roof" wins, and only on walls of this foundation's
      // own building, so an older shelter nearby is not used.
      Socket* top = nullptr;
      for (BuildingPiece* piece : world.FindObjectsOfType<BuildingPiece>())
        if (piece->m_PieceName == "Wall" && _foundation.Get() && piece->Building() == _foundation->Building())
          for (Socket* socket : piece->Sockets())
            if (!top && socket->GetPieceOffset("Roof")) top = socket;
      if (!top) {
        Fail("no wall top to put the roof on", now);
        return;
      }
      if (PlaceAt(*player, *builder, "Roof", top->GetTransform().Position(), true, false, now)) {
        placedNow("Roof");
        Next(Step::Campfire, now);
      }
      return;
    }
    case Step::Campfire: {
      // The phase's start time does not move with the presses, so a piece missing from the tab is
      // given up after 3 seconds, about twelve presses, rather than after the whole step's time.
      if (_phase == Phase::Select && now - _phaseStart > 3.f) {
        Fail("no campfire to place on the furniture tab", now);
        return;
      }
      // The point was fixed when the step began, so a refusal tries the same place again until the
      // step times out.
      if (PlaceAt(*player, *builder, "Campfire", _fire, false, true, now)) {
        placedNow("Campfire");
        Next(Step::Bag, now);
      }
      return;
    }
    case Step::Bag: {
      // In the middle of the floor, seen through the doorway.
      const BuildingPiece* foundation = _foundation.Get();
      // The reference is filled in during Walls, so it is empty here if the foundation was never
      // placed.
      if (!foundation) {
        Fail("no floor for the sleeping bag", now);
        return;
      }
      if (_phase == Phase::Select && now - _phaseStart > 3.f) {
        Fail("no sleeping bag to place on the furniture tab", now);
        return;
      }
      // When the floor has no room, on the ground beside the shelter, across from the fire.
      Vector3 floor = foundation->GetTransform().Position();
      // _bagTries being zero marks the first frame outside; without that test the step's timer
      // would restart every frame and never run out.
      if (_tries >= BAG_TRIES && _bagTries == 0) {
        _bagTries = _tries;  // outside now, with a step's time of its own
        _stepStart = now;
      }
      if (_tries >= BAG_TRIES) {
        const Vector3 left = -autoplay::Flat(player->GetTransform().Right());
        floor += (glm::length(left) > 1e-3f ? glm::normalize(left) : Vector3(-1, 0, 0)) * BAG_OUTSIDE;
        // Raised so that the ray below starts 3.5 above the foundation's height and, at 6 long,
        // reaches 2.5 beneath it, which allows for sloping ground.
        floor.y += 2.f;
      }
      if (const std::optional<RaycastHit> hit = Physics::Raycast(floor + Vector3(0, 1.5f, 0), Vector3(0, -1, 0), 6.f))
        floor = hit->point;
      const int before = _tries;
      if (PlaceAt(*player, *builder, "SleepingBag", floor, false, true, now)) {
        // _tries must be read before Next sets it back to zero.
        placedNow(_tries >= BAG_TRIES ? "SleepingBag (beside the shelter)" : "SleepingBag");
        Next(Step::Close, now);
      } else if (_tries != before && _tries >= 2 * BAG_TRIES) {
        // Four refusals on the floor and four outside make eight, which ends the search.
        Fail("no room for the sleeping bag in or beside the shelter", now);
      }
      return;
    }
    case Step::Close:
      // The close button is tapped again after each gap for as long as the plan stays open.
      if (player->SelectBuildable.Active() && now - _lastPress >= PRESS_GAP) {
        Press({"Close Buildable"});
        _lastPress = now;
        return;
      }
      autoplay::Release(world);
      // Close has no step timeout, so the 2 seconds here keep a plan that will not shut from
      // holding up the chapter.
      if (!player->SelectBuildable.Active() || now - _stepStart > 2.f) {
        // What stands now, as the building holds it.
        if (const BuildingPiece* foundation = _foundation.Get(); foundation && foundation->Building()) {
          // Read from the building rather than from _placed, since pieces may have been lost since
          // they were placed; if the foundation is gone, the list stays as it was.
          _standing.clear();
          for (const BuildingPiece* piece : foundation->Building()->Pieces()) _standing.push_back(piece->m_PieceName);
        }
        std::printf("autoplay: build: %s\n", Summary().c_str());
        Next(Step::Done, now);
      }
      return;
    case Step::Done:
      return;
  }
}

}  // namespace drovanel
