/*
 * Renders a camera pass with OpenGL. Draw sets the pass state, gathers lights, culls renderers
 * against the view's planes and splits them into an opaque list, drawn near to far, and a
 * transparent one, drawn by sorting order and then far to near. Meshes and gloves go through
 * UseLit, then DrawLit; sprites, labels and particles go through UseUnlit. The counter sweep_
 * tells which programs already hold this pass's camera and lights. litInUse_ and culling_ mirror
 * GL state, so they must be reset once other code may have changed it. DrawHighlights and
 * DrawMarker reuse the last Draw's camera.
 */
#include "scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "gl_program.h"
#include "platform/media/media_system.h"
#include "platform/media/particles.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "shaders.h"
#include "video_decoders.h"

namespace rw::desktop {

namespace {

constexpr float kAmbient = 0.32f;
constexpr int kParticleTextureSize = 32;

// Index in the high half, generation in the low: index 3, generation 2 gives 0x0000000300000002.
// An object that takes over an old index under a new generation therefore never finds its
// predecessor's cached label.
uint64_t Key(const Object& o) {
  return (static_cast<uint64_t>(o.refIndex()) << 32) | o.refGeneration();
}

Mat4 ModelOf(const Transform& t) {
  return Mat4::TRS(t.position(), t.rotation(), t.lossyScale());
}

}  // namespace

// Must run after any change to the fields above it: Draw takes its transforms and culling planes
// from viewProjection alone. The size is raised to at least 1 so that a minimised window cannot
// cause a division by zero.
void CameraView::Update() {
  view = Mat4::View(eye, rotation);
  const float aspect =
      static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  projection = asymmetric ? Mat4::Frustum(tanLeft, tanRight, tanUp, tanDown, nearZ, farZ)
                          : Mat4::Perspective(verticalFovDegrees, aspect, nearZ, farZ);
  viewProjection = projection * view;
}

SceneRenderer::SceneRenderer(VideoDecoders& videos, const CameraPictures& cameras)
    : videos_(videos), cameras_(cameras) {}

// Needs the GL context still current, both for the deletes here and for the GL objects held by
// members, which are destroyed after this body. The vertex buffers hang on the label entries, not
// on an owning type, hence the loop.
SceneRenderer::~SceneRenderer() {
  for (auto& [key, l] : labels_) {
    glDeleteBuffers(1, &l.vbo);
    glDeleteVertexArrays(1, &l.vao);
  }
  if (particleTexture_) glDeleteTextures(1, &particleTexture_);
  if (unlitProgram_) glDeleteProgram(unlitProgram_);
}

// Needs a current GL context. The library, cache and stream come into being only after both sets
// of shaders have built, so after a false return meshes() and Collect() have nothing to work on.
bool SceneRenderer::Init(const std::string& fontPath, std::string& error) {
  if (!lit_.Init(error)) return false;
  unlitProgram_ = BuildProgram("unlit", shaders::kUnlitVertex, shaders::kUnlitFragment);
  if (!unlitProgram_) {
    error = "the renderer's shaders do not build on this OpenGL driver (see the log)";
    return false;
  }
  unlitU_ = {glGetUniformLocation(unlitProgram_, "uMvp"),
             glGetUniformLocation(unlitProgram_, "uTex"),
             glGetUniformLocation(unlitProgram_, "uTexMode"),
             glGetUniformLocation(unlitProgram_, "uTint")};
  meshes_ = std::make_unique<MeshLibrary>();
  textures_ = std::make_unique<TextureCache>(videos_, cameras_);
  stream_ = std::make_unique<VertexStream>();
  // The result is not an error: with no font loaded, Draw leaves text labels out and the rest of
  // the scene still shows.
  font_.Load(fontPath);

  // Particles are soft round dots.
  std::vector<uint8_t> dot(kParticleTextureSize * kParticleTextureSize * 4);
  for (int y = 0; y < kParticleTextureSize; ++y)
    for (int x = 0; x < kParticleTextureSize; ++x) {
      // Pixel centres mapped to -1..1: x = 0 gives 0.5 / 32 * 2 - 1 = -0.969. The corners lie
      // further than 1 from the middle, so their alpha clamps to zero and the square's outline
      // never shows.
      const float dx = (static_cast<float>(x) + 0.5f) / kParticleTextureSize * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kParticleTextureSize * 2 - 1;
      const float a = math::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &dot[static_cast<size_t>((y * kParticleTextureSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(255 * math::SmoothStep(0, 1, a * 1.6f)));
    }
  UploadRgba(particleTexture_, kParticleTextureSize, kParticleTextureSize, dot.data(), true);
  transparent_.reserve(256);
  opaque_.reserve(512);
  return true;
}

void SceneRenderer::Collect() {
  meshes_->Collect();
  textures_->Collect();
}

// Decides from the shader's name and remembers the answer, so the string search runs once per
// material. The map is keyed by address, and a new material may land where a freed one stood; the
// weak pointer then no longer matches and the entry is worked out again.
bool SceneRenderer::IsUnlit(const std::shared_ptr<Material>& material) {
  if (!material) return false;
  MaterialInfo& info = materials_[material.get()];
  if (info.material.lock() != material) {
    info.material = material;
    const std::string& s = material->shader();
    info.unlit = s.find("Unlit") != std::string::npos || s.find("unlit") != std::string::npos ||
                 s.find("UI/") == 0;
  }
  return info.unlit;
}

// Rebuilds the pass's light table, so it must run before any ChooseLightsNear or UseLit of the
// pass: the light sets hold indices into this table. Lit lights beyond kMaxSceneLights are ignored
// in the order the registry lists them.
void SceneRenderer::SetupLights(MediaSystem& media) {
  sceneLightCount_ = 0;
  media.lights().ForEach([&](Light& light) {
    if (!light.lit() || sceneLightCount_ >= kMaxSceneLights) return;
    const Transform& t = light.transform();
    const Vector3 p = t.position(), d = t.forward().normalized();
    SceneLight& l = sceneLights_[sceneLightCount_++];
    l = SceneLight{};
    l.kind = light.type == LightType::Directional ? 0 : (light.type == LightType::Point ? 1 : 2);
    l.position = p;
    l.range = std::max(light.range, 0.01f);
    l.pos[0] = p.x, l.pos[1] = p.y, l.pos[2] = p.z;
    if (l.kind == 0) {
      // Directional lights store the direction towards the light; the other kinds, below, store
      // the direction the light travels.
      l.dir[0] = -d.x, l.dir[1] = -d.y, l.dir[2] = -d.z;
    } else {
      l.dir[0] = d.x, l.dir[1] = d.y, l.dir[2] = d.z;
      // The cone's edge, and where inside it the light reaches full strength.
      const float edge = std::cos(math::Clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad);
      l.dir[3] = edge;
      // With a spot angle of 60 degrees the edge is cos 30 = 0.866, and full strength starts at
      // 0.866 + 0.134 * 0.2 = 0.893. Larger cosines lie nearer the axis.
      l.pos[3] = edge + (1 - edge) * 0.2f;
    }
    l.color[0] = light.color.r * light.intensity;
    l.color[1] = light.color.g * light.intensity;
    l.color[2] = light.color.b * light.intensity;
    // Inverse square of the range, 0.01 for a range of 10; the floor of 0.01 on the range keeps
    // this finite.
    l.color[3] = 1 / (l.range * l.range);
  });
  if (sceneLightCount_ == 0) {
    // A scene without lights still reads: a soft key light from above, behind the viewer's
    // right shoulder.
    const Vector3 d = Vector3(0.3f, -1.0f, 0.45f).normalized();
    SceneLight& l = sceneLights_[sceneLightCount_++];
    l = SceneLight{};
    l.kind = 0;
    l.range = 1;
    l.dir[0] = -d.x, l.dir[1] = -d.y, l.dir[2] = -d.z;
    l.color[0] = l.color[1] = l.color[2] = 0.72f;
    l.color[3] = 1;
  }
  ChooseAllLights(allLights_);
}

// Appends the lights of one kind, up to kMaxLights in the whole set. A null centre takes them all.
// kindCount is a field of out itself, so the caller must clear out first, and must go through the
// kinds in the order 0, 1, 2 to keep the indices grouped as LightSet promises.
void SceneRenderer::AddLightsOfKind(uint8_t kind, const Vector3* centre, float radius,
                                    LightSet& out, uint8_t& kindCount) const {
  for (int i = 0; i < sceneLightCount_ && out.count < shaders::kMaxLights; ++i) {
    const SceneLight& l = sceneLights_[i];
    if (l.kind != kind) continue;
    if (centre && kind != 0) {
      // Two spheres touch when their centres are no further apart than both radii: range 5 and
      // radius 1 reach 6 metres. Comparing 36 with the squared distance saves a square root.
      const float reach = l.range + radius;
      if ((l.position - *centre).sqrMagnitude() > reach * reach) continue;
    }
    out.index[out.count++] = i;
    ++kindCount;
  }
}

void SceneRenderer::ChooseLightsNear(Vector3 centre, float radius, LightSet& out) const {
  out = LightSet{};
  AddLightsOfKind(0, &centre, radius, out, out.directional);
  AddLightsOfKind(1, &centre, radius, out, out.point);
  AddLightsOfKind(2, &centre, radius, out, out.spot);
}

// For things not matched to lights by position, such as the gloves. The cap still holds, so with
// many lights the spots are the first to be dropped.
void SceneRenderer::ChooseAllLights(LightSet& out) const {
  out = LightSet{};
  AddLightsOfKind(0, nullptr, 0, out, out.directional);
  AddLightsOfKind(1, nullptr, 0, out, out.point);
  AddLightsOfKind(2, nullptr, 0, out, out.spot);
}

// On false, mesh is left as the caller set it, so callers preload it with the ordinary mesh and
// draw whatever it holds afterwards. The light set must already be chosen, since its counts and
// indices decide the outcome.
bool SceneRenderer::LitAtVertices(const Renderer& renderer, float radius, const LightSet& lights,
                                  const GpuMesh*& mesh) {
  const MeshKind kind = renderer.mesh;
  if ((kind != MeshKind::Box && kind != MeshKind::Plane) || radius < kVertexLitRadius ||
      lights.spot > 0)
    return false;
  const Transform& t = renderer.transform();
  const Vector3 scale = t.lossyScale();
  const float size = kind == MeshKind::Box ? 0.5f : 5.0f;  // half the unit shape's side
  const Vector3 half(std::fabs(scale.x) * size, kind == MeshKind::Box ? std::fabs(scale.y) * size : 0,
                     std::fabs(scale.z) * size);
  int cells[3] = {1, 1, 1};
  if (lights.point > 0) {
    // Each point light's distance from the shape, measured in the shape's own axes.
    const Quaternion toLocal = Quaternion::Inverse(t.rotation());
    float nearest = 1e30f;
    // Point lights sit right after the directional ones in the set, so this range covers exactly
    // them.
    for (int k = lights.directional; k < lights.directional + lights.point; ++k) {
      const Vector3 q = toLocal * (sceneLights_[lights.index[k]].position - t.position());
      // How far the light lies beyond the box on each axis, zero where it is within the extent.
      // The length of this vector is the distance to the nearest surface point, and a light inside
      // the box gets 0 and fails the test below.
      const Vector3 outside(std::max(std::fabs(q.x) - half.x, 0.0f),
                            std::max(std::fabs(q.y) - half.y, 0.0f),
                            std::max(std::fabs(q.z) - half.z, 0.0f));
      nearest = std::min(nearest, outside.magnitude());
    }
    if (nearest < kNearLight) return false;
    // A light at height h over a face lights it in a pool about h across: cells of a third of
    // that keep the pool's peak within a few percent of the per-pixel value.
    const float cell = std::clamp(nearest / 3, kMinCell, kMaxCell);
    const float sides[3] = {half.x, half.y, half.z};
    // A light 1.5 m away gives cells of 0.5 m, so a side 3 m long is cut into 6. Rounding up keeps
    // the cells no larger than asked.
    for (int a = 0; a < 3; ++a) cells[a] = static_cast<int>(std::ceil(2 * sides[a] / cell));
  }
  mesh = &meshes_->Divided(kind, cells[0], cells[1], cells[2]);
  return true;
}

// Skips GL calls when nothing changes. Culling must be changed through here alone, or culling_
// stops matching the driver and a needed switch is left out.
void SceneRenderer::SetCulling(GLenum frontFace) {
  if (frontFace == culling_) return;
  if (frontFace == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    if (culling_ == 0) glEnable(GL_CULL_FACE);
    glFrontFace(frontFace);
  }
  culling_ = frontFace;
}

// Called with the renderer's ordinary mesh, not the divided copy, because only its bounds are
// read. It works in the mesh's local units, so the margin in metres is divided by the scale.
void SceneRenderer::CullBackFacesOf(const Renderer& renderer, const GpuMesh& mesh) {
  const MeshKind kind = renderer.mesh;
  if (kind == MeshKind::Plane || kind == MeshKind::Quad || kind == MeshKind::Custom) {
    SetCulling(0);
    return;
  }
  // A closed convex shape seen from outside shows only its front faces; from inside (or so
  // near that the view's near plane cuts it) only its back faces, which then must stay.
  const Transform& t = renderer.transform();
  const Vector3 scale = t.lossyScale();
  const Vector3 q = Quaternion::Inverse(t.rotation()) * (camera_->eye - t.position());
  constexpr float kMargin = 0.1f;  // metres, well past the near plane
  bool inside = true;
  const float sq[3] = {q.x, q.y, q.z}, ss[3] = {scale.x, scale.y, scale.z};
  const float lo[3] = {mesh.boundsMin.x, mesh.boundsMin.y, mesh.boundsMin.z};
  const float hi[3] = {mesh.boundsMax.x, mesh.boundsMax.y, mesh.boundsMax.z};
  for (int a = 0; a < 3 && inside; ++a) {
    const float s = std::fabs(ss[a]);
    // A flattened axis cannot be divided by, and the shape has no inside left to speak of; both
    // sides are kept.
    if (s < 1e-6f) {
      SetCulling(0);
      return;
    }
    // At scale 2 a box spanning -0.5..0.5 gets a margin of 0.05, so an eye 1.05 m from the centre
    // is at 0.525 and still counts as inside. Dividing by the signed scale mirrors the eye along
    // with the mesh.
    const float local = sq[a] / ss[a], margin = kMargin / s;
    inside = local > lo[a] - margin && local < hi[a] + margin;
  }
  if (inside) {
    SetCulling(0);
    return;
  }
  // The box winds its front faces counter-clockwise as seen, the round shapes (built by
  // turning a profile) clockwise; a mirroring scale turns either.
  const bool clockwise = (kind != MeshKind::Box) != (scale.x * scale.y * scale.z < 0);
  SetCulling(clockwise ? GL_CW : GL_CCW);
}

// Must come before DrawLit, which writes to the program chosen here. The counts of each light kind
// are part of the variant, so meshes with different light mixes use different programs; an unlit
// variant leaves them at their defaults so that lights do not multiply it.
void SceneRenderer::UseLit(bool textured, bool unlit, const LightSet& lights, bool perVertex) {
  LitVariant variant;
  variant.textured = textured;
  variant.unlit = unlit;
  if (!unlit) {
    variant.perVertex = perVertex;
    variant.directional = lights.directional;
    variant.point = lights.point;
    variant.spot = lights.spot;
  }
  LitProgram& p = lit_.Get(variant);
  if (&p != litInUse_) {
    glUseProgram(p.id);
    litInUse_ = &p;
  }
  // Uniforms belong to a program and survive switching away, so one upload per program and pass is
  // enough. It relies on sweep_ having been raised and on the camera staying the same within the
  // pass.
  if (p.cameraPass != sweep_) {
    p.cameraPass = sweep_;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, camera_->viewProjection.m);
    glUniform3f(p.eye, camera_->eye.x, camera_->eye.y, camera_->eye.z);
    glUniform3f(p.ambient, kAmbient, kAmbient, kAmbient);
    glUniform1i(p.tex, 0);
  }
  if (unlit || lights.count == 0) return;
  // Neighbouring meshes often share their lights. Indices alone would not do for this test, since
  // the same index can mean another light in the next pass; hence the check on lightPass.
  if (p.lightPass == sweep_ && p.lightCount == lights.count &&
      std::equal(lights.index, lights.index + lights.count, p.lights))
    return;
  for (int k = 0; k < lights.count; ++k) {
    const SceneLight& l = sceneLights_[lights.index[k]];
    std::copy(l.pos, l.pos + 4, lightPos_ + k * 4);
    std::copy(l.dir, l.dir + 4, lightDir_ + k * 4);
    std::copy(l.color, l.color + 4, lightColor_ + k * 4);
    // Remembers what this program now holds, for the comparison above on its next use.
    p.lights[k] = lights.index[k];
  }
  p.lightPass = sweep_;
  p.lightCount = lights.count;
  glUniform4fv(p.lightPos, lights.count, lightPos_);
  glUniform4fv(p.lightDir, lights.count, lightDir_);
  glUniform4fv(p.lightColor, lights.count, lightColor_);
}

// Draws with the program last made current by UseLit. The variant's textured flag has to agree
// with texture: with 0 nothing is bound here, and whatever unit 0 held before stays.
void SceneRenderer::DrawLit(const GpuMesh& mesh, const Mat4& model, const Mat3& normals,
                            const Color& color, GLuint texture) {
  const LitProgram& p = *litInUse_;
  glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, normals.m);
  glUniform4f(p.color, color.r, color.g, color.b, color.a);
  if (texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::UseUnlit(const Mat4& mvp, GLuint texture, int mode, const Color& tint) {
  glUseProgram(unlitProgram_);
  // Makes the next UseLit bind its program again; without this it would take the lit program for
  // current and set its uniforms on this one.
  litInUse_ = nullptr;
  glUniformMatrix4fv(unlitU_.mvp, 1, GL_FALSE, mvp.m);
  glUniform1i(unlitU_.tex, 0);
  // Mode 0 goes with having no texture, whatever mode the caller asked for: 1 for sprites and
  // particles, 2 for font glyphs.
  glUniform1i(unlitU_.texMode, texture ? mode : 0);
  glUniform4f(unlitU_.tint, tint.r, tint.g, tint.b, tint.a);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
}

// Errs towards keeping a mesh: the sphere around the box is grown by the largest scale. A unit
// cube scaled (2, 1, 1) gets half its diagonal, 0.866, times 2, so 1.73, which covers it at any
// rotation.
bool SceneRenderer::InView(const GpuMesh& mesh, const Transform& t, Vector3& centre,
                           float& radius) const {
  const Vector3 scale = t.lossyScale();
  const float grow = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  const Vector3 localCentre = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
  radius = (mesh.boundsMax - mesh.boundsMin).magnitude() * 0.5f * grow;
  centre = t.TransformPoint(localCentre);
  // One plane with the whole sphere on its outer side is enough to reject. A sphere near a corner
  // may pass all six and yet be out of sight, which costs only a wasted draw.
  for (const Plane& p : frustum_)
    if (Vector3::Dot(p.normal, centre) + p.offset < -radius) return false;
  return true;
}

// Needs camera.Update() done beforehand. The address of camera is kept for the later highlight and
// marker calls, so the object has to outlive them.
void SceneRenderer::Draw(MediaSystem& media, const CameraView& camera, const GloveDraw* gloves,
                         int gloveCount) {
  camera_ = &camera;
  // Raised before the first UseLit, so the camera and lights held by every program count as stale
  // from here on.
  ++sweep_;
  glViewport(0, 0, camera.width, camera.height);
  const Color& sky = camera.background;
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The clear above obeys the depth mask too, which is why each function that turns depth writes
  // off turns them on again before it returns.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  // Set together with the disable, because other passes may have changed culling without going
  // through SetCulling.
  culling_ = 0;
  glDisable(GL_BLEND);

  litInUse_ = nullptr;  // other passes used other programs since
  SetupLights(media);

  // The view's six planes from the combined matrix: each is the last row plus or minus another.
  const Mat4& vp = camera.viewProjection;
  for (int i = 0; i < 6; ++i) {
    // Pairs of planes share a row: i = 0 and 1 are last row plus and minus row 0 (left and right),
    // 2 and 3 use row 1, 4 and 5 row 2. Dividing by the normal's length turns the plane value into
    // metres, which InView compares with a radius.
    const int row = i / 2;
    const float sign = i % 2 == 0 ? 1.0f : -1.0f;
    Vector3 n(vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1),
              vp.at(3, 2) + sign * vp.at(row, 2));
    float d = vp.at(3, 3) + sign * vp.at(row, 3);
    const float length = n.magnitude();
    if (length > 1e-8f) {
      n = n / length;
      d /= length;
    }
    frustum_[i] = {n, d};
  }

  opaque_.clear();
  transparent_.clear();
  const auto distanceTo = [&](const Transform& t) {
    return Vector3::Distance(t.position(), camera.eye);
  };
  const auto seen = [&](const Component& c) {
    // The mask on the layer keeps the shift within 0..31, as shifting a 32-bit value further is
    // undefined.
    return (camera.cullingMask >> (c.sceneObject().layer() & 31) & 1u) != 0;
  };
  media.renderers().ForEach([&](Renderer& r) {
    if (!r.visible() || !seen(r)) return;
    const GpuMesh* mesh = meshes_->For(r);
    if (!mesh) return;
    Vector3 centre;
    float radius = 0;
    if (!InView(*mesh, r.transform(), centre, radius)) return;
    const Material* m = r.material.get();
    const Color color = m ? m->color : Color::white();
    // A video playing on the renderer takes precedence over the material's own texture.
    GLuint texture = videos_.TextureForRenderer(&r);
    if (!texture && m) texture = textures_->For(m->mainTexture);
    const bool unlit = IsUnlit(r.material);
    // Only the material colour's alpha decides: a texture with see-through parts under a colour
    // with alpha 1 still goes to the opaque list.
    if (color.a < 1)
      transparent_.push_back({ItemKind::Mesh, 0, distanceTo(r.transform()), &r, mesh, texture,
                              unlit, centre, radius});
    else
      opaque_.push_back({distanceTo(r.transform()), &r, mesh, texture, unlit, centre, radius});
  });
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Opaque& a, const Opaque& b) { return a.distance < b.distance; });
  LightSet lights;
  // The set of lights is reused between items; unlit ones leave it as it was, and UseLit ignores
  // it for them.
  for (const Opaque& o : opaque_) {
    const GpuMesh* mesh = o.mesh;
    bool perVertex = false;
    if (!o.unlit) {
      ChooseLightsNear(o.centre, o.radius, lights);
      perVertex = LitAtVertices(*o.renderer, o.radius, lights, mesh);
    }
    UseLit(o.texture != 0, o.unlit, lights, perVertex);
    const Transform& t = o.renderer->transform();
    const Material* m = o.renderer->material.get();
    CullBackFacesOf(*o.renderer, *o.mesh);
    DrawLit(*mesh, ModelOf(t), Mat3::NormalMatrix(t.rotation(), t.lossyScale()),
            m ? m->color : Color::white(), o.texture);
  }
  // Gloves and everything transparent show both sides, and the culling state of the last opaque
  // mesh must not leak into them.
  SetCulling(0);
  for (int i = 0; i < gloveCount; ++i)
    if (gloves[i].visible && !gloves[i].translucent) DrawGlove(gloves[i]);

