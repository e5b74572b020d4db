#include "post_process.h"

#include <algorithm>
#include <mutex>

#include "gl_program.h"
#include "platform/backends/desktop.h"
#include "platform/core/log.h"
#include "platform/media/material.h"
#include "shaders.h"

namespace rw {

namespace {
struct ShaderRegistry {
  std::mutex lock;
  std::unordered_map<std::string, std::string> sources;
};
ShaderRegistry& Registry() {
  static ShaderRegistry r;
  return r;
}
}  // namespace

void RegisterImageEffectShader(std::string shaderName, std::string fragmentSource) {
  ShaderRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.sources[std::move(shaderName)] = std::move(fragmentSource);
}

namespace desktop {

namespace {
// Handles given to image effects: 1 and 2 name the two images; 0 is no image.
constexpr uint64_t kHandleBase = 1;
}  // namespace

PostProcess::~PostProcess() {
  for (Target& t : targets_) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  }
  for (auto& [name, p] : programs_)
    if (p.id) glDeleteProgram(p.id);
  if (copy_.id) glDeleteProgram(copy_.id);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool PostProcess::Init(std::string& error) {
  copy_.id = BuildProgram("copy", shaders::kFullViewVertex, shaders::kCopyFragment);
  if (!copy_.id) {
    error = "the image copy shader does not build on this OpenGL driver (see the log)";
    return false;
  }
  copy_.mainTex = glGetUniformLocation(copy_.id, "_MainTex");
  copy_.color = glGetUniformLocation(copy_.id, "_Color");
  glGenVertexArrays(1, &emptyVao_);
  effects_.reserve(8);
  return true;
}

void PostProcess::Allocate(Target& t, bool withDepth) {
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    if (withDepth) glGenRenderbuffers(1, &t.depth);
  }
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogError("Desktop renderer: the offscreen image is incomplete on this driver");
}

void PostProcess::BeginScene(int width, int height) {
  if (width != width_ || height != height_ || !targets_[0].fbo) {
    width_ = width;
    height_ = height;
    Allocate(targets_[0], true);
    Allocate(targets_[1], false);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targets_[0].fbo);
  glViewport(0, 0, width_, height_);
}

RenderImage PostProcess::ImageOf(int target) const {
  return {width_, height_, kHandleBase + static_cast<uint64_t>(target)};
}

PostProcess::Target* PostProcess::TargetOf(uint64_t handle) {
  if (handle < kHandleBase || handle >= kHandleBase + 2) return nullptr;
  return &targets_[handle - kHandleBase];
}

void PostProcess::Finish(SceneObject* camera) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  int current = 0;
  effects_.clear();
  if (camera) camera->GetComponents<ImageEffect>(effects_);
  for (ImageEffect* effect : effects_) {
    if (!effect->isActiveAndEnabled()) continue;
    RenderImage source = ImageOf(current);
    RenderImage destination = ImageOf(1 - current);
    effect->OnRenderImage(source, destination);
    current = 1 - current;
  }
  final_ = current;
  glBindFramebuffer(GL_FRAMEBUFFER, targets_[final_].fbo);
  glViewport(0, 0, width_, height_);
}

void PostProcess::Present() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_[final_].fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool PostProcess::Capture(int& width, int& height, std::vector<uint8_t>& rgba) {
  if (!targets_[final_].fbo || width_ <= 0 || height_ <= 0) return false;
  width = width_;
  height = height_;
  const size_t row = static_cast<size_t>(width_) * 4;
  rgba.resize(row * static_cast<size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_[final_].fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // OpenGL's rows run bottom to top.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
  return true;
}

const PostProcess::Program& PostProcess::ProgramFor(const Material* material) {
  if (!material || material->shader().empty()) return copy_;
  auto it = programs_.find(material->shader());
  if (it == programs_.end()) {
    Program p;
    std::string source;
    {
      ShaderRegistry& r = Registry();
      std::lock_guard<std::mutex> guard(r.lock);
      const auto found = r.sources.find(material->shader());
      if (found != r.sources.end()) source = found->second;
    }
    if (!source.empty()) p.id = BuildProgram(material->shader(), shaders::kFullViewVertex, source);
    if (!p.id && !source.empty())
      LogError("Image effects: the shader \"", material->shader(), "\" is drawn as a copy");
    if (p.id) {
      p.mainTex = glGetUniformLocation(p.id, "_MainTex");
      p.color = glGetUniformLocation(p.id, "_Color");
    }
    it = programs_.emplace(material->shader(), std::move(p)).first;
  }
  Program& p = it->second;
  if (!p.id) return copy_;
  // Locations of parameters seen for the first time are looked up once.
  for (const Material::Parameter& param : material->parameters()) {
    bool known = false;
    for (const auto& [id, loc] : p.parameters)
      known = known || id == param.id;
    if (!known)
      p.parameters.emplace_back(param.id,
                                glGetUniformLocation(p.id, ShaderProperty::Name(param.id).c_str()));
  }
  return p;
}

void PostProcess::Draw(GLuint sourceTexture, const Program& program, const Material* material) {
  glUseProgram(program.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sourceTexture);
  glUniform1i(program.mainTex, 0);
  const Color c = material ? material->color : Color::white();
  glUniform4f(program.color, c.r, c.g, c.b, c.a);
  if (material && &program != &copy_)
    for (const Material::Parameter& param : material->parameters())
      for (const auto& [id, loc] : program.parameters)
        if (id == param.id && loc >= 0) {
          if (param.isVector)
            glUniform4f(loc, param.value.x, param.value.y, param.value.z, param.value.w);
          else
            glUniform1f(loc, param.value.x);
        }
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void PostProcess::Blit(const RenderImage& source, RenderImage& destination,
                       const Material* material) {
  Target* from = TargetOf(source.handle);
  Target* to = TargetOf(destination.handle);
  if (!from || !to || from == to) return;
  glBindFramebuffer(GL_FRAMEBUFFER, to->fbo);
  glViewport(0, 0, width_, height_);
  Draw(from->color, ProgramFor(material), material);
}

}  // namespace desktop
}  // namespace rw
