#pragma once
// The finale cabinet that dissolves: FadeTheCab blends the cabinet's and its screen's material
// colours to transparent over 3 s, then switches off the fader's own mesh renderer. The
// materials are shared assets, so when the application quits their alpha goes back to 1.

#include <memory>

#include "platform/core/validation.h"
#include "platform/core/world.h"
#include "platform/media/material.h"

class MachineFader : public rw::Behaviour {
 public:
  std::shared_ptr<rw::Material> cabMat1;        // the cabinet
  std::shared_ptr<rw::Material> cabMat1screen;  // its screen

  // Starts the fade; called by the finale timeline.
  void FadeTheCab();

  void Validate(rw::Validator& v) const override {
    v.Required(cabMat1, "cabMat1");
    v.Required(cabMat1screen, "cabMat1screen");
  }

 protected:
  void OnQuit() override;

 private:
  rw::Routine FadeOut();
};