  // Items other than meshes are marked unlit and carry no mesh, texture or bounds; their draw
  // functions look up what they need from the component.
  const auto other = [&](ItemKind kind, int order, const Component& c) {
    transparent_.push_back({kind, order, distanceTo(c.transform()), &c, nullptr, 0, true, {}, 0});
  };
  media.spriteRenderers().ForEach([&](SpriteRenderer& s) {
    if (s.visible() && seen(s)) other(ItemKind::Sprite, s.sortingOrder, s);
  });
  if (font_.loaded())
    media.textLabels().ForEach([&](TextLabel& l) {
      if (l.visible() && !l.text().empty() && seen(l)) other(ItemKind::Label, 0, l);
    });
  media.particleSystems().ForEach([&](ParticleSystem& p) {
    if (p.isActiveAndEnabled() && p.particleCount() > 0 && seen(p))
      other(ItemKind::Particles, 0, p);
  });

  // Far to near, so blending composes; sorting order first, as sprites are layered by it.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Transparent& a, const Transparent& b) {
              // Meshes, labels and particles have order 0. A sprite of order 1 at 10 m is thus
              // drawn after a mesh at 2 m, and one of order -1 before them all.
              if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
              return a.distance > b.distance;
            });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so opaque things hide these, but not written: a transparent surface
  // must not block another one drawn after it.
  glDepthMask(GL_FALSE);
  for (const Transparent& item : transparent_) {
    switch (item.kind) {
      case ItemKind::Mesh: {
        const auto& r = *static_cast<const Renderer*>(item.item);
        const Transform& t = r.transform();
        const GpuMesh* mesh = item.mesh;
        bool perVertex = false;
        if (!item.unlit) {
          ChooseLightsNear(item.centre, item.radius, lights);
          perVertex = LitAtVertices(r, item.radius, lights, mesh);
        }
        UseLit(item.texture != 0, item.unlit, lights, perVertex);
        DrawLit(*mesh, ModelOf(t), Mat3::NormalMatrix(t.rotation(), t.lossyScale()),
                r.material ? r.material->color : Color::white(), item.texture);
        break;
      }
      case ItemKind::Sprite:
        DrawSprite(*static_cast<const SpriteRenderer*>(item.item));
        break;
      case ItemKind::Label:
        DrawLabel(*static_cast<const TextLabel*>(item.item));
        break;
      case ItemKind::Particles:
        DrawParticles(*static_cast<const ParticleSystem*>(item.item));
        break;
    }
  }
  // A see-through glove goes last, over what it would hide.
  for (int i = 0; i < gloveCount; ++i)
    if (gloves[i].visible && gloves[i].translucent) DrawGlove(gloves[i]);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);

  // Labels that were not drawn this frame (hidden or gone) give their buffers back.
  for (auto it = labels_.begin(); it != labels_.end();) {
    // An entry outlives its last drawing by 600 passes: last seen in pass 10, it goes in pass 611.
    // A label that blinks or leaves the view for a moment is not laid out again. Each Draw counts,
    // so several cameras shorten the time.
    if (it->second.seenSweep + 600 < sweep_) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteVertexArrays(1, &it->second.vao);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

// A sprite without a size of its own takes the texture's; with neither there is nothing to draw.
// One with a size but no texture becomes a plain coloured rectangle.
void SceneRenderer::DrawSprite(const SpriteRenderer& s) {
  const Sprite& sp = s.sprite;
  const Texture* tex = sp.texture.get();
  const float texW = tex ? static_cast<float>(tex->width()) : 0;
  const float texH = tex ? static_cast<float>(tex->height()) : 0;
  const float w = sp.width > 0 ? sp.width : texW;
  const float h = sp.height > 0 ? sp.height : texH;
  if (w <= 0 || h <= 0) return;
  const float ppu = sp.pixelsPerUnit > 0 ? sp.pixelsPerUnit : 100;
  const float hx = w / ppu * 0.5f, hy = h / ppu * 0.5f;
  float u0 = 0, u1 = 1, t0 = 0, t1 = 1;
  if (texW > 0 && texH > 0) {
    // The sprite's rectangle in texture pixels becomes a 0..1 range: 32 pixels from x = 64 in a
    // texture 128 wide give 0.5..0.75. Flipping swaps the ends and leaves the corners in place.
    u0 = sp.x / texW, u1 = (sp.x + w) / texW;
    t0 = sp.y / texH, t1 = (sp.y + h) / texH;
  }
  if (s.flipX) std::swap(u0, u1);
  if (s.flipY) std::swap(t0, t1);
  Color c = s.color;
  if (s.material) {
    const Color& m = s.material->color;
    c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
  }
  const GLuint texture = textures_->For(sp.texture);
  const Mat4 model = ModelOf(s.transform());
  UseUnlit(camera_->viewProjection * model, texture, 1, Color::white());
  // Seen from the front (a camera looking along +Z), +X is to the right and the top row up.
  stream_->Quad({-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}, u0, t1, u1, t0, c);
  stream_->Draw();
}

// Keeps one vertex buffer per label and lays the text out again only when something that shapes it
// has changed. Colour and transform go in as uniforms, so changing them costs no rebuild.
void SceneRenderer::DrawLabel(const TextLabel& label) {
  LabelMesh& mesh = labels_[Key(label)];
  mesh.seenSweep = sweep_;
  if (!mesh.vao || mesh.version != label.version() || mesh.fontSize != label.fontSize ||
      mesh.width != label.width || mesh.alignment != label.alignment) {
    mesh.version = label.version();
    mesh.fontSize = label.fontSize;
    mesh.width = label.width;
    mesh.alignment = label.alignment;
    const float size = label.fontSize > 0 ? label.fontSize : 0.1f;
    // Layout works in multiples of the font size, so the wrap width is divided by it (width 2 at
    // size 0.1 becomes 20) and the quads are multiplied back below. Width 0 is passed on as 0.
    font_.Layout(label.text(), label.width > 0 ? label.width / size : 0, label.alignment, glyphs_);
    labelVertices_.clear();
    for (const GlyphQuad& q : glyphs_) {
      const float x0 = q.x0 * size, y0 = q.y0 * size, x1 = q.x1 * size, y1 = q.y1 * size;
      const float v[6][5] = {{x0, y0, 0, q.s0, q.t0}, {x1, y0, 0, q.s1, q.t0},
                             {x1, y1, 0, q.s1, q.t1}, {x0, y0, 0, q.s0, q.t0},
                             {x1, y1, 0, q.s1, q.t1}, {x0, y1, 0, q.s0, q.t1}};
      for (const auto& p : v)
        labelVertices_.insert(labelVertices_.end(), {p[0], p[1], p[2], p[3], p[4], 1, 1, 1, 1});
    }
    // Done once per label: the vertex array remembers the buffer and its layout, so later rebuilds
    // only replace the data. A vertex is nine floats: three of position, two of texture
    // coordinates, four of colour.
    if (!mesh.vao) {
      glGenVertexArrays(1, &mesh.vao);
      glGenBuffers(1, &mesh.vbo);
      glBindVertexArray(mesh.vao);
      glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
      constexpr GLsizei stride = 9 * sizeof(float);
      glEnableVertexAttribArray(kAttribPosition);
      glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
      glEnableVertexAttribArray(kAttribUv);
      glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(kAttribColor);
      glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(5 * sizeof(float)));
    }
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(labelVertices_.size() * sizeof(float)),
                 labelVertices_.data(), GL_STATIC_DRAW);
    mesh.vertexCount = static_cast<GLsizei>(labelVertices_.size() / 9);
  }
  // A layout can yield no quads at all; the empty result is cached like any other.
  if (mesh.vertexCount == 0) return;
  UseUnlit(camera_->viewProjection * ModelOf(label.transform()), font_.texture(), 2, label.color);
  glBindVertexArray(mesh.vao);
  glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
  glBindVertexArray(0);
}

