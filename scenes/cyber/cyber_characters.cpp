// The cyber world's characters: the robot host on its lift beside the player (its voices, its
// arrival animation, the particle jets either side), the big Furbo that lands at the far edge and
// falls apart, Sammy rising out of the void, Tommy's screen with his faces, Delia's two video
// screens, and the cabinet that fades away.

#include <memory>
#include <string>

#include "arcade/story/cyber_games_manager.h"
#include "arcade/story/robo_look.h"
#include "arcade/story/robo_manager.h"
#include "core/machine_fader.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/material.h"
#include "platform/media/particles.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/common/blocks.h"
#include "scenes/cyber/cyber_layout.h"
#include "scenes/cyber/cyber_scene.h"
#include "story/delia_manager.h"
#include "story/tommy_controller.h"

using rw::Color;
using rw::Vector3;
namespace layout = scenes::cyber_layout;
using rw::placeholder::Speech;
using rw::placeholder::Tone;

namespace scenes {

namespace {

// Makes one coloured part without a collider. Place and size are relative to the parent, so a
// scaled parent stretches both. The mesh need not be a sphere: the robot's head is a box and
// Tommy's faces are quads.
rw::SceneObject* Ball(rw::World& w, std::string name, rw::Transform* parent, Vector3 at, Vector3 size,
                      Color color, rw::MeshKind mesh = rw::MeshKind::Sphere) {
  rw::SceneObject* o = w.CreateObject(std::move(name), parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalScale(size);
  o->AddComponent<rw::Renderer>(mesh, Paint(color));
  return o;
}

rw::SoundSource* Source(rw::SceneObject& o, std::shared_ptr<rw::AudioClip> clip, float volume = 1,
                        bool spatial = true) {
  auto* s = o.AddComponent<rw::SoundSource>();
  // Nothing here may sound while the scene loads; the clips wait for other code to play them. The
  // clip may be null, as for the robot's voice.
  s->setPlayOnAwake(false);
  s->setClip(std::move(clip));
  s->setVolume(volume);
  s->setSpatialBlend(spatial ? 1.0f : 0.0f);
  return s;
}

// Builds a controller that rests in "Idle" until other code asks for one of the named states, so
// the names must match those used there. Each call makes a new controller, which lets the neck add
// its own parameters without changing the others. An empty list leaves only "Idle".
std::shared_ptr<rw::AnimatorController> States(std::initializer_list<const char*> names) {
  auto c = std::make_shared<rw::AnimatorController>();
  c->AddState("Idle", 1, true);
  for (const char* n : names) c->AddState(n, 2);
  c->setDefaultState("Idle");
  return c;
}

// Needs the games manager, the player rig and the pedestal gun with its "GunSparkle" child to
// exist already, because it follows those pointers unchecked. It leaves the robot's manager,
// animator and voice in `cyber` for the rest of the scene.
void BuildRobot(CyberBuild& cyber) {
  rw::World& w = cyber.world;
  // RoboManager takes the two ends of the lift as transforms, so an empty object stands at each.
  rw::SceneObject* top = w.CreateObject("RobotTopMarker");
  top->transform().setPosition(layout::kRobotTop);
  rw::SceneObject* bottom = w.CreateObject("RobotBottomMarker");
  bottom->transform().setPosition(layout::kRobotBottom);
  StaticBlock(w, "RobotLiftShaft", layout::kRobotTop + Vector3(0, 0.01f, 0), {1.2f, 0.02f, 1.2f},
              Paint(Color(0.3f, 0.1f, 0.4f)));

  rw::SceneObject* robot = w.CreateObject("RobotHost");
  // The robot starts at the bottom of the lift; startingPos below is set to the same point and has
  // to stay in step with it.
  robot->transform().SetPositionAndRotation(layout::kRobotBottom, rw::Quaternion::Euler(0, -150, 0));
  rw::Transform* r = &robot->transform();
  Ball(w, "Body", r, {0, 0.9f, 0}, {0.7f, 0.55f, 0.5f}, Color(0.55f, 0.58f, 0.62f), rw::MeshKind::Capsule);
  cyber.robotAnimator = robot->AddComponent<rw::Animator>();
  cyber.robotAnimator->setController(States({"RaiseAndTurn"}));
  // The neck is a pivot with its own animator. Head and eyes hang from it and turn with it, while
  // the lamps hang from the robot itself and do not.
  rw::SceneObject* neck = w.CreateObject("Neck", r);
  neck->transform().setLocalPosition({0, 1.55f, 0});
  auto* neckAnim = neck->AddComponent<rw::Animator>();
  auto neckStates = States({});
  neckStates->AddBool("moveLeft");
  neckStates->AddBool("moveRight");
  neckStates->AddBool("moveCenter");
  neckAnim->setController(neckStates);
  rw::SceneObject* head = Ball(w, "Head", &neck->transform(), {0, 0.22f, 0}, {0.5f, 0.36f, 0.4f},
                               Color(0.45f, 0.47f, 0.52f), rw::MeshKind::Box);
  // One parent for both eyes, so a single RoboLook serves the pair. Its target is the player's
  // centre eye.
  rw::SceneObject* eyes = w.CreateObject("Eyes", &neck->transform());
  eyes->transform().setLocalPosition({0, 0.26f, 0.2f});
  Ball(w, "EyeLeft", &eyes->transform(), {-0.11f, 0, 0}, Vector3::one() * 0.09f, Color(1, 0.2f, 0.2f));
  Ball(w, "EyeRight", &eyes->transform(), {0.11f, 0, 0}, Vector3::one() * 0.09f, Color(1, 0.2f, 0.2f));
  eyes->AddComponent<RoboLook>()->whereToLook = &cyber.rig.centerEye->transform();

  auto* m = robot->AddComponent<RoboManager>();
  auto lamp = [&](std::string name, Vector3 at, float size, Color c) {
    return rw::Ref<rw::SceneObject>(Ball(w, std::move(name), r, at, Vector3::one() * size, c));
  };
  for (int i = 0; i < 3; ++i)
    m->talkLights.push_back(lamp("TalkLight" + std::to_string(i),
                                 {-0.08f + 0.08f * static_cast<float>(i), 1.68f, 0.22f}, 0.05f,
                                 Color(1, 0.9f, 0.3f)));
  m->redLight = lamp("RedLight", {-0.42f, 1.35f, 0.05f}, 0.1f, Color(1, 0.1f, 0.1f));
  m->blueLight = lamp("BlueLight", {0.42f, 1.35f, 0.05f}, 0.1f, Color(0.1f, 0.3f, 1));
  // The row starts at -0.25 and steps by 0.1, so it is centred on the body for six lights, the
  // last at 0.25. With another count the start has to move too.
  for (int i = 0; i < RoboManager::kGreenLightCount; ++i)
    m->greenLights.push_back(lamp("GreenLight" + std::to_string(i),
                                  {-0.25f + 0.1f * static_cast<float>(i), 1.15f, 0.27f}, 0.06f,
                                  Color(0.2f, 1, 0.3f)));
  // Centred in the same way for four lights, from -0.15 to 0.15.
  for (int i = 0; i < RoboManager::kWhiteLightCount; ++i)
    m->whiteLights.push_back(lamp("WhiteLight" + std::to_string(i),
                                  {-0.15f + 0.1f * static_cast<float>(i), 0.95f, 0.28f}, 0.06f,
                                  Color(0.95f, 0.95f, 1)));
  m->neckAnim = neckAnim;
  m->topPositionRobo = &top->transform();
  m->bottomPositionRobo = &bottom->transform();
  m->roboRiseSpeed = 0.8f;
  m->startingPos = layout::kRobotBottom;
  // Hung from the head so that the voice comes from there and follows the head as it turns.
  rw::SceneObject* voice = w.CreateObject("RobotVoice", &head->transform());
  m->roboVoiceSpot = Source(*voice, nullptr);
  cyber.robotVoice = m->roboVoiceSpot;
  // The rise hands the player the gun on the pedestal.
  rw::SceneObject* gun = w.Find("PedestalGun");
  // PlayCyberWorld watches this same collider and grabs the gun once it is enabled.
  m->gunBoxCollider = gun->GetComponent<rw::BoxCollider>();
  m->particleObject = gun->transform().Find("GunSparkle")->sceneObject().GetComponent<rw::ParticleSystem>();
  m->activateGun = true;
  cyber.robot = m;

  CyberGamesManager& games = *cyber.games;
  // A second source on the head, so that the laughter and the robot's speech each have their own
  // clip and can overlap.
  rw::SceneObject* orvex = w.CreateObject("OrvexVoice", &head->transform());
  games.orvexVoiceSpot = Source(*orvex, nullptr);
  games.orvexLaughter = {Speech("OrvexLaughCyber1", "Orvex laughs. Ha ha ha ha."),
                         Speech("OrvexLaughCyber2", "Orvex laughs. Mwa ha ha."),
                         Speech("OrvexLaughCyber3", "Orvex laughs at you. Hee hee hee.")};
  games.roboManager = m;
}

void BuildBigFurbo(CyberBuild& cyber) {
  rw::World& w = cyber.world;
  rw::SceneObject* furbo = w.CreateObject("BigFurbo");
  furbo->transform().SetPositionAndRotation(layout::kBigFurboStart, rw::Quaternion::Euler(0, 0, 0));
  auto* anim = furbo->AddComponent<rw::Animator>();
  anim->setController(States({"FurboScream"}));
  cyber.bigFurbo = furbo;
  cyber.bigFurboScream = Source(*furbo, Tone("BigFurboScream", 1.5, 260, 0.6f));
  // One row per part, so that the loop below gives body, ears and eyes the same physics setup.
  struct Piece {
    const char* name;
    Vector3 at, size;
    Color color;
  };
  const Piece pieces[] = {
      {"BigFurboBody", {0, 1.2f, 0}, {2, 2, 2}, Color(0.55f, 0.2f, 0.75f)},
      {"BigFurboEarLeft", {-0.6f, 2.5f, 0}, {0.4f, 0.8f, 0.4f}, Color(0.95f, 0.75f, 0.2f)},
      {"BigFurboEarRight", {0.6f, 2.5f, 0}, {0.4f, 0.8f, 0.4f}, Color(0.95f, 0.75f, 0.2f)},
      {"BigFurboEyeLeft", {-0.4f, 1.6f, 1}, {0.4f, 0.4f, 0.2f}, Color(1, 1, 1)},
      {"BigFurboEyeRight", {0.4f, 1.6f, 1}, {0.4f, 0.4f, 0.2f}, Color(1, 1, 1)},
  };
  for (const Piece& p : pieces) {
    rw::SceneObject* o = Ball(w, p.name, &furbo->transform(), p.at, p.size, p.color);
    auto* body = o->AddComponent<rw::Rigidbody>();
    // Kinematic bodies are not moved by gravity or collisions, so the pieces keep their places in
    // the figure. They can only drop apart once this is cleared.
    body->setIsKinematic(true);
    body->setMass(5);
    o->AddComponent<rw::SphereCollider>()->setRadius(0.5f);
  }
  // Switched off last, when all its parts are in place; it stays out of sight until other code
  // activates it.
  furbo->SetActive(false);
}

void BuildSammy(CyberBuild& cyber) {
  rw::World& w = cyber.world;
  rw::SceneObject* sammy = w.CreateObject("SammyBig");
  sammy->transform().SetPositionAndRotation(layout::kSammy, rw::Quaternion::identity());
  Ball(w, "SammyBody", &sammy->transform(), {0, 0, 0}, {3, 2.2f, 5}, Color(0.2f, 0.8f, 0.9f));
  Ball(w, "SammyFin", &sammy->transform(), {0, 1.4f, 0}, {0.3f, 1.2f, 1.5f}, Color(0.1f, 0.5f, 0.8f));
  Ball(w, "SammyEye", &sammy->transform(), {0.9f, 0.4f, 2}, Vector3::one() * 0.5f, Color(1, 1, 1));
  // The animator sits on the root, so body, fin and eye move as one.
  cyber.sammyAnimator = sammy->AddComponent<rw::Animator>();
  cyber.sammyAnimator->setController(States({"SammyIntro", "SammySadSong", "SammyBossFight", "SammyEnd"}));
  cyber.sammy = sammy;
  sammy->SetActive(false);
}

void BuildTommy(CyberBuild& cyber) {
  rw::World& w = cyber.world;
  rw::SceneObject* tommy = w.CreateObject("Tommy");
  tommy->transform().SetPositionAndRotation(layout::kTommyScreen, rw::Quaternion::identity());
  // This scale also applies to the faces made below, both to their size and to their distance from
  // the screen.
  tommy->transform().setLocalScale({2.4f, 1.8f, 0.2f});
  auto* screen = tommy->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.05f, 0.05f, 0.05f), "TommyScreenOff"));
  auto* hitBox = tommy->AddComponent<rw::BoxCollider>();
  // Off at first, so Tommy cannot be hit before his fight. PlayCyberWorld takes this box being
  // enabled as the start of the fight, and disabled again as the hit.
  hitBox->setEnabled(false);
  auto* t = tommy->AddComponent<TommyController>();
  t->tommyScreen = screen;
  // The lit material is only handed to the controller here; the renderer starts with the dark one.
  t->screenMaterial = Paint(Color(0.3f, 0.9f, 1), "TommyScreenOn");
  t->hitBox = hitBox;
  t->tommyAnimator = tommy->AddComponent<rw::Animator>();
  t->tommyAnimator->setController(States({"TommyStartAnimation", "TommyEnd"}));
  t->downSound = Source(*tommy, Tone("TommyDown", 1.2, 150));
  // `field` points at the controller's own member for that face, so the loop can build each face
  // and store it in the right place. A new face needs a member there and a row here.
  struct Face {
    rw::Ref<rw::SceneObject>* field;
    const char* name;
    Color color;
    float pitch;
  };
  const Face faces[] = {{&t->happySprite1, "TommyHappy1", Color(1, 0.9f, 0.2f), 660},
                        {&t->happySprite2, "TommyHappy2", Color(1, 0.8f, 0.1f), 880},
                        {&t->madSprite1, "TommyMad1", Color(1, 0.2f, 0.1f), 220},
                        {&t->madSprite2, "TommyMad2", Color(0.8f, 0.1f, 0.1f), 196},
                        {&t->deadSprite, "TommyDead", Color(0.4f, 0.4f, 0.4f), 110},
                        {&t->fightSprite, "TommyFight", Color(1, 0.4f, 0), 330}};
  for (const Face& f : faces) {
    // Faces sit just in front of the screen, the fight face a little further out.
    const float z = f.field == &t->fightSprite ? 0.8f : 0.6f;
    // The parent's scale of 2.4 by 1.8 by 0.2 makes a face 1.92 by 1.44. The screen's front is 0.1
    // from its centre; a face at z 0.6 lies 0.12 out and the fight face at 0.8 lies 0.16 out, so
    // the fight face covers any other that is showing.
    rw::SceneObject* face = Ball(w, f.name, &tommy->transform(), {0, 0, z}, {0.8f, 0.8f, 0.1f}, f.color,
                                 rw::MeshKind::Quad);
    Source(*face, Tone(f.name, 0.4, f.pitch, 0.4f));
    face->SetActive(false);
    *f.field = face;
  }
  cyber.tommy = t;
}

