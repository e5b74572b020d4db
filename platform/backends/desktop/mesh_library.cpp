/*
 * Builds triangle meshes as interleaved floats in memory and keeps their copies on the GPU.
 * Builder assembles the built-in shapes and FromMesh converts the game's meshes; both go through
 * Upload, which also records the index count and local bounds. MeshLibrary owns the results: fixed
 * shapes are made in its constructor, divided ones on first request, and custom ones when For
 * meets a new mesh or version. Construction, uploads, Collect and destruction need a current GL
 * context.
 */
#include "mesh_library.h"

#include <algorithm>
#include <cstddef>

#include "gl_program.h"

namespace rw::desktop {

namespace {

// Position is at floats 0 to 2, normal at 3 to 5, uv at 6 and 7. Builder::Vertex, FromMesh and the
// attribute offsets in Upload must agree on this.
constexpr int kFloatsPerVertex = 8;

// Each piece is appended to the same data and numbers its indices from the current vertex count,
// so several pieces combine into one mesh.
struct Builder {
  MeshData data;

  uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    const uint32_t index = static_cast<uint32_t>(data.vertices.size() / kFloatsPerVertex);
    data.vertices.insert(data.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    return index;
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    data.indices.insert(data.indices.end(), {a, b, c});
  }

  // A rectangle centred at `c`, spanning `u` across and `v` up, facing `n`; uv (0,0) at c-u-v.
  void Face(Vector3 c, Vector3 u, Vector3 v, Vector3 n, Vector2 uvScale = {1, 1}) {
    // Each face has four vertices of its own, so its normal stays flat and edges between faces
    // stay hard.
    const uint32_t a = Vertex(c - u - v, n, {0, 0});
    const uint32_t b = Vertex(c + u - v, n, {uvScale.x, 0});
    const uint32_t d = Vertex(c + u + v, n, {uvScale.x, uvScale.y});
    const uint32_t e = Vertex(c - u + v, n, {0, uvScale.y});
    Triangle(a, b, d);
    Triangle(a, d, e);
  }

  // Face's rectangle divided into nu x nv cells, with the same corners, uvs and winding.
  void Grid(Vector3 c, Vector3 u, Vector3 v, Vector3 n, int nu, int nv) {
    const uint32_t first = static_cast<uint32_t>(data.vertices.size() / kFloatsPerVertex);
    for (int j = 0; j <= nv; ++j)
      for (int i = 0; i <= nu; ++i) {
        // nu and nv must be at least 1, since they divide here; Divided ensures it by raising
        // counts to 1 or more.
        const float s = static_cast<float>(i) / static_cast<float>(nu);
        const float t = static_cast<float>(j) / static_cast<float>(nv);
        Vertex(c + u * (2 * s - 1) + v * (2 * t - 1), n, {s, t});
      }
    // Neighbouring cells share vertices, nu + 1 to a row. With nu = 2 and nv = 1 a row is 3, and
    // the second cell has corners 1, 2, 5 and 4.
    const uint32_t row = static_cast<uint32_t>(nu + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(nv); ++j)
      for (uint32_t i = 0; i < static_cast<uint32_t>(nu); ++i) {
        const uint32_t a = first + j * row + i, b = a + 1, d = b + row, e = a + row;
        Triangle(a, b, d);
        Triangle(a, d, e);
      }
  }

  // A surface of revolution about Y from rings of (radius, y, normal radius part, normal y).
  struct RingPoint {
    float radius, y, nr, ny, v;
  };
  // Joins each ring to the next in the profile, so two rings of equal radius make a straight wall.
  // A ring has segments + 1 vertices: the last repeats the first one's position with u = 1 instead
  // of 0, so the texture does not run backwards across the seam.
  void Lathe(const std::vector<RingPoint>& profile, int segments) {
    const uint32_t first = static_cast<uint32_t>(data.vertices.size() / kFloatsPerVertex);
    for (const RingPoint& p : profile)
      for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float cx = std::sin(a), cz = std::cos(a);
        Vertex({p.radius * cx, p.y, p.radius * cz},
               Vector3(p.nr * cx, p.ny, p.nr * cz).normalized(),
               {static_cast<float>(s) / static_cast<float>(segments), p.v});
      }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    // Written as r + 1 < size because size - 1 would wrap round for an empty profile.
    for (uint32_t r = 0; r + 1 < profile.size(); ++r)
      for (uint32_t s = 0; s < row - 1; ++s) {
        const uint32_t a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
        Triangle(a, c, b);
        Triangle(b, c, d);
      }
  }