// Builds the squares directly in world space from the camera's right and up axes, so they face the
// viewer and the matrix needs no model part. Uneven scales are averaged, since a round dot has a
// single size.
void SceneRenderer::DrawParticles(const ParticleSystem& system) {
  const Vector3 right = camera_->rotation * Vector3::right();
  const Vector3 up = camera_->rotation * Vector3::up();
  const Vector3 scale = system.transform().lossyScale();
  const float sizeScale = (std::fabs(scale.x) + std::fabs(scale.y) + std::fabs(scale.z)) / 3;
  const Color base = system.startColor;
  for (const Particle& p : system.particles()) {
    const Vector3 c = system.WorldPosition(p);
    const float half = p.size * sizeScale * 0.5f;
    // At 90% of its life a particle has fade (1 - 0.9) * 3 = 0.3. A lifetime of zero counts as
    // over, which makes the particle fully transparent and avoids the division.
    const float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
    // Each particle fades out over the last third of its life.
    const float fade = math::Clamp01((1 - life) * 3);
    const Color col{base.r, base.g, base.b, base.a * fade};
    const Vector3 r = right * half, u = up * half;
    stream_->Quad(c - r - u, c + r - u, c + r + u, c - r + u, 0, 1, 1, 0, col);
  }
  UseUnlit(camera_->viewProjection, particleTexture_, 1, Color::white());
  stream_->Draw();
}

