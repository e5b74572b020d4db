/*
 * Assembles the VR player as a tree of scene objects and returns a PlayerRig of references into
 * it. BuildPlayerRig does the work in a fixed order: camera rig, head, body, hands, then
 * locomotion, which wires together parts made earlier. It serves both as the builder of the
 * registered prefab and as the second half of CreatePlayerRig, which makes and places a root
 * first. FindPlayerRig goes the other way and recovers the same references from an existing tree
 * by object name, so names and parents must agree between building and finding.
 */
#include "scenes/prefabs/player_rig.h"

#include <string>

#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "hands/collide_with_stuff_oculus.h"
#include "hands/oculus_body_collider.h"
#include "hands/oculus_haptic.h"
#include "locomotion/locomotion_controller.h"
#include "locomotion/locomotion_setup.h"
#include "locomotion/move_capsule.h"
#include "locomotion/move_player_oculus.h"
#include "locomotion/simple_capsule_with_stick_movement.h"
#include "locomotion/teleport_aim_handler.h"
#include "locomotion/teleport_transition_instant.h"
#include "platform/interaction/grabber.h"
#include "platform/interaction/screen_fader.h"
#include "platform/interaction/teleport_builder.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_device.h"
#include "scenes/prefabs/hand_models.h"

namespace scenes {

namespace {

// BuildPlayerRig creates the camera rig under this name and FindPlayerRig looks it up again; kBody
// works the same way.
constexpr const char* kCameraRig = "CameraRig";
constexpr const char* kBody = "BodyCollider";
constexpr float kBodyRadius = 0.15f;
// Used only for finding: it has to equal the name BuildTeleportFramework gives the controller's
// object, or FindPlayerRig leaves the three teleport references empty.
constexpr const char* kTeleport = "Teleport";
// The locomotion body: a trigger, so it neither shoves props nor stops the player's own sweeps and
// the teleport arc; the kinematic rig is moved by code, not by contacts.
constexpr float kCharacterRadius = 0.2f;
// Twice kBodyHeight, so a capsule centred on a root 1 m up just reaches the floor: 1 - 2 / 2 = 0.
// Change the two together.
constexpr float kCharacterHeight = 2.0f;
// The solid head is 1 cm smaller than the trigger volume around it, so a wall meets the trigger
// first.
constexpr float kHeadRadius = 0.1f;
// The head volume: a trigger the size of the head, so a wall blacks the view out as the face
// meets it.
constexpr float kHeadVolumeRadius = 0.11f;

// Everything that differs by name between the hands, so that building and finding read the same
// table. The glove entry names a prefab to instantiate, the others name or tag objects in the rig.
struct HandNames {
  const char* object;
  const char* collider;
  const char* colliderTag;
  const char* joy;
  const char* model;
  const char* anchor;
  const char* glovePrefab;
};

// The braces fill the fields by position, and since all of them are plain strings the compiler
// would accept two in the wrong order. Any value other than Left gets the right hand's names.
HandNames NamesOf(rw::vr::Hand hand) {
  if (hand == rw::vr::Hand::Left)
    return {rig_names::kHandLeft, "HandColliderLeft", "LeftHand", rig_names::kJoyColliderLeft,
            "HandModelLeft",      "LeftHandAnchor",   kLeftGlovePrefab};
  return {rig_names::kHandRight, "HandColliderRight", "RightHand", rig_names::kJoyColliderRight,
          "HandModelRight",      "RightHandAnchor",   kRightGlovePrefab};
}

// The offset is in the parent's own space, so it turns and moves with the parent.
rw::SceneObject* Child(rw::World& w, const char* name, rw::Transform& parent,
                       rw::Vector3 localPosition = rw::Vector3::zero()) {
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition(localPosition);
  return o;
}

// Searches depth first, starting with `root` itself, and returns the first match or null. It suits
// the pointer, which hangs many bones down inside the glove.
rw::SceneObject* FindBelow(rw::Transform& root, const std::string& name) {
  if (root.sceneObject().name() == name) return &root.sceneObject();
  for (rw::Transform* child : root.children())
    if (rw::SceneObject* found = FindBelow(*child, name)) return found;
  return nullptr;
}

// Hangs the hand below its tracked anchor, so it follows the controller without code of its own
// here. The glove prefab must be registered before this runs; BuildPlayerRig sees to that.
HandRig BuildHand(rw::World& w, rw::vr::Hand side, rw::Transform& anchor) {
  const HandNames names = NamesOf(side);
  const bool left = side == rw::vr::Hand::Left;
  HandRig h;
  h.hand = side;
  rw::SceneObject* hand = Child(w, names.object, anchor);
  h.object = hand;

  // Kinematic and free of gravity, because the pose comes from the anchor and physics would
  // otherwise pull the hand away from it.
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
  // The three hand triggers overlap on purpose along the hand's z axis: this sphere spans -0.01 to
  // 0.11 m, the palm box -0.025 to 0.085 m and the joystick sphere 0 to 0.08 m.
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
  // The glove must stay the model's first child, because FindPlayerRig takes child 0 as the glove
  // and does not check its name.
  h.glove = w.Instantiate(w.FindPrefab(names.glovePrefab), &model->transform());
  return h;
}

// The head volume "HeadCollider" on the headset camera, with the places a worn hat takes, the
// hockey helmet's lamp and the loader that takes the player into the cyber world.
void BuildHead(PlayerRig& rig) {
  // Needs rig.root, rig.centerEye and rig.fader to be set already, since the fader is passed on to
  // the collide component below.
  rw::World& w = rig.root->world();
  rw::SceneObject* head = Child(w, CollideWithStuffOculus::kHeadColliderName,
                                rig.centerEye->transform());
  rw::SphereCollider* volume = head->AddComponent<rw::SphereCollider>();
  volume->setIsTrigger(true);
  volume->setRadius(kHeadVolumeRadius);
  // A hat sits on the crown; the helmet a little lower, over the ears.
  rw::SceneObject* hat = Child(w, "HatPlacement", head->transform(), {0, 0.12f, -0.01f});
  rw::SceneObject* helmet = Child(w, "HatPlacement2", head->transform(), {0, 0.08f, -0.01f});
  rw::SceneObject* lampObject = Child(w, "HelmetLamp", head->transform(), {0, 0.16f, 0.08f});
  rw::Light* lamp = lampObject->AddComponent<rw::Light>();
  lamp->type = rw::LightType::Spot;
  lamp->range = 8;
  lamp->spotAngle = 40;
  lamp->color = rw::Color(1, 0.95f, 0.8f);
  // The lamp starts dark; the collide component receives it below as flashLighty and has charge of
  // it from there.
  lamp->setEnabled(false);
  rw::SceneObject* toCyber = Child(w, "CyberWorldLoader", head->transform());
  toCyber->AddComponent<MySceneLoader>()->sceneAfter = scene_names::kCyberWorld;

  CollideWithStuffOculus* collide = head->AddComponent<CollideWithStuffOculus>();
  collide->hatPlacement = &hat->transform();
  collide->hatPlacement2 = &helmet->transform();
  collide->flashLighty = lamp;
  collide->fader = rig.fader;
  collide->sceneChange = toCyber;
  rig.headVolume = collide;
}

// The body, the head, the turners and the teleport framework, with the scene-data state of
// teleport mode with snap turning: the left stick aims, the right one snap-turns, and the smooth
// mover waits for the comfort settings to enable it.
void BuildLocomotion(PlayerRig& rig) {
  // Reads the camera rig, the eye and both grabbers from `rig`, so it runs after the hands are
  // built; earlier, the mover would be given empty grabbers.
  rw::SceneObject& root = *rig.root;
  rw::Transform& eye = rig.centerEye->transform();

  rw::Rigidbody* rootBody = root.AddComponent<rw::Rigidbody>();
  rootBody->setIsKinematic(true);
  rootBody->setUseGravity(false);
  rig.rootBody = rootBody;
  rw::CapsuleCollider* character = root.AddComponent<rw::CapsuleCollider>();
  character->setIsTrigger(true);
  character->setRadius(kCharacterRadius);
  character->setHeight(kCharacterHeight);
  rig.character = character;

  // A body of its own for the head, separate from the root's, because the smooth mover sweeps this
  // one for obstacles.
  rw::Rigidbody* head = rig.centerEye->AddComponent<rw::Rigidbody>();
  head->setIsKinematic(true);
  head->setUseGravity(false);
  // Solid: the smooth mover's obstacle sweep takes only solid shapes.
  rw::SphereCollider* headSphere = rig.centerEye->AddComponent<rw::SphereCollider>();
  headSphere->setRadius(kHeadRadius);
  rig.head = head;

  auto* snap = root.AddComponent<SimpleCapsuleWithStickMovement>();
  snap->CameraRig = rig.cameraRig;
  snap->transformForSnap = rig.centerEye;
  // The active controller's stick aims teleports or moves smoothly: it must not walk as well.
  snap->EnableLinearMovement = false;
  // The left stick is kept free for aiming, matching the teleport's aimController below. Moving
  // the aim to the right controller means swapping these two flags as well.
  snap->leftSnap = false;
  snap->rightSnap = true;
  rig.snapTurner = snap;

  auto* capsule = root.AddComponent<MoveCapsule>();
  capsule->character = character;
  capsule->centerEyeAnchor = &eye;
  rig.moveCapsule = capsule;

  // The framework is asked for no instant transition because TeleportTransitionInstant is added by
  // hand a few lines down, which also gives rig.transition its reference.
  rw::TeleportController* teleport =
      rw::BuildTeleportFramework(root, {.parabolicAim = false, .instantTransition = false});
  teleport->aimController = rw::vr::Controller::LTouch;
  rig.teleport = teleport;
  snap->teleport = teleport;
  // Goes on the teleport object and not on the root; FindPlayerRig looks for the handler and the
  // transition there.
  rig.aimHandler = teleport->sceneObject().AddComponent<TeleportAimHandler>();
  rig.transition = teleport->sceneObject().AddComponent<TeleportTransitionInstant>();

  auto* mover = root.AddComponent<MovePlayerOculus>();
  mover->head = head;
  mover->hmdTransform = &eye;
  mover->leftHand = rig.left.grabber;
  mover->rightHand = rig.right.grabber;
  mover->locoTeleport = teleport;
  // Starts disabled so that the left stick has one job, aiming, until smooth movement is chosen.
  mover->setEnabled(false);
  rig.mover = mover;

  auto* locomotion = root.AddComponent<LocomotionController>();
  locomotion->CameraRig = rig.cameraRig;
  locomotion->bodyCapsule = character;
  locomotion->PlayerController = snap;
  locomotion->actualCamera = rig.centerEye;
  locomotion->teleport = teleport;
  rig.locomotion = locomotion;

  // The setup gets whole objects, not components. Mover and snap turner both live on the root, so
  // two of the three fields name the same object.
  auto* setup = root.AddComponent<LocomotionSetup>();
  setup->movePlayer = &root;
  setup->snapTurn = &root;
  setup->teleport = &teleport->sceneObject();
  rig.setup = setup;
}

bool HasAllPrefabs(const rw::World& w) {
  return w.FindPrefab(kPlayerRigPrefab) && w.FindPrefab(kPointerPrefab) &&
         w.FindPrefab(kLeftGlovePrefab) && w.FindPrefab(kRightGlovePrefab);
}

}  // namespace

// Searches afresh on each call and keeps nothing, so hold on to the result if it is needed often.
// Returns null when the hand is gone or the glove has not made its pointer yet.
rw::SceneObject* HandRig::pointer() const {
  rw::SceneObject* hand = object.get();
  return hand ? FindBelow(hand->transform(), rig_names::kPointer) : nullptr;
}

// Tests each name separately, so repeated calls do no harm and a partly registered world is
// completed. The rig comes last because its builder instantiates the gloves. That builder's
// PlayerRig is dropped, which is why instances of the prefab go through FindPlayerRig.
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
  // Must be matched by the EndBuild at the bottom, so no early return may be added in between.
  // Builds nest: CreatePlayerRig already has one open when it calls this.
  w.BeginBuild();
  PlayerRig rig;
  rig.root = &root;

