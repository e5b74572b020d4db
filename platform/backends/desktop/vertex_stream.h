#pragma once
// Geometry written every frame (sprites, particles, overlay quads): position, uv and colour per
// vertex, appended on the CPU and drawn from one streaming buffer. The CPU array keeps its
// capacity, so a warm frame allocates nothing.

#include <epoxy/gl.h>

#include <vector>

#include "platform/core/maths.h"

namespace rw::desktop {

class VertexStream {
 public:
  VertexStream();
  ~VertexStream();
  VertexStream(const VertexStream&) = delete;
  VertexStream& operator=(const VertexStream&) = delete;

  void Clear() { data_.clear(); }
  void Vertex(Vector3 p, float u, float v, const Color& c) {
    data_.insert(data_.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
  }
  // Two triangles a-b-c, a-c-d.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float u0, float v0, float u1, float v1,
            const Color& color) {
    Vertex(a, u0, v0, color);
    Vertex(b, u1, v0, color);
    Vertex(c, u1, v1, color);
    Vertex(a, u0, v0, color);
    Vertex(c, u1, v1, color);
    Vertex(d, u0, v1, color);
  }
  bool empty() const { return data_.empty(); }
  // Uploads what was written and draws it as triangles with the bound program; then clears.
  void Draw();

 private:
  GLuint vao_ = 0, vbo_ = 0;
  GLsizeiptr capacity_ = 0;
  std::vector<float> data_;
};

}  // namespace rw::desktop
