// The claw machine in its bay: a glass case over a prize pit, the carriage on top with the hook,
// its cable tube and the four-pronged claw, the prize chute at the front left corner (walls
// tagged "BasketWall", its outlet tray open to the front), the joystick and the drop button on
// the panel, the play-time display above the glass, the prizes and the pink penguin with its two
// lift points. In the cabinet's frame the front faces +z (the player) and the chute lies at +x
// (the player's left).

#include <cmath>

#include "arcade/sports/claw_button_push.h"
#include "arcade/sports/claw_collision.h"
#include "arcade/sports/claw_machine_manager.h"
#include "arcade/sports/lock_to_point3.h"
#include "arcade/sports/parenting_sphere.h"
#include "hands/oculus_joystick_grab.h"
#include "hands/remove_ignore.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Quaternion;
using rw::Vector3;

namespace scenes {

namespace {

constexpr float kPitY = 0.9f;        // the prize pit's floor
constexpr float kRoofY = 2.1f;       // the case's top
constexpr float kHalf = 0.8f;        // half the footprint
constexpr float kChuteEdge = 0.38f;  // the chute: x and z from here to the inner wall
constexpr float kTrayY = 0.35f;      // the chute's outlet floor
constexpr float kCarriageY = 2.0f;
// The lever stands upright; its local rotation at rest (a tilt about x of -73.74 degrees,
// quaternion x = -0.6) puts it in the middle of the manager's rest band.
constexpr float kStickRestTilt = -73.74f;
// Prong tilt about its hinge, open and closed.
constexpr float kProngOpen = -25, kProngClosed = 12;

rw::Transform* Point(rw::World& w, const char* name, rw::Transform* parent, Vector3 local) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(local);
  return &o->transform();
}

void Model(rw::World& w, rw::Transform* parent, rw::MeshKind mesh, Vector3 local, Vector3 scale,
           Color color, const char* name = "Model") {
  rw::SceneObject* m = w.CreateObject(name, parent);
  m->transform().setLocalPosition(local);
  m->transform().setLocalScale(scale);
  m->AddComponent<rw::Renderer>(mesh, Paint(color));
}

// The four prongs' hinges, in the claw's frame: each prong swings about its own hinge's x axis,
// the hinges turned to face out on the four sides.
constexpr std::array<float, 4> kProngYaw{0, 90, 180, 270};

std::shared_ptr<rw::AnimatorController> ClawController() {
  auto pose = [](const char* name, float tilt) {
    auto clip = std::make_shared<rw::AnimationClip>(name);
    for (size_t i = 0; i < kProngYaw.size(); ++i) {
      const std::string path = "Prong" + std::to_string(i + 1);
      clip->EulerKey(path, 0.6, {tilt, kProngYaw[i], 0}, rw::KeyShape::Smooth);
    }
    return clip;
  };
  auto c = std::make_shared<rw::AnimatorController>();
  c->AddState("ClawOpen", pose("ClawOpen", kProngOpen));
  c->AddState("ClawClosed", pose("ClawClosed", kProngClosed));
  c->AddBool("OpenIt", true);
  c->AddBool("CloseIt", false);
  c->AddTransition("", "ClawClosed", {{"CloseIt", true}});
  c->AddTransition("", "ClawOpen", {{"OpenIt", true}});
  return c;
}

std::shared_ptr<rw::AnimatorController> ButtonController() {
  const Vector3 rest{0, 0, 0}, down{0, -0.012f, 0};
  auto c = std::make_shared<rw::AnimatorController>();
  c->AddState("ClawButtUp", rw::clips::Move("ClawButtUp", "CapModel", down, Quaternion::identity(),
                                            rest, Quaternion::identity(), 0.15));
  c->AddState("ClawButtDown", rw::clips::Move("ClawButtDown", "CapModel", rest,
                                              Quaternion::identity(), down,
                                              Quaternion::identity(), 0.15));
  return c;
}

rw::SceneObject* Prize(rw::World& w, const char* name, Vector3 at, Vector3 size, Color color) {
  rw::SceneObject* p = w.CreateObject(name);
  p->transform().setPosition(at);
  p->setTag("ClawPrize");
  p->AddComponent<rw::BoxCollider>()->setSize(size);
  p->AddComponent<rw::Rigidbody>()->setMass(0.15f);
  p->AddComponent<rw::Grabbable>()->ignoreGrab = true;  // grabbable once out of the chute
  Model(w, &p->transform(), rw::MeshKind::Box, Vector3::zero(), size, color);
  return p;
}

}  // namespace