// Poses a hand from boxes and capsules placed relative to the glove's position and rotation. Both
// hands share the numbers: side mirrors the X offsets, so no mirroring scale is needed.
void SceneRenderer::DrawGlove(const GloveDraw& g) {
  UseLit(false, false, allLights_);
  const float side = g.left ? -1.0f : 1.0f;  // the thumb is at -X on the right hand
  const Color skin = g.left ? Color{0.55f, 0.62f, 0.78f, 1} : Color{0.82f, 0.68f, 0.55f, 1};
  const Color tint = g.active ? skin : skin * 0.8f;
  const Color glove{tint.r, tint.g, tint.b, g.translucent ? 0.3f : 1.0f};
  const auto part = [&](const GpuMesh& mesh, Vector3 localPos, Quaternion localRot, Vector3 size,
                        Color c) {
    const Vector3 p = g.position + g.rotation * localPos;
    const Quaternion q = g.rotation * localRot;
    DrawLit(mesh, Mat4::TRS(p, q, size), Mat3::NormalMatrix(q, size), c, 0);
  };
  if (!g.pointerOnly) {
    const GpuMesh& box = meshes_->primitive(MeshKind::Box);
    const GpuMesh& finger = meshes_->smallCapsule();
    part(box, {0, 0, 0}, Quaternion::identity(), {0.08f, 0.026f, 0.09f}, glove);
    // Fingers from the thumb's side: index, middle, ring, little. The grip curls the last three,
    // the trigger the index.
    const float xs[4] = {-0.03f, -0.01f, 0.01f, 0.03f};
    const float lengths[4] = {0.07f, 0.075f, 0.07f, 0.055f};
    for (int f = 0; f < 4; ++f) {
      // A half-pulled trigger bends the index finger by 40 degrees, a full one by 80.
      const float curl = (f == 0 ? g.trigger : g.grip) * 80.0f;
      const Quaternion bend = Quaternion::Euler(curl, 0, 0);
      const Vector3 knuckle(xs[f] * side, 0, 0.045f);
      const Vector3 dir = bend * Vector3::forward();
      // The capsule stands along Y, so 90 degrees about X lays it forward and curl is added to
      // that, matching dir. Its centre sits half a length along dir, which keeps the finger's base
      // at the knuckle while it bends.
      part(finger, knuckle + dir * (lengths[f] * 0.5f), Quaternion::Euler(90 + curl, 0, 0),
           {0.018f, lengths[f] * 0.5f, 0.018f}, glove);
    }
    const Vector3 thumbDir =
        Vector3(0.45f * side, g.thumbDown ? -0.55f : -0.15f, 0.85f).normalized();
    part(finger, Vector3(-0.045f * side, -0.005f, 0.0f) + thumbDir * 0.03f,
         Quaternion::FromToRotation(Vector3::up(), thumbDir), {0.02f, 0.03f, 0.02f}, glove);
  }
  // The fingertip pointer, drawn where the scene's pointer really is and over everything, like
  // a cursor: from behind the hand the finger itself would hide it.
  const Quaternion none = Quaternion::identity();
  glDisable(GL_DEPTH_TEST);
  const Color idle{g.pointerColor.r * 0.65f, g.pointerColor.g * 0.65f, g.pointerColor.b * 0.65f, 1};
  // The unlit variant is a different program from the one the hand parts used, so it has to be
  // selected after them.
  UseLit(false, true, allLights_);
  DrawLit(meshes_->primitive(MeshKind::Sphere), Mat4::TRS(g.pointer, none, Vector3::one() * 0.02f),
          Mat3::NormalMatrix(none, Vector3::one()), g.active ? g.pointerColor : idle, 0);
  glEnable(GL_DEPTH_TEST);
}

