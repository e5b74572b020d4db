#pragma once
// The logo that bounces about the title television while no tape has been handled. It drifts
// along its own x and y axes at `speed`; a boundary entering its trigger volume ("LeftBoundary"
// or "RightBoundary", "TopBoundary" or "BottomBoundary") turns it back on that axis and gives it
// a new colour from `colorBank`, unlike the last one where the draws allow (four draws at most).
// An empty colorBank keeps the logo's colour.

#include <vector>

#include "platform/core/validation.h"
#include "platform/core/world.h"

namespace rw {
class SpriteRenderer;
}

class ScreenSaver : public rw::Behaviour {
 public:
  float speed = 0.1f;  // metres a second along each axis
  float lrDirection = 1;
  float fbDirection = 1;
  std::vector<rw::Color> colorBank;
  rw::Ref<rw::SpriteRenderer> logo;
  int numPicked = 0;
  int lastPicked = 0;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override {
    v.Required(logo, "logo");
    v.AtLeast(colorBank.size(), 1, "colorBank");
  }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Recolour();
};
