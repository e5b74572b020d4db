/*
 * Keeps offscreen images for each camera and passes the picture between them through the camera's
 * image effects. For a frame, BeginScene binds the scene image and Finish runs the effects and
 * records which image holds the result; Publish, Present, CopyTo and Capture then read that image.
 * Effects see images only as numeric handles, which Blit turns back into GL objects before drawing
 * with a material's shader. Shader sources sit in a process-wide registry behind a lock, while the
 * compiled programs belong to each PostProcess. All but the registration functions need the GL
 * context current.
 */
#include "post_process.h"

#include <algorithm>
#include <mutex>

#include "built_in_effects.h"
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
// The registry is built on first use, so shaders can be registered even while other static objects
// are being initialised.
ShaderRegistry& Registry() {
  static ShaderRegistry r;
  return r;
}
}  // namespace

// Replaces a source already held under this name. ProgramFor reads the registry only at a shader's
// first use, so a source has to be registered before then to take effect.
void RegisterImageEffectShader(std::string shaderName, std::string fragmentSource) {
  ShaderRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.sources[std::move(shaderName)] = std::move(fragmentSource);
}

// Keeps the source already held under this name, so a replacement registered earlier wins over a
// default that arrives later.
void RegisterImageEffectShaderIfAbsent(std::string shaderName, std::string fragmentSource) {
  ShaderRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.sources.try_emplace(std::move(shaderName), std::move(fragmentSource));
}