void BuildDelia(CyberBuild& cyber) {
  rw::World& w = cyber.world;
  // Builds one video screen in 16:9 (2.4 by 1.35) and wires its picture to the quad and its sound
  // to the source on the same object. The source has no clip of its own, as the video supplies the
  // sound.
  auto screen = [&](const char* name, Vector3 at) {
    rw::SceneObject* o = w.CreateObject(name);
    o->transform().SetPositionAndRotation(at, rw::Quaternion::Euler(0, 30, 0));
    o->transform().setLocalScale({2.4f, 1.35f, 1});
    auto* r = o->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(Color(1, 1, 1), std::string(name) + "Screen"));
    auto* sound = Source(*o, nullptr, 0.8f);
    auto* video = o->AddComponent<rw::VideoPlayer>();
    video->targetRenderer = r;
    video->audioSource = sound;
    return video;
  };
  rw::VideoPlayer* here = screen("DeliaHere", layout::kDeliaScreen);
  auto* d = here->sceneObject().AddComponent<DeliaManager>();
  d->mp = here;
  // File numbers start at 1 but list positions at 0, so DeliaStory1 is entry 0. The idle clips
  // below are numbered the same way.
  for (int i = 1; i <= 5; ++i) d->videoPathMainVids.push_back("DeliaVids/DeliaStory" + std::to_string(i) + ".mp4");
  for (int i = 1; i <= 4; ++i) d->videoIdleVids.push_back("DeliaVids/DeliaIdle" + std::to_string(i) + ".mp4");
  cyber.delia = d;
  cyber.deliaVideo = here;
  cyber.deliaHere = &here->sceneObject();
  // Set back by 0.05 so that the two screens never lie in the same plane, where they would flicker
  // through each other.
  rw::VideoPlayer* there = screen("DeliaThere", layout::kDeliaScreen + Vector3(0, 0, -0.05f));
  there->file = "DeliaVids/DeliaThere.mp4";
  cyber.endVideo = there;
  cyber.deliaThere = &there->sceneObject();
  cyber.deliaThere->SetActive(false);
}

