/*
 * Builds the closing office scene and wires it to the two components that run it: LightsManager
 * gets the lamps and desk props, MusicEndOffice the screen, sounds, eyes, fader and comic loader.
 * Ownership in the object tree decides what survives the blackout: whatever hangs under
 * "TheOffice" vanishes with it, while the finale's speakers, the eyes and the loader are separate
 * roots. The build order matters, because the room is gathered under its root before its lamps are
 * looked up by path, and the phone comes late because its setup needs the finished MusicEndOffice.
 * Registration only records the builder for the world to run.
 */
#include "scenes/office/office_end_scene.h"

#include <cmath>
#include <string>

#include "core/game_pauser.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "locomotion/locomotion_manager.h"
#include "office/lights_manager.h"
#include "office/music_end_office.h"
#include "phone/smart_phone_manager.h"
#include "platform/media/camera.h"
#include "platform/media/material.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"
#include "scenes/common/blocks.h"
#include "scenes/common/melody.h"
#include "scenes/office/office_layout.h"
#include "scenes/office/office_room.h"
#include "scenes/prefabs/player_rig.h"
#include "scenes/prefabs/smart_phone.h"

using rw::Color;
using rw::Quaternion;
using rw::Vector3;

namespace scenes {

namespace {

using namespace office;

constexpr const char* kLastCallLine =
    "Detective. You got out of the arcade. Impressive. Stay on the line: I made you a little "
    "something. Consider it a farewell performance.";
constexpr const char* kOrvexEndLine =
    "Did you enjoy the show, detective? You shut down my arcade, but you cannot shut down me. "
    "I am in every screen in this city now. Sweet dreams.";

// Position and size are local to the parent, so a part placed under a scaled part shrinks with it.
// The paint can be shared between parts, and the object is returned so that a caller can turn it
// or hang more on it.
rw::SceneObject* Part(rw::World& w, const char* name, rw::Transform* parent, rw::MeshKind mesh,
                      Vector3 at, Vector3 size, std::shared_ptr<rw::Material> paint) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalScale(size);
  o->AddComponent<rw::Renderer>(mesh, std::move(paint));
  return o;
}

// Unlike Part and Speaker, this takes a world position, whatever the parent. The two agree under
// "TheOffice" only because that root is left at the origin.
rw::Light* AddLight(rw::World& w, const char* name, rw::Transform* parent, Vector3 position,
                    rw::LightType type, float intensity, Color color) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setPosition(position);
  auto* light = o->AddComponent<rw::Light>();
  light->type = type;
  light->intensity = intensity;
  light->color = color;
  light->range = 6;
  return light;
}

// Playing on awake is switched off so that the source stays silent until something plays it; the
// clip is left to the caller.
rw::SoundSource* Speaker(rw::World& w, const char* name, rw::Transform* parent, Vector3 at,
                         float spatial) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(at);
  auto* s = o->AddComponent<rw::SoundSource>();
  s->setPlayOnAwake(false);
  s->setSpatialBlend(spatial);
  return s;
}

