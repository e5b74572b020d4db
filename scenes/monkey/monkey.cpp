/*
 * Soaks the game by playing it at random through a scripted player and checking the world after
 * each counted frame. Play loads the scene and loops: FollowScene binds to the current scene and
 * rig, Choose draws an action once the last is spent, and Step plays one frame of it. Check turns
 * broken rules into findings, and the tally becomes the report. The random choices share one
 * seeded generator, so adding, removing or reordering a draw changes what a given seed plays.
 */
#include "scenes/monkey/monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/hint_system.h"
#include "core/scene_names.h"
#include "platform/core/log.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/grabber.h"
#include "platform/interaction/screen_fader.h"
#include "platform/physics/collider.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/scripted_player.h"

namespace monkey {
namespace {

using rw::Quaternion;
using rw::Vector2;
using rw::Vector3;
using rw::vr::Hand;

// Both the length of a played frame and the scale for movement: a speed of 1.5 m/s becomes about
// 0.021 m a frame.
constexpr double kFrameSeconds = 1.0 / 72.0;
constexpr float kFrame = static_cast<float>(kFrameSeconds);
// Later findings are still counted; only their text is dropped.
constexpr int kFindingsShown = 20;
// Things within this many metres of the head are candidates to take or press: the player walks
// up to them in the play area first.
constexpr float kReach = 3.0f;
constexpr float kPlayArea = 1.5f;  // metres from the play area's middle the player walks
constexpr float kArm = 0.55f;      // horizontal distance from the head at which a hand reaches

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// What the soak counts for its summary.
struct Tally {
  int64_t frames = 0;
  int walks = 0, turns = 0, teleports = 0, looks = 0, reaches = 0, grabs = 0, takes = 0, throws = 0,
      drops = 0, presses = 0, headsetOffs = 0, overlays = 0, sceneChanges = 0;
  size_t mostObjects = 0;
  // One entry per scene entered, in order, so a scene visited twice is listed twice.
  std::vector<std::string> scenes;
  std::vector<std::string> findings;
  int64_t findingCount = 0;
};

// Serves one run: the tally, the generator and the scene state are never reset, so a second run
// needs a new object.
class Monkey {
 public:
  Monkey(rw::World& world, const Options& options)
      : world_(world), options_(options), random_(options.seed) {}

  Report Play();

 private:
  // One action of the player, played over frames.
  enum class Act {
    Rest,
    Walk,
    Turn,
    Teleport,
    Look,
    Reach,
    Grab,
    Carry,
    Throw,
    Press,
    Headset,
    Overlay
  };
  // A default action has zero frames and so counts as spent. Assigning {} is how FollowScene drops
  // an action, and Play then chooses a new one in the same pass if there is a player.
  struct Action {
    Act act = Act::Rest;
    Hand hand = Hand::Right;
    int frame = 0;   // frames played of it
    int frames = 0;  // its length
    // A world position fixed when the action is chosen; it does not follow an object that moves.
    Vector3 target;
    // Metres a second for a throw, degrees a second for a look.
    Vector3 velocity;
    Vector2 stick;
    bool squeezed = false;
    rw::Ref<rw::SceneObject> object;
  };

  // ---- random draws (the generator's raw bits, so every platform draws the same) ----
  double Unit() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }
  // Unit is at least 0 and below 1, so a draw of 0.75 in Range(-2, 2) gives 1.
  float Range(float low, float high) { return low + static_cast<float>(Unit()) * (high - low); }
  // Turns a range of seconds into a frame count, rounded down but at least 1: 0.3 to 0.6 s gives
  // 21 to 43 frames.
  int Frames(double low, double high) {
    return std::max(
        1, static_cast<int>(Range(static_cast<float>(low), static_cast<float>(high)) / kFrame));
  }
  Hand AnyHand() { return Unit() < 0.5 ? Hand::Left : Hand::Right; }

  // ---- the scene and its rig ----
  void FollowScene();
  Vector3 HeadPosition() const;
  float HeadYaw() const;
  Vector3 InFront(float forward, float right, float up) const;

  // ---- acting ----
  void Choose();
  void Step();
  void StepHandTowards(Hand hand, Vector3 target, float speed);
  // Walks the head a frame's step towards `target` within the play area, facing it; false once
  // the target is within an arm's reach (or the play area ends).
  bool WalkUpTo(Vector3 target);
  rw::Collider* NearbyGrabPoint();
  rw::Collider* NearbyButton();
  void RunFrame();