void BuildCabinet(CyberBuild& cyber) {
  rw::World& w = cyber.world;
  // The renderer and the fader share this one material, so a change the fader makes to it shows on
  // the cabinet at once. The screen's material is shared in the same way.
  auto cab = std::make_shared<rw::Material>(std::string{}, "CyberCabinet");
  cab->color = Color(0.3f, 0.2f, 0.6f);
  auto screenMat = std::make_shared<rw::Material>(std::string{}, "CyberCabinetScreen");
  screenMat->color = Color(0.2f, 1, 0.6f);
  rw::SceneObject* cabinet = w.CreateObject("FadingCabinet");
  // Raised by half of its 1.8 height, so the cabinet stands on the layout point.
  cabinet->transform().setPosition(layout::kCabinet + Vector3(0, 0.9f, 0));
  cabinet->transform().setLocalScale({0.8f, 1.8f, 0.7f});
  cabinet->AddComponent<rw::Renderer>(rw::MeshKind::Box, cab);
  rw::SceneObject* screen = w.CreateObject("FadingCabinetScreen", &cabinet->transform());
  // In the cabinet's own scale its front face is at 0.5, so 0.51 puts the screen just clear of it,
  // by 0.01 * 0.7 = 0.007.
  screen->transform().setLocalPosition({0, 0.15f, 0.51f});
  screen->transform().setLocalScale({0.8f, 0.3f, 1});
  screen->AddComponent<rw::Renderer>(rw::MeshKind::Quad, screenMat);
  auto* fader = cabinet->AddComponent<MachineFader>();
  fader->cabMat1 = cab;
  fader->cabMat1screen = screenMat;
  cyber.cabinet = fader;
  cyber.cabinetMaterial = cab;
}

}  // namespace

// Call this after the games manager, the rig and the pedestal gun are made, as BuildRobot uses
// them. None of the six builders reads what another has made, so they do not depend on this order
// among themselves.
void BuildCyberCharacters(CyberBuild& cyber) {
  BuildRobot(cyber);
  BuildBigFurbo(cyber);
  BuildSammy(cyber);
  BuildTommy(cyber);
  BuildDelia(cyber);
  BuildCabinet(cyber);
}

}  // namespace scenes