  // Where the snap turner will hold it (the floor-level origin 1 m below the body's origin, the
  // eyes' depth forward), so poses given before its first update already land in place.
  rw::SceneObject* camera =
      Child(w, kCameraRig, root.transform(),
            {0, -kBodyHeight, w.system<rw::vr::VrDevice>().userProfile().eyeDepth});
  rig.cameraRig = rw::vr::CameraRig::Build(*camera);
  // CameraRig::Build has to create "TrackingSpace" and the eye and hand anchors, since the lookups
  // from here on use their results without a null test.
  rw::Transform* space = camera->transform().Find("TrackingSpace");
  rig.trackingSpace = space;

  rw::SceneObject* eye = &space->Find("CenterEyeAnchor")->sceneObject();
  rig.centerEye = eye;
  // Added before BuildHead, which hands the fader to the head volume.
  rig.fader = eye->AddComponent<rw::ScreenFader>();
  BuildHead(rig);

  // Placed beside the eye and not below it, so the capsule does not tilt with the head;
  // OculusBodyCollider gets the eye as its reference instead.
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
  // Last, because it takes references to the eye, the camera rig and both hands.
  BuildLocomotion(rig);
  w.EndBuild();
  return rig;
}

PlayerRig CreatePlayerRig(rw::World& world, rw::Vector3 position, rw::Quaternion rotation) {
  // Registers before opening the build, so prefabs are not registered in the middle of it; the
  // same test inside BuildPlayerRig then finds nothing left to do.
  if (!HasAllPrefabs(world)) RegisterPlayerRigPrefabs(world);
  world.BeginBuild();
  rw::SceneObject* root = world.CreateObject(kPlayerRigPrefab);
  // Lifts the floor point to the body's origin: (2, 0, 3) puts the root at (2, 1, 3), and the
  // camera rig's -1 m offset brings the tracking origin back to y = 0. The lift is along world up,
  // whatever the rotation.
  root->transform().SetPositionAndRotation(position + rw::Vector3::up() * kBodyHeight, rotation);
  PlayerRig rig = BuildPlayerRig(*root);
  world.EndBuild();
  return rig;
}