// The four stage lights in the room's corners, under the ceiling, each aimed at the middle of
// the floor between the player and the screen.
void BuildStageLights(rw::World& w, rw::Transform* office, LightsManager& lights) {
  const Vector3 corners[] = {{-2.2f, kCeiling - 0.25f, 3.2f},
                             {2.2f, kCeiling - 0.25f, 3.2f},
                             {2.2f, kCeiling - 0.25f, -1.2f},
                             {-2.2f, kCeiling - 0.25f, -1.2f}};
  const Vector3 aim{0, 0, 1.2f};
  // Pointers to the manager's numbered fields let one loop fill them. Entry k here, corner k and
  // the object "StageLight" k + 1 all belong to the same lamp, so the arrays have to keep the same
  // order.
  rw::Ref<rw::Light>* spots[] = {&lights.spotLight1, &lights.spotLight2, &lights.spotLight3,
                                 &lights.spotLight4};
  std::shared_ptr<rw::Material>* lamps[] = {&lights.lightMat1, &lights.lightMat2,
                                            &lights.lightMat3, &lights.lightMat4};
  for (int k = 0; k < 4; ++k) {
    const std::string name = "StageLight" + std::to_string(k + 1);
    rw::SceneObject* rig = w.CreateObject(name, office);
    // Turns the rig's +Z along the beam: from the first corner (-2.2, 2.55, 3.2) to the aim (0, 0,
    // 1.2) that is (2.2, -2.55, -2). Larger local Z therefore means nearer the floor, which puts
    // the bracket behind the housing and the lens in front.
    rig->transform().SetPositionAndRotation(corners[k],
                                            Quaternion::LookRotation(aim - corners[k]));
    Part(w, "Bracket", &rig->transform(), rw::MeshKind::Box, {0, 0.12f, -0.05f},
         {0.04f, 0.2f, 0.04f}, Paint(Color(0.15f, 0.15f, 0.16f)));
    // Each lamp gets a lens material of its own, so that one lens can change colour without the
    // other three following.
    auto lens = std::make_shared<rw::Material>("Unlit", name + "Lens");
    Part(w, "Housing", &rig->transform(), rw::MeshKind::Cylinder, {0, 0, 0}, {0.16f, 0.12f, 0.16f},
         Paint(Color(0.1f, 0.1f, 0.1f)))
        ->transform()
        .setLocalRotation(Quaternion::Euler(90, 0, 0));
    Part(w, "Lens", &rig->transform(), rw::MeshKind::Cylinder, {0, 0, 0.125f},
         {0.13f, 0.005f, 0.13f}, lens)
        ->transform()
        .setLocalRotation(Quaternion::Euler(90, 0, 0));
    *lamps[k] = lens;
    // The light sits at 0.14 along the beam, just past the lens at 0.125, so it starts outside the
    // lamp body.
    rw::SceneObject* spot = w.CreateObject("Spot", &rig->transform());
    spot->transform().setLocalPosition({0, 0, 0.14f});
    auto* light = spot->AddComponent<rw::Light>();
    light->type = rw::LightType::Spot;
    light->intensity = 1.4f;
    light->spotAngle = 50;
    light->range = 7;
    *spots[k] = light;
  }
}

// The screen the robot raps on: a television on a stand right of the desk, turned to the player.
void BuildRapScreen(rw::World& w, rw::Transform* office, MusicEndOffice& ending) {
  rw::SceneObject* tv = w.CreateObject("RapScreen", office);
  const Vector3 at{1.45f, 0, 1.9f};
  // Looking from the origin through the stand turns the set's +Z away from the player, about 37
  // degrees to the right, and leaves its -Z side, where the picture goes, facing the player.
  tv->transform().SetPositionAndRotation(at, Quaternion::LookRotation(Vector3(at.x, 0, at.z)));
  auto dark = Paint(Color(0.08f, 0.08f, 0.09f), "TvCase");
  Part(w, "Stand", &tv->transform(), rw::MeshKind::Box, {0, 0.4f, 0}, {0.5f, 0.8f, 0.4f},
       Paint(Color(0.3f, 0.2f, 0.12f)));
  Part(w, "Case", &tv->transform(), rw::MeshKind::Box, {0, 1.13f, 0.02f}, {0.86f, 0.66f, 0.5f},
       dark);
  // The picture, on the side facing the player (a quad's front looks along -Z): the dark glass,
  // and over it the video's surface while the song plays.
  Part(w, "Glass", &tv->transform(), rw::MeshKind::Quad, {0, 1.15f, -0.235f}, {0.7f, 0.52f, 1},
       Paint(Color(0.05f, 0.07f, 0.08f), "TvGlass"));
  auto picture = std::make_shared<rw::Material>("Unlit", "RapPicture");
  // The layers step 5 mm towards the viewer: the case front is at 0.02 - 0.25 = -0.23, the glass
  // at -0.235 and the picture at -0.24. At equal depths they would flicker through each other.
  rw::SceneObject* mesh = Part(w, "VideoMesh", &tv->transform(), rw::MeshKind::Quad,
                               {0, 1.15f, -0.24f}, {0.7f, 0.52f, 1}, picture);
  // Hidden until the song. The scripted playthrough takes this object's appearing and disappearing
  // as the start and end of the rap, so its name and active state matter beyond the picture.
  mesh->SetActive(false);

  auto* player = tv->AddComponent<rw::VideoPlayer>();
  player->file = kRapVideoFile;
  player->targetRenderer = mesh->GetComponent<rw::Renderer>();
  // The song comes from the television, loud enough to fill the room.
  player->audioSource = Speaker(w, "TvSpeaker", &tv->transform(), {0, 1.15f, -0.2f}, 0.6f);
  player->audioSource->setMaxDistance(12);
  ending.mp = player;
  ending.videoMesh = mesh;
}

