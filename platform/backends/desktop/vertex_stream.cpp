/*
 * Collects vertices on the CPU and draws them as one batch of triangles. The constructor records
 * the layout in a vertex array, and Draw uploads data_, draws it and empties it for the next
 * batch. Both need a current GL context.
 */
#include "vertex_stream.h"

#include "gl_program.h"

namespace rw::desktop {

namespace {
constexpr int kFloats = 9;
}

VertexStream::VertexStream() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Nine floats make 36 bytes: position at 0, uv at 12, colour at 20. Code filling data_ must keep
  // this order.
  constexpr GLsizei stride = kFloats * sizeof(float);
  glEnableVertexAttribArray(kAttribPosition);
  glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(kAttribUv);
  glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(kAttribColor);
  glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  data_.reserve(4096);
}

VertexStream::~VertexStream() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void VertexStream::Draw() {
  if (data_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(data_.size() * sizeof(float));
  // Doubling leaves room to grow: 36,000 bytes set a capacity of 72,000, which smaller batches
  // then keep.
  if (bytes > capacity_) capacity_ = bytes * 2;
  // A fresh store each draw, so the driver never waits for the previous draw to finish reading.
  glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data_.size() / kFloats));
  glBindVertexArray(0);
  data_.clear();
}

}  // namespace rw::desktop
