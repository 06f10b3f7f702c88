#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace drovanel {

// The areas a walkable surface can belong to. Each area is one bit of an area mask; the
// "not walkable" area only cuts holes and never becomes part of the mesh.
namespace NavMeshAreas {
constexpr int32_t WALKABLE = 0;
constexpr int32_t NOT_WALKABLE = 1;
constexpr int32_t JUMP = 2;
constexpr int32_t COUNT = 16;
constexpr uint32_t ALL_AREAS = 0xFFFFu;
}  // namespace NavMeshAreas

// How a navigation mesh is made from the walkable geometry of a scene: the size of the agents
// it is made for and the resolution of the voxel grid it is sampled on. Distances in metres,
// angles in degrees.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;   // highest step an agent walks up
  float agentMaxSlope = 45.0f;  // steepest walkable surface
  float cellSize = 0.2f;        // horizontal voxel size
  float cellHeight = 0.1f;      // vertical voxel size
  int32_t tileSize = 64;        // voxels along one side of a tile
  float minRegionArea = 2.0f;   // square metres: smaller separate patches are dropped
  float maxEdgeLength = 12.0f;  // longest outline edge
  float maxSimplificationError = 1.3f;  // voxels an outline may stray from the surface

  // What is wrong with these settings, one text per problem; empty when they can be used.
  std::vector<std::string> Problems() const;
  bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace drovanel
