#pragma once
// The television's screen effect: on the camera that draws the title television's picture, it
// redraws every image the camera renders through a CRT shader (curved glass, scan lines,
// phosphor stripes), so the tape menu shows on an old screen while the player's own view stays
// straight. The desktop backend provides the shader as rw::built_in_shaders::kCrt.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/maths.h"
#include "platform/media/image_effect.h"
#include "platform/media/material.h"

enum class CRTScanLinesSizes : int32_t {
  S32 = 32,
  S64 = 64,
  S128 = 128,
  S256 = 256,
  S512 = 512,
  S1024 = 1024,
};

class CRT : public rw::ImageEffect {
 public:
  // The post-process shader's name (scene data); empty copies the image unchanged.
  std::string curShader;
  float Distortion = 0.1f;
  float Gamma = 1;
  float YExtra = 0.5f;
  float CurvatureSet1 = 0.5f;
  float CurvatureSet2 = 1;
  float DotWeight = 1;
  rw::Color rgb1 = rw::Color::white();
  rw::Color rgb2 = rw::Color::white();
  CRTScanLinesSizes scanSize = CRTScanLinesSizes::S512;
  // Made on the first image drawn through the shader; never part of the scene; dropped when the
  // effect is disabled.
  std::shared_ptr<rw::Material> curMaterial;

  void OnRenderImage(rw::RenderImage& source, rw::RenderImage& destination) override;

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  void PassParameters();
};
