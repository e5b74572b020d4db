#pragma once
// The lit mesh program in its variants (shaders.h): textured or not, unlit or lit (per pixel or
// per vertex) by a given number of directional, point and spot lights. A variant is compiled the
// first time a mesh needs it and kept; each remembers the camera and the lights last given to
// it, so switching between variants re-sends only what that variant has not seen.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "shaders.h"

namespace rw::desktop {

struct LitVariant {
  bool textured = false;
  bool unlit = false;
  bool perVertex = false;  // lit at the vertices (lit variants only)
  // Lights of each kind (zero for unlit); at most kMaxLights together.
  uint8_t directional = 0, point = 0, spot = 0;

  uint32_t Key() const;
};

struct LitProgram {
  GLuint id = 0;
  GLint model = -1, viewProj = -1, normalMatrix = -1, color = -1, tex = -1, eye = -1,
        ambient = -1, lightPos = -1, lightDir = -1, lightColor = -1;
  // The renderer's pass whose camera and lights the program holds (0: none yet), and which of
  // that pass's lights, in order.
  uint32_t cameraPass = 0, lightPass = 0;
  int lightCount = -1;
  int lights[shaders::kMaxLights] = {};
};

class LitPrograms {
 public:
  LitPrograms() = default;
  ~LitPrograms();
  LitPrograms(const LitPrograms&) = delete;
  LitPrograms& operator=(const LitPrograms&) = delete;

  // Builds the variants every scene uses (plain unlit, one directional light), which tells
  // whether this driver compiles the program at all; false with `error` when it does not.
  bool Init(std::string& error);
  // The variant, built now if it is new; a variant that does not build (logged once) gives the
  // plain unlit one, so the mesh still shows.
  LitProgram& Get(const LitVariant& variant);

 private:
  bool Build(const LitVariant& variant, LitProgram& into);
  std::unordered_map<uint32_t, LitProgram> programs_;
  LitProgram* fallback_ = nullptr;
};

}  // namespace rw::desktop
