#pragma once
// Draws the world from the head camera: the renderers' meshes with their materials (opaque
// first, then everything transparent from far to near), sprites, text labels, particles as
// camera-facing squares, and the gloves at the hand anchors.

#include <epoxy/gl.h>

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "font_atlas.h"
#include "gl_math.h"
#include "lit_programs.h"
#include "mesh_library.h"
#include "shaders.h"
#include "texture_cache.h"
#include "vertex_stream.h"

namespace rw {
class MediaSystem;
class Renderer;
class Transform;
class Material;
class SpriteRenderer;
class TextLabel;
class ParticleSystem;
}  // namespace rw

namespace rw::desktop {

class VideoDecoders;
class CameraPictures;

struct CameraView {
  Vector3 eye;
  Quaternion rotation;
  float verticalFovDegrees = 90;
  int width = 1, height = 1;
  float nearZ = 0.03f, farZ = 500;
  // A headset's eye: the edges' tangents (left and down negative) instead of the vertical field
  // of view and the aspect.
  bool asymmetric = false;
  float tanLeft = -1, tanRight = 1, tanUp = 1, tanDown = -1;
  // Layers drawn (bit n: objects on layer n) and the colour behind everything.
  uint32_t cullingMask = 0xffffffffu;
  Color background{0.16f, 0.18f, 0.22f, 1};

  Mat4 view, projection, viewProjection;
  void Update();
};

// What the active hand is on, for the cursor's colour and the highlight.
struct HandFocus {
  // In the order of DesktopBackend::HandAim.
  enum class Kind : uint8_t { Nothing, InReach, TooFar, Touching, Holding };
  Kind kind = Kind::Nothing;
  bool hasPoint = false;  // where the cursor's ray meets the scene (InReach, TooFar)
  Vector3 point;
};

// One glove, in world space.
struct GloveDraw {
  bool visible = false;
  bool left = false;
  bool active = false;
  bool pointerOnly = false;  // the scene draws this hand itself: only the pointer is added
  // Drawn see-through (after everything else), so what the hand aims at stays in sight.
  bool translucent = false;
  Color pointerColor{0.3f, 0.95f, 1, 1};
  Vector3 position;
  Quaternion rotation;
  Vector3 pointer;  // the fingertip pointer, world space
  float grip = 0, trigger = 0;
  bool thumbDown = false;
};

class SceneRenderer {
 public:
  SceneRenderer(VideoDecoders& videos, const CameraPictures& cameras);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Builds the programs and shapes and bakes the font; false with `error` when a program fails.
  bool Init(const std::string& fontPath, std::string& error);

  // Draws what the camera's culling mask selects into the bound framebuffer (already sized to
  // the view); the gloves (may be none) belong to the player's view only.
  void Draw(MediaSystem& media, const CameraView& camera, const GloveDraw* gloves, int gloveCount);

  // Over the picture just drawn (same camera): the renderers brightened (what the hand can take
  // or press), and a dot at a world point seen through everything (where a reach would land).
  void DrawHighlights(std::span<Renderer* const> renderers, const Color& glow);
  void DrawMarker(Vector3 point, float size, const Color& color);

  const FontAtlas& font() const { return font_; }
  MeshLibrary& meshes() { return *meshes_; }
  // Keeps GPU copies of meshes and textures whose assets are gone from piling up.
  void Collect();

 private:
  struct UnlitUniforms {
    GLint mvp, tex, texMode, tint;
  };
  struct MaterialInfo {
    std::weak_ptr<Material> material;
    bool unlit = false;
  };
  struct LabelMesh {
    uint32_t version = 0;
    float fontSize = 0, width = 0;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    GLuint vao = 0, vbo = 0;
    GLsizei vertexCount = 0;
    uint32_t seenSweep = 0;
  };
  enum class ItemKind : uint8_t { Mesh, Sprite, Label, Particles };
  struct Transparent {
    ItemKind kind;
    int sortingOrder;
    float distance;
    const void* item;
    const GpuMesh* mesh;
    GLuint texture;
    bool unlit;
    Vector3 centre;  // meshes: the bounding sphere in the world
    float radius;
  };

  // Lights chosen for one mesh, grouped by kind as the lit program's arrays hold them:
  // directional, then point, then spot; indices into the pass's scene lights.
  struct LightSet {
    int count = 0;
    uint8_t directional = 0, point = 0, spot = 0;
    int index[shaders::kMaxLights] = {};
  };

