/*
 * Holds the data behind rendering: textures of three kinds, a table that numbers shader parameter
 * names, and materials that store values under those numbers. Textures raise version_ when their
 * size changes or their pixels are opened for editing. A material asks nothing of the name table;
 * callers get an id from ShaderProperty::Id and pass it to the setters and getters.
 */
#include "platform/media/material.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/media/video.h"

namespace rw {

// ---- textures -------------------------------------------------------------------------------

Texture::Texture(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height,
                                             std::vector<uint8_t> pixels) {
  auto t = std::make_shared<Texture>(std::move(name), Kind::Pixels);
  // Four bytes per pixel, so 2 x 3 needs 24. The factors are widened to size_t before multiplying
  // so that the product is not computed in int.
  const size_t want =
      width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
  if (pixels.size() != want) {
    LogError("Texture ", t->name(), ": ", pixels.size(), " bytes of pixels for ", width, " x ",
             height, " (", want, " expected); left empty");
    // The texture is still returned, never null, with its name set but no size or pixels taken
    // from the arguments.
    return t;
  }
  t->width_ = width;
  t->height_ = height;
  t->pixels_ = std::move(pixels);
  return t;
}

std::shared_ptr<Texture> Texture::ForVideo(std::string name, VideoPlayer* player) {
  auto t = std::make_shared<Texture>(std::move(name), Kind::VideoSurface);
  t->player_ = player;
  return t;
}

std::shared_ptr<Texture> Texture::ForCamera(std::string name, int width, int height) {
  auto t = std::make_shared<Texture>(std::move(name), Kind::CameraTarget);
  // Both sides are held between 1 and kMaxCameraTargetSize, so a request for 0 x 0 gives 1 x 1.
  t->width_ = std::clamp(width, 1, kMaxCameraTargetSize);
  t->height_ = std::clamp(height, 1, kMaxCameraTargetSize);
  return t;
}

VideoPlayer* Texture::videoPlayer() const {
  return player_.get();
}

std::span<uint8_t> Texture::EditPixels() {
  if (kind_ != Kind::Pixels) return {};
  // The version rises when the span is handed out, before the caller writes, so a later write
  // through a kept span goes uncounted. Call this again for each edit.
  ++version_;
  return {pixels_.data(), pixels_.size()};
}

void Texture::setSize(int width, int height) {
  // Setting the same size again must not raise the version, as nothing has changed.
  if (width == width_ && height == height_) return;
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  ++version_;
}

// ---- shader parameter ids -------------------------------------------------------------------

namespace {
// Two views of one table: names[id] is the name and ids[name] is the id. Both must grow together,
// because the next id is taken from names.size().
struct PropertyNames {
  std::vector<std::string> names;
  std::unordered_map<std::string, int> ids;
};
PropertyNames& Properties() {
  static PropertyNames p;
  return p;
}
}  // namespace

// Returns the known id or hands out the next one, so the first new name gets 0 and the second 1.
// An id lasts for the run of the process and means nothing outside it.
int ShaderProperty::Id(std::string_view name) {
  PropertyNames& p = Properties();
  std::string key(name);
  if (auto it = p.ids.find(key); it != p.ids.end()) return it->second;
  const int id = static_cast<int>(p.names.size());
  p.names.push_back(key);
  p.ids.emplace(std::move(key), id);
  return id;
}

const std::string& ShaderProperty::Name(int id) {
  static const std::string kNone;
  const PropertyNames& p = Properties();
  return id >= 0 && id < static_cast<int>(p.names.size()) ? p.names[static_cast<size_t>(id)]
                                                          : kNone;
}

// ---- materials ------------------------------------------------------------------------------

Material::Material(std::string shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {}

// Linear search over the parameters. The setters call it before appending, which keeps one entry
// per id.
Material::Parameter* Material::Find(int id) {
  for (Parameter& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

const Material::Parameter* Material::Find(int id) const {
  for (const Parameter& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

void Material::SetFloat(int propertyId, float v) {
  if (Parameter* p = Find(propertyId)) {
    p->isVector = false;
    // The other three components are zeroed, so a float written over a vector leaves none of its
    // old values behind.
    p->value = {v, 0, 0, 0};
    return;
  }
  parameters_.push_back({propertyId, false, {v, 0, 0, 0}});
}

void Material::SetVector(int propertyId, Float4 v) {
  if (Parameter* p = Find(propertyId)) {
    p->isVector = true;
    p->value = v;
    return;
  }
  parameters_.push_back({propertyId, true, v});
}

float Material::GetFloat(int propertyId) const {
  const Parameter* p = Find(propertyId);
  // The type flag is not checked: a vector parameter yields its x, and a missing one yields 0.
  return p ? p->value.x : 0;
}

Float4 Material::GetVector(int propertyId) const {
  const Parameter* p = Find(propertyId);
  return p ? p->value : Float4{};
}

bool Material::HasProperty(int propertyId) const {
  return Find(propertyId) != nullptr;
}

}  // namespace rw
