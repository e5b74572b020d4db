#pragma once
// What a renderer draws: meshes with materials, sprites and lights. These components hold state
// only; the desktop and OpenXR backends draw every one that is enabled on an active object, at
// its transform's world placement (position, rotation, lossy scale).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/maths.h"
#include "platform/core/object.h"
#include "platform/media/material.h"

namespace rw {

// Built-in shapes are unit sized and centred on the object: box 1 m edges, sphere 1 m across,
// cylinder and capsule 2 m tall and 1 m across along Y, plane 10 x 10 m facing +Y, quad 1 x 1 m
// facing -Z (its front is seen from a camera looking along +Z).
enum class MeshKind : uint8_t { Box, Sphere, Cylinder, Capsule, Plane, Quad, Custom };

// A generated mesh: triangles over shared vertices. normals and uv are empty or one per vertex.
struct Mesh {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> indices;  // three per triangle
  // Bump after editing so a backend uploads the mesh again.
  uint32_t version = 1;
};

class Renderer final : public Component {
 public:
  Renderer() = default;
  explicit Renderer(MeshKind kind, std::shared_ptr<Material> mat = nullptr)
      : mesh(kind), material(std::move(mat)) {}

  MeshKind mesh = MeshKind::Box;
  std::shared_ptr<Mesh> customMesh;  // drawn when mesh is Custom
  // Shared: assigning another material swaps what is drawn; editing it edits every sharer.
  std::shared_ptr<Material> material;
  bool castShadows = true;

  // Enabled and on an active object.
  bool visible() const { return isActiveAndEnabled(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

// A part of a texture, in pixels from the texture's top-left corner.
struct Sprite {
  std::shared_ptr<Texture> texture;
  float x = 0, y = 0, width = 0, height = 0;  // 0 width/height: the whole texture
  float pixelsPerUnit = 100;
};

// A flat picture facing -Z at the object, sized by the sprite's pixels per unit; its colour
// (alpha included) tints it. A material, when set, is what the colour fades go through.
class SpriteRenderer final : public Component {
 public:
  SpriteRenderer() = default;

  Sprite sprite;
  Color color = Color::white();
  std::shared_ptr<Material> material;
  int sortingOrder = 0;
  bool flipX = false, flipY = false;

  bool visible() const { return isActiveAndEnabled(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

enum class LightType : uint8_t { Directional, Point, Spot };

// A light shining from the object (a spot or directional light along its forward axis).
class Light final : public Component {
 public:
  Light() = default;

  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;      // metres, point and spot lights
  float spotAngle = 30;  // degrees, full cone
  bool castShadows = false;

  bool lit() const { return isActiveAndEnabled(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace rw