namespace desktop {

namespace {
// Handles given to image effects: chain * 2 + image + 1; 0 is no image.
constexpr uint64_t kHandleBase = 1;
}  // namespace

// The copy program is not in programs_, so it is deleted separately. Release skips names that are
// 0, so chains that never allocated anything cost nothing here.
PostProcess::~PostProcess() {
  for (Chain& c : chains_) {
    for (Target& t : c.images) Release(t);
    Release(c.published);
  }
  for (auto& [name, p] : programs_)
    if (p.id) glDeleteProgram(p.id);
  if (copy_.id) glDeleteProgram(copy_.id);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool PostProcess::Init(std::string& error) {
  RegisterBuiltInImageEffectShaders();
  copy_.id = BuildProgram("copy", shaders::kFullViewVertex, shaders::kCopyFragment);
  if (!copy_.id) {
    error = "the image copy shader does not build on this OpenGL driver (see the log)";
    return false;
  }
  copy_.mainTex = glGetUniformLocation(copy_.id, "_MainTex");
  copy_.color = glGetUniformLocation(copy_.id, "_Color");
  glGenVertexArrays(1, &emptyVao_);
  effects_.reserve(8);
  chains_.reserve(8);
  // This must be the first chain added, because kView is index 0 and NewChain hands out slots from
  // 1 up.
  chains_.emplace_back().used = true;  // the view's
  return true;
}

// Reuses the first freed slot before growing the list. A chain's number is its index, so slots are
// never removed. Growing may move the chains in memory, so a Chain reference must not be kept
// across this call.
int PostProcess::NewChain() {
  for (size_t i = 1; i < chains_.size(); ++i)
    if (!chains_[i].used) {
      chains_[i].used = true;
      return static_cast<int>(i);
    }
  chains_.emplace_back().used = true;
  return static_cast<int>(chains_.size() - 1);
}

// Ignores the view's chain and numbers out of range. Resetting the slot marks it unused, so
// ChainOf turns down the chain's old handles until the slot is given out again.
void PostProcess::FreeChain(int chain) {
  if (chain <= kView || chain >= static_cast<int>(chains_.size())) return;
  Chain& c = chains_[static_cast<size_t>(chain)];
  for (Target& t : c.images) Release(t);
  Release(c.published);
  c = Chain{};
}

// Resets the names to 0 after deletion, so a second call does nothing and Allocate would create
// new objects.
void PostProcess::Release(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

// Creates the GL objects only the first time; later calls give the same names new storage at the
// new size. A target must therefore get the same withDepth on every call, since the depth buffer
// is generated only together with the framebuffer. It leaves the target's framebuffer bound.
void PostProcess::Allocate(Target& t, int width, int height, bool withDepth) {
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    if (withDepth) glGenRenderbuffers(1, &t.depth);
  }
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogError("Desktop renderer: the offscreen image is incomplete on this driver");
}

void PostProcess::BeginScene(int chain, int width, int height) {
  Chain& c = chains_[static_cast<size_t>(chain)];
  // Storage is rebuilt only when the size changes or on first use, so calling this each frame at a
  // steady size just binds the scene image.
  if (width != c.width || height != c.height || !c.images[0].fbo) {
    c.width = width;
    c.height = height;
    // Only the first image gets depth, since the scene is drawn there; effects merely cover the
    // second one with a full-view pass.
    Allocate(c.images[0], width, height, true);
    Allocate(c.images[1], width, height, false);
    if (chain != kView) {
      Allocate(c.published, width, height, false);
      // A screen seen from afar samples the picture small: mipmaps keep its lines from
      // shimmering.
      glBindTexture(GL_TEXTURE_2D, c.published.color);
      // A mipmapping filter needs every level to exist, or the texture counts as incomplete.
      // Allocate puts the filter back to GL_LINEAR, so this is repeated after each resize.
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, c.images[0].fbo);
  glViewport(0, 0, width, height);
}

// Chain 2, image 1 becomes 1 + 2 * 2 + 1 = 6. ChainOf undoes it: (6 - 1) / 2 = 2 and (6 - 1) % 2 =
// 1.
RenderImage PostProcess::ImageOf(int chain, const Chain& c, int image) {
  return {c.width, c.height, kHandleBase + static_cast<uint64_t>(chain) * 2 +
                                 static_cast<uint64_t>(image)};
}

// Returns null for handle 0, an unused chain or an image not yet allocated. In the last case
// target has already been set, so callers must test the result and not target.
PostProcess::Chain* PostProcess::ChainOf(uint64_t handle, Target*& target) {
  if (handle < kHandleBase) return nullptr;
  const uint64_t index = (handle - kHandleBase) / 2;
  if (index >= chains_.size() || !chains_[index].used) return nullptr;
  Chain& c = chains_[index];
  target = &c.images[(handle - kHandleBase) % 2];
  return target->fbo ? &c : nullptr;
}

// Uses effects_ as a scratch list, as Finish does, and clears it first so that nothing from the
// previous camera counts.
bool PostProcess::HasImageEffects(SceneObject* camera) {
  if (!camera) return false;
  effects_.clear();
  camera->GetComponents<ImageEffect>(effects_);
  for (ImageEffect* effect : effects_)
    if (effect->isActiveAndEnabled()) return true;
  return false;
}

// Depth testing and blending go off first because the effects' full-view passes must replace every
// pixel, and Blit does not set either itself.
void PostProcess::Finish(int chain, SceneObject* camera) {
  Chain& c = chains_[static_cast<size_t>(chain)];
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  int current = 0;
  effects_.clear();
  if (camera) camera->GetComponents<ImageEffect>(effects_);
  for (ImageEffect* effect : effects_) {
    if (!effect->isActiveAndEnabled()) continue;
    RenderImage source = ImageOf(chain, c, current);
    RenderImage destination = ImageOf(chain, c, 1 - current);
    effect->OnRenderImage(source, destination);
    // The images swap roles whether or not the effect drew, so each effect has to fill its
    // destination. Two enabled effects go 0 to 1 to 0 and leave the result in image 0; with none,
    // the scene image is the result.
    current = 1 - current;
  }
  c.final = current;
  glBindFramebuffer(GL_FRAMEBUFFER, c.images[c.final].fbo);
  glViewport(0, 0, c.width, c.height);
}

// Call it after Finish, which sets the image read here. It also returns 0 for a chain that
// BeginScene has not yet sized.
GLuint PostProcess::Publish(int chain) {
  if (chain <= kView) return 0;
  Chain& c = chains_[static_cast<size_t>(chain)];
  if (!c.published.fbo) return 0;
  // Flipped on the way, so the texture's first row is the picture's top, as for pixel textures
  // and video frames: every material shows it the same way up.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, c.images[c.final].fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.published.fbo);
  // The destination's top and bottom are swapped, which mirrors the rows: at height 480, source
  // row 0 lands in row 479.
  glBlitFramebuffer(0, 0, c.width, c.height, 0, c.height, c.width, 0, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, c.published.color);
  // The blit writes only the base level, so the smaller levels must be rebuilt or distant screens
  // would show an older picture.
  glGenerateMipmap(GL_TEXTURE_2D);
  return c.published.color;
}

GLuint PostProcess::Published(int chain) const {
  if (chain <= kView || chain >= static_cast<int>(chains_.size())) return 0;
  return chains_[static_cast<size_t>(chain)].published.color;
}

void PostProcess::Present() {
  const Chain& c = chains_[kView];
  glBindFramebuffer(GL_READ_FRAMEBUFFER, c.images[c.final].fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, c.width, c.height, 0, 0, c.width, c.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void PostProcess::CopyTo(int chain, GLuint framebuffer, int width, int height) {
  if (chain < 0 || chain >= static_cast<int>(chains_.size())) return;
  const Chain& c = chains_[static_cast<size_t>(chain)];
  if (!c.images[c.final].fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, c.images[c.final].fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // An equal size copies pixel for pixel; any other size is filtered. The picture is stretched to
  // the target without keeping its proportions.
  glBlitFramebuffer(0, 0, c.width, c.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    c.width == width && c.height == height ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns false, leaving the outputs untouched, when the chain is out of range or has no image
// yet. Reading pixels back makes the CPU wait for the GPU to finish.
bool PostProcess::Capture(int chain, int& width, int& height, std::vector<uint8_t>& rgba) {
  if (chain < 0 || chain >= static_cast<int>(chains_.size())) return false;
  const Chain& c = chains_[static_cast<size_t>(chain)];
  if (!c.images[c.final].fbo || c.width <= 0 || c.height <= 0) return false;
  width = c.width;
  height = c.height;
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * static_cast<size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, c.images[c.final].fbo);
  // Rows are packed without padding, so each starts at a multiple of row, as the swap below
  // assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // OpenGL's rows run bottom to top.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  return true;
}

// Returns copy_ itself when there is no material, no shader name or no working program; Draw
// recognises the plain copy by that address. References into programs_ stay valid as it grows,
// because unordered_map does not move its elements.
const PostProcess::Program& PostProcess::ProgramFor(const Material* material) {
  if (!material || material->shader().empty()) return copy_;
  auto it = programs_.find(material->shader());
  if (it == programs_.end()) {
    Program p;
    std::string source;
    {
      // The source is copied out under the lock and compiled after it is released, so registering
      // threads do not wait for the driver.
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
    // Failures are stored too, with id 0, so a missing or broken shader is tried and logged once,
    // not every frame.
    it = programs_.emplace(material->shader(), std::move(p)).first;
  }
  Program& p = it->second;
  if (!p.id) return copy_;
  // Locations of parameters seen for the first time are looked up once.
  for (const Material::Parameter& param : material->parameters()) {
    bool known = false;
    for (const auto& [id, loc] : p.parameters)
      known = known || id == param.id;
    // A location of -1 is stored as well, so a parameter the shader does not use is not looked up
    // again; Draw skips it.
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
  // The copy program has no parameter list; it takes only the texture and the tint.
  if (material && &program != &copy_)
    for (const Material::Parameter& param : material->parameters())
      for (const auto& [id, loc] : program.parameters)
        if (id == param.id && loc >= 0) {
          if (param.isVector)
            glUniform4f(loc, param.value.x, param.value.y, param.value.z, param.value.w);
          else
            glUniform1f(loc, param.value.x);
        }
  // No vertex data is supplied, so the vertex shader has to make the triangle's three corners
  // itself. Core profiles still demand a bound vertex array, hence the empty one.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void PostProcess::Blit(const RenderImage& source, RenderImage& destination,
                       const Material* material) {
  Target* from = nullptr;
  Target* to = nullptr;
  const Chain* fromChain = ChainOf(source.handle, from);
  const Chain* toChain = ChainOf(destination.handle, to);
  // Drawing into the image being sampled has undefined results in OpenGL, so equal source and
  // destination are refused, as are handles that lead nowhere. The destination is then left as it
  // was.
  if (!fromChain || !toChain || from == to) return;
  glBindFramebuffer(GL_FRAMEBUFFER, to->fbo);
  glViewport(0, 0, toChain->width, toChain->height);
  Draw(from->color, ProgramFor(material), material);
}

}  // namespace desktop
}  // namespace rw
