#pragma once
// Textures and materials: shared assets that renderers, sprites and image effects point at.
// A material changed through one renderer changes for every renderer that shares it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/maths.h"
#include "platform/core/ref.h"

namespace rw {

class VideoPlayer;

// An image: RGBA8 pixels, rows top to bottom; the surface a video player draws into, whose
// pixels a backend fills from the decoded frames; or the picture a camera draws (camera.h). A
// backend keeps the pictures of the last two kinds on the GPU: headless they hold no pixels.
class Texture {
 public:
  enum class Kind : uint8_t { Pixels, VideoSurface, CameraTarget };

  // width x height RGBA8 pixels (4 bytes each); `pixels` must hold exactly that many.
  static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height,
                                             std::vector<uint8_t> pixels);
  static std::shared_ptr<Texture> ForVideo(std::string name, VideoPlayer* player);
  // A picture for a Camera's targetTexture, width x height pixels (each clamped to 1..4096).
  static std::shared_ptr<Texture> ForCamera(std::string name, int width, int height);
  static constexpr int kMaxCameraTargetSize = 4096;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // The pixels of a Pixels texture to paint in place (rows top to bottom, RGBA8, the size it
  // was made with); empty for the other kinds. Taking them counts as a change: the version moves
  // on, so a backend uploads the picture again. Nothing is allocated.
  std::span<uint8_t> EditPixels();
  // The player whose frames this surface shows (null for pixel textures or once it is gone).
  VideoPlayer* videoPlayer() const;
  // A video surface takes the size of the file its player opened.
  void setSize(int width, int height);
  // Bumped whenever the pixels or size change, so a backend re-uploads only then.
  uint32_t version() const { return version_; }

  Texture(std::string name, Kind kind);  // prefer the factories

 private:
  std::string name_;
  Kind kind_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  Ref<VideoPlayer> player_;
  uint32_t version_ = 1;
};

// Four floats, as shader vector parameters take them.
struct Float4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Shader parameter names as small ids, so per-frame parameter writes need no string lookups:
// take the id once (`static const int kGamma = ShaderProperty::Id("_Gamma");`) and set by id.
namespace ShaderProperty {
int Id(std::string_view name);
// The name of an id; empty for an unknown one.
const std::string& Name(int id);
}  // namespace ShaderProperty

class Material {
 public:
  // A material for the named shader; the empty name is the default lit shader of the backend.
  explicit Material(std::string shader = {}, std::string name = {});

  const std::string& name() const { return name_; }
  const std::string& shader() const { return shader_; }

  // Colour with alpha (alpha below 1 draws transparent).
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;

  void SetFloat(int propertyId, float v);
  void SetFloat(std::string_view name, float v) { SetFloat(ShaderProperty::Id(name), v); }
  void SetVector(int propertyId, Float4 v);
  void SetVector(std::string_view name, Float4 v) { SetVector(ShaderProperty::Id(name), v); }
  // 0 / zero for a parameter never set.
  float GetFloat(int propertyId) const;
  float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::Id(name)); }
  Float4 GetVector(int propertyId) const;
  Float4 GetVector(std::string_view name) const { return GetVector(ShaderProperty::Id(name)); }
  bool HasProperty(int propertyId) const;

  struct Parameter {
    int id;
    bool isVector;
    Float4 value;  // a float parameter keeps its value in x
  };
  // Every parameter set so far, in the order first set.
  const std::vector<Parameter>& parameters() const { return parameters_; }

 private:
  Parameter* Find(int id);
  const Parameter* Find(int id) const;

  std::string shader_;
  std::string name_;
  std::vector<Parameter> parameters_;
};

}  // namespace rw
