// Placing, snapping, demolishing and saving pieces in a small world built from the game's own
// piece templates.
#include "building/BuildingPiece.h"

#include <gtest/gtest.h>

#include "building/BuildableCatalog.h"
#include "building/BuildableDatabase.h"
#include "building/BuildableSaveSystem.h"
#include "building/BuildingHelpers.h"
#include "building/BuildingHolder.h"
#include "building/Socket.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "storage/LocalStorage.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Gives each test a world with a catalog of the game's pieces and helpers that place them without
// a player. Foundation starts a building, Edge picks one of a piece's sockets, and Snap attaches a
// further piece to such a socket.
class BuildingPieceTest : public ::testing::Test {
 protected:
  BuildingPieceTest() : world(DROVANEL_GAME_CONTENT_DIR) {
    catalog = &world.Create("Catalog").AddComponent<BuildableCatalog>();
  }

  BuildingPiece& Foundation(const Vector3& at = Vector3(0, 0, 0)) {
    BuildingPiece* piece = catalog->CreatePiece("Foundation", at, Vector3(0));
    EXPECT_NE(piece, nullptr);
    BuildingHelpers::StartBuilding(*piece);
    // Physics queries see moved or new colliders only once the transforms are synced, so each
    // helper that places a piece ends with this.
    Physics::SyncTransforms();
    return *piece;
  }
  // Finds the socket by the name of its object, not by its place in the list. If none matches, the
  // test is marked as failed and the first socket is returned only because a reference has to be.
  Socket& Edge(BuildingPiece& piece, int i) {
    for (Socket* socket : piece.Sockets())
      if (socket->Object().Name() == "EdgeSocket" + std::to_string(i)) return *socket;
    ADD_FAILURE() << "no edge socket " << i;
    return *piece.Sockets().front();
  }
  // A piece snapped onto the socket as the placement would put it.
  BuildingPiece& Snap(const std::string& name, Socket& socket) {
    const PieceOffset* offset = socket.GetPieceOffset(name);
    EXPECT_NE(offset, nullptr) << name;
    const Transform& t = socket.GetTransform();
    // The offset is given in the socket's own frame, so it is turned by the socket's rotation
    // before being added. For an unturned socket at (1, 0, 0) and an offset of (0, 1, 0) the piece
    // stands at (1, 1, 0).
    BuildingPiece* piece =
        catalog->CreatePiece(name, t.Position() + t.Rotation() * offset->m_PositionOffset, Vector3(0));
    // The offset's angles are in degrees and the quaternion takes radians. The order of the
    // product matters: the offset turns the piece within the socket's frame, and the socket's
    // rotation is applied on top.
    piece->GetTransform().SetRotation(t.Rotation() * Quaternion(glm::radians(offset->m_RotationOffset)));
    piece->SetState(PieceState::Preview);
    BuildingHelpers::AttachToSocket(*piece, socket);
    Physics::SyncTransforms();
    return *piece;
  }

  testing::TestWorld world;
  BuildableCatalog* catalog = nullptr;
};

