#pragma once
// A poster that shows the player's own controllers: on a headset whose model the progress store
// recognises (isOculus) it takes the material `oculusPoster`, checked when it starts and then
// every frame until it has swapped once; on other headsets it keeps its scene material.

#include <memory>

#include "platform/core/validation.h"
#include "platform/core/world.h"

namespace rw {
class Material;
class Renderer;
}  // namespace rw

class PosterSwapper : public rw::Behaviour {
 public:
  rw::Ref<rw::Renderer> posterRenderer;
  std::shared_ptr<rw::Material> oculusPoster;
  bool checkForControllerChange = true;

  void Validate(rw::Validator& v) const override {
    v.Required(posterRenderer, "posterRenderer");
    v.Required(oculusPoster, "oculusPoster");
  }

 protected:
  void OnStart() override { Check(); }
  void OnUpdate() override;

 private:
  void Check();
};
