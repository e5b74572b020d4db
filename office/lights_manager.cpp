/*
 * Drives the room's light intensities and the spotlights' colours from two sources, a per-frame
 * flicker and a timed colour routine. Both rely on the intensities that OnStart copies into
 * `ogLightValues`. Public flags steer them: clearing `flickerLights` only stops the updates, and
 * the lights keep their last flicker level until RestoreOgLightValues runs, while clearing
 * `robuttRapGoing` lets the colour routine finish and restore by itself.
 */
#include "office/lights_manager.h"

#include "platform/media/material.h"
#include "platform/media/visuals.h"

namespace {

constexpr int kSpotlightCount = 4;
// A zero-based index, so the list needs one entry more than this value; Validate asks for that
// many.
constexpr int kBeatDimmedLight = 4;  // the fifth light of the room
// Each entry is the step about to be shown, so the first round gives yellow, green, blue and red
// for 1, 4, 5 and 0.
constexpr int kStartingSteps[kSpotlightCount] = {1, 4, 5, 0};

}  // namespace

void LightsManager::Validate(rw::Validator& v) const {
  v.AtLeast(lights.size(), kBeatDimmedLight + 1, "lights");
  v.AllSet(lights, "lights");
  v.SameLength(ogLightValues.size(), lights.size(), "ogLightValues", "lights");
  v.Exactly(lastColorPicked.size(), kSpotlightCount, "lastColorPicked");
  v.Required(spotLight1, "spotLight1");
  v.Required(spotLight2, "spotLight2");
  v.Required(spotLight3, "spotLight3");
  v.Required(spotLight4, "spotLight4");
  v.Required(lightMat1, "lightMat1");
  v.Required(lightMat2, "lightMat2");
  v.Required(lightMat3, "lightMat3");
  v.Required(lightMat4, "lightMat4");
  v.Required(lightBulb, "lightBulb");
  v.Required(phone, "phone");
  v.Required(laptop, "laptop");
  v.Required(fan, "fan");
}

void LightsManager::OnStart() {
  // Sized to the lights whatever the scene gave, so no step reads past either list.
  ogLightValues.assign(lights.size(), 0.0f);
  // A missing light keeps the 0 assigned above, so both lists stay aligned by index.
  for (size_t i = 0; i < lights.size(); ++i)
    if (rw::Light* light = lights[i].get()) ogLightValues[i] = light->intensity;
  smoothing.fill(0);
  SetLampMaterials(rw::Color::white());
  lastColorPicked.assign(std::begin(kStartingSteps), std::end(kStartingSteps));
}

void LightsManager::OnUpdate() {
  if (!flickerLights) return;
  float sum = 0;
  // Shifts the window one place down and sums the 19 kept values on the way, so the mean needs no
  // second pass.
  for (int i = 0; i + 1 < kSmoothingCount; ++i) {
    smoothing[static_cast<size_t>(i)] = smoothing[static_cast<size_t>(i) + 1];
    sum += smoothing[static_cast<size_t>(i)];
  }
  smoothing.back() = world().random().Range(0.0f, 1.0f);
  sum += smoothing.back();
  // The window starts at zeros, so the first flicker frames are nearly dark: a first draw of 0.8
  // gives 0.8 / 20 * 0.5 = 0.02, and the level climbs as the window fills.
  const float level = sum / kSmoothingCount * 0.5f;
  for (size_t i = 0; i < lights.size() && i < ogLightValues.size(); ++i)
    if (rw::Light* light = lights[i].get()) light->intensity = ogLightValues[i] * level;
}

void LightsManager::OnQuit() {
  RestoreOgLightValues();
}

int LightsManager::ChoseAColorNotRandom(int lastPicked) {
  switch (lastPicked) {
    case 0:
    case 6: pickedColor = rw::Color::red(); break;
    case 1: pickedColor = rw::Color::yellow(); break;
    case 2: pickedColor = rw::Color(0, 1, 1); break;
    case 3: pickedColor = rw::Color(1, 0, 1); break;
    case 4: pickedColor = rw::Color::green(); break;
    case 5: pickedColor = rw::Color::blue(); break;
    default: break;
  }
  // Step 6 shows red and wraps to 1, so 0 serves only as a starting value: 0, 1, 2 and so on to 6,
  // then 1 again.
  return lastPicked == 6 ? 1 : lastPicked + 1;
}

void LightsManager::StartLightToBeat() {
  // Two running routines would both advance `lastColorPicked`, and the colours would change twice
  // a beat.
  StopRoutine(lightyRoutine);
  lightyRoutine = StartRoutine(LightsToTheBeat());
}

rw::Routine LightsManager::LightsToTheBeat() {
  if (lights.size() > kBeatDimmedLight)
    if (rw::Light* light = lights[kBeatDimmedLight].get()) light->intensity = kBeatDimmedIntensity;
  while (robuttRapGoing) {
    for (int k = 0; k < kSpotlightCount && static_cast<size_t>(k) < lastColorPicked.size(); ++k) {
      int& step = lastColorPicked[static_cast<size_t>(k)];
      step = ChoseAColorNotRandom(step);
      // `pickedColor` is shared by the four spotlights, so it must be used before the next call to
      // ChoseAColorNotRandom replaces it.
      if (rw::Material* lamp = LampMaterial(k)) lamp->color = pickedColor;
      if (rw::Light* spot = Spot(k)) spot->color = pickedColor;
    }
    co_await rw::Wait(kBeatSeconds);
  }
  // This must come before GoodByeLights, or it would light the room again. The finale leaves 6.22
  // s between clearing the flag and that call, far more than one beat.
  RestoreOgLightValues();
  for (int k = 0; k < kSpotlightCount; ++k)
    if (rw::Light* spot = Spot(k)) spot->color = rw::Color::white();
}

void LightsManager::RestoreOgLightValues() {
  for (size_t i = 0; i < lights.size() && i < ogLightValues.size(); ++i)
    if (rw::Light* light = lights[i].get()) light->intensity = ogLightValues[i];
  SetLampMaterials(rw::Color::white());
}

void LightsManager::GoodByeLights() {
  for (const auto& light : lights)
    if (light) light->intensity = 0;
  SetLampMaterials(rw::Color::black());
  for (rw::SceneObject* o : {phone.get(), laptop.get(), fan.get()})
    if (o) o->SetActive(false);
}

void LightsManager::SetLampMaterials(rw::Color color) {
  for (int k = 0; k < kSpotlightCount; ++k)
    if (rw::Material* lamp = LampMaterial(k)) lamp->color = color;
  if (lightBulb) lightBulb->color = color;
}

rw::Light* LightsManager::Spot(int k) const {
  // The index isn't checked: callers loop from 0 to kSpotlightCount - 1. An unset spotlight gives
  // null, which they test for.
  const rw::Ref<rw::Light>* spots[] = {&spotLight1, &spotLight2, &spotLight3, &spotLight4};
  return spots[k]->get();
}

rw::Material* LightsManager::LampMaterial(int k) const {
  const std::shared_ptr<rw::Material>* lamps[] = {&lightMat1, &lightMat2, &lightMat3, &lightMat4};
  return lamps[k]->get();
}