// Aimed every way over a field of foundations, the wall snaps to the socket nearest the centre of
// the view within the snapping angle, as a search through every socket in reach finds it (the
// placement skips whole pieces that lie outside that angle).
TEST_F(BuildingPieceTest, TheSnapIsTheSocketNearestTheViewAmongAllInReach) {
  BuildingPiece& first = Foundation();
  BuildingHolder* building = first.Building();
  ASSERT_NE(building, nullptr);
  std::vector<BuildingPiece*> pieces{&first};
  // Adds 24 foundations around the first, 3 apart, for a field of five by five that reaches from
  // -6 to 6 on both axes.
  for (int x = -2; x <= 2; ++x)
    for (int z = -2; z <= 2; ++z) {
      if (x == 0 && z == 0) continue;
      BuildingPiece* piece = catalog->CreatePiece("Foundation", Vector3(x * 3.f, 0, z * 3.f), Vector3(0));
      ASSERT_NE(piece, nullptr);
      // These join the first foundation's building by hand instead of each starting its own.
      // Parent, building pointer and the holder's list are all set before the piece becomes
      // Placed.
      piece->GetTransform().SetParent(&building->GetTransform(), true);
      piece->SetBuilding(building);
      building->AddPiece(*piece);
      piece->SetState(PieceState::Placed);
      pieces.push_back(piece);
    }
  GameObject& player = world.Create("Player");
  player.GetTransform().SetPosition(Vector3(0.7f, 0.6f, -0.4f));
  // The eye is a child of the player, so the loop can turn the player for the yaw and only the eye
  // for the pitch. It ends up at a height of 2.3, the player's 0.6 plus 1.7.
  GameObject& eye = world.Create("Eye", &player);
  eye.GetTransform().SetLocalPosition(Vector3(0, 1.7f, 0));
  Camera& camera = eye.AddComponent<Camera>();
  BuildingHelpers helpers;
  helpers.m_BuildRange = 7;
  helpers.Init(player, &camera);
  helpers.SetPreview(catalog->GetPieceTemplate("Wall"), *catalog);
  world.Step();
  int snapped = 0;
  for (int yaw = 0; yaw < 360; yaw += 20)
    for (const float pitch : {5.f, 20.f, 40.f, 70.f}) {
      player.GetTransform().SetEulerAngles(Vector3(0, static_cast<float>(yaw), 0));
      eye.GetTransform().SetLocalEulerAngles(Vector3(pitch, 0, 0));
      Physics::SyncTransforms();
      const Ray ray = camera.ViewportPointToRay(Vector3(BuildingHelpers::SCREEN_CENTER, 0));
      const Vector3 view = glm::normalize(ray.direction);
      const Socket* expected = nullptr;
      // The cosine falls as the angle grows, so the search starts from the cosine of the largest
      // allowed angle and keeps whichever socket exceeds the best so far. A socket 10 degrees off,
      // about 0.98, beats one at 60 degrees with 0.5.
      float bestCos = std::cos(glm::radians(BuildingHelpers::MAX_SNAP_ANGLE));
      for (const BuildingPiece* piece : pieces)
        for (Socket* socket : piece->Sockets()) {
          const Vector3 at = socket->GetTransform().Position();
          // Two different origins are in play: reach is measured from the player's position, while
          // the angle is measured from the origin of the view ray. Mixing them up would choose
          // other sockets at the edge of the range.
          if (glm::length(at - player.GetTransform().Position()) > helpers.m_BuildRange) continue;
          const float cosine = glm::dot(view, glm::normalize(at - ray.origin));
          if (cosine <= bestCos || !socket->Object().ActiveInHierarchy() || !socket->SupportsPiece(*helpers.Preview()))
            continue;
          bestCos = cosine;
          expected = socket;
        }
      helpers.UpdatePreview(true, 0);
      const std::string aim = "yaw " + std::to_string(yaw) + ", pitch " + std::to_string(pitch);
      EXPECT_EQ(helpers.HasSocket(), expected != nullptr) << aim;
      if (expected) {
        // Neighbours' edge sockets can stand on one spot: either is the same snap.
        ASSERT_NE(helpers.LastSocket(), nullptr) << aim;
        EXPECT_LT(glm::distance(helpers.LastSocket()->GetTransform().Position(), expected->GetTransform().Position()),
                  1e-3f)
            << aim;
        ++snapped;
      }
    }
  // There are 72 aims, 18 yaws by 4 pitches. Without this floor the test would also pass if
  // neither search ever found a socket.
  EXPECT_GT(snapped, 40) << "most aims find a socket";
}

TEST_F(BuildingPieceTest, ASocketHoldingAWallTakesNoSecondWallUntilTheWallIsGone) {
  BuildingPiece& foundation = Foundation();
  Socket& edge = Edge(foundation, 0);
  BuildingPiece* wallTemplate = catalog->GetPieceTemplate("Wall");
  ASSERT_NE(wallTemplate, nullptr);
  EXPECT_TRUE(edge.SupportsPiece(*wallTemplate));
  BuildingPiece& wall = Snap("Wall", edge);
  EXPECT_EQ(wall.Building(), foundation.Building());
  EXPECT_EQ(wall.AttachedOn(), &foundation);
  EXPECT_FALSE(edge.SupportsPiece(*wallTemplate));
  // A doorway needs the same space as the wall.
  EXPECT_FALSE(edge.SupportsPiece(*catalog->GetPieceTemplate("Doorway")));

  wall.Demolish();
  // The socket and the piece list are looked at only after a step, once the demolished wall is
  // gone from the world.
  world.Step();
  EXPECT_TRUE(edge.SupportsPiece(*wallTemplate));
  EXPECT_EQ(foundation.Building()->Pieces().size(), 1u);
}

TEST_F(BuildingPieceTest, DemolishingAFoundationCollapsesWhatRestsOnItUpTheChain) {
  BuildingPiece& foundation = Foundation();
  BuildingPiece& wall = Snap("Wall", Edge(foundation, 0));
  // The wall's socket for the roof is found by what it accepts, not by its name: it is one that
  // has an offset for a Roof.
  Socket* top = nullptr;
  for (Socket* socket : wall.Sockets())
    if (socket->GetPieceOffset("Roof")) top = socket;
  ASSERT_NE(top, nullptr);
  BuildingPiece& roof = Snap("Roof", *top);
  BuildingPiece& other = Foundation(Vector3(20, 0, 0));
  // The plain references must not be used once their pieces are destroyed. These handles can still
  // be asked afterwards, and they give null for a piece that is gone.
  const Ref<BuildingPiece> wallRef(&wall), roofRef(&roof), otherRef(&other);

  foundation.Demolish();
  // Only the foundation is demolished by hand. The wall rests on it and the roof on the wall, and
  // both have to fall within these two steps.
  world.Step(2);
  EXPECT_FALSE(wallRef.Get());
  EXPECT_FALSE(roofRef.Get());
  EXPECT_TRUE(otherRef.Get()) << "a building of its own stands";
}