void BuildClawMachine(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  const arcade_layout::Bay& bay = arcade_layout::kBays[3];
  // The cabinet takes its bay's place: the waiting floor sign goes.
  if (rw::SceneObject* waiting = w.Find(std::string("CabinetBays/") + bay.name)) waiting->SetActive(false);
  rw::SceneObject* root = w.CreateObject("ClawMachine");
  root->transform().SetPositionAndRotation(bay.floor, Quaternion::Euler(0, bay.yaw, 0));
  rw::Transform* c = &root->transform();
  auto shell = Paint(Color(0.85f, 0.2f, 0.55f), "ClawCabinet");
  auto glass = Paint(Color(0.7f, 0.85f, 1.0f, 0.18f), "ClawGlass");

  // ---- case: the pit (leaving the chute's square), the chute, glass and roof ----
  const float e = kChuteEdge, pitW = kHalf - 0.05f;
  StaticBlock(w, "PitBaseBack", {(e - pitW) / 2, kPitY / 2, 0}, {e + pitW, kPitY, 2 * pitW}, shell, c);
  StaticBlock(w, "PitBaseSide", {(e + pitW) / 2, kPitY / 2, (e - pitW) / 2},
              {pitW - e, kPitY, e + pitW}, shell, c);
  StaticBlock(w, "ChuteTray", {(e + pitW) / 2, kTrayY / 2, (e + pitW) / 2},
              {pitW - e, kTrayY, pitW - e}, Paint(Color(0.2f, 0.2f, 0.25f)), c);
  for (const auto& [name, pos, size] :
       {std::tuple{"ChuteWallInner", Vector3{e - 0.01f, kPitY + 0.09f, (e + pitW) / 2},
                   Vector3{0.02f, 0.18f, pitW - e}},
        std::tuple{"ChuteWallBack", Vector3{(e + pitW) / 2, kPitY + 0.09f, e - 0.01f},
                   Vector3{pitW - e, 0.18f, 0.02f}}}) {
    StaticBlock(w, name, pos, size, Paint(Color(0.9f, 0.9f, 0.3f), "BasketWall"), c)
        ->setTag("BasketWall");
  }
  const float glassH = kRoofY - kPitY;
  StaticBlock(w, "GlassFront", {0, kPitY + glassH / 2, kHalf - 0.02f}, {2 * kHalf, glassH, 0.02f}, glass, c);
  StaticBlock(w, "GlassBack", {0, kPitY + glassH / 2, -kHalf + 0.02f}, {2 * kHalf, glassH, 0.02f}, glass, c);
  StaticBlock(w, "GlassLeft", {kHalf - 0.02f, kPitY + glassH / 2, 0}, {0.02f, glassH, 2 * kHalf}, glass, c);
  StaticBlock(w, "GlassRight", {-kHalf + 0.02f, kPitY + glassH / 2, 0}, {0.02f, glassH, 2 * kHalf}, glass, c);
  StaticBlock(w, "Roof", {0, kRoofY + 0.05f, 0}, {2 * kHalf, 0.1f, 2 * kHalf}, shell, c);

  auto* manager = root->AddComponent<ClawMachineManager>();

  // ---- the chute's outlet: delivered prizes become grabbable ----
  rw::SceneObject* outlet =
      TriggerBox(w, "ChuteOutlet", {(e + pitW) / 2, (kTrayY + kPitY) / 2 - 0.1f, (e + pitW) / 2},
                 {pitW - e - 0.04f, 0.3f, pitW - e - 0.04f}, c);
  outlet->AddComponent<RemoveIgnore>()->clawMachineManager = manager;

  // ---- carriage: lrMotor along x, fbMotor along z under it, limits in their parents ----
  manager->leftLimit = Point(w, "LeftLimit", c, {(e + pitW) / 2, kCarriageY, 0});
  manager->rightLimit = Point(w, "RightLimit", c, {-pitW + 0.12f, kCarriageY, 0});
  rw::SceneObject* lr = w.CreateObject("LrMotor", c);
  lr->transform().setLocalPosition({(e + pitW) / 2, kCarriageY, 0});
  Model(w, &lr->transform(), rw::MeshKind::Box, Vector3::zero(), {0.06f, 0.04f, 2 * kHalf - 0.1f},
        Color(0.6f, 0.6f, 0.65f), "Rail");
  manager->lrMotor = lr;
  rw::Transform* lrT = &lr->transform();
  manager->frontLimit = Point(w, "FrontLimit", lrT, {0, 0, (e + pitW) / 2});
  manager->backLimit = Point(w, "BackLimit", lrT, {0, 0, -pitW + 0.12f});
  manager->frontBackDropPoint = Point(w, "FrontBackDropPoint", lrT, {0, 0, (e + pitW) / 2});
  rw::SceneObject* fb = w.CreateObject("FbMotor", lrT);
  fb->transform().setLocalPosition({0, -0.05f, (e + pitW) / 2});
  Model(w, &fb->transform(), rw::MeshKind::Box, Vector3::zero(), {0.12f, 0.06f, 0.12f},
        Color(0.75f, 0.75f, 0.8f), "Trolley");
  manager->fbMotor = fb;
  rw::Transform* fbT = &fb->transform();

  // The hook hangs in a frame whose z is up, so its height is its local z.
  rw::SceneObject* frame = w.CreateObject("HookFrame", fbT);
  frame->transform().setLocalRotation(Quaternion::Euler(-90, 0, 0));
  rw::Transform* frameT = &frame->transform();
  manager->hookHeightMax = Point(w, "HookHeightMax", frameT, {0, 0, -0.15f});
  manager->hookHeightMin = Point(w, "HookHeightMin", frameT, {0, 0, -0.84f});
  rw::SceneObject* hook = w.CreateObject("Hook", frameT);
  hook->transform().setLocalPosition({0, 0, -0.15f});
  hook->transform().setLocalRotation(Quaternion::Euler(90, 0, 0));
  manager->hookHeight = &hook->transform();
  rw::SceneObject* tube = w.CreateObject("TubeStretcher", fbT);
  tube->transform().setLocalPosition({0, -0.05f, 0});
  Model(w, &tube->transform(), rw::MeshKind::Cylinder, {0, -0.05f, 0}, {0.02f, 0.1f, 0.02f},
        Color(0.2f, 0.2f, 0.2f), "Tube");
  manager->tubeStretcher = &tube->transform();

  rw::SceneObject* claw = w.CreateObject("Claw", &hook->transform());
  Model(w, &claw->transform(), rw::MeshKind::Cylinder, {0, -0.02f, 0}, {0.1f, 0.04f, 0.1f},
        Color(0.8f, 0.8f, 0.85f), "Head");
  for (size_t i = 0; i < kProngYaw.size(); ++i) {
    rw::SceneObject* prong = w.CreateObject("Prong" + std::to_string(i + 1), &claw->transform());
    prong->transform().setLocalRotation(Quaternion::Euler(kProngOpen, kProngYaw[i], 0));
    rw::SceneObject* arm = w.CreateObject("Arm", &prong->transform());
    // The arm hangs from the hinge at the head's rim, on the hinge's +z side.
    arm->transform().setLocalPosition({0, -0.1f, 0.07f});
    arm->AddComponent<rw::BoxCollider>()->setSize({0.04f, 0.2f, 0.015f});
    Model(w, &arm->transform(), rw::MeshKind::Box, Vector3::zero(), {0.04f, 0.2f, 0.015f},
          Color(0.85f, 0.85f, 0.9f));
  }
  auto* clawAnim = claw->AddComponent<rw::Animator>();
  clawAnim->setController(ClawController());
  manager->animatorClaw = clawAnim;
  rw::SceneObject* grip = w.CreateObject("GripVolume", &claw->transform());
  grip->transform().setLocalPosition({0, -0.13f, 0});
  auto* gripShape = grip->AddComponent<rw::SphereCollider>();
  gripShape->setRadius(0.05f);  // a prize must be right between the fingers
  gripShape->setIsTrigger(true);
  auto* parenting = grip->AddComponent<ParentingSphere>();
  parenting->animatorClaw = clawAnim;
  parenting->parentObject = &claw->transform();
  manager->parentingSphere = parenting;
  rw::SceneObject* sensor = w.CreateObject("WallSensor", &claw->transform());
  sensor->transform().setLocalPosition({0, -0.12f, 0});
  auto* sensorShape = sensor->AddComponent<rw::BoxCollider>();
  sensorShape->setSize({0.2f, 0.22f, 0.2f});
  sensorShape->setIsTrigger(true);
  sensor->AddComponent<ClawCollision>()->clawMachineManager = manager;

  // ---- panel: joystick on the right, drop button on the left ----
  StaticBlock(w, "Panel", {0, 0.95f, kHalf + 0.12f}, {2 * kHalf, 0.1f, 0.24f}, shell, c);
  rw::SceneObject* mount = w.CreateObject("JoystickMount", c);
  mount->transform().setLocalPosition({-0.3f, 1.02f, kHalf + 0.12f});
  mount->transform().setLocalRotation(Quaternion::Euler(-kStickRestTilt, 0, 0));
  // Two hinges make the lever's two ways: a gimbal hinged to the cabinet about x (front-back),
  // the lever hinged to the gimbal about z (left-right), both about the lever's foot.
  rw::SceneObject* gimbal = w.CreateObject("JoystickGimbal", &mount->transform());
  gimbal->transform().setLocalRotation(Quaternion::Euler(kStickRestTilt, 0, 0));
  auto* gimbalBody = gimbal->AddComponent<rw::Rigidbody>();
  gimbalBody->setUseGravity(false);
  gimbalBody->setMass(0.2f);
  gimbalBody->setAngularDrag(4);
  auto* tilt = gimbal->AddComponent<rw::HingeJoint>();
  tilt->setAxis(Vector3::right());
  tilt->setUseLimits(true);
  tilt->setLimits({-22, 22});
  rw::SceneObject* stick = w.CreateObject("Joystick", &mount->transform());
  stick->transform().setLocalRotation(Quaternion::Euler(kStickRestTilt, 0, 0));
  auto* stickBody = stick->AddComponent<rw::Rigidbody>();
  stickBody->setUseGravity(false);
  stickBody->setMass(0.2f);
  stickBody->setAngularDrag(4);
  auto* sway = stick->AddComponent<rw::HingeJoint>();
  sway->setConnectedBody(gimbalBody);
  sway->setAxis(Vector3::forward());
  sway->setUseLimits(true);
  sway->setLimits({-22, 22});
  rw::SceneObject* knob = w.CreateObject("Knob", &stick->transform());
  knob->transform().setLocalPosition({0, 0.15f, 0});
  knob->AddComponent<rw::SphereCollider>()->setRadius(0.025f);
  auto* reach = knob->AddComponent<rw::SphereCollider>();
  reach->setRadius(0.1f);
  reach->setIsTrigger(true);
  Model(w, &knob->transform(), rw::MeshKind::Sphere, Vector3::zero(), Vector3::one() * 0.05f,
        Color(0.9f, 0.1f, 0.1f));
  Model(w, &stick->transform(), rw::MeshKind::Cylinder, {0, 0.075f, 0}, {0.02f, 0.075f, 0.02f},
        Color(0.15f, 0.15f, 0.15f), "Shaft");
  stick->AddComponent<OculusJoystickGrab>();
  manager->joyStick = &stick->transform();

  rw::SceneObject* button = w.CreateObject("ClawButton", c);
  button->transform().setLocalPosition({0.3f, 1.0f, kHalf + 0.12f});
  rw::SceneObject* capModel = w.CreateObject("CapModel", &button->transform());
  Model(w, &capModel->transform(), rw::MeshKind::Cylinder, Vector3::zero(), {0.07f, 0.015f, 0.07f},
        Color(0.1f, 0.8f, 0.2f));
  auto* press = button->AddComponent<rw::BoxCollider>();
  press->setSize({0.07f, 0.04f, 0.07f});
  press->setIsTrigger(true);
  auto* buttonAnim = button->AddComponent<rw::Animator>();
  buttonAnim->setController(ButtonController());
  auto* push = button->AddComponent<ClawButtonPush>();
  push->buttonPush = buttonAnim;
  push->clawMachineManager = manager;

  rw::SceneObject* display = w.CreateObject("ClawTime", c);
  display->transform().setLocalPosition({0, kRoofY + 0.25f, kHalf});
  display->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));
  auto* timeText = display->AddComponent<rw::TextLabel>("15");
  timeText->fontSize = 0.2f;
  timeText->color = Color(1, 0.9f, 0.2f);
  manager->timeText = timeText;
  rw::SceneObject* sign = w.CreateObject("ClawSign", c);
  sign->transform().setLocalPosition({0, 1.2f, kHalf + 0.25f});
  // Leaning back 30 degrees, its face up toward the eyes of the player at the panel.
  sign->transform().setLocalRotation(Quaternion::Euler(30, 180, 0));
  auto* help = sign->AddComponent<rw::TextLabel>("STICK: MOVE   HOLD BUTTON: DROP");
  help->fontSize = 0.04f;
  help->width = 1.4f;
  help->color = Color(1, 1, 1);

  // ---- prizes and the pink penguin ----
  auto world = [&](Vector3 local) { return c->TransformPoint(local); };
  Prize(w, "PrizeBear", world({-0.3f, kPitY + 0.06f, -0.35f}), {0.1f, 0.12f, 0.1f}, Color(0.6f, 0.4f, 0.2f));
  Prize(w, "PrizeDuck", world({0.1f, kPitY + 0.05f, -0.45f}), {0.09f, 0.1f, 0.09f}, Color(1, 0.9f, 0.1f));
  Prize(w, "PrizeRobot", world({-0.5f, kPitY + 0.06f, 0.2f}), {0.1f, 0.12f, 0.08f}, Color(0.5f, 0.6f, 0.7f));
  rw::SceneObject* penguin = w.CreateObject(LockToPoint3::kPenguinName);
  penguin->transform().setPosition(world({-0.1f, kPitY + 0.075f, 0.05f}));
  auto* penguinBody = penguin->AddComponent<rw::Rigidbody>();
  penguinBody->setMass(0.2f);
  penguin->AddComponent<rw::Grabbable>()->ignoreGrab = true;
  rw::SceneObject* shape = w.CreateObject("PenguinBody", &penguin->transform());
  shape->setTag("ClawPrize");
  shape->AddComponent<rw::BoxCollider>()->setSize({0.1f, 0.15f, 0.09f});
  Model(w, &shape->transform(), rw::MeshKind::Capsule, Vector3::zero(), {0.1f, 0.075f, 0.09f},
        Color(1, 0.5f, 0.75f));
  rw::SceneObject* pengSphere = w.CreateObject("PengSphere", &penguin->transform());
  pengSphere->AddComponent<rw::SphereCollider>()->setRadius(0.03f);
  auto* lift = penguin->AddComponent<LockToPoint3>();
  lift->snapTo = Point(w, "PenguinLiftPoint1", c, {0, 1.55f, -0.2f});
  lift->snapTo2 = Point(w, "PenguinLiftPoint2", c, {-0.35f, 1.5f, 0.15f});
  manager->lockToPoint3 = lift;
}

}  // namespace scenes
