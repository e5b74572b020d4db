/*
 * Builds OpenGL programs from vertex and fragment source, logging the driver's message and
 * returning 0 on failure. BuildProgram compiles each stage through Compile, binds the shared
 * attribute slots, links, and frees the shader objects on success and failure alike, so the caller
 * owns just the program. An OpenGL context must be current.
 */
#include "gl_program.h"

#include <string>

#include "platform/core/log.h"

namespace rw::desktop {

namespace {

GLuint Compile(std::string_view label, GLenum stage, std::string_view source) {
  const GLuint shader = glCreateShader(stage);
  const GLchar* text = source.data();
  const GLint length = static_cast<GLint>(source.size());
  // The length is passed because a string_view need not end in a zero.
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    LogError("Desktop renderer: the ", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
             " shader of \"", std::string(label), "\" does not compile: ", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint BuildProgram(std::string_view label, std::string_view vertexSource,
                    std::string_view fragmentSource) {
  const GLuint vs = Compile(label, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = vs ? Compile(label, GL_FRAGMENT_SHADER, fragmentSource) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Bindings take effect at the next link, so they must come before it.
  glBindAttribLocation(program, kAttribPosition, "aPosition");
  glBindAttribLocation(program, kAttribNormal, "aNormal");
  glBindAttribLocation(program, kAttribUv, "aUv");
  glBindAttribLocation(program, kAttribColor, "aColor");
  glLinkProgram(program);
  // Attached shaders are only marked here; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
    LogError("Desktop renderer: the shader \"", std::string(label), "\" does not link: ", log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace rw::desktop