// Draws the meshes a second time on top of the finished picture, within the same pass, so programs
// keep the camera already uploaded. Does nothing before the first Draw, when there is no camera.
void SceneRenderer::DrawHighlights(std::span<Renderer* const> renderers, const Color& glow) {
  if (renderers.empty() || !camera_) return;
  litInUse_ = nullptr;
  UseLit(false, true, allLights_);
  glEnable(GL_DEPTH_TEST);
  // The same geometry gives the same depth again, so equality must pass; a strict comparison would
  // reject the glow on the very surface it belongs to.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);  // adds light: the object glows in its own shape
  for (Renderer* r : renderers) {
    if (!r || !r->visible()) continue;
    const GpuMesh* mesh = meshes_->For(*r);
    if (!mesh) continue;
    const Transform& t = r->transform();
    DrawLit(*mesh, ModelOf(t), Mat3::NormalMatrix(t.rotation(), t.lossyScale()), glow, 0);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Like the highlights, relies on the camera of the last Draw and resets litInUse_, as another pass
// may have bound its own program in between. Depth testing is switched off just for this one
// sphere and back on for whoever draws next.
void SceneRenderer::DrawMarker(Vector3 point, float size, const Color& color) {
  if (!camera_) return;
  const Quaternion none = Quaternion::identity();
  litInUse_ = nullptr;
  UseLit(false, true, allLights_);
  glDisable(GL_DEPTH_TEST);
  DrawLit(meshes_->primitive(MeshKind::Sphere), Mat4::TRS(point, none, Vector3::one() * size),
          Mat3::NormalMatrix(none, Vector3::one()), color, 0);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace rw::desktop