  // A flat disc at height y facing `up` (+1) or down (-1).
  void Disc(float y, float radius, float up, int segments) {
    const Vector3 n(0, up, 0);
    const uint32_t centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vertex({radius * std::sin(a), y, radius * std::cos(a)}, n,
             {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // The rim has segments + 1 points, so a + 1 exists for the last segment too.
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
      if (up > 0)
        Triangle(centre, a, a + 1);
      else
        Triangle(centre, a + 1, a);
    }
  }
};

// Rings of half a sphere, from its pole (top: +Y) to its equator or from the equator to the
// bottom pole, with texture v running from v1 down to v0.
std::vector<Builder::RingPoint> Hemisphere(float centreY, float radius, bool top, int rings,
                                           float v0, float v1) {
  std::vector<Builder::RingPoint> out;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings);
    // Both halves run downwards, from pi/2 to 0 or from 0 to -pi/2, so the bottom's rings can be
    // appended to the top's as one Lathe profile.
    const float lat = top ? (kPi * 0.5f) * (1 - t) : -(kPi * 0.5f) * t;
    out.push_back({radius * std::cos(lat), centreY + radius * std::sin(lat), std::cos(lat),
                   std::sin(lat), v1 - t * (v1 - v0)});
  }
  return out;
}

}  // namespace

