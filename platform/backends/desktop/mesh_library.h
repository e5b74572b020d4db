#pragma once
// Meshes on the GPU: the built-in shapes (made once when the renderer starts) and the game's
// generated meshes (uploaded on first use and again whenever their version changes).

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/media/visuals.h"

namespace rw::desktop {

// Interleaved position, normal, uv: eight floats a vertex.
struct MeshData {
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
};

// A built-in shape with the sizes visuals.h states.
MeshData BuildPrimitive(MeshKind kind);
// A box or plane with each face divided into a grid of cells (along the shape's local x, y and
// z; y is unused for the plane): the same shape, uvs and winding in more triangles.
MeshData BuildDivided(MeshKind kind, int cellsX, int cellsY, int cellsZ);
// The capsule's shape with few triangles, for small parts (the gloves' fingers).
MeshData BuildSmallCapsule();
// A generated mesh in the same layout; missing normals are computed per face and shared.
MeshData FromMesh(const Mesh& mesh);

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Vector3 boundsMin, boundsMax;  // local space
};

class MeshLibrary {
 public:
  MeshLibrary();
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  const GpuMesh& primitive(MeshKind kind) const { return primitives_[static_cast<int>(kind)]; }
  const GpuMesh& smallCapsule() const { return smallCapsule_; }
  // A box or plane divided into cells (BuildDivided; each count raised to a power of two up to
  // kMaxCells), so
  // lighting computed at its vertices follows a light across a large face. Built on first use
  // and kept; other kinds give their plain shape.
  static constexpr int kMaxCells = 32;
  const GpuMesh& Divided(MeshKind kind, int cellsX, int cellsY, int cellsZ);
  // The renderer's mesh: its built-in shape or its custom mesh (null for a Custom renderer with
  // no mesh or an empty one).
  const GpuMesh* For(const Renderer& renderer);
  // Drops uploads whose meshes no longer exist. Cheap; call once a frame.
  void Collect();

 private:
  struct CustomEntry {
    std::weak_ptr<Mesh> mesh;
    uint32_t version = 0;
    GpuMesh gpu;
  };
  GpuMesh primitives_[static_cast<int>(MeshKind::Custom)];
  GpuMesh smallCapsule_;
  std::unordered_map<const Mesh*, CustomEntry> custom_;
  std::unordered_map<uint32_t, GpuMesh> divided_;
  uint32_t collectCountdown_ = 0;
};

// Uploads interleaved data into a new mesh (or replaces `into`'s buffers).
void Upload(const MeshData& data, GpuMesh& into);
void Release(GpuMesh& mesh);

}  // namespace rw::desktop
