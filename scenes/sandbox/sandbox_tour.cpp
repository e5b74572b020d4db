#include "scenes/sandbox/sandbox_tour.h"

#include "platform/core/log.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/teleport.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/headless_input.h"
#include "scenes/prefabs/player_rig.h"
#include "scenes/sandbox/sandbox_scene.h"

using rw::Vector3;
using rw::vr::Hand;

namespace {

constexpr Vector3 kHeadAtRest{0, 1.6f, 0};
constexpr Vector3 kLeftAtRest{-0.25f, 1.0f, 0.25f};
constexpr Vector3 kRightAtRest{0.25f, 1.0f, 0.25f};

Hand HandOf(bool left) {
  return left ? Hand::Left : Hand::Right;
}

std::string Describe(Vector3 v) {
  return rw::log::Format("(", rw::math::Round(v.x * 100) / 100, ", ",
                         rw::math::Round(v.y * 100) / 100, ", ", rw::math::Round(v.z * 100) / 100,
                         ")");
}

}  // namespace

void SandboxTour::OnStart() {
  world().MarkPersistent(&sceneObject());
  StartRoutine(Visit());
}

Vector3 SandboxTour::ToTracking(Vector3 worldPoint) const {
  return trackingSpace_ ? trackingSpace_->InverseTransformPoint(worldPoint) : worldPoint;
}

void SandboxTour::SetHand(bool left, Vector3 trackingPosition) {
  handPosition_[left ? 0 : 1] = trackingPosition;
  world().system<rw::vr::HeadlessInput>().SetHandPose(HandOf(left), trackingPosition,
                                                      handRotation_);
}

rw::Routine SandboxTour::Reach(bool left, rw::Transform* handPart, Vector3 worldTarget,
                               float seconds) {
  if (!handPart || !trackingSpace_) co_return;
  const int i = left ? 0 : 1;
  // The part rides on the hand: keep its offset from the tracked hand and move the hand.
  const Vector3 anchorWorld = trackingSpace_->TransformPoint(handPosition_[i]);
  const Vector3 offset = handPart->position() - anchorWorld;
  const Vector3 from = handPosition_[i];
  const Vector3 to = ToTracking(worldTarget - offset);
  const float start = time().time;
  for (;;) {
    const float t = seconds > 0 ? (time().time - start) / seconds : 1.0f;
    SetHand(left, Vector3::Lerp(from, to, t));
    if (t >= 1) break;
    co_await rw::NextFrame();
  }
  // One more step so the hand body has arrived where the pose put it.
  co_await rw::NextFixedStep();
}