// The desk at the end: a laptop where the computer stood and a little fan.
void BuildDeskEnd(rw::World& w, rw::Transform* office, LightsManager& lights) {
  rw::SceneObject* laptop = w.CreateObject("Laptop", office);
  laptop->transform().setPosition({0.05f, kDeskTop, 0.9f});
  auto grey = Paint(Color(0.22f, 0.22f, 0.25f), "Laptop");
  Part(w, "Base", &laptop->transform(), rw::MeshKind::Box, {0, 0.01f, 0}, {0.34f, 0.02f, 0.24f},
       grey);
  rw::SceneObject* lid = Part(w, "Lid", &laptop->transform(), rw::MeshKind::Box,
                              {0, 0.12f, 0.13f}, {0.34f, 0.23f, 0.015f}, grey);
  lid->transform().setLocalRotation(Quaternion::Euler(-12, 0, 0));
  auto glow = std::make_shared<rw::Material>("Unlit", "LaptopGlow");
  glow->color = Color(0.2f, 0.5f, 0.9f);
  // These numbers are in the lid's scaled space: -0.6 of its 0.015 m thickness is 9 mm from the
  // centre, just clear of the face at 7.5 mm, and 0.9 of its width is about 0.31 m.
  Part(w, "Screen", &lid->transform(), rw::MeshKind::Quad, {0, 0, -0.6f}, {0.9f, 0.85f, 1}, glow);
  lights.laptop = laptop;

  rw::SceneObject* fan = w.CreateObject("DeskFan", office);
  fan->transform().SetPositionAndRotation({-0.3f, kDeskTop, 1.08f}, Quaternion::Euler(0, 160, 0));
  auto cream = Paint(Color(0.85f, 0.83f, 0.74f), "Fan");
  Part(w, "Foot", &fan->transform(), rw::MeshKind::Cylinder, {0, 0.01f, 0}, {0.14f, 0.01f, 0.14f},
       cream);
  Part(w, "Stem", &fan->transform(), rw::MeshKind::Cylinder, {0, 0.1f, 0}, {0.025f, 0.09f, 0.025f},
       cream);
  Part(w, "Cage", &fan->transform(), rw::MeshKind::Cylinder, {0, 0.22f, 0}, {0.2f, 0.03f, 0.2f},
       cream)
      ->transform()
      .setLocalRotation(Quaternion::Euler(90, 0, 0));
  lights.fan = fan;
}

// The eyes wait closed all around the player, at the height of a standing robot.
void BuildEyes(rw::World& w, MusicEndOffice& ending, const std::shared_ptr<rw::AudioClip>& beeps) {
  // One material serves all the eyeballs, so changing its colour changes every eye at once.
  auto glow = std::make_shared<rw::Material>("Unlit", "RobotEyeGlow");
  glow->color = Color(1, 0.12f, 0.08f);
  for (int i = 0; i < kOfficeEndEyes; ++i) {
    // Round the player, starting in front and alternating sides as they open.
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    // Gives 12, -34, 56, -78, 100, -122, 144 and -166 degrees for the eight eyes, which closes the
    // ring behind the player without two sharing a direction.
    const float angle = side * (12.0f + 22.0f * static_cast<float>(i));
    // Distance repeats every three eyes and height every four, so no two of the eight share both.
    // Some stand beyond the room's walls: the third, at 56 degrees and 3.7 m, has x near 3.07
    // against a half width of 2.5.
    const float radius = 3.2f + 0.25f * static_cast<float>(i % 3);
    const float rad = angle * 3.14159265f / 180.0f;
    const Vector3 at{radius * std::sin(rad), 1.45f + 0.18f * static_cast<float>(i % 4),
                     radius * std::cos(rad)};
    // Made without a parent on purpose: under "TheOffice" the eyes would vanish with the room they
    // are meant to follow.
    rw::SceneObject* eye = w.CreateObject("RobotEye" + std::to_string(i));
    // The zero height keeps the gaze level, so an eye at 1.99 m turns towards the player without
    // tilting down.
    eye->transform().SetPositionAndRotation(at, Quaternion::LookRotation(Vector3(-at.x, 0, -at.z)));
    Part(w, "Left", &eye->transform(), rw::MeshKind::Sphere, {-0.09f, 0, 0}, Vector3::one() * 0.07f,
         glow);
    Part(w, "Right", &eye->transform(), rw::MeshKind::Sphere, {0.09f, 0, 0},
         Vector3::one() * 0.07f, glow);
    auto* light = eye->AddComponent<rw::Light>();
    light->color = glow->color;
    light->intensity = 0.25f;
    light->range = 1.2f;
    auto* beeper = eye->AddComponent<rw::SoundSource>();
    beeper->setPlayOnAwake(false);
    beeper->setSpatialBlend(1);
    beeper->setClip(beeps);
    // Closed only after its light and beeper are in place. The list keeps the order of the names,
    // "RobotEye0" first.
    eye->SetActive(false);
    ending.robotEyes.emplace_back(eye);
  }
}

