/*
 * Checks the geometry behind rendering: the built-in shapes, normals and validation, the
 * conversion to a collider mesh, and meshes loaded from JSON files by name. The shape tests hold
 * each primitive to the same rules of size, winding and closed edges, so a change to a generator
 * is caught without a stored copy of its output. MeshAssets caches what it finds, failures
 * included, so its fixture clears the cache around each test while pointing the content path at a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "platform/graphics/ColliderMesh.h"
#include "platform/graphics/RenderMesh.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

// One primitive with the extents its bounds must have. The plane has a height of 0.
struct Shape {
  PrimitiveType type;
  Vector3 size;  // of the bounds
};
class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

// Positions rounded to a grid, so vertices split at seams and edges count as one point.
std::tuple<int, int, int> Key(const Vector3& p) {
  // Rounds to the nearest 0.0001 instead of cutting off, so 0.5 and 0.49999 both become 5000 and
  // count as the same point.
  return {static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
          static_cast<int>(std::lround(p.z * 1e4f))};
}

TEST_P(PrimitiveMeshTest, IsAValidClosedSurfaceFacingOutwards) {
  const Shape shape = GetParam();
  const RenderMesh& mesh = *PrimitiveMesh(shape.type);
  std::string error;
  ASSERT_TRUE(mesh.Validate(&error)) << error;
  ASSERT_GT(mesh.TriangleCount(), 0u);
  ASSERT_EQ(mesh.uvs.size(), mesh.VertexCount());
  // A built-in shape's first sub-mesh covers the whole index list.
  EXPECT_EQ(mesh.SubMeshIndices(0).size(), mesh.indices.size());

  for (const Vector3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f);
  const Vector3 lo = mesh.bounds.Min(), hi = mesh.bounds.Max();
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(hi[a] - lo[a], shape.size[a], 1e-4f) << "axis " << a;
    EXPECT_NEAR(hi[a] + lo[a], 0, 1e-4f) << "centred on axis " << a;
  }

  // Each triangle turns its face the way its corners' normals point, and away from the centre
  // (every built-in shape is convex).
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    const Vector3& pa = mesh.positions[a];
    // The cross product points to the side from which the corners run in the order that counts as
    // the front, and its length is twice the triangle's area.
    const Vector3 face = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    ASSERT_GT(glm::length(face), 0) << "triangle " << t / 3 << " has no area";
    EXPECT_GT(glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0) << "triangle " << t / 3;
    const Vector3 centroid = (pa + mesh.positions[b] + mesh.positions[c]) / 3.f;
    // The plane passes through the centre itself, so it has no outward side to test.
    if (shape.type != PrimitiveType::Plane)
      EXPECT_GE(glm::dot(face, centroid), -1e-6f) << "triangle " << t / 3 << " faces inwards";
  }

  // Closed: every edge (between welded positions) is used once in each direction.
  if (shape.type == PrimitiveType::Plane) return;
  // Counts directed edges: the one from A to B has a different key from the one from B to A, which
  // neighbouring triangles with matching winding use in opposite directions.
  std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
  for (size_t t = 0; t < mesh.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      auto from = Key(mesh.positions[mesh.indices[t + e]]);
      // The remainder closes the triangle: the corners pair up as 0-1, 1-2 and 2-0.
      auto to = Key(mesh.positions[mesh.indices[t + (e + 1) % 3]]);
      ++edges[{from, to}];
    }
  for (const auto& [edge, count] : edges) {
    // Uses find because operator[] would add a missing reverse edge to the map being walked, and
    // the gap would go unseen.
    auto reverse = edges.find({edge.second, edge.first});
    ASSERT_NE(reverse, edges.end()) << "an open edge";
    EXPECT_EQ(reverse->second, count);
  }
}

// The last argument turns the shape's name into the test's name, so the names must be unique and
// usable as part of an identifier.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(Shape{PrimitiveType::Box, {1, 1, 1}}, Shape{PrimitiveType::Sphere, {1, 1, 1}},
                      Shape{PrimitiveType::Capsule, {1, 2, 1}}, Shape{PrimitiveType::Cylinder, {1, 1, 1}},
                      Shape{PrimitiveType::Cone, {1, 1, 1}}, Shape{PrimitiveType::Plane, {1, 0, 1}}),
    [](const auto& info) { return std::string(PrimitiveTypeName(info.param.type)); });

TEST(RenderMeshTest, TheBoxHasOneFlatNormalPerFace) {
  const RenderMesh& box = *PrimitiveMesh(PrimitiveType::Box);
  for (size_t i = 0; i < box.VertexCount(); ++i) {
    const Vector3& p = box.positions[i];
    const Vector3& n = box.normals[i];
    // The normal is the axis on which the corner sits on the face.
    EXPECT_NEAR(glm::dot(p, n), 0.5f, 1e-6f);
    // For a unit vector the sum is 1 only if it lies along one axis; a slanted (0.6, 0.8, 0) would
    // give 1.4.
    EXPECT_NEAR(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1, 1e-6f);
  }
}

TEST(RenderMeshTest, ShapeNamesReadInAnyLetterCase) {
  PrimitiveType type = PrimitiveType::Box;
  EXPECT_TRUE(ParsePrimitiveType("cylinder", type));
  EXPECT_EQ(type, PrimitiveType::Cylinder);
  EXPECT_TRUE(ParsePrimitiveType("CONE", type));
  EXPECT_EQ(type, PrimitiveType::Cone);
  EXPECT_FALSE(ParsePrimitiveType("Cyl", type));
  EXPECT_FALSE(ParsePrimitiveType("", type));
  // A failed parse leaves the output untouched, so this is still the value from "CONE". The
  // shortened "Cyl" was not accepted as Cylinder.
  EXPECT_EQ(type, PrimitiveType::Cone);
}

TEST(RenderMeshTest, RecalculatedNormalsFollowTheWinding) {
  RenderMesh m;
  m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  m.indices = {0, 1, 2};  // (b - a) x (c - a) = +Y
  m.RecalculateNormals();
  for (const Vector3& n : m.normals) EXPECT_EQ(n, Vector3(0, 1, 0));
}

TEST(RenderMeshTest, ValidateNamesWhatIsWrong) {
  struct Case {
    const char* what;
    // Spoils one property of an otherwise valid mesh. Lambdas without captures convert to this
    // plain function pointer.
    void (*breakIt)(RenderMesh&);
    const char* expected;
  };
  const Case cases[] = {
      {"index past the end", [](RenderMesh& m) { m.indices.back() = 99; }, "past the last vertex"},
      {"half a triangle", [](RenderMesh& m) { m.indices.pop_back(); }, "whole triangles"},
      {"missing normal", [](RenderMesh& m) { m.normals.pop_back(); }, "one normal per vertex"},
      {"not finite", [](RenderMesh& m) { m.positions[0].x = std::nanf(""); }, "finite"},
      {"sub-mesh too long",
       [](RenderMesh& m) {
         // A range is a first index and a count; this one runs past the end of the plane's index
         // list.
         m.subMeshes = {{0, 9}};
       },
       "sub-mesh"},
  };
  for (const Case& c : cases) {
    // CreatePrimitiveMesh returns a mesh of its own to edit, made anew for each case, unlike the
    // shared one from PrimitiveMesh.
    RenderMesh m = CreatePrimitiveMesh(PrimitiveType::Plane);
    c.breakIt(m);
    std::string error;
    EXPECT_FALSE(m.Validate(&error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

TEST(RenderMeshTest, ColliderMeshKeepsTrianglesAndSubMeshesInOrder) {
  RenderMesh m = CreatePrimitiveMesh(PrimitiveType::Box);
  const auto half = static_cast<uint32_t>(m.indices.size() / 2);
  // The two ranges meet at half, so together they cover the list without a gap or an overlap.
  m.subMeshes = {{0, half}, {half, half}};
  std::shared_ptr<const Mesh> collider = ToColliderMesh(m);
  ASSERT_EQ(collider->SubMeshCount(), 2);
  EXPECT_EQ(collider->TriangleCount(), static_cast<int32_t>(m.TriangleCount()));
  EXPECT_EQ(collider->vertices, m.positions);
  const std::vector<int32_t>& second = collider->GetTriangles(1);
  ASSERT_EQ(second.size(), half);
  // The second sub-mesh must begin with the index found at its offset in the source. The cast is
  // needed because collider indices are signed.
  EXPECT_EQ(static_cast<uint32_t>(second[0]), m.indices[half]);
}

// The cache is cleared on both sides of a test so that a mesh found under one content folder does
// not answer for the next.
class MeshAssetsTest : public ::testing::Test {
 protected:
  MeshAssetsTest() {
    AppInfo::SetContentPath(content.Path());
    std::filesystem::create_directories(content.Path() + "/meshes");
    MeshAssets::Clear();
  }
  ~MeshAssetsTest() override {
    MeshAssets::Clear();
    AppInfo::SetContentPath("");
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(content.Path() + "/meshes/" + name + ".json") << text;
  }
  testing::TempDir content;
};

TEST_F(MeshAssetsTest, ReadsAMeshFileOnceAndSharesIt) {
  // Positions are a flat list of three numbers per vertex, here four vertices. The triangles are
  // given per sub-mesh, in place of a single "indices" list.
  Write("Wedge", R"({"positions": [0,0,0, 0,0,1, 1,0,0, 0,1,0],
                     "subMeshes": [[0,1,2], [0,3,1]]})");
  std::shared_ptr<const RenderMesh> mesh = MeshAssets::Find("Wedge");
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->SubMeshCount(), 2);
  EXPECT_EQ(mesh->SubMeshIndices(1).size(), 3u);
  EXPECT_EQ(mesh->SubMeshIndices(1)[1], 3u);
  EXPECT_EQ(mesh->normals.size(), 4u) << "normals made when the file has none";
  // The three ones come from different vertices, so the bounds must take the maximum of each axis
  // separately.
  EXPECT_EQ(mesh->bounds.Max(), Vector3(1, 1, 1));
  // With the file gone, the same pointer can come only from the cache.
  std::filesystem::remove(content.Path() + "/meshes/Wedge.json");
  EXPECT_EQ(MeshAssets::Find("Wedge"), mesh);
  // Built-in shape names work here without a file and give the same shared object.
  EXPECT_EQ(MeshAssets::Find("Sphere"), PrimitiveMesh(PrimitiveType::Sphere));
}

TEST_F(MeshAssetsTest, ABrokenOrMissingFileIsReportedOnceAndGivesNoMesh) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // In turn: index 2 with only two vertices, five numbers that do not divide by 3, a negative
  // index, no triangles in either form, and a document that is not an object.
  const Case cases[] = {
      {R"({"positions": [0,0,0, 1,0,0], "indices": [0,1,2]})", "past the last vertex"},
      {R"({"positions": [0,0,0, 1,0], "indices": []})", "groups of 3"},
      {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,-2]})", "whole numbers"},
      {R"({"positions": [0,0,0, 1,0,0, 0,1,0]})", "neither"},
      {R"([1, 2])", "JSON object"},
  };
  for (const Case& c : cases) {
    MeshAssets::Clear();
    Write("Bad", c.text);
    testing::LogCapture log;
    EXPECT_FALSE(MeshAssets::Find("Bad")) << c.text;
    // The failure is remembered too, so the second lookup adds no second error.
    EXPECT_FALSE(MeshAssets::Find("Bad"));
    EXPECT_EQ(log.Count(Console::Level::Error), 1u) << c.text;
    EXPECT_TRUE(log.Contains(c.reason)) << c.text;
  }
  testing::LogCapture log;
  EXPECT_FALSE(MeshAssets::Find("Nowhere"));
  // The message has to give the path below the content folder, which tells the reader where the
  // file was expected.
  EXPECT_TRUE(log.Contains(Console::Level::Error, "meshes/Nowhere.json"));
}

}  // namespace
}  // namespace drovanel