rw::Routine SandboxTour::Visit() {
  auto& input = world().system<rw::vr::HeadlessInput>();
  input.SetHeadPose(kHeadAtRest, rw::Quaternion::identity());
  handRotation_ = rw::Quaternion::identity();
  SetHand(true, kLeftAtRest);
  SetHand(false, kRightAtRest);
  rw::Log("Tour: standing in the sandbox");
  co_await rw::Wait(1.5f);  // the scene fades in

  rw::SceneObject* rigRoot = world().Find("PlayerRig");
  if (!rigRoot) {
    rw::LogError("Tour: no player rig in the sandbox");
    world().Quit();
    co_return;
  }
  scenes::PlayerRig rig = scenes::FindPlayerRig(*rigRoot);
  trackingSpace_ = rig.trackingSpace;

  // 1. Press the button with the right fingertip.
  rw::SceneObject* button = world().Find("Button");
  rw::SceneObject* pointer = rig.right.pointer();
  if (button && pointer) {
    const Vector3 top = button->transform().position();
    co_await Reach(false, &pointer->transform(), top + Vector3(0, 0.12f, 0), 0.4f);
    co_await Reach(false, &pointer->transform(), top, 0.25f);
    co_await rw::Wait(0.2f);
    co_await Reach(false, &pointer->transform(), top + Vector3(0, 0.15f, 0), 0.25f);
  }
  co_await rw::Wait(stepSeconds);

  // 2. Grab the ball with the right hand.
  rw::SceneObject* ball = world().Find("Ball");
  rw::Grabbable* grabbable = ball ? ball->GetComponent<rw::Grabbable>() : nullptr;
  if (ball && rig.right.grabVolume) {
    co_await Reach(false, &rig.right.grabVolume->transform(), ball->transform().position(), 0.6f);
    input.SetHandTrigger(Hand::Right, 1);
    co_await rw::Wait(0.25f);
    rw::Log(grabbable && grabbable->isGrabbed() ? "Tour: holding the ball"
                                                : "Tour: the ball slipped past the hand");
    // 3. Throw it: a quick swing forward and up, letting go at speed.
    const Vector3 swing{0.9f, 1.2f, 2.6f};  // towards the right wall, clear of the doorway
    for (int i = 0; i < 12; ++i) {
      SetHand(false, handPosition_[1] + swing * time().deltaTime);
      // Let go while the hand still moves, as a thrower does.
      if (i == 11) input.SetHandTrigger(Hand::Right, 0);
      co_await rw::NextFrame();
    }
    co_await rw::NextFixedStep();
    co_await rw::NextFixedStep();
    if (auto* body = ball->GetComponent<rw::Rigidbody>())
      rw::Log("Tour: threw the ball at ", Describe(body->velocity()), " m/s");
    co_await rw::Wait(1.5f);
    rw::Log("Tour: the ball came down at ", Describe(ball->transform().position()));
  }
  SetHand(false, kRightAtRest);
  co_await rw::Wait(stepSeconds);

  // 4. Teleport: aim the left hand down the room and push the left stick forward.
  rw::TeleportController* teleport = rigRoot->GetComponentInChildren<rw::TeleportController>();
  handRotation_ = rw::Quaternion::Euler(10, -40, 0);  // to the left, clear of the table
  SetHand(true, kLeftAtRest);
  input.SetThumbstick(Hand::Left, {0, 1});
  co_await rw::Wait(0.5f);
  if (teleport) {
    const rw::TeleportDestination& d = teleport->destination();
    rw::Log("Tour: aiming (", rw::TeleportStateName(teleport->currentState()), "), destination ",
            d.valid ? Describe(d.point) : std::string("not valid"), " hit ", d.hit, " on ",
            d.collider ? d.collider->name() : std::string("nothing"), " at ", Describe(d.point));
  }
  input.SetThumbstick(Hand::Left, {0, 0});
  co_await rw::Wait(0.3f);
  rw::Log("Tour: after the teleport the rig stands at ", Describe(rigRoot->transform().position()));
  handRotation_ = rw::Quaternion::identity();
  SetHand(true, kLeftAtRest);
  co_await rw::Wait(stepSeconds);

  // 5. Take the headset off for a moment: the game holds still until it is back on. Scaled waits
  // stand still too while it is off, so this one counts real time.
  input.TakeHeadsetOff();
  co_await rw::WaitRealtime(1.0f);
  rw::Log("Tour: headset off, time scale ", world().timeScale());
  input.PutHeadsetOn();
  co_await rw::WaitRealtime(0.2f);
  rw::Log("Tour: headset on again, time scale ", world().timeScale());

  // 6. Walk through the doorway (the head moves in the room; the body follows it).
  Vector3 head = kHeadAtRest;
  rw::SceneObject* door = world().Find("Doorway");
  const float walkStart = time().time;
  while (door && trackingSpace_ && world().activeSceneName() == scenes::kSandboxScene &&
         time().time - walkStart < 12) {
    Vector3 towards = door->transform().position() - trackingSpace_->TransformPoint(head);
    towards.y = 0;
    head += trackingSpace_->InverseTransformDirection(towards.normalized()) * time().deltaTime;
    input.SetHeadPose(head, rw::Quaternion::identity());
    co_await rw::NextFrame();
  }
  // The loading scene takes over and then the annex (7).
  auto arrived = [this] { return world().activeSceneName() == scenes::kSandboxAnnexScene; };
  const float waitStart = time().time;
  auto arrivedOrLate = [&] { return arrived() || time().time - waitStart > 15; };
  co_await rw::WaitUntil(arrivedOrLate);
  if (arrived()) {
    rw::Log("Tour: arrived in the annex");
    input.SetHeadPose(kHeadAtRest, rw::Quaternion::identity());
    co_await rw::Wait(1.0f);
  } else {
    rw::LogError("Tour: the doorway did not lead to the annex");
  }
  rw::Log("Tour: over");
  world().Quit();
}
