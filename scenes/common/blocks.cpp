/*
 * Assembles ready-made scene objects from renderers, colliders, rigidbodies and sound sources in
 * fixed combinations. LooseBox is a StaticBlock with a rigidbody added, while LooseBall and
 * TriggerBox put their own parts together.
 */
#include "scenes/common/blocks.h"

#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace scenes {

// Makes a new material on each call, so recolouring one object leaves others alone unless the
// caller gave them the same pointer.
std::shared_ptr<rw::Material> Paint(rw::Color color, std::string name) {
  auto m = std::make_shared<rw::Material>(std::string{}, std::move(name));
  m->color = color;
  return m;
}

// Position and size are local to the parent. Since the size is held in the scale, a child of the
// block would be stretched with it.
rw::SceneObject* StaticBlock(rw::World& w, std::string name, rw::Vector3 position, rw::Vector3 size,
                             std::shared_ptr<rw::Material> paint, rw::Transform* parent) {
  rw::SceneObject* o = w.CreateObject(std::move(name), parent);
  o->transform().setLocalPosition(position);
  o->transform().setLocalScale(size);
  o->AddComponent<rw::Renderer>(rw::MeshKind::Box, std::move(paint));
  o->AddComponent<rw::BoxCollider>();  // unit size, scaled with the object
  return o;
}

rw::SceneObject* LooseBox(rw::World& w, std::string name, rw::Vector3 position, rw::Vector3 size,
                          float massKg, std::shared_ptr<rw::Material> paint) {
  rw::SceneObject* o = StaticBlock(w, std::move(name), position, size, std::move(paint));
  o->AddComponent<rw::Rigidbody>()->setMass(massKg);
  return o;
}

rw::SceneObject* LooseBall(rw::World& w, std::string name, rw::Vector3 position, float radius,
                           float massKg, std::shared_ptr<rw::Material> paint) {
  rw::SceneObject* o = w.CreateObject(std::move(name));
  o->transform().setLocalPosition(position);
  // The built-in sphere is 1 m across: scale it to the ball.
  o->transform().setLocalScale(rw::Vector3::one() * (2 * radius));
  o->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, std::move(paint));
  // This radius is local and scales with the object: for a ball of radius 0.1 the scale is 0.2,
  // and the collider comes to 0.5 * 0.2 = 0.1.
  o->AddComponent<rw::SphereCollider>()->setRadius(0.5f);
  o->AddComponent<rw::Rigidbody>()->setMass(massKg);
  return o;
}

rw::SceneObject* TriggerBox(rw::World& w, std::string name, rw::Vector3 position, rw::Vector3 size,
                            rw::Transform* parent) {
  rw::SceneObject* o = w.CreateObject(std::move(name), parent);
  o->transform().setLocalPosition(position);
  auto* box = o->AddComponent<rw::BoxCollider>();
  // The size goes on the collider and the object's scale is left alone, so children of a trigger
  // box are not stretched.
  box->setSize(size);
  box->setIsTrigger(true);
  return o;
}

rw::SoundSource* SpatialSound(rw::SceneObject* on, std::shared_ptr<rw::AudioClip> clip, bool loop) {
  auto* s = on->AddComponent<rw::SoundSource>();
  s->setClip(std::move(clip));
  s->setPlayOnAwake(false);
  s->setLoop(loop);
  s->setSpatialBlend(1);
  return s;
}

}  // namespace scenes
