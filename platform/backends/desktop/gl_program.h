#pragma once
// Small OpenGL helpers: shader programs built from source with their errors logged, and the
// uniform locations a program's user keeps.

#include <epoxy/gl.h>

#include <string_view>

namespace rw::desktop {

// Compiles and links a program from GLSL 330 sources; 0 (and a logged error naming `label`) when
// either stage fails. Attribute locations are bound to the renderer's fixed slots first.
GLuint BuildProgram(std::string_view label, std::string_view vertexSource,
                    std::string_view fragmentSource);

// The fixed attribute slots every program shares.
inline constexpr GLuint kAttribPosition = 0;
inline constexpr GLuint kAttribNormal = 1;
inline constexpr GLuint kAttribUv = 2;
inline constexpr GLuint kAttribColor = 3;

}  // namespace rw::desktop
