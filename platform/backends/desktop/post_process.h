#pragma once
// Images and image effects. Every camera drawn (the player's view, chain 0, and each camera that
// draws into a texture) has a chain: the scene is drawn into the chain's first image, each
// enabled image effect on the camera's object redraws the image so far into the other of its two
// images, and the last one is the finished picture: copied to the window for the player's view,
// published into the camera's texture (rows flipped to top-first, as pixel textures are) for the
// others. Materials given to Blit draw through a registered post-process shader of their
// shader's name, or as a tinted copy.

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
  static constexpr int kView = 0;  // the player's view

  PostProcess() = default;
  ~PostProcess() override;
  PostProcess(const PostProcess&) = delete;
  PostProcess& operator=(const PostProcess&) = delete;

  bool Init(std::string& error);

  // A chain for a camera that draws into a texture, and its release (its GL objects go).
  int NewChain();
  void FreeChain(int chain);

  // Whether `camera` (may be null) has an enabled image effect: without one a chain would only
  // copy the scene's image.
  bool HasImageEffects(SceneObject* camera);

  // Makes the chain's images `width` x `height` and binds its scene image (with depth).
  void BeginScene(int chain, int width, int height);
  // Runs the enabled image effects of `camera` (may be null) on the chain; the resulting image
  // stays bound, so the overlay draws onto it.
  void Finish(int chain, SceneObject* camera);
  // Copies the chain's finished picture into its published texture and returns that (0 for the
  // view's chain).
  GLuint Publish(int chain);
  GLuint Published(int chain) const;
  // Copies the view's finished image to the window's framebuffer.
  void Present();
  // Copies a chain's finished image into another framebuffer (0: the window's) of the given
  // size, scaled to fill it.
  void CopyTo(int chain, GLuint framebuffer, int width, int height);
  // A chain's finished image, RGBA rows top to bottom.
  bool Capture(int chain, int& width, int& height, std::vector<uint8_t>& rgba);

  bool SupportsImageEffects() const override { return true; }
  void Blit(const RenderImage& source, RenderImage& destination, const Material* material) override;

 private:
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
  };
  struct Chain {
    bool used = false;
    Target images[2];
    Target published;
    int width = 0, height = 0;
    int final = 0;  // the image holding the finished picture
  };
  struct Program {
    GLuint id = 0;
    GLint mainTex = -1, color = -1;
    std::vector<std::pair<int, GLint>> parameters;  // shader property id -> location
  };
  void Allocate(Target& t, int width, int height, bool withDepth);
  static void Release(Target& t);
  void Draw(GLuint sourceTexture, const Program& program, const Material* material);
  const Program& ProgramFor(const Material* material);
  Chain* ChainOf(uint64_t handle, Target*& target);
  static RenderImage ImageOf(int chain, const Chain& c, int image);

  std::vector<Chain> chains_;
  GLuint emptyVao_ = 0;
  Program copy_;
  std::unordered_map<std::string, Program> programs_;  // by material shader name
  std::vector<ImageEffect*> effects_;
};

}  // namespace rw::desktop