  void SetupLights(MediaSystem& media);
  // Makes the variant for this material and these lights (none for unlit) current, with this
  // pass's camera and the lights uploaded if the program does not hold them yet.
  void UseLit(bool textured, bool unlit, const LightSet& lights, bool perVertex = false);
  // Whether a mesh is lit at its vertices, and the mesh to draw then. Boxes and planes that are
  // not small are: their pixels are most of the picture, and the light varies slowly across them, so
  // lighting a copy divided into cells (a third of the nearest point light's distance, within
  // kMinCell..kMaxCell; undivided under directional light alone) at its vertices looks the same
  // at a fraction of the cost. A point light nearer than kNearLight to the surface or any spot
  // light (its edge would fall between vertices) keeps them lit per pixel.
  static constexpr float kVertexLitRadius = 0.6f;  // metres, bounding sphere
  static constexpr float kNearLight = 1.2f;
  static constexpr float kMinCell = 0.3f, kMaxCell = 2.0f;
  bool LitAtVertices(const Renderer& renderer, float radius, const LightSet& lights,
                     const GpuMesh*& mesh);
  // Opaque built-in closed shapes (box, sphere, cylinder, capsule) seen from outside have their
  // back faces culled: they are hidden, yet each would be rasterised and, drawn before the front
  // face, shaded. Planes, quads and generated meshes keep both sides.
  void CullBackFacesOf(const Renderer& renderer, const GpuMesh& mesh);
  void SetCulling(GLenum frontFace);  // 0: off
  GLenum culling_ = 0;
  void DrawLit(const GpuMesh& mesh, const Mat4& model, const Mat3& normals, const Color& color,
               GLuint texture);
  bool IsUnlit(const std::shared_ptr<Material>& material);
  void DrawSprite(const SpriteRenderer& sprite);
  void DrawLabel(const TextLabel& label);
  void DrawParticles(const ParticleSystem& particles);
  void DrawGlove(const GloveDraw& glove);
  void UseUnlit(const Mat4& mvp, GLuint texture, int mode, const Color& tint);

  VideoDecoders& videos_;
  const CameraPictures& cameras_;
  std::unique_ptr<MeshLibrary> meshes_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<VertexStream> stream_;
  FontAtlas font_;
  LitPrograms lit_;
  LitProgram* litInUse_ = nullptr;
  GLuint unlitProgram_ = 0;
  UnlitUniforms unlitU_{};
  GLuint particleTexture_ = 0;

  // An opaque mesh waiting to be drawn, nearest first: what is hidden behind it then fails the
  // depth test before any lighting is done for it.
  struct Opaque {
    float distance;
    const Renderer* renderer;
    const GpuMesh* mesh;
    GLuint texture;
    bool unlit;
    Vector3 centre;  // the mesh's bounding sphere in the world
    float radius;
  };
  // Whether a mesh's bounds, placed by its transform, can be inside the camera's view; gives
  // the bounding sphere.
  bool InView(const GpuMesh& mesh, const Transform& t, Vector3& centre, float& radius) const;
  // The lights a mesh is given: every directional light and the point and spot lights whose
  // range reaches its bounding sphere, at most kMaxLights (directional ones first). Each light
  // costs every pixel the mesh covers, so a light that cannot reach it is left out.
  void ChooseLightsNear(Vector3 centre, float radius, LightSet& out) const;
  void ChooseAllLights(LightSet& out) const;
  void AddLightsOfKind(uint8_t kind, const Vector3* centre, float radius, LightSet& out,
                       uint8_t& kindCount) const;

  const CameraView* camera_ = nullptr;
  std::vector<Opaque> opaque_;
  std::vector<Transparent> transparent_;
  struct Plane {
    Vector3 normal;  // unit length, pointing into the view
    float offset = 0;
  };
  Plane frustum_[6];  // inside where dot(normal, p) + offset >= 0
  std::unordered_map<const Material*, MaterialInfo> materials_;
  std::unordered_map<uint64_t, LabelMesh> labels_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<float> labelVertices_;
  uint32_t sweep_ = 0;  // counts passes (Draw calls); a program holds one pass's camera

  // Every light of the scene (up to kMaxSceneLights) in the form the lit program takes
  // (shaders.h), with its kind and reach for choosing.
  static constexpr int kMaxSceneLights = 64;
  struct SceneLight {
    uint8_t kind;  // 0 directional, 1 point, 2 spot
    Vector3 position;
    float range;
    float pos[4], dir[4], color[4];
  };
  int sceneLightCount_ = 0;
  SceneLight sceneLights_[kMaxSceneLights] = {};
  LightSet allLights_;
  // Staging for one upload of a set's uniforms.
  float lightPos_[4 * shaders::kMaxLights] = {};
  float lightDir_[4 * shaders::kMaxLights] = {};
  float lightColor_[4 * shaders::kMaxLights] = {};
};

}  // namespace rw::desktop