MeshData BuildPrimitive(MeshKind kind) {
  Builder b;
  // The software renderer's cost grows with triangles: round shapes are kept moderate.
  constexpr int kSegments = 24;
  switch (kind) {
    case MeshKind::Box: {
      const float h = 0.5f;
      b.Face({0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
      b.Face({0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
      b.Face({-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
      b.Face({h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
      b.Face({0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
      b.Face({0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
      break;
    }
    case MeshKind::Sphere: {
      std::vector<Builder::RingPoint> profile;
      constexpr int kRings = 12;
      // 13 rings from pole to pole; i = 6 is the equator, with radius 0.5 and v = 0.5.
      for (int i = 0; i <= kRings; ++i) {
        const float lat = kPi * 0.5f - kPi * static_cast<float>(i) / kRings;
        profile.push_back({0.5f * std::cos(lat), 0.5f * std::sin(lat), std::cos(lat), std::sin(lat),
                           1 - static_cast<float>(i) / kRings});
      }
      b.Lathe(profile, kSegments);
      break;
    }
    case MeshKind::Cylinder:
      // The wall's normals are horizontal and the discs bring their own vertices with vertical
      // ones, which keeps the rim a hard edge.
      b.Lathe({{0.5f, 1, 1, 0, 1}, {0.5f, -1, 1, 0, 0}}, kSegments);
      b.Disc(1, 0.5f, 1, kSegments);
      b.Disc(-1, 0.5f, -1, kSegments);
      break;
    case MeshKind::Capsule: {
      // The top half ends on its equator at y = 0.5 and the bottom half starts on its own at y =
      // -0.5. Lathe joins those two rings into the straight middle, where v runs from 0.75 to
      // 0.25.
      auto profile = Hemisphere(0.5f, 0.5f, true, 6, 0.75f, 1);
      const auto bottom = Hemisphere(-0.5f, 0.5f, false, 6, 0, 0.25f);
      profile.insert(profile.end(), bottom.begin(), bottom.end());
      b.Lathe(profile, kSegments);
      break;
    }
    case MeshKind::Plane:
      b.Face({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
      break;
    case MeshKind::Quad:
      b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
      break;
    case MeshKind::Custom:
      break;
  }
  // A returned member is not moved implicitly; without std::move the vectors would be copied.
  return std::move(b.data);
}

MeshData BuildDivided(MeshKind kind, int cellsX, int cellsY, int cellsZ) {
  Builder b;
  if (kind == MeshKind::Plane) {
    b.Grid({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0}, cellsX, cellsZ);
    return std::move(b.data);
  }
  const float h = 0.5f;
  // Each face takes the counts of the axes its u and v lie along. Two faces that meet therefore
  // divide their common edge alike, and their vertices coincide there.
  b.Grid({0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1}, cellsX, cellsY);
  b.Grid({0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1}, cellsX, cellsY);
  b.Grid({-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0}, cellsZ, cellsY);
  b.Grid({h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0}, cellsZ, cellsY);
  b.Grid({0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0}, cellsX, cellsZ);
  b.Grid({0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0}, cellsX, cellsZ);
  return std::move(b.data);
}

MeshData BuildSmallCapsule() {
  Builder b;
  auto profile = Hemisphere(0.5f, 0.5f, true, 3, 0.75f, 1);
  const auto bottom = Hemisphere(-0.5f, 0.5f, false, 3, 0, 0.25f);
  profile.insert(profile.end(), bottom.begin(), bottom.end());
  // 8 rings of 10 segments make 140 triangles, against 624 for the full capsule.
  b.Lathe(profile, 10);
  return std::move(b.data);
}

MeshData FromMesh(const Mesh& mesh) {
  MeshData out;
  const size_t n = mesh.vertices.size();
  std::vector<Vector3> normals = mesh.normals;
  // The mesh's normals are used only when there is one for each vertex; otherwise the whole set is
  // recomputed.
  if (normals.size() != n) {
    // Area-weighted face normals summed at shared vertices.
    normals.assign(n, Vector3::zero());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      if (a >= n || b >= n || c >= n) continue;
      const Vector3 face =
          Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
      // The cross product is twice the triangle's area long, which gives the weighting:
      // right-angled legs of 2 and 1 add a length of 2, legs of 1 and 1 add 1.
      normals[a] += face, normals[b] += face, normals[c] += face;
    }
    for (Vector3& v : normals)
      v = v.normalized();
  }
  out.vertices.reserve(n * kFloatsPerVertex);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 p = mesh.vertices[i], nm = normals[i];
    const Vector2 uv = mesh.uv.size() == n ? mesh.uv[i] : Vector2();
    out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z, nm.x, nm.y, nm.z, uv.x, uv.y});
  }
  // A triangle naming a vertex that does not exist is a content error: it is left out rather
  // than read past the buffer.
  out.indices.reserve(mesh.indices.size());
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a < n && b < n && c < n) out.indices.insert(out.indices.end(), {a, b, c});
  }
  return out;
}

void Upload(const MeshData& data, GpuMesh& into) {
  // A repeated upload keeps the same GL names, and glBufferData replaces their storage.
  if (!into.vao) {
    glGenVertexArrays(1, &into.vao);
    glGenBuffers(1, &into.vbo);
    glGenBuffers(1, &into.ibo);
  }
  glBindVertexArray(into.vao);
  glBindBuffer(GL_ARRAY_BUFFER, into.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array stores this binding, so it has to be made while vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, into.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(kAttribPosition);
  // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at the call, so vbo must
  // still be bound.
  glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(kAttribNormal);
  glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(kAttribUv);
  glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  // The data carries no colours: with the array off, the attribute reads the constant value, set
  // to white.
  glDisableVertexAttribArray(kAttribColor);
  glVertexAttrib4f(kAttribColor, 1, 1, 1, 1);
  glBindVertexArray(0);
  into.indexCount = static_cast<GLsizei>(data.indices.size());

  // The limits start inverted so that the first vertex replaces both; with no vertices they become
  // zero below.
  Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
  for (size_t i = 0; i + 2 < data.vertices.size(); i += kFloatsPerVertex) {
    const Vector3 p(data.vertices[i], data.vertices[i + 1], data.vertices[i + 2]);
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  if (data.vertices.empty()) lo = hi = Vector3::zero();
  into.boundsMin = lo;
  into.boundsMax = hi;
}

void Release(GpuMesh& mesh) {
  if (mesh.vao) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
  }
  // Cleared names make a second Release do nothing and let a later Upload create new objects.
  mesh = GpuMesh{};
}

MeshLibrary::MeshLibrary() {
  // Custom's value is also the length of primitives_, so that kind has no slot; For tests for it
  // before indexing.
  for (int k = 0; k < static_cast<int>(MeshKind::Custom); ++k)
    Upload(BuildPrimitive(static_cast<MeshKind>(k)), primitives_[k]);
  Upload(BuildSmallCapsule(), smallCapsule_);
}

MeshLibrary::~MeshLibrary() {
  for (GpuMesh& m : primitives_)
    Release(m);
  for (auto& [mesh, entry] : custom_)
    Release(entry.gpu);
  for (auto& [key, mesh] : divided_)
    Release(mesh);
}

const GpuMesh& MeshLibrary::Divided(MeshKind kind, int cellsX, int cellsY, int cellsZ) {
  if (kind != MeshKind::Box && kind != MeshKind::Plane) return primitive(kind);
  // Counts go up to a power of two: a shape that moves or grows near a light then meets only
  // a few divided copies (at most six counts an axis), each made once.
  const auto clampCells = [](int n) {
    // Finds the smallest power of two not below the capped count: 5 gives 8, 40 gives 32 and 0
    // gives 1.
    uint32_t p = 1;
    while (p < static_cast<uint32_t>(std::min(n, kMaxCells))) p *= 2;
    return p;
  };
  const uint32_t x = clampCells(cellsX), y = clampCells(cellsY), z = clampCells(cellsZ);
  // Each count has ten bits, ample for 32, and bit 30 tells a plane from a box. A box of 4, 1 and
  // 16 cells gives 4194304 + 1024 + 16 = 4195344.
  const uint32_t key = (kind == MeshKind::Plane ? 1u << 30 : 0u) | x << 20 | y << 10 | z;
  const auto [it, added] = divided_.try_emplace(key);
  if (added)
    Upload(BuildDivided(kind, static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)),
           it->second);
  // Entries stay until the library is destroyed and insertions do not move them, so callers may
  // keep this reference.
  return it->second;
}

const GpuMesh* MeshLibrary::For(const Renderer& renderer) {
  if (renderer.mesh != MeshKind::Custom) return &primitive(renderer.mesh);
  const Mesh* mesh = renderer.customMesh.get();
  if (!mesh) return nullptr;
  // A new entry holds an empty weak pointer, so it takes the upload path below. Edits that leave
  // the version unchanged are not noticed.
  CustomEntry& entry = custom_[mesh];
  // The address may belong to a mesh that replaced a freed one: the weak pointer tells.
  if (entry.mesh.lock() != renderer.customMesh || entry.version != mesh->version) {
    entry.mesh = renderer.customMesh;
    entry.version = mesh->version;
    Upload(FromMesh(*mesh), entry.gpu);
  }
  // An empty mesh keeps its entry, so it is not uploaded again until its version changes.
  return entry.gpu.indexCount > 0 ? &entry.gpu : nullptr;
}

void MeshLibrary::Collect() {
  // The first call sweeps, the next 120 only count down, and the one after sweeps again. At zero
  // the unsigned counter wraps, but the next line resets it at once.
  if (collectCountdown_-- > 0) return;
  collectCountdown_ = 120;
  for (auto it = custom_.begin(); it != custom_.end();) {
    if (it->second.mesh.expired()) {
      // GpuMesh has no destructor that frees GL objects, so they must be released before the entry
      // is erased.
      Release(it->second.gpu);
      it = custom_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rw::desktop
