#pragma once
// The office's lights in the finale: the crackle of static, the four coloured spotlights that
// change colour to the beat of the rap, and the lights going out for good.
//
//   at start        every light's intensity is remembered in `ogLightValues`, `smoothing` is
//                   zeroed, the lamp and bulb materials turn white, `lastColorPicked` = 1, 4, 5, 0
//   static flicker  every frame while `flickerLights`: the oldest of the 20 `smoothing` values
//                   drops out, a new random value in [0, 1] comes in at the end, and each light
//                   shines at its remembered intensity x (their mean) x 0.5 (a quarter, on average)
//   to the beat     StartLightToBeat: the fifth light dims to 0.1; then every 0.5 s each
//                   spotlight (and its lamp body) takes the next colour of its cycle (yellow,
//                   cyan, magenta, green, blue, red) while `robuttRapGoing`; at the first round
//                   after it clears, the lights are restored and the spotlights turn white
//   restore         every light at its remembered intensity; lamp and bulb materials white (also
//                   when the application quits, so the shared materials start white next time)
//   lights out      GoodByeLights: every light at 0, lamp and bulb materials black; the phone,
//                   the laptop and the fan are hidden
//
// Scene data: at least 5 lights (the fifth is the one the beat dims), `ogLightValues` sized to
// them and `lastColorPicked` with 4 entries; the validator reports any other sizes, and the
// lights work with what there is (the values are re-sized to the lights when the object starts).

#include <array>
#include <memory>
#include <vector>

#include "platform/core/world.h"

namespace rw {
class Light;
class Material;
}  // namespace rw

class LightsManager : public rw::Behaviour {
 public:
  static constexpr int kSmoothingCount = 20;
  static constexpr float kBeatSeconds = 0.5f;
  static constexpr float kBeatDimmedIntensity = 0.1f;

  std::vector<rw::Ref<rw::Light>> lights;
  std::vector<float> ogLightValues;  // one per light, remembered when the object starts
  std::array<float, kSmoothingCount> smoothing{};
  bool flickerLights = false;
  rw::RoutineHandle lightyRoutine;
  bool robuttRapGoing = true;
  rw::Ref<rw::Light> spotLight1, spotLight2, spotLight3, spotLight4;
  std::shared_ptr<rw::Material> lightMat1, lightMat2, lightMat3, lightMat4;
  std::shared_ptr<rw::Material> lightBulb;
  rw::Ref<rw::SceneObject> phone, laptop, fan;
  rw::Color pickedColor = rw::Color::white();
  std::vector<int> lastColorPicked;  // the colour step of each spotlight (4 entries)

  // Starts the beat routine (kept in `lightyRoutine`; a running one is stopped first).
  void StartLightToBeat();
  void RestoreOgLightValues();
  void GoodByeLights();
  // Picks the colour for `lastPicked` into `pickedColor` (0 or 6 red, 1 yellow, 2 cyan,
  // 3 magenta, 4 green, 5 blue; any other value leaves it) and returns the next step: 1 after
  // 6, else lastPicked + 1.
  int ChoseAColorNotRandom(int lastPicked);

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnQuit() override;

 private:
  rw::Routine LightsToTheBeat();
  void SetLampMaterials(rw::Color color);
  rw::Light* Spot(int k) const;
  rw::Material* LampMaterial(int k) const;
};
