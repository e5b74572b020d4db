#pragma once
// Cameras that draw into a texture: a camera on any scene object renders the scene (or the layers
// it selects) from that object's pose into its target texture, which any material can show (a
// television's screen, a phone's display, a security monitor). The camera's own image effects
// (ImageEffect behaviours on the same object) redraw only that picture; the player's view stays
// as it is.
//
//   auto picture = rw::Texture::ForCamera("TVPicture", 512, 384);
//   auto* cam = tvCameraObject->AddComponent<rw::Camera>();
//   cam->targetTexture = picture;
//   cam->cullingMask = rw::Camera::LayerBit(kTelevisionLayer);
//   screenMaterial->mainTexture = picture;      // the screen mesh shows what the camera sees
//
// Contract:
//  1. A camera with a target texture draws while it is enabled on an active object, once a
//     frame, before the player's view, in creation order; so a screen shows this frame's picture
//     and a camera that sees another camera's screen shows that screen's picture of this frame
//     when it was created after it. A screen that a camera sees of its own shows its last frame.
//  2. The picture looks along the object's forward axis (+Z) with the object's up, with
//     `fieldOfView` vertical degrees and the texture's aspect, from `nearClipPlane` to
//     `farClipPlane` metres; it is cleared to `backgroundColor` and holds the renderers, sprites,
//     labels and particles whose object's layer is in `cullingMask`. No gloves or cursor.
//  3. Image effects on the camera's object run on the camera's picture in component order, as on
//     the player's view. The finished picture is what materials sample, rows top to bottom as a
//     pixel texture's are, so a quad shows it upright.
//  4. A camera without a target texture on the player's eye object ("CenterEyeAnchor") sets the
//     player's view's `cullingMask` and `backgroundColor` (so the television's own set can stand
//     on a layer the player never sees); elsewhere it does nothing.
//  5. Headless nothing is drawn; the component holds its state, and `SupportsImageEffects` is
//     false, as for the player's view.

#include <cstdint>
#include <memory>

#include "platform/core/maths.h"
#include "platform/core/object.h"
#include "platform/media/material.h"

namespace rw {

class Camera final : public Component {
 public:
  static constexpr uint32_t kEverything = 0xffffffffu;
  // The culling mask bit of one layer (0..31; others select nothing).
  static constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
  }

  Camera() = default;

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.03f;
  float farClipPlane = 500;
  Color backgroundColor{0.16f, 0.18f, 0.22f, 1};
  uint32_t cullingMask = kEverything;
  // Made with Texture::ForCamera; null draws nothing (see 4).
  std::shared_ptr<Texture> targetTexture;

  bool SeesLayer(int layer) const { return (cullingMask & LayerBit(layer)) != 0; }
  // Width over height of the picture (1 without a target).
  float aspect() const;
  // Draws (1) this frame: enabled on an active object, with a camera target texture.
  bool drawsIntoTexture() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace rw
