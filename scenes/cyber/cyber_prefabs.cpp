/*
 * Builds the pooled creatures and bullets of the cyber world, and the gun models held in the
 * hands. RegisterCyberPrefabs makes one set of materials and clips and captures it in three build
 * callbacks; each callback turns a bare root object into a furbo, a fish or a bullet and points
 * its behaviour component at the parts just made. BuildGun looks the bullet prefab up by name, so
 * registration has to come before any gun is built. SetUpCyberLayers supplies the collision rules
 * that the layers set on the roots rely on.
 */
#include "scenes/cyber/cyber_prefabs.h"

#include <array>
#include <memory>
#include <string>

#include "arcade/story/bullet_behavior.h"
#include "arcade/story/mini_furbo_controller.h"
#include "arcade/story/mini_sammy_manager.h"
#include "arcade/story/trigger_play.h"
#include "platform/media/material.h"
#include "platform/media/particles.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace scenes {

namespace {

using Clip = std::shared_ptr<rw::AudioClip>;
using Mat = std::shared_ptr<rw::Material>;

// Each call makes a new material, so instances share one only because they are handed the same
// pointer.
Mat Paint(const char* name, rw::Color c) {
  auto m = std::make_shared<rw::Material>(std::string{}, name);
  m->color = c;
  return m;
}

// What every instance shares: made once per registration, read by each build.
struct CyberAssets {
  Mat furboFur = Paint("FurboFur", {0.55f, 0.2f, 0.75f});
  Mat furboPart = Paint("FurboPart", {0.95f, 0.75f, 0.2f});
  Mat fishScales = Paint("FishScales", {0.2f, 0.8f, 0.9f});
  Mat bulletGlow = Paint("BulletGlow", {1, 0.3f, 0.2f});
  // The list has to keep step with kLaughCount: a larger count would still compile and leave null
  // clips at the end.
  std::array<Clip, MiniFurboController::kLaughCount> laughs{
      rw::placeholder::Tone("FurboLaugh1", 0.5, 620), rw::placeholder::Tone("FurboLaugh2", 0.6, 700),
      rw::placeholder::Tone("FurboLaugh3", 0.4, 780), rw::placeholder::Tone("FurboLaugh4", 0.7, 540),
      rw::placeholder::Tone("FurboLaugh5", 0.5, 860), rw::placeholder::Tone("FurboLaugh6", 0.6, 660)};
  Clip fling = rw::placeholder::Noise("FishFling", 0.4, 0.25f, 3);
  Clip splat = rw::placeholder::Noise("FishSplat", 0.3, 0.4f, 4);
  Clip impact = rw::placeholder::Tone("BulletImpact", 0.12, 180);
};

rw::SoundSource* Source(rw::SceneObject& o, const Clip& clip, float volume = 1) {
  auto* s = o.AddComponent<rw::SoundSource>();
  s->setPlayOnAwake(false);
  s->setClip(clip);
  s->setVolume(volume);
  s->setSpatialBlend(1);
  return s;
}

// With no steady emission, particles come from the single burst alone. At 2 m/s for 0.4 s each one
// flies about 0.8 m.
rw::ParticleSystem* Burst(rw::SceneObject& o, int count) {
  auto* p = o.AddComponent<rw::ParticleSystem>();
  p->playOnAwake = false;
  p->looping = false;
  p->duration = 0.3f;
  p->emissionRate = 0;
  p->burstCount = count;
  p->startLifetime = 0.4f;
  p->startSpeed = 2;
  p->startSize = 0.04f;
  return p;
}

// The layer is copied once, here, so a builder must set the root's layer before it adds children.
rw::SceneObject* Child(rw::SceneObject& parent, const char* name, rw::Vector3 at) {
  rw::SceneObject* o = parent.world().CreateObject(name, &parent.transform());
  o->transform().setLocalPosition(at);
  o->setLayer(parent.layer());
  return o;
}

void BuildFurbo(rw::SceneObject& root, const CyberAssets& a) {
  root.setLayer(kCreatureLayer);
  auto* body = root.AddComponent<rw::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  // Clear of the floor, so a walking furbo touches nothing but bullets and the player. A ball,
  // like its body: a sphere shape is made again without the hull work a box takes, so a pooled
  // furbo's new collider costs no allocation.
  auto* hull = root.AddComponent<rw::SphereCollider>();
  // The ball spans 0.2 - 0.16 = 0.04 m to 0.36 m above the feet, which is the gap that keeps it
  // off the floor.
  hull->setCenter({0, 0.2f, 0});
  hull->setRadius(0.16f);
  auto* c = root.AddComponent<MiniFurboController>();
  c->furboBod = &root;
  c->furboAudioSource = Source(root, a.laughs[0], 0.6f);
  c->laughter = a.laughs;

  rw::SceneObject* ball = Child(root, "Body", {0, 0.2f, 0});
  // The scale sits on this child and not on the root, so the collider and the part offsets stay in
  // plain metres.
  ball->transform().setLocalScale({0.32f, 0.32f, 0.32f});
  ball->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, a.furboFur);
  struct PartPlace {
    const char* name;
    rw::Vector3 at;
  };
  // One row for each slot of furboParts, in the same order; a change to kPartCount needs a
  // matching change here.
  constexpr std::array<PartPlace, MiniFurboController::kPartCount> kParts{{
      {"EarLeft", {-0.1f, 0.4f, 0}},
      {"EarRight", {0.1f, 0.4f, 0}},
      {"Eye", {0, 0.26f, 0.15f}},
      {"Belly", {0, 0.12f, 0.14f}},
  }};
  for (size_t i = 0; i < kParts.size(); ++i) {
    rw::SceneObject* part = Child(root, kParts[i].name, kParts[i].at);
    part->transform().setLocalScale({0.1f, 0.1f, 0.1f});
    part->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, a.furboPart);
    auto* rb = part->AddComponent<rw::Rigidbody>();
    rb->setMass(0.1f);
    // Body and collider start off, so the part rides along as a child of the walking root and adds
    // no contacts of its own.
    rb->setEnabled(false);
    auto* sphere = part->AddComponent<rw::SphereCollider>();
    // 0.5 x 0.1 gives a 0.05 m ball.
    sphere->setRadius(0.5f);  // of the 0.1 m scale
    sphere->setEnabled(false);
    c->furboParts[i] = part;
  }
}