TEST_F(BuildingPieceTest, PreviewsNeitherCollideNorShowSockets) {
  BuildingPiece* preview = catalog->CreatePiece("Foundation", Vector3(0), Vector3(0));
  ASSERT_NE(preview, nullptr);
  preview->SetState(PieceState::Preview);
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0.3f, 0), 0.5f).empty());
  for (Socket* socket : preview->Sockets()) EXPECT_FALSE(socket->Object().ActiveSelf());
  preview->SetState(PieceState::Placed);
  Physics::SyncTransforms();
  // The same sphere that found nothing before now hits the piece, which shows that the earlier
  // empty result came from the preview state and not from a sphere in the wrong place.
  EXPECT_FALSE(Physics::OverlapSphere(Vector3(0, 0.3f, 0), 0.5f).empty());
}

// What is saved comes back where it stood, each non-empty list as its own building; a storage box
// keeps its items and the walls snap onto the foundation's sockets again.
TEST_F(BuildingPieceTest, SavedBuildingsComeBackAsTheyStood) {
  BuildingPiece& foundation = Foundation(Vector3(3, 1, 4));
  Snap("Wall", Edge(foundation, 0));
  Snap("Wall", Edge(foundation, 1));
  BuildingPiece* box = catalog->CreatePiece("StorageBox", Vector3(3, 1.6f, 4), Vector3(0, 45, 0));
  ASSERT_NE(box, nullptr);
  // The box is not snapped to a socket, so it is tied to the building by hand. It shares the
  // building with the foundation and walls but is saved in a list of its own.
  box->GetTransform().SetParent(&foundation.Building()->GetTransform(), true);
  foundation.Building()->AddPiece(*box);
  box->SetBuilding(foundation.Building());
  world.Step();

  BuildableSaveSystem saver("");
  saver.SetBuildingHolders({foundation.Building()});
  const std::string document = saver.BuildDocument();
  const auto read = BuildableSaveSystem::ReadDocument(document, "saved", 0);
  ASSERT_TRUE(read.has_value()) << document;
  ASSERT_EQ(read->size(), 1u);
  // The foundation and its two walls; the box is counted in the StorageBoxes list instead.
  EXPECT_EQ((*read)[0].lists[0].size(), 3u) << document;
  EXPECT_EQ((*read)[0].lists[static_cast<size_t>(BuildingList::StorageBoxes)].size(), 1u) << document;

  // The old building must be gone before the restore, or its sockets would stand on the same spots
  // as the restored ones and the walls could attach to those.
  world->Destroy(foundation.Building()->Object());
  world.Step();
  BuildingHelpers helpers;
  const std::vector<BuildingPiece*> restored = helpers.RestoreFromState(*read, *catalog);
  world.Step();
  // Three plain pieces and the box, in the order of the saved lists: the foundation at 0, the
  // walls at 1 and 2, the box at 3. The checks below rely on that order.
  ASSERT_EQ(restored.size(), 4u);
  EXPECT_EQ(restored[0]->m_PieceName, "Foundation");
  EXPECT_NEAR(glm::length(restored[0]->GetTransform().Position() - Vector3(3, 1, 4)), 0, 1e-4f);
  EXPECT_EQ(restored[1]->AttachedOn(), restored[0]) << "the wall rests on the restored foundation";
  EXPECT_EQ(restored[0]->Building()->Object().Name(), "RestoredBuilding");
  EXPECT_NE(restored[3]->Building(), restored[0]->Building()) << "the storage box list is a building of its own";
  EXPECT_NEAR(restored[3]->GetTransform().EulerAngles().y, 45, 1e-3f);
  // The restored wall must fill its socket as the first one did, so that a second wall cannot be
  // placed there after loading.
  EXPECT_FALSE(Edge(*restored[0], 0).SupportsPiece(*catalog->GetPieceTemplate("Wall")));
}

// The shipped pieces are sound; a database whose doorway no piece offers a socket for, or whose
// structural piece costs nothing, is told once per fault.
TEST_F(BuildingPieceTest, PiecesThatCanNeverBePlacedOrCostNothingAreReported) {
  EXPECT_TRUE(catalog->CheckPieces().empty());
  // Only these two entries are listed now, with no foundation or other piece to offer the doorway
  // a socket. One problem is expected for each, in the order of the entries.
  catalog->SetDatabase(BuildableDatabase({{false, "Doorway", "", "Doorway"}, {false, "StorageBox", "", "StorageBox"}}));
  world.Step();
  const std::vector<std::string> problems = catalog->CheckPieces();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Doorway"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("StorageBox"), std::string::npos) << problems[1];
}

}  // namespace
}  // namespace drovanel