void BuildOfficeEnd(rw::World& w) {
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
  // A pauser already in the world is kept, so that entering this scene does not add a second one.
  if (!w.FindFirstOfKind<GamePauser>(true)) w.CreateObject("GamePauser")->AddComponent<GamePauser>();
  const PlayerRig rig = CreatePlayerRig(w, Vector3::zero(), Quaternion::identity());
  // When the office vanishes the player is left in true darkness, where only the eyes glow.
  rig.centerEye->AddComponent<rw::Camera>()->backgroundColor = Color::black();

  // The office set: every root the room's builders make goes under "TheOffice", so the whole
  // room can vanish at once.
  rw::SceneObject* office = w.CreateObject("TheOffice");
  // Positions in the object list hold while the scene builds.
  const size_t before = w.objects().slotCount();
  // These builders have to run between the count taken above and the loop below. The rig and the
  // managers were made earlier, so they stay out of the set.
  BuildRoom(w);
  BuildDesk(w);
  BuildDeskProps(w);
  BuildWalls(w);
  BuildDecorations(w);
  // Only roots are moved, since children travel with their parents, and empty slots are skipped.
  // Anything added to the room after this loop has to be given the office as its parent directly,
  // as the door, lamps and desk props below are.
  for (size_t i = before; i < w.objects().slotCount(); ++i) {
    rw::SceneObject* o = w.objects().slot(i);
    if (o && !o->transform().parent()) o->transform().SetParent(&office->transform());
  }
  // The office door stays shut: the story ends in this room.
  StaticBlock(w, "OfficeDoorShut", {kDoorHinge.x - kDoorWidth * 0.5f, kDoorHeight * 0.5f, kFarWallZ},
              {kDoorWidth, kDoorHeight, 0.05f}, Paint(Color(0.36f, 0.22f, 0.12f), "Door"),
              &office->transform())
      ->setTag("HeadFade");

  auto* lights = w.CreateObject("OfficeLights")->AddComponent<LightsManager>();
  // The paths start with "TheOffice/", so they match only after the loop above has moved the
  // lamps. A lamp that is not found is left out without an error, and the later lights then move
  // up one place in the list.
  for (const char* name : {"CeilingLamp", "WindowLight", "HallLamp"})
    if (rw::SceneObject* o = w.Find(std::string("TheOffice/") + name))
      lights->lights.emplace_back(o->GetComponent<rw::Light>());
  lights->lights.emplace_back(AddLight(w, "DeskLamp", &office->transform(), {-0.55f, 1.2f, 1.0f},
                                       rw::LightType::Point, 0.5f, Color(1, 0.9f, 0.7f)));
  // The fifth light, which the beat dims so the spotlights stand out.
  lights->lights.emplace_back(AddLight(w, "CornerLamp", &office->transform(),
                                       {-2.1f, 1.7f, -1.1f}, rw::LightType::Point, 0.6f,
                                       Color(1, 0.92f, 0.8f)));
  // Sized after the last light is added, so there is one stored value for each: five when all
  // three room lamps were found. Add further lights above this line.
  lights->ogLightValues.assign(lights->lights.size(), 0);
  // One entry for each of the four spotlights.
  lights->lastColorPicked.assign(4, 0);
  lights->lightBulb = std::make_shared<rw::Material>("Unlit", "CeilingBulb");
  Part(w, "CeilingBulb", &office->transform(), rw::MeshKind::Sphere, {0, kCeiling - 0.25f, 1.0f},
       Vector3::one() * 0.12f, lights->lightBulb);
  BuildStageLights(w, &office->transform(), *lights);
  BuildDeskEnd(w, &office->transform(), *lights);

  rw::SceneObject* finale = w.CreateObject("Finale");
  // Created before the screen and the eyes because their builders write straight into it.
  auto* ending = finale->AddComponent<MusicEndOffice>();
  ending->lightsManager = lights;
  ending->theOffice = office;
  BuildRapScreen(w, &office->transform(), *ending);

  // The sounds: the speaker in the ceiling corner, the phone's voice and the gas vent stay when
  // the office goes.
  ending->musicSpeaker = Speaker(w, "MusicSpeaker", &finale->transform(), {1.8f, 2.4f, 3.0f}, 0.5f);
  ending->phoneSource = Speaker(w, "PhoneVoice", &finale->transform(), kPhoneSpot, 0);
  ending->gasHiss = Speaker(w, "GasHiss", &finale->transform(), {0, kCeiling, 0.5f}, 0.8f);
  ending->gasHiss->setClip(rw::placeholder::Noise("OfficeEndGasHiss", 5, 0.25f, 7));
  ending->staticSound = rw::placeholder::Noise("OfficeEndStatic", 4.7, 0.4f, 3);
  ending->orvexEndClip = rw::placeholder::Speech("OrvexEndMessage", kOrvexEndLine);
  // The robot song: a slow, low march in the dark.
  ending->endRoboSong = Melody("OfficeEndRoboSong",
                               {{0.6, {110, 165}}, {0.6, {98, 147}}, {0.6, {87, 131}},
                                {0.6, {82, 123}}, {0.6, {110, 165}}, {0.6, {117, 175}},
                                {1.2, {82, 123, 165}}, {0.6, {}}, {0.6, {110, 165}},
                                {0.6, {98, 147}}, {0.6, {87, 131}}, {2.4, {73, 110, 147}}},
                               0.45f);
  // Has to be set before BuildEyes, which hands this same clip to each eye's beeper.
  ending->roboBeeps = rw::placeholder::Tone("OfficeEndRoboBeeps", 1.5, 1760, 0.4f);
  BuildEyes(w, *ending, ending->roboBeeps);
  ending->target = &rig.centerEye->transform();
  ending->fader = rig.fader;
  rw::SceneObject* loader = w.CreateObject("ClosingComicLoader");
  loader->AddComponent<MySceneLoader>()->sceneAfter = scene_names::kComicEnd;
  // The loader is handed over as an object with its destination already set.
  ending->changeScene = loader;

  // The phone on the desk rings with the last call; its end starts the finale.
  PhoneSetup phone;
  phone.testingGame = true;
  phone.endGameCall = true;
  // Ties the call to the finale, so MusicEndOffice has to exist before the phone is placed.
  phone.musicEndOffice = ending;
  phone.caller = "Unknown caller";
  phone.musicPlaying = false;
  SmartPhoneManager* manager =
      PlacePhone(w, rig, phone, kPhoneSpot, Quaternion::Euler(80, 0, 0));
  // The call's speech goes on the manager that PlacePhone returns, since the setup above carries
  // only the caller's name and the switches.
  manager->initialCall = rw::placeholder::Speech("OfficeEndLastCall", kLastCallLine);
  // Left to the end because the phone does not exist until now, while the lights were needed much
  // earlier.
  lights->phone = &manager->sceneObject();
}

}  // namespace

// The rig and phone prefabs are registered along with the scene because BuildOfficeEnd creates
// both when it runs. Nothing is built here.
void RegisterOfficeEndScene(rw::World& world) {
  RegisterPlayerRigPrefabs(world);
  RegisterPhonePrefabs(world);
  world.RegisterScene(scene_names::kOfficeEnd, BuildOfficeEnd);
}

}  // namespace scenes