void BuildFish(rw::SceneObject& root, const CyberAssets& a) {
  root.setLayer(kCreatureLayer);
  auto* body = root.AddComponent<rw::Rigidbody>();
  body->setMass(0.5f);
  // Sweeps the fish along its path, so that a fast one is not carried past a thin collider between
  // two steps.
  body->setCollisionDetectionMode(rw::CollisionDetectionMode::Continuous);
  auto* box = root.AddComponent<rw::BoxCollider>();
  box->setSize({0.18f, 0.3f, 0.5f});
  root.AddComponent<rw::Renderer>(rw::MeshKind::Capsule, a.fishScales);
  auto* fish = root.AddComponent<MiniSammyManager>();
  fish->fishBod = &root;
  fish->flingAudioSource = Source(root, a.fling, 0.5f);
  rw::SceneObject* splat = Child(root, "Splat", rw::Vector3::zero());
  fish->splatAudioSource = Source(*splat, a.splat);
  rw::SceneObject* blast = Child(root, "FishBlast", rw::Vector3::zero());
  Burst(*blast, 16);
  // The behaviour is given the object that holds the particles, not the particle system itself.
  fish->particleBlast = blast;
}

void BuildBullet(rw::SceneObject& root, const CyberAssets& a) {
  root.setLayer(kBulletLayer);
  root.setTag("Bullet");
  auto* body = root.AddComponent<rw::Rigidbody>();
  body->setMass(0.5f);
  body->setUseGravity(false);
  // At 20 m/s, for example, a 0.02 s step moves the bullet 0.4 m, five times its 0.08 m width, so
  // checking only the end positions could miss a furbo.
  body->setCollisionDetectionMode(rw::CollisionDetectionMode::Continuous);
  root.AddComponent<rw::SphereCollider>()->setRadius(0.04f);
  auto* bullet = root.AddComponent<BulletBehavior>();
  rw::SceneObject* mesh = Child(root, "BulletMesh", rw::Vector3::zero());
  // Matches the collider, whose 0.04 m radius makes it 0.08 m across.
  mesh->transform().setLocalScale({0.08f, 0.08f, 0.08f});
  mesh->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, a.bulletGlow);
  Source(*mesh, a.impact, 0.5f);
  bullet->bulletMesh = mesh;
  rw::SceneObject* blast = Child(root, "BulletBlast", rw::Vector3::zero());
  Burst(*blast, 8);
  bullet->particleBlast = blast;
}

}  // namespace

