#include "scenes/prefabs/player_rig.h"

#include <string>

#include "hands/oculus_body_collider.h"
#include "hands/oculus_haptic.h"
#include "platform/interaction/grabber.h"
#include "platform/interaction/screen_fader.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_device.h"
#include "scenes/prefabs/hand_models.h"

namespace scenes {

namespace {

constexpr const char* kCameraRig = "CameraRig";
constexpr const char* kBody = "BodyCollider";
constexpr float kBodyRadius = 0.15f;

struct HandNames {
  const char* object;
  const char* collider;
  const char* colliderTag;
  const char* joy;
  const char* model;
  const char* anchor;
  const char* glovePrefab;
};

HandNames NamesOf(rw::vr::Hand hand) {
  if (hand == rw::vr::Hand::Left)
    return {"CustomHandLeft", "HandColliderLeft", "LeftHand",      "HandJoyColliderLeft",
            "HandModelLeft",  "LeftHandAnchor",   kLeftGlovePrefab};
  return {"CustomHandRight", "HandColliderRight", "RightHand",      "HandJoyColliderRight",
          "HandModelRight",  "RightHandAnchor",   kRightGlovePrefab};
}

rw::SceneObject* Child(rw::World& w, const char* name, rw::Transform& parent,
                       rw::Vector3 localPosition = rw::Vector3::zero()) {
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition(localPosition);
  return o;
}

rw::SceneObject* FindBelow(rw::Transform& root, const std::string& name) {
  if (root.sceneObject().name() == name) return &root.sceneObject();
  for (rw::Transform* child : root.children())
    if (rw::SceneObject* found = FindBelow(*child, name)) return found;
  return nullptr;
}

HandRig BuildHand(rw::World& w, rw::vr::Hand side, rw::Transform& anchor) {
  const HandNames names = NamesOf(side);
  const bool left = side == rw::vr::Hand::Left;
  HandRig h;
  h.hand = side;
  rw::SceneObject* hand = Child(w, names.object, anchor);
  h.object = hand;

  rw::Rigidbody* body = hand->AddComponent<rw::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  h.body = body;

  OculusHaptic* haptic = hand->AddComponent<OculusHaptic>();
  haptic->controllerMask = left ? rw::vr::Controller::LTouch : rw::vr::Controller::RTouch;
  h.haptic = haptic;

  rw::Grabber* grabber = hand->AddComponent<rw::Grabber>();
  grabber->hand = side;
  h.grabber = grabber;

  // The volume sits in the palm, where the fingers close; the fingertip is well in front of it.
  rw::SphereCollider* volume = Child(w, "GrabVolume", hand->transform(), {0, -0.01f, 0.05f})
                                   ->AddComponent<rw::SphereCollider>();
  volume->setIsTrigger(true);
  volume->setRadius(0.06f);
  grabber->grabVolume = volume;
  h.grabVolume = volume;

  rw::SceneObject* palm = Child(w, names.collider, hand->transform(), {0, 0, 0.03f});
  palm->setTag(names.colliderTag);
  rw::BoxCollider* palmBox = palm->AddComponent<rw::BoxCollider>();
  palmBox->setIsTrigger(true);
  palmBox->setSize({0.08f, 0.04f, 0.11f});
  h.handCollider = palmBox;

  rw::SphereCollider* joy = Child(w, names.joy, hand->transform(), {0, -0.01f, 0.04f})
                                ->AddComponent<rw::SphereCollider>();
  joy->setIsTrigger(true);
  joy->setRadius(0.04f);
  h.joyCollider = joy;

  rw::SceneObject* model = Child(w, names.model, hand->transform());
  grabber->handModel = model;
  h.model = model;
  h.glove = w.Instantiate(w.FindPrefab(names.glovePrefab), &model->transform());
  return h;
}

bool HasAllPrefabs(const rw::World& w) {
  return w.FindPrefab(kPlayerRigPrefab) && w.FindPrefab(kPointerPrefab) &&
         w.FindPrefab(kLeftGlovePrefab) && w.FindPrefab(kRightGlovePrefab);
}

}  // namespace

rw::SceneObject* HandRig::pointer() const {
  rw::SceneObject* hand = object.get();
  return hand ? FindBelow(hand->transform(), "PointerCollider(Clone)") : nullptr;
}

void RegisterPlayerRigPrefabs(rw::World& world) {
  // Existing prefabs are kept: one may be being built right now.
  if (!world.FindPrefab(kPointerPrefab))
    world.RegisterPrefab(kPointerPrefab, [](rw::SceneObject& root) { BuildPointer(root); });
  if (!world.FindPrefab(kLeftGlovePrefab))
    world.RegisterPrefab(kLeftGlovePrefab,
                         [](rw::SceneObject& root) { BuildGlove(root, rw::vr::Hand::Left); });
  if (!world.FindPrefab(kRightGlovePrefab))
    world.RegisterPrefab(kRightGlovePrefab,
                         [](rw::SceneObject& root) { BuildGlove(root, rw::vr::Hand::Right); });
  if (!world.FindPrefab(kPlayerRigPrefab))
    world.RegisterPrefab(kPlayerRigPrefab, [](rw::SceneObject& root) { BuildPlayerRig(root); });
}

PlayerRig BuildPlayerRig(rw::SceneObject& root) {
  rw::World& w = root.world();
  if (!HasAllPrefabs(w)) RegisterPlayerRigPrefabs(w);
  // The rig stands on the floor: tracked heights are measured from it, and a recentre keeps them.
  w.system<rw::vr::VrDevice>().setTrackingOriginType(rw::vr::TrackingOrigin::FloorLevel);
  w.BeginBuild();
  PlayerRig rig;
  rig.root = &root;

  rw::SceneObject* camera = Child(w, kCameraRig, root.transform());
  rig.cameraRig = rw::vr::CameraRig::Build(*camera);
  rw::Transform* space = camera->transform().Find("TrackingSpace");
  rig.trackingSpace = space;

  rw::SceneObject* eye = &space->Find("CenterEyeAnchor")->sceneObject();
  rig.centerEye = eye;
  rig.fader = eye->AddComponent<rw::ScreenFader>();

  rw::SceneObject* body = Child(w, kBody, *space);
  body->setTag("ThePlayer");
  rw::CapsuleCollider* capsule = body->AddComponent<rw::CapsuleCollider>();
  capsule->setIsTrigger(true);
  capsule->setRadius(kBodyRadius);
  capsule->setHeight(1.4f);
  OculusBodyCollider* bodyCollider = body->AddComponent<OculusBodyCollider>();
  bodyCollider->head = &eye->transform();
  rig.body = body;
  rig.bodyCollider = bodyCollider;
  rig.bodyCapsule = capsule;

  for (rw::vr::Hand side : {rw::vr::Hand::Left, rw::vr::Hand::Right})
    rig.hand(side) = BuildHand(w, side, *space->Find(NamesOf(side).anchor));
  w.EndBuild();
  return rig;
}

PlayerRig CreatePlayerRig(rw::World& world, rw::Vector3 position, rw::Quaternion rotation) {
  if (!HasAllPrefabs(world)) RegisterPlayerRigPrefabs(world);
  world.BeginBuild();
  rw::SceneObject* root = world.CreateObject(kPlayerRigPrefab);
  root->transform().SetPositionAndRotation(position, rotation);
  PlayerRig rig = BuildPlayerRig(*root);
  world.EndBuild();
  return rig;
}

PlayerRig FindPlayerRig(rw::SceneObject& root) {
  PlayerRig rig;
  rig.root = &root;
  rw::Transform* camera = root.transform().Find(kCameraRig);
  if (!camera) return rig;
  rig.cameraRig = camera->sceneObject().GetComponent<rw::vr::CameraRig>();
  rw::Transform* space = camera->Find("TrackingSpace");
  if (!space) return rig;
  rig.trackingSpace = space;
  if (rw::Transform* eye = space->Find("CenterEyeAnchor")) {
    rig.centerEye = &eye->sceneObject();
    rig.fader = eye->sceneObject().GetComponent<rw::ScreenFader>();
  }
  if (rw::Transform* body = space->Find(kBody)) {
    rig.body = &body->sceneObject();
    rig.bodyCollider = body->sceneObject().GetComponent<OculusBodyCollider>();
    rig.bodyCapsule = body->sceneObject().GetComponent<rw::CapsuleCollider>();
  }
  for (rw::vr::Hand side : {rw::vr::Hand::Left, rw::vr::Hand::Right}) {
    const HandNames names = NamesOf(side);
    HandRig& h = rig.hand(side);
    h.hand = side;
    rw::Transform* anchor = space->Find(names.anchor);
    rw::Transform* hand = anchor ? anchor->Find(names.object) : nullptr;
    if (!hand) continue;
    rw::SceneObject& o = hand->sceneObject();
    h.object = &o;
    h.grabber = o.GetComponent<rw::Grabber>();
    h.haptic = o.GetComponent<OculusHaptic>();
    h.body = o.GetComponent<rw::Rigidbody>();
    if (rw::Transform* v = hand->Find("GrabVolume"))
      h.grabVolume = v->sceneObject().GetComponent<rw::SphereCollider>();
    if (rw::Transform* c = hand->Find(names.collider))
      h.handCollider = c->sceneObject().GetComponent<rw::Collider>();
    if (rw::Transform* j = hand->Find(names.joy))
      h.joyCollider = j->sceneObject().GetComponent<rw::Collider>();
    if (rw::Transform* m = hand->Find(names.model)) {
      h.model = &m->sceneObject();
      if (m->childCount() > 0) h.glove = &m->GetChild(0)->sceneObject();
    }
  }
  return rig;
}

}  // namespace scenes
