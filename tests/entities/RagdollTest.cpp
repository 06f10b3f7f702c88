/*
 * Checks that a ragdoll switches its bones between two states. At rest they are kinematic on the
 * HitBox layer; enabled, they are moved by physics on the Default layer, and the socket hangs
 * under the pelvis. The fixture builds the body once per test, and the tests drive it through
 * Enable and Disable.
 */
#include <gtest/gtest.h>

#include "entities/Ragdoll.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// A body of three bones (pelvis, spine, head) and a weapon socket that joins the pelvis while
// the body falls.
class RagdollTest : public ::testing::Test {
 protected:
  RagdollTest() {
    world->BeginBuild();
    GameObject& body = world.Create("Body");
    pelvis = &Bone("Pelvis", &body);
    spine = &Bone("Spine", &pelvis->Object());
    head = &Bone("Head", &spine->Object());
    // The socket has no Rigidbody, so it does not add to the three bones. It starts under the
    // head, which makes the later move to the pelvis visible.
    socket = &world.Create("Socket", &head->Object());
    ragdoll = &body.AddComponent<Ragdoll>();
    // The pelvis and the reparent list are set before EndBuild, so they are in place when the
    // build completes.
    ragdoll->SetPelvis(pelvis);
    ragdoll->SetBonesToReparent({BoneReparent{socket, &pelvis->Object()}});
    world->EndBuild(world->Objects());
  }
  Rigidbody& Bone(const char* name, GameObject* parent) {
    GameObject& go = world.Create(name, parent);
    go.AddComponent<BoxCollider>();
    return go.AddComponent<Rigidbody>();
  }

  testing::TestWorld world;
  Rigidbody* pelvis = nullptr;
  Rigidbody* spine = nullptr;
  Rigidbody* head = nullptr;
  GameObject* socket = nullptr;
  Ragdoll* ragdoll = nullptr;
};

TEST_F(RagdollTest, AtCreationEveryBoneIsKinematicOnTheHitBoxLayer) {
  EXPECT_EQ(ragdoll->Bones().size(), 3u) << "the pelvis is counted once";
  const int32_t hitBox = LayerMask::NameToLayer("HitBox");
  // Without this check, a missing layer could let the comparisons below pass on an invalid number.
  ASSERT_GE(hitBox, 0);
  for (Rigidbody* bone : {pelvis, spine, head}) {
    EXPECT_TRUE(bone->IsKinematic()) << bone->Name();
    EXPECT_EQ(bone->Object().Layer(), hitBox) << bone->Name();
  }
  EXPECT_FALSE(ragdoll->IsRagdollEnabled());
}

TEST_F(RagdollTest, EnabledTheBonesFallOnTheRagdollLayerAndTheSocketMoves) {
  ragdoll->Enable();
  for (Rigidbody* bone : {pelvis, spine, head}) {
    EXPECT_FALSE(bone->IsKinematic()) << bone->Name();
    EXPECT_EQ(bone->Object().Layer(), LayerMask::NameToLayer("Default")) << bone->Name();
  }
  EXPECT_EQ(socket->GetTransform().Parent(), &pelvis->GetTransform());
  ragdoll->Disable();
  EXPECT_TRUE(head->IsKinematic());
  EXPECT_EQ(head->Object().Layer(), LayerMask::NameToLayer("HitBox"));
}

}  // namespace
}  // namespace drovanel
