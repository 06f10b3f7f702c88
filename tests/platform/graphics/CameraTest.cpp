/*
 * Checks a camera's conversions between world, screen and viewport points, its rays, its
 * projection and its settings, and which camera counts as the main one. The fixture fixes the
 * screen at 800 by 600, and the expected pixel values follow from that size. Most tests first set
 * a pose and a lens and then compare a converted point with one worked out from the transform. The
 * camera looks along +Z of its own space, and screen y grows upwards.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

// The tolerance is absolute and applies to each component on its own.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    Screen::SetSize(800, 600);
    camera = &world.CreateObject("Camera").AddComponent<Camera>();
  }
  // The screen size is static and outlives the fixture, so the 800 by 600 must not leak into tests
  // that run later.
  ~CameraTest() override { Screen::SetSize(1280, 720); }
  Transform& Pose(const Vector3& position, const Vector3& eulerDegrees) {
    Transform& t = camera->GetTransform();
    t.SetPosition(position);
    t.SetEulerAngles(eulerDegrees);
    return t;
  }

  World world;
  Camera* camera = nullptr;
};

// Poses and lenses a first-person camera takes; every point in front of the camera must come
// back where it was after going to the screen and back.
struct Lens {
  // Becomes the suffix of the test name, so it has to be unique and free of spaces.
  const char* name;
  Vector3 position;
  Vector3 euler;
  float fov;
  bool orthographic;
};
class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<Lens> {};

TEST_P(CameraRoundTrip, ScreenPointsComeBackToTheWorldPoint) {
  const Lens lens = GetParam();
  Transform& t = Pose(lens.position, lens.euler);
  camera->SetFieldOfView(lens.fov);
  camera->SetOrthographic(lens.orthographic);
  // Points in the camera's own space, where z is the distance ahead of it.
  const Vector3 locals[] = {{0, 0, 5}, {1.5f, -0.7f, 3}, {-2, 1, 20}, {0.1f, 0.2f, 0.5f}};
  for (const Vector3& local : locals) {
    // Rotates first and then moves, which takes the local point to world space. Within the loop
    // this name hides the fixture's World.
    const Vector3 world = t.Position() + t.Rotation() * local;
    const Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, local.z, 1e-3f) << "the depth is the distance along the view";
    ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f);
    // The same trip through viewport coordinates, which run from 0 to 1 across the picture instead
    // of counting pixels.
    ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world, 2e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraRoundTrip,
                         ::testing::Values(Lens{"AtTheOrigin", {0, 0, 0}, {0, 0, 0}, 60, false},
                                           Lens{"TurnedAndTilted", {10, 2, -4}, {20, 135, 0}, 75, false},
                                           Lens{"HighAndRolled", {-3, 50, 7}, {-60, -30, 10}, 45, false},
                                           Lens{"WideAtEyeHeight", {0, 1.7f, 0}, {5, 270, 0}, 100, false},
                                           Lens{"OrthographicLookingDown", {4, 30, 4}, {90, 0, 0}, 60, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, TheRayThroughTheScreenCentreRunsAlongForwardFromTheCamera) {
  Transform& t = Pose({3, 1.8f, -2}, {-15, 40, 0});
  // On a screen of 800 by 600 the viewport centre and pixel (400, 300) are the same point, so both
  // rays must agree.
  for (Ray ray : {camera->ViewportPointToRay({0.5f, 0.5f, 0}), camera->ScreenPointToRay({400, 300, 0})}) {
    // The ray starts at the camera itself and not on the near clip plane.
    ExpectNear(ray.origin, t.Position(), 1e-5f);
    ExpectNear(ray.direction, t.Forward(), 1e-5f);
  }
  // The camera point of aiming code: the viewport centre at depth 0 is the camera itself.
  ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 0}), t.Position(), 1e-5f);
}

TEST_F(CameraTest, RightAndUpOfTheCameraAppearRightAndUpOnTheScreen) {
  Transform& t = Pose({0, 0, 0}, {0, 90, 0});  // facing +X: its right is -Z
  const Vector3 ahead = t.Forward() * 10.f;
  const Vector3 centre = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, 400, 1e-3f);
  EXPECT_NEAR(centre.y, 300, 1e-3f);
  // One unit to the side at a distance of 10 is enough to tell a mirrored axis from a correct one.
  EXPECT_GT(camera->WorldToScreenPoint(ahead + t.Right()).x, 400);
  EXPECT_GT(camera->WorldToScreenPoint(ahead + Vector3(0, 1, 0)).y, 300);
  EXPECT_LT(camera->WorldToScreenPoint(-ahead).z, 0) << "a point behind the camera has a negative depth";
}

TEST_F(CameraTest, TheFieldOfViewSpansTheScreenHeight) {
  Pose({0, 0, 0}, {0, 0, 0});
  camera->SetFieldOfView(90);
  // At 90 degrees the top edge at depth d is d up; the side edge is d times the aspect across.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 4, 4}).y, 600, 1e-2f);
  // The aspect is 800 / 600, so at depth 4 the right edge lies at about 5.33, which must land on
  // pixel 800.
  EXPECT_NEAR(camera->WorldToScreenPoint({4 * 800.f / 600.f, 0, 4}).x, 800, 1e-2f);
  Ray corner = camera->ViewportPointToRay({1, 1, 0});
  // Leaving out x gives the vertical angle alone: half of the 90 degree field of view, even for a
  // corner ray.
  EXPECT_NEAR(glm::degrees(std::atan2(corner.direction.y, corner.direction.z)), 45, 1e-3f);
}

TEST_F(CameraTest, AViewportRectMapsThePictureIntoItsPartOfTheScreen) {
  Pose({0, 0, 0}, {0, 0, 0});
  camera->SetViewportRect({0.5f, 0, 0.5f, 0.5f});  // bottom-right quarter
  const Rect r = camera->PixelRect();
  // Half of 800 and half of 600 give 400 by 300 pixels; y is 0 because the rectangle is measured
  // from the bottom.
  EXPECT_EQ(r, (Rect{400, 0, 400, 300}));
  const Vector3 centre = camera->WorldToScreenPoint({0, 0, 5});
  // The middle of that part is 400 + 400 / 2 = 600 across and 300 / 2 = 150 up.
  EXPECT_NEAR(centre.x, 600, 1e-3f);
  EXPECT_NEAR(centre.y, 150, 1e-3f);
  ExpectNear(camera->ScreenPointToRay({600, 150, 0}).direction, {0, 0, 1}, 1e-5f);
  camera->SetViewportRect({0.8f, -1, 0.5f, 3});  // cut to the screen
  // Across, 0.8 to 1.3 is cut at 1, which leaves a width of 0.2. Upwards, -1 to 2 is cut to 0 to
  // 1.
  EXPECT_FLOAT_EQ(camera->ViewportRect().x, 0.8f);
  EXPECT_NEAR(camera->ViewportRect().width, 0.2f, 1e-6f);
  EXPECT_EQ(camera->ViewportRect().y, 0);
  EXPECT_EQ(camera->ViewportRect().height, 1);
}

TEST_F(CameraTest, TheProjectionPutsTheClipPlanesAtTheDepthRangeEnds) {
  Pose({1, 2, 3}, {10, 20, 0});
  camera->SetNearClipPlane(0.5f);
  camera->SetFarClipPlane(200);
  const Transform& t = camera->GetTransform();
  // Applied from right to left: world to camera space first, then to clip space.
  const Matrix4 vp = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
  for (auto [depth, ndc] : {std::pair{0.5f, -1.f}, std::pair{200.f, 1.f}}) {
    const Vector4 clip = vp * Vector4(t.Position() + t.Forward() * depth, 1);
    // Only after dividing by w does the depth fall in -1 to 1, with the near plane at -1 and the
    // far plane at 1.
    EXPECT_NEAR(clip.z / clip.w, ndc, 1e-4f);
  }
}

TEST_F(CameraTest, LensSettingsRefuseValuesThatBreakTheProjection) {
  // The angle is held between 1 and 179 degrees, since at 0 or 180 the tangent of half the angle
  // gives no usable projection.
  camera->SetFieldOfView(0);
  EXPECT_EQ(camera->FieldOfView(), 1);
  camera->SetFieldOfView(500);
  EXPECT_EQ(camera->FieldOfView(), 179);
  camera->SetFieldOfView(std::nanf(""));
  // NaN is neither below nor above a limit, so it is ignored and the earlier 179 stays.
  EXPECT_EQ(camera->FieldOfView(), 179);
  camera->SetNearClipPlane(-1);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.3f);
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheLowestDepth) {
  Camera& overlay = world.CreateObject("Overlay").AddComponent<Camera>();
  overlay.SetDepth(-5);
  // No camera carries the tag yet, so the overlay wins with its depth of -5.
  EXPECT_EQ(Camera::Main(world), &overlay);
  camera->Object().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world), camera);
  // Disabling the tagged camera hands the role back to the overlay and also takes it out of the
  // list of all cameras.
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), &overlay);
  std::vector<Camera*> all = Camera::AllCameras(world);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], &overlay);
}

}  // namespace
}  // namespace drovanel
