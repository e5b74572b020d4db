#pragma once
// The camera's image effects: the scene is drawn into an offscreen image, each enabled image
// effect on the camera's object redraws the image so far into the other of two images, and the
// last one is copied to the window. Materials given to Blit draw through a registered
// post-process shader of their shader's name, or as a tinted copy.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/media/image_effect.h"

namespace rw {
class SceneObject;
}

namespace rw::desktop {

class PostProcess final : public ImageEffectBackend {
 public:
  PostProcess() = default;
  ~PostProcess() override;
  PostProcess(const PostProcess&) = delete;
  PostProcess& operator=(const PostProcess&) = delete;

  bool Init(std::string& error);

  // Makes both images the view's size and binds the scene image (with its depth buffer).
  void BeginScene(int width, int height);
  // Runs the enabled image effects of `camera` (may be null); the resulting image stays bound,
  // so the overlay draws onto it.
  void Finish(SceneObject* camera);
  // Copies the finished image to the window's framebuffer.
  void Present();
  // The finished image, RGBA rows top to bottom.
  bool Capture(int& width, int& height, std::vector<uint8_t>& rgba);

  bool SupportsImageEffects() const override { return true; }
  void Blit(const RenderImage& source, RenderImage& destination, const Material* material) override;

 private:
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
  };
  struct Program {
    GLuint id = 0;
    GLint mainTex = -1, color = -1;
    std::vector<std::pair<int, GLint>> parameters;  // shader property id -> location
  };
  void Allocate(Target& t, bool withDepth);
  void Draw(GLuint sourceTexture, const Program& program, const Material* material);
  const Program& ProgramFor(const Material* material);
  Target* TargetOf(uint64_t handle);
  RenderImage ImageOf(int target) const;

  Target targets_[2];
  int width_ = 0, height_ = 0;
  int final_ = 0;  // the target holding the finished image
  GLuint emptyVao_ = 0;
  Program copy_;
  std::unordered_map<std::string, Program> programs_;  // by material shader name
  std::vector<ImageEffect*> effects_;
};

}  // namespace rw::desktop