void RegisterCyberPrefabs(rw::World& world) {
  // The callbacks hold shared ownership, so the assets live as long as any of them does. If all
  // three names are taken already, this set is dropped on return.
  auto assets = std::make_shared<const CyberAssets>();
  if (!world.FindPrefab(kMiniFurboPrefab))
    world.RegisterPrefab(kMiniFurboPrefab, [assets](rw::SceneObject& r) { BuildFurbo(r, *assets); });
  if (!world.FindPrefab(kMiniFishPrefab))
    world.RegisterPrefab(kMiniFishPrefab, [assets](rw::SceneObject& r) { BuildFish(r, *assets); });
  if (!world.FindPrefab(kCyberBulletPrefab))
    world.RegisterPrefab(kCyberBulletPrefab,
                         [assets](rw::SceneObject& r) { BuildBullet(r, *assets); });
}

void SetUpCyberLayers(rw::World& world) {
  auto& physics = world.system<rw::PhysicsWorld>();
  // Only same-layer pairs are switched off; creature against bullet is left alone, as shots depend
  // on that contact.
  physics.IgnoreLayerCollision(kCreatureLayer, kCreatureLayer);
  physics.IgnoreLayerCollision(kBulletLayer, kBulletLayer);
}

TriggerPlay* BuildGun(rw::SceneObject& parent, const char* name, bool rightHand, bool shown) {
  rw::World& w = parent.world();
  // Made on the first call and kept for the whole run, so guns in both hands, and in any world
  // loaded later, share them.
  static const Mat kGunMetal = Paint("GunMetal", {0.25f, 0.9f, 0.45f});
  static const Clip kShot = rw::placeholder::Tone("GunShot", 0.08, 1400, 0.35f);
  rw::SceneObject* gun = w.CreateObject(name, &parent.transform());
  gun->setTag("Gun");
  // Held in the fist, the muzzle a little ahead of the hand.
  gun->transform().setLocalPosition({0, 0.02f, 0.12f});
  auto* box = gun->AddComponent<rw::BoxCollider>();
  // A trigger reports overlaps without pushing, so a gun in the fist does not shove what it
  // touches.
  box->setIsTrigger(true);
  box->setSize({0.05f, 0.1f, 0.22f});
  rw::SceneObject* model = w.CreateObject("GunBarrel", &gun->transform());
  // Scaling the child leaves the trigger box on the gun at its stated size.
  model->transform().setLocalScale({0.05f, 0.06f, 0.22f});
  model->AddComponent<rw::Renderer>(rw::MeshKind::Box, kGunMetal);
  auto* shot = gun->AddComponent<rw::SoundSource>();
  shot->setPlayOnAwake(false);
  shot->setClip(kShot);
  shot->setSpatialBlend(1);
  auto* trigger = gun->AddComponent<TriggerPlay>();
  // Looked up once, at build time; a bullet prefab registered afterwards would not reach this gun.
  trigger->bulletTemplate = w.FindPrefab(kCyberBulletPrefab);
  trigger->rightHand = rightHand;
  // Done after all the wiring, so a hidden gun is complete and needs only switching on. The
  // returned pointer is valid either way.
  if (!shown) gun->SetActive(false);
  return trigger;
}

}  // namespace scenes