  // ---- checking ----
  void Check();
  void Finding(const std::string& what);

  rw::World& world_;
  Options options_;
  std::mt19937_64 random_;
  Tally tally_;
  std::unique_ptr<rw::vr::ScriptedPlayer> player_;
  rw::Ref<rw::SceneObject> rig_;
  rw::Ref<rw::vr::CameraRig> cameraRig_;
  std::string scene_;
  // Zero means no bound is set yet, and Check then skips the object count.
  size_t objectBound_ = 0;
  int framesInScene_ = 0;
  uint64_t errorsSeen_ = 0;
  std::string unbuilt_;  // the scene the game heads for that is not built yet
  Action action_;
  // Scratch lists, cleared before each use and kept as members to reuse their storage.
  std::vector<rw::Collider*> colliders_;
  std::vector<rw::Collider*> candidates_;
};

// ---- the scene and its rig ----------------------------------------------------------------------

void Monkey::FollowScene() {
  rw::SceneObject* rig = world_.Find("PlayerRig");
  if (world_.activeSceneName() != scene_) {
    scene_ = world_.activeSceneName();
    tally_.scenes.push_back(scene_);
    if (tally_.scenes.size() > 1) ++tally_.sceneChanges;
    framesInScene_ = 0;
    objectBound_ = 0;
    action_ = {};
  }
  // The player is built on one particular rig, so a different rig needs a new player and a fresh
  // action. With no rig both stay empty, and Play just runs frames until one turns up.
  if (rig != rig_.get()) {
    rig_ = rig;
    player_.reset();
    cameraRig_.reset();
    action_ = {};
    if (rig) {
      player_ = std::make_unique<rw::vr::ScriptedPlayer>(world_, *rig, kFrameSeconds);
      cameraRig_ = rig->GetComponentInChildren<rw::vr::CameraRig>(true);
    }
  }
  // The bound is taken once the scene has built and settled.
  if (framesInScene_ == 2) objectBound_ = 4 * world_.objects().size() + 500;
}

Vector3 Monkey::HeadPosition() const {
  const rw::vr::CameraRig* rig = cameraRig_.get();
  const rw::Transform* eye = rig ? rig->centerEyeAnchor.get() : nullptr;
  // Without an eye anchor, a standing head at the origin is assumed, so callers need no check of
  // their own.
  return eye ? eye->position() : Vector3{0, 1.6f, 0};
}

float Monkey::HeadYaw() const {
  const rw::vr::CameraRig* rig = cameraRig_.get();
  const rw::Transform* eye = rig ? rig->centerEyeAnchor.get() : nullptr;
  return eye ? eye->eulerAngles().y : 0.0f;
}

Vector3 Monkey::InFront(float forward, float right, float up) const {
  // Only the yaw is used, so looking up or down does not tilt the offset: "forward" stays level
  // and "up" stays vertical.
  const Quaternion yaw = Quaternion::Euler(0, HeadYaw(), 0);
  return HeadPosition() + yaw * Vector3{right, up, forward};
}

// ---- choosing and playing actions ---------------------------------------------------------------

void Monkey::Choose() {
  // Needs a player, which Play makes sure of before it calls this.
  rw::vr::ScriptedPlayer& p = *player_;
  Action a;
  a.hand = AnyHand();
  // A hand that holds something mostly carries it on, and then throws or lets go.
  for (Hand h : {Hand::Left, Hand::Right}) {
    // The left hand is asked first, and an empty hand uses up no draw because the test stops at
    // Held.
    if (p.Held(h) && Unit() < 0.7) {
      a.hand = h;
      const double r = Unit();
      // The odds are 40% carry, 35% throw and 25% rest. Rest is also the starting value, so
      // drawing it here leads into the general draw below instead of a pause.
      a.act = r < 0.4 ? Act::Carry : r < 0.75 ? Act::Throw : Act::Rest;
      break;
    }
  }
  if (a.act == Act::Rest) {
    const double r = Unit();
    // The limits are cumulative, so each share is the gap to the limit before: 14% walk, 22% grab,
    // 16% press, 1% rest. A draw of 0.60 lands between 0.54 and 0.76 and is a grab.
    a.act = r < 0.14   ? Act::Walk
            : r < 0.24 ? Act::Turn
            : r < 0.34 ? Act::Teleport
            : r < 0.42 ? Act::Look
            : r < 0.54 ? Act::Reach
            : r < 0.76 ? Act::Grab
            : r < 0.92 ? Act::Press
            : r < 0.96 ? Act::Headset
            : r < 0.99 ? Act::Overlay
                       : Act::Rest;
  }
  switch (a.act) {
    case Act::Rest:
      a.frames = Frames(0.2, 1.0);
      break;
    case Act::Walk:
      a.frames = Frames(0.3, 2.0);
      // Leans forward: the stick goes at most 0.3 back but up to 1 ahead.
      a.stick = Vector2{Range(-1, 1), Range(-0.3f, 1)};
      a.hand = Unit() < 0.7 ? Hand::Left : Hand::Right;
      ++tally_.walks;
      break;
    case Act::Turn:
      a.frames = Frames(0.3, 0.6);
      a.stick = Vector2{Unit() < 0.5 ? -1.0f : 1.0f, 0};
      a.hand = Unit() < 0.7 ? Hand::Right : Hand::Left;
      ++tally_.turns;
      break;
    case Act::Teleport:
      a.frames = Frames(0.4, 1.2);
      a.hand = Unit() < 0.8 ? Hand::Left : Hand::Right;
      a.stick = Vector2{Range(-0.6f, 0.6f), 1};
      ++tally_.teleports;
      break;
    case Act::Look:
      a.frames = Frames(0.3, 1.5);
      a.velocity = Vector3{Range(-40, 40), Range(-60, 60), 0};  // pitch and yaw, degrees
      ++tally_.looks;
      break;
    case Act::Reach:
      a.frames = Frames(0.3, 1.2);
      a.target = InFront(Range(0.15f, 0.6f), Range(-0.5f, 0.5f), Range(-0.9f, 0.3f));
      ++tally_.reaches;
      break;
    case Act::Grab:
    case Act::Press: {
      rw::Collider* c = a.act == Act::Grab ? NearbyGrabPoint() : NearbyButton();
      if (!c) {
        // With nothing in range the action becomes a plain reach and is tallied as one, so the
        // grab and press counts cover real targets only.
        a.act = Act::Reach;
        a.frames = Frames(0.3, 1.0);
        a.target = InFront(Range(0.15f, 0.6f), Range(-0.5f, 0.5f), Range(-0.9f, 0.3f));
        ++tally_.reaches;
        break;
      }
      a.object = &c->sceneObject();
      a.target = c->bounds().center;
      // For a grab this is a time limit of about 108 to 288 frames; a hand that hasn't arrived by
      // then gives up without squeezing.
      a.frames = Frames(1.5, 4.0);
      if (a.act == Act::Grab)
        ++tally_.grabs;
      else
        ++tally_.presses;
      break;
    }
    case Act::Carry:
      a.frames = Frames(0.5, 2.5);
      a.target = InFront(Range(0.2f, 0.6f), Range(-0.5f, 0.5f), Range(-0.8f, 0.2f));
      break;
    case Act::Throw:
      a.frames = Frames(0.08, 0.2);
      // Drawn relative to where the head faces, always with some speed forward, then turned into
      // world space.
      a.velocity =
          Quaternion::Euler(0, HeadYaw(), 0) * Vector3{Range(-2, 2), Range(-1, 3), Range(0.5f, 6)};
      ++tally_.throws;
      break;
    case Act::Headset:
      a.frames = Frames(0.3, 2.5);
      ++tally_.headsetOffs;
      break;
    case Act::Overlay:
      a.frames = Frames(0.3, 2.0);
      ++tally_.overlays;
      break;
  }
  action_ = a;
}

void Monkey::StepHandTowards(Hand hand, Vector3 target, float speed) {
  // Moves at most speed * kFrame and lands exactly on the target when it is closer than that. This
  // also covers a distance of zero, which would otherwise be divided by.
  rw::vr::ScriptedPlayer& p = *player_;
  const Vector3 now = p.HandPosition(hand);
  const Vector3 to = target - now;
  const float distance = to.magnitude();
  const float step = speed * kFrame;
  p.MoveHand(hand, distance <= step ? target : now + to * (step / distance));
}

bool Monkey::WalkUpTo(Vector3 target) {
  const rw::Transform* eye = cameraRig_ ? cameraRig_->centerEyeAnchor.get() : nullptr;
  const rw::Transform* space = cameraRig_ ? cameraRig_->trackingSpace.get() : nullptr;
  if (!eye || !space) return false;
  const Vector3 head = eye->position();
  Vector3 to = target - head;
  to.y = 0;
  const float distance = to.magnitude();
  // Returning here also keeps the division by distance below away from zero.
  if (distance <= kArm) return false;
  // In the play area's own frame: the step, kept within the area.
  Vector3 local = space->InverseTransformPoint(
      head + to * (std::min(distance - kArm, 0.8f * kFrame) / distance));
  // Height is left out of the limit, which is a circle on the floor around the middle of the
  // tracking space. A step that would leave it is not taken, and the caller goes on with the hand
  // from where the head stands.
  const Vector3 flat{local.x, 0, local.z};
  if (flat.magnitude() > kPlayArea) return false;
  // Zero faces along +z; a target straight along +x gives 90 degrees.
  const float yaw = std::atan2(to.x, to.z) * rw::kRadToDeg;
  player_->SetHeadPose(space->TransformPoint(local), Quaternion::Euler(0, yaw, 0));
  return true;
}

void Monkey::Step() {
  rw::vr::ScriptedPlayer& p = *player_;
  Action& a = action_;
  const bool first = a.frame == 0;
  // Counted from zero: an action of 21 frames has its last at frame 20.
  const bool last = a.frame + 1 >= a.frames;
  switch (a.act) {
    case Act::Rest:
      // The test for the first frame comes before the draw, so a rest uses random numbers once and
      // not on each of its frames.
      if (first && Unit() < 0.3) p.RestHand(AnyHand());
      break;
    case Act::Walk:
    case Act::Turn:
      // The stick is centred on the last frame, or the push would carry on into the next action.
      p.PushStick(a.hand, last ? Vector2::zero() : a.stick);
      break;
    case Act::Teleport:
      if (first) {
        // The aiming hand held out ahead and a little down, as a player points.
        const Quaternion aim = Quaternion::Euler(0, HeadYaw(), 0) * Quaternion::Euler(25, 0, 0);
        p.MoveHand(a.hand, InFront(0.3f, a.hand == Hand::Left ? -0.2f : 0.2f, -0.4f), aim);
      }
      p.PushStick(a.hand, last ? Vector2::zero() : a.stick);
      break;
    case Act::Look: {
      const rw::Transform* eye = cameraRig_ ? cameraRig_->centerEyeAnchor.get() : nullptr;
      const rw::Transform* space = cameraRig_ ? cameraRig_->trackingSpace.get() : nullptr;
      if (!eye || !space) break;
      // Turns in the play area: the head stays where it stands, its pitch within reason.
      Vector3 euler = (Quaternion::Inverse(space->rotation()) * eye->rotation()).eulerAngles();
      // Angles above 180 are read as negative, so 350 becomes -10. Without this the clamp would
      // take a head tilted slightly the other way to 60.
      float pitch = euler.x > 180 ? euler.x - 360 : euler.x;
      pitch = std::clamp(pitch + a.velocity.x * kFrame, -60.0f, 60.0f);
      const float yaw = euler.y + a.velocity.y * kFrame;
      // The angles were worked out relative to the tracking space, so its rotation is put back in
      // front; roll is set to zero.
      p.SetHeadPose(eye->position(), space->rotation() * Quaternion::Euler(pitch, yaw, 0));
      break;
    }
    case Act::Reach:
    case Act::Carry:
      StepHandTowards(a.hand, a.target, 1.2f);
      break;
    case Act::Grab: {
      if (!a.object || !a.object->activeInHierarchy()) {
        // Marks the action as spent and leaves without running a frame, so Play chooses again
        // before game time moves on.
        a.frame = a.frames;
        return;
      }
      // The grip starts open, so the squeeze at the end is a change from open to closed.
      if (first) p.SetGrip(a.hand, 0);
      // While the head still walks the hand is not steered, but these frames do count towards the
      // grab's time limit.
      if (WalkUpTo(a.target)) break;
      rw::SphereCollider* volume = p.grabVolume(a.hand);
      // Aims with the centre of the hand's grab volume, and falls back to the hand's own position
      // if it has none.
      const Vector3 palm = volume ? volume->bounds().center : p.HandPosition(a.hand);
      const Vector3 to = a.target - palm;
      if (to.magnitude() > 0.01f) {
        const float step = std::min(to.magnitude(), 1.5f * kFrame);
        p.PlaceHandPoint(a.hand, palm, palm + to.normalized() * step);
      } else if (!a.squeezed) {
        p.SetGrip(a.hand, 1);
        // Keeps the squeeze to one per grab. Squeezed at frame 40, the action gets a length of 42
        // and ends after frame 41, whatever length was drawn.
        a.squeezed = true;
        ++tally_.takes;
        a.frames = a.frame + 2;  // squeeze, then a frame to take hold
      }
      break;
    }
    case Act::Throw: {
      const Vector3 now = p.HandPosition(a.hand);
      p.MoveHand(a.hand, now + a.velocity * kFrame);
      if (last) {
        // The grip opens in the same frame as the last move, while the hand is still travelling.
        p.SetGrip(a.hand, 0);
        ++tally_.drops;
      }
      break;
    }
    case Act::Press: {
      if (!a.object || !a.object->activeInHierarchy()) {
        a.frame = a.frames;
        return;
      }
      // Each walking frame lengthens the action by one, so the frames left stay the same. With 100
      // drawn, n steps make the test n < (100 + n) / 2, which fails at n = 99 and still leaves 100
      // frames for the press.
      if (a.frame < a.frames / 2 && WalkUpTo(a.target)) {
        ++a.frames;  // the press itself still to come
        break;
      }
      // Along the line from the head to the button: in for a few frames, then back out.
      const Vector3 away = (HeadPosition() - a.target).normalized() * 0.06f;
      const int in = a.frames / 2;
      // Rises from 0 to 1 over the first half and falls back over the second: with 200 frames,
      // frames 50 and 150 both give 0.5.
      const float t = a.frame < in ? static_cast<float>(a.frame) / static_cast<float>(in)
                                   : 1.0f - static_cast<float>(a.frame - in) /
                                                static_cast<float>(a.frames - in);
      const Vector3 tip = p.FingertipPosition(a.hand);
      // The factor 1.3 holds the finger on the target once t passes about 0.77. At t = 0.5 the
      // factor gives 0.65, so the wanted point is still 0.35 * 6 cm = 2.1 cm away.
      const Vector3 want = a.target + away * (1.0f - std::clamp(t * 1.3f, 0.0f, 1.0f));
      const Vector3 to = want - tip;
      const float step = std::min(to.magnitude(), 1.5f * kFrame);
      // Skips a step of almost nothing, which has no usable direction to normalise.
      if (step > 1e-5f) p.PlaceHandPoint(a.hand, tip, tip + to.normalized() * step);
      break;
    }
    case Act::Headset:
      if (first) {
        // This call takes the place of the frame, so it is counted and checked here and RunFrame
        // is not reached. The frames between the first and the last go through RunFrame as usual.
        p.TakeHeadsetOff();
        ++a.frame;
        ++tally_.frames;
        Check();
        return;
      }
      if (last) {
        p.PutHeadsetOn();
        ++a.frame;
        ++tally_.frames;
        Check();
        return;
      }
      break;
    case Act::Overlay:
      if (first) {
        // Counted by hand like the headset's first and last frames.
        p.OpenSystemOverlay();
        ++a.frame;
        ++tally_.frames;
        Check();
        return;
      }
      if (last) {
        p.CloseSystemOverlay();
        ++a.frame;
        ++tally_.frames;
        Check();
        return;
      }
      break;
  }
  ++a.frame;
  RunFrame();
}

void Monkey::RunFrame() {
  // A scene without a rig still moves on, by frames of the same length.
  if (player_)
    player_->Frames(1);
  else
    world_.RunFrame(rw::SecondsToTicks(kFrameSeconds));
  ++tally_.frames;
  Check();
}

rw::Collider* Monkey::NearbyGrabPoint() {
  candidates_.clear();
  const Vector3 head = HeadPosition();
  for (rw::Grabbable* g : world_.FindAllOfKind<rw::Grabbable>()) {
    if (g->ignoreGrab || g->isGrabbed()) continue;
    colliders_.clear();
    g->sceneObject().GetComponentsInChildren<rw::Collider>(colliders_);
    for (rw::Collider* c : colliders_) {
      if (!c->isActiveAndEnabled() || !g->IsGrabPoint(*c)) continue;
      if (Vector3::Distance(c->bounds().center, head) > kReach) continue;
      // Candidates are colliders, not objects, so a thing with three grab points is three times as
      // likely to be picked as a thing with one.
      candidates_.push_back(c);
    }
  }
  if (candidates_.empty()) return nullptr;
  // Unit stays below 1, so the index stays in range: 0.99 of 5 candidates gives index 4. An empty
  // list returns earlier and uses no draw.
  return candidates_[static_cast<size_t>(Unit() * static_cast<double>(candidates_.size()))];
}

rw::Collider* Monkey::NearbyButton() {
  candidates_.clear();
  const Vector3 head = HeadPosition();
  const rw::Transform* rigRoot = rig_ ? &rig_->transform() : nullptr;
  for (rw::Collider* c : world_.FindAllOfKind<rw::Collider>()) {
    // Buttons are not known by type: an active trigger counts if it is near, small and not part of
    // the rig.
    if (!c->isTrigger() || !c->isActiveAndEnabled()) continue;
    // The rig's own volumes (the hands', the body's) are not buttons.
    bool ofRig = false;
    // Climbs the parents until it meets the rig's root or runs out. With no rig nothing matches,
    // and no collider is left out.
    for (const rw::Transform* t = &c->transform(); t && !ofRig; t = t->parent())
      ofRig = t == rigRoot;
    if (ofRig) continue;
    const rw::Bounds b = c->bounds();
    // The size limit, a box diagonal of 0.6 m, keeps out large trigger zones.
    if (Vector3::Distance(b.center, head) > kReach || b.size().magnitude() > 0.6f) continue;
    candidates_.push_back(c);
  }
  if (candidates_.empty()) return nullptr;
  return candidates_[static_cast<size_t>(Unit() * static_cast<double>(candidates_.size()))];
}

// ---- checking -----------------------------------------------------------------------------------

void Monkey::Finding(const std::string& what) {
  ++tally_.findingCount;
  if (tally_.findings.size() < kFindingsShown) {
    char at[64];
    std::snprintf(at, sizeof at, "%.3f s", world_.time().unscaledTime);
    tally_.findings.push_back(std::string(at) + " in " + scene_ + ": " + what);
  }
}

void Monkey::Check() {
  ++framesInScene_;
  // A game still being built may head for a scene that does not exist yet: the loading scene
  // says so (as an error) and the soak ends there, as the playthrough does.
  const bool loading = world_.activeSceneName() == scene_names::kLoading;
  if (loading) {
    const HintSystem* store = HintSystem::hintSystem.get();
    if (store && !store->nextScene.empty() && !world_.HasScene(store->nextScene)) {
      unbuilt_ = store->nextScene;
      // Leaves before the error check below, so the error about the missing scene is not a
      // finding; Play sees the name and ends the run.
      return;
    }
  }
  const rw::ObjectList& objects = world_.objects();
  tally_.mostObjects = std::max(tally_.mostObjects, objects.size());
  // The loading scene builds the next scene in the background: its objects arrive before that
  // scene is active, so the count is bounded again once it is (and has settled).
  const bool changed = world_.activeSceneName() != scene_;
  if (!loading && !changed && objectBound_ > 0 && objects.size() > objectBound_) {
    Finding("the object count " + std::to_string(objects.size()) + " passed its bound " +
            std::to_string(objectBound_));
    // Passing 1700 with 1800 objects sets the next bound to 3600, so steady growth is reported
    // again only after doubling.
    objectBound_ = objects.size() * 2;  // said once, not every frame
  }
  for (rw::SceneObject* o : objects) {
    if (o->destroyRequested()) continue;
    const rw::Transform& t = o->transform();
    if (!Finite(t.position()) || !Finite(t.rotation()) || !Finite(t.lossyScale())) {
      Finding("a pose that is not a number on " + o->path());
      // One report a frame is enough: a bad parent would spoil the poses of its children too.
      break;
    }
  }
  const std::vector<rw::Grabber*> grabbers = world_.FindAllOfKind<rw::Grabber>();
  for (size_t i = 0; i < grabbers.size(); ++i)
    for (size_t j = i + 1; j < grabbers.size(); ++j)
      if (rw::Grabbable* g = grabbers[i]->grabbedObject(); g && g == grabbers[j]->grabbedObject())
        Finding("two hands hold " + g->sceneObject().path());
  for (rw::ScreenFader* f : world_.FindAllOfKind<rw::ScreenFader>()) {
    const float alpha = f->currentAlpha();
    // Written as a negated range so that NaN, which fails both comparisons, is caught as well.
    if (!(alpha >= 0 && alpha <= 1)) {
      Finding("the fader " + f->sceneObject().path() + " at " + std::to_string(alpha));
    }
  }
  if (rw::log::ErrorCount() != errorsSeen_) {
    // Several errors in one frame make a single finding, with the text of the last.
    errorsSeen_ = rw::log::ErrorCount();
    Finding("an error was logged: " + rw::log::LastError());
  }
}

// ---- the run ------------------------------------------------------------------------------------

Report Monkey::Play() {
  // Errors logged before the run are the baseline and are not counted against it.
  errorsSeen_ = rw::log::ErrorCount();
  if (options_.scene == scene_names::kLoading) {
    // The loading scene is only ever on the way to another: here, to the first scene, from it.
    world_.LoadSceneNow(options_.firstScene);
    world_.RunFrame(rw::SecondsToTicks(kFrameSeconds));
    if (HintSystem* store = HintSystem::hintSystem.get()) store->nextScene = options_.firstScene;
  }
  world_.LoadSceneNow(options_.scene);
  // Measured on the game's unscaled clock, not in real time, so the length of a run does not
  // depend on the machine's speed.
  const int64_t want = rw::SecondsToTicks(options_.seconds);
  const int64_t start = world_.time().unscaledTimeTicks;
  bool quit = false;
  while (world_.time().unscaledTimeTicks - start < want) {
    if (world_.quitRequested()) {
      quit = true;
      break;
    }
    if (!unbuilt_.empty()) break;
    FollowScene();
    if (!player_) {
      RunFrame();
      continue;
    }
    // Also true on the first pass, since a default action has zero frames.
    if (action_.frame >= action_.frames) Choose();
    Step();
  }

  const double played = rw::TicksToSeconds(world_.time().unscaledTimeTicks - start);
  std::string scenes;
  for (const std::string& s : tally_.scenes)
    scenes += (scenes.empty() ? "" : " > ") + s;
  char line[512];
  Report report;
  // The temporary string behind c_str() lives until this call returns, which is long enough here.
  // Output beyond the buffer is cut off, not written past it.
  std::snprintf(
      line, sizeof line, "Monkey: seed %llu, %.1f s of game time in %lld frames%s\n",
      static_cast<unsigned long long>(options_.seed), played, static_cast<long long>(tally_.frames),
      quit               ? " (the game quit)"
      : unbuilt_.empty() ? ""
                         : (" (the game heads for " + unbuilt_ + ", not built yet)").c_str());
  report.text += line;
  report.text += "Monkey: scenes " + scenes + "\n";
  std::snprintf(
      line, sizeof line,
      "Monkey: %d walks, %d turns, %d teleports, %d looks, %d reaches, %d grabs (%d squeezes), "
      "%d throws, %d presses, %d headset offs, %d overlays; at most %zu objects\n",
      tally_.walks, tally_.turns, tally_.teleports, tally_.looks, tally_.reaches, tally_.grabs,
      tally_.takes, tally_.throws, tally_.presses, tally_.headsetOffs, tally_.overlays,
      tally_.mostObjects);
  report.text += line;
  // Where everything ended up, as one number: the same seed ends the same way.
  uint64_t state = 1469598103934665603ull;
  for (const rw::SceneObject* o : world_.objects()) {
    const Vector3 at = o->transform().position();
    for (float v : {at.x, at.y, at.z}) {
      uint32_t bits = 0;
      // Copies the exact bits, so the smallest difference in a coordinate changes the result. Only
      // positions enter, in the order of the world's object list.
      std::memcpy(&bits, &v, sizeof bits);
      state = (state ^ bits) * 1099511628211ull;
    }
  }
  std::snprintf(line, sizeof line, "Monkey: end state %016llx\n",
                static_cast<unsigned long long>(state));
  report.text += line;
  for (const std::string& f : tally_.findings)
    report.text += "Monkey: FINDING " + f + "\n";
  report.text += "Monkey: " + std::to_string(tally_.findingCount) + " findings\n";
  // The full count, which can be higher than the number of findings printed above.
  report.findings = tally_.findingCount;
  report.played = played;
  report.quit = quit;
  return report;
}

}  // namespace

Report Run(rw::World& world, const Options& options) {
  // A new Monkey for each run starts the tally at zero and the generator at the seed.
  Monkey monkey(world, options);
  return monkey.Play();
}

}  // namespace monkey