// Parts that are not found leave their references empty, so callers should test the ones they use.
// Only `root` is certain to be set.
PlayerRig FindPlayerRig(rw::SceneObject& root) {
  PlayerRig rig;
  rig.root = &root;
  rig.rootBody = root.GetComponent<rw::Rigidbody>();
  rig.character = root.GetComponent<rw::CapsuleCollider>();
  rig.snapTurner = root.GetComponent<SimpleCapsuleWithStickMovement>();
  rig.moveCapsule = root.GetComponent<MoveCapsule>();
  rig.mover = root.GetComponent<MovePlayerOculus>();
  rig.locomotion = root.GetComponent<LocomotionController>();
  rig.setup = root.GetComponent<LocomotionSetup>();
  // Handled before the camera lookups, whose early returns would otherwise skip it in a rig
  // without a camera.
  if (rw::Transform* teleport = root.transform().Find(kTeleport)) {
    rig.teleport = teleport->sceneObject().GetComponent<rw::TeleportController>();
    rig.aimHandler = teleport->sceneObject().GetComponent<TeleportAimHandler>();
    rig.transition = teleport->sceneObject().GetComponent<TeleportTransitionInstant>();
  }
  rw::Transform* camera = root.transform().Find(kCameraRig);
  if (!camera) return rig;
  rig.cameraRig = camera->sceneObject().GetComponent<rw::vr::CameraRig>();
  rw::Transform* space = camera->Find("TrackingSpace");
  if (!space) return rig;
  rig.trackingSpace = space;
  if (rw::Transform* eye = space->Find("CenterEyeAnchor")) {
    rig.centerEye = &eye->sceneObject();
    rig.fader = eye->sceneObject().GetComponent<rw::ScreenFader>();
    rig.head = eye->sceneObject().GetComponent<rw::Rigidbody>();
    if (rw::Transform* volume = eye->Find(CollideWithStuffOculus::kHeadColliderName))
      rig.headVolume = volume->sceneObject().GetComponent<CollideWithStuffOculus>();
  }
  if (rw::Transform* body = space->Find(kBody)) {
    rig.body = &body->sceneObject();
    rig.bodyCollider = body->sceneObject().GetComponent<OculusBodyCollider>();
    rig.bodyCapsule = body->sceneObject().GetComponent<rw::CapsuleCollider>();
  }
  // The hands are independent: if an anchor or hand is absent, that side keeps only its `hand`
  // value and the loop goes on to the other.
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
    // Asks for the base Collider type, which matches the field and lets the shape change without
    // touching this lookup.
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
