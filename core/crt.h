#pragma once
// The CRT look of the title television: an image effect on the camera that draws the
// television's picture. Every image that camera renders goes through a material of `curShader`
// (made on first use, never saved with the scene) with the curvature, gamma, tint and scan-line
// parameters below; without a shader the image is copied unchanged. On a device that cannot run
// image effects the effect switches itself off when it starts; switching it off drops the
// material.

#include <cstdint>
#include <memory>
#include <string>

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
  // The name of the backend's CRT shader; empty copies the image.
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
  // Made on demand from curShader.
  std::shared_ptr<rw::Material> curMaterial;

  void OnRenderImage(rw::RenderImage& source, rw::RenderImage& destination) override;

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  rw::Material& material();
};
