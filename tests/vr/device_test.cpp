// The headset's state and notifications: focus, taking the headset off, recentring, and the
// listener lists behaviours subscribe to.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "tests/vr/vr_fixture.h"

namespace {

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;
using rw::vr::TrackingOrigin;
using rw::vr::VrDevice;

// Subscribes to every device notification and logs them by name, with the state the device
// reports while the listener runs.
class DeviceLog : public rw::Behaviour {
 public:
  // In the order raised, one entry per call, such as "Unmounted vr=0 input=1 worn=0". Tests
  // compare the whole list, so order and extra entries count.
  std::vector<std::string> events;

 protected:
  // The order of these calls decides which slot of ids_ each id takes, and it must match the array
  // in OnDisable.
  void OnEnable() override {
    VrDevice& d = world().system<VrDevice>();
    Watch(d.vrFocusLost, "VrFocusLost");
    Watch(d.vrFocusAcquired, "VrFocusAcquired");
    Watch(d.inputFocusLost, "InputFocusLost");
    Watch(d.inputFocusAcquired, "InputFocusAcquired");
    Watch(d.headsetMounted, "Mounted");
    Watch(d.headsetUnmounted, "Unmounted");
    Watch(d.recentered, "Recentered");
  }
  // Pairs ids_[i] with all[i], so a notification added or moved in OnEnable needs the same change
  // here and in the count of 7. The listeners capture this and are registered without an owner, so
  // this is where they are removed.
  void OnDisable() override {
    VrDevice& d = world().system<VrDevice>();
    rw::vr::Notification<>* all[] = {&d.vrFocusLost,        &d.vrFocusAcquired, &d.inputFocusLost,
                                     &d.inputFocusAcquired, &d.headsetMounted,  &d.headsetUnmounted,
                                     &d.recentered};
    for (int i = 0; i < 7; ++i)
      all[i]->Unsubscribe(ids_[i]);
    // Without the reset, enabling again would start writing at ids_[7], past the end of the array.
    count_ = 0;
  }

 private:
  // The listener keeps the name pointer itself, not a copy of the text, so callers have to pass
  // string literals or something that lives as long.
  void Watch(rw::vr::Notification<>& n, const char* name) {
    ids_[count_++] = n.Subscribe([this, name] {
      const VrDevice& d = world().system<VrDevice>();
      events.push_back(std::string(name) + " vr=" + (d.hasVrFocus() ? "1" : "0") +
                       " input=" + (d.hasInputFocus() ? "1" : "0") +
                       " worn=" + (d.isHeadsetMounted() ? "1" : "0"));
    });
  }
  int ids_[7] = {};
  int count_ = 0;
};

class VrDeviceTest : public vr_testing::VrTest {
 protected:
  // Adds a new log on every call, so a test calls it once and keeps the reference. It has to come
  // before the frame whose events are expected.
  DeviceLog& Log() { return *world().CreateObject("Log")->AddComponent<DeviceLog>(); }
};

TEST_F(VrDeviceTest, HeadlessDefaultsAreAWornFocusedHeadset) {
  player();
  Frames(1);
  EXPECT_EQ(device().modelName(), "Headless Simulator");
  EXPECT_TRUE(device().initialized());
  EXPECT_TRUE(device().hasVrFocus());
  EXPECT_TRUE(device().hasInputFocus());
  EXPECT_TRUE(device().isHeadsetMounted());
  EXPECT_EQ(device().trackingOriginType(), TrackingOrigin::EyeLevel);
  EXPECT_GT(device().userProfile().eyeHeight, 1.0f);
  device().setModelName("Desk Simulator");
  EXPECT_EQ(device().modelName(), "Desk Simulator");
}

TEST_F(VrDeviceTest, NotInitializedBeforeTheFirstInputPhase) {
  // No frame has run here; the test above sees true after a single one.
  EXPECT_FALSE(device().initialized());
}

// The three flags are what the headset reports for the frame; they describe the full state, not a
// change.
struct FocusStep {
  bool worn, visible, inputFocus;
  std::vector<std::string> want;  // raised in this frame
};

TEST_F(VrDeviceTest, FocusAndHeadsetChangesRaiseEachNotificationOncePerChange) {
  DeviceLog& log = Log();
  // Each step is judged against the state the previous one left, so steps can't be reordered or
  // removed on their own.
  const std::vector<FocusStep> steps = {
      {true, true, true, {}},
      {false, true, true, {"Unmounted vr=0 input=1 worn=0", "VrFocusLost vr=0 input=1 worn=0"}},
      {false, true, true, {}},
      // The overlay opens and closes while the headset is off.
      {false, true, false, {"InputFocusLost vr=0 input=0 worn=0"}},
      {false, true, true, {"InputFocusAcquired vr=0 input=1 worn=0"}},
      {true, true, true, {"Mounted vr=1 input=1 worn=1", "VrFocusAcquired vr=1 input=1 worn=1"}},
      // Another application shown while worn: VR focus only.
      {true, false, true, {"VrFocusLost vr=0 input=1 worn=1"}},
      {true, false, true, {}},
      {true,
       true,
       false,
       {"VrFocusAcquired vr=1 input=0 worn=1", "InputFocusLost vr=1 input=0 worn=1"}},
      {true, true, true, {"InputFocusAcquired vr=1 input=1 worn=1"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const FocusStep& s = steps[i];
    auto& f = player().frame();
    f.headsetMounted = s.worn;
    f.visible = s.visible;
    f.inputFocus = s.inputFocus;
    // Cleared before the frame, so the comparison covers this step's notifications alone.
    log.events.clear();
    Frames(1);
    EXPECT_EQ(log.events, s.want) << "step " << i;
    // VR focus needs the headset both worn and visible, while input focus follows its own flag,
    // even with the headset off.
    EXPECT_EQ(device().hasVrFocus(), s.worn && s.visible) << "step " << i;
    EXPECT_EQ(device().hasInputFocus(), s.inputFocus) << "step " << i;
  }
}

TEST_F(VrDeviceTest, TakingTheHeadsetOffIsSeenByAPausingBehaviourAndResumesExactly) {
  // What the game's pauser does with the device: time stops while the headset is off.
  struct Pauser : rw::Behaviour {
    // Overwritten at each loss, so regaining focus restores the 0.5 set below rather than 1.
    float saved = 1;
    void OnEnable() override {
      VrDevice& d = world().system<VrDevice>();
      // Passing this as the owner lets the list drop the listener once the component has left the
      // world, so no OnDisable is needed.
      lost = d.vrFocusLost.Subscribe(
          [this] {
            saved = world().timeScale();
            world().setTimeScale(0);
          },
          this);
      back = d.vrFocusAcquired.Subscribe([this] { world().setTimeScale(saved); }, this);
    }
    int lost = 0, back = 0;
  };
  world().CreateObject("Pauser")->AddComponent<Pauser>();
  world().setTimeScale(0.5f);
  Frames(2);
  const int64_t before = world().time().timeTicks;
  player().TakeHeadsetOff();
  // Only the first of these ten frames adds time, 0.5/72 s or about 6.9 ms; the other nine add
  // nothing at scale 0.
  Frames(10);
  // The frame that saw the headset come off still ran at half speed: time advances before the
  // Input phase. From the next frame on time stands still.
  EXPECT_EQ(world().time().timeTicks, before + rw::SecondsToTicks(0.5 / 72.0));
  EXPECT_EQ(world().timeScale(), 0.0f);
  player().PutHeadsetOn();
  Frames(1);
  EXPECT_EQ(world().timeScale(), 0.5f);
}

TEST_F(VrDeviceTest, AFirstFrameWithTheHeadsetOffRaisesTheLossOnce) {
  DeviceLog& log = Log();
  player().TakeHeadsetOff();
  // The device starts out as worn and focused, so even the first frame counts as a change, and the
  // next two must stay silent.
  Frames(3);
  EXPECT_EQ(log.events, (std::vector<std::string>{"Unmounted vr=0 input=1 worn=0",
                                                  "VrFocusLost vr=0 input=1 worn=0"}));
}

TEST_F(VrDeviceTest, ListenersMayUnsubscribeAndSubscribeWhileBeingRaised) {
  VrDevice& d = device();
  std::vector<int> calls;
  int second = 0;
  int third = 0;
  // The ids are captured by reference because second and third receive their values only after
  // this lambda exists.
  const int first = d.inputFocusLost.Subscribe([&] {
    calls.push_back(1);
    d.inputFocusLost.Unsubscribe(second);  // removed before it runs this time
    // The zero check adds the listener on the first loss only, which relies on a real id not being
    // 0.
    if (third == 0) third = d.inputFocusLost.Subscribe([&] { calls.push_back(3); });
  });
  second = d.inputFocusLost.Subscribe([&] { calls.push_back(2); });
  // The first loss logs 1, removes the second listener and adds the third. The return of focus
  // raises a different notification, and the second loss logs 1 and then 3.
  for (bool focus : {false, true, false}) {
    player().SetInputFocus(focus);
    Frames(1);
  }
  // The listener added while raising runs from the next loss on.
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
  EXPECT_EQ(d.inputFocusLost.listenerCount(), 2);
  d.inputFocusLost.Unsubscribe(first);
  d.inputFocusLost.Unsubscribe(third);
  d.inputFocusLost.Unsubscribe(12345);  // unknown ids are ignored
  EXPECT_EQ(d.inputFocusLost.listenerCount(), 0);
}

TEST_F(VrDeviceTest, AListenerWhoseOwnerLeftTheWorldIsDroppedUncalled) {
  DeviceLog& log = Log();
  int strayCalls = 0;
  auto* owner = world().CreateObject("Owner");
  // Nothing unsubscribes this listener; the owner argument alone ties it to the object destroyed
  // next.
  device().inputFocusLost.Subscribe([&strayCalls] { ++strayCalls; }, owner);
  world().Destroy(owner);
  Frames(1);
  player().SetInputFocus(false);
  Frames(1);
  EXPECT_EQ(strayCalls, 0);
  EXPECT_EQ(log.events.size(), 1u);  // the live listener still runs
  EXPECT_EQ(device().inputFocusLost.listenerCount(), 1);
}

TEST_F(VrDeviceTest, ADisabledBehaviourHearsNothing) {
  DeviceLog& log = Log();
  log.setEnabled(false);
  player().TakeHeadsetOff();
  Frames(1);
  EXPECT_TRUE(log.events.empty());
  // The loss missed while disabled is not replayed, so the two events counted below are the
  // mounting and the regained VR focus.
  log.setEnabled(true);
  player().PutHeadsetOn();
  Frames(1);
  EXPECT_EQ(log.events.size(), 2u);
}

// The name becomes the test's suffix, and headAfter is where the head must read once recentred.
struct RecenterCase {
  const char* name;
  TrackingOrigin origin;
  Vector3 headAfter;
};

class VrRecenterTest : public VrDeviceTest, public ::testing::WithParamInterface<RecenterCase> {};

TEST_P(VrRecenterTest, TheHeadBecomesTheOriginFacingForwardAndTheHandsFollow) {
  const RecenterCase& c = GetParam();
  device().setTrackingOriginType(c.origin);
  DeviceLog& log = Log();
  // Facing +X (yaw 90), slightly tilted down; the left hand half a metre in front of the head.
  const Quaternion facing = Quaternion::Euler(10, 90, 0);
  player().SetHeadPose({1, 1.6f, 2}, facing);
  player().SetHandPose(Hand::Left, {1.5f, 1.6f, 2}, Quaternion::Euler(0, 90, 0));
  Frames(2);
  EXPECT_TRUE(device().headPose().position == Vector3(1, 1.6f, 2));
  device().RecenterPose();
  EXPECT_EQ(device().recenterCount(), 0u);  // done with the next Input phase
  Frames(1);
  EXPECT_EQ(device().recenterCount(), 1u);
  EXPECT_EQ(log.events, (std::vector<std::string>{"Recentered vr=1 input=1 worn=1"}));
  EXPECT_TRUE(device().headPose().position == c.headAfter);
  EXPECT_TRUE(device().headPose().rotation == Quaternion::Euler(10, 0, 0));  // pitch kept
  const Vector3 hand = device().handPose(Hand::Left).position;
  // Half a metre along +X was straight ahead at yaw 90, so with that yaw removed the hand lies
  // half a metre along +Z.
  EXPECT_TRUE(hand == c.headAfter + Vector3(0, 0, 0.5f))
      << hand.x << " " << hand.y << " " << hand.z;
  EXPECT_TRUE(device().handPose(Hand::Left).rotation == Quaternion::identity());
  // The mapping's inverse gives back what the runtime reported.
  const rw::vr::Pose raw = device().RawFromApp(device().handPose(Hand::Left));
  EXPECT_LT(Vector3::Distance(raw.position, {1.5f, 1.6f, 2}), 1e-5f);
  // The absolute value is needed because q and -q are the same rotation, and their dot product can
  // come out near -1.
  EXPECT_GT(std::abs(Quaternion::Dot(raw.rotation, Quaternion::Euler(0, 90, 0))), 1 - 1e-6f);
  // An arbitrary pose with pitch, yaw and roll checks the round trip in the other order, from
  // application to raw and back.
  const rw::vr::Pose there{{0.2f, -0.3f, 0.7f}, Quaternion::Euler(5, -30, 15)};
  const rw::vr::Pose back = device().AppFromRaw(device().RawFromApp(there));
  EXPECT_LT(Vector3::Distance(back.position, there.position), 1e-5f);
  EXPECT_GT(std::abs(Quaternion::Dot(back.rotation, there.rotation)), 1 - 1e-6f);
  // Later motion is measured from the new origin.
  player().SetHeadPose({1, 1.6f, 3}, facing);
  Frames(1);
  // The raw step of one metre along +Z turns into -X when the yaw of 90 is taken out.
  EXPECT_TRUE(device().headPose().position == c.headAfter + Vector3(-1, 0, 0));
  EXPECT_EQ(log.events.size(), 1u);
}

// At eye level the recentred head is the origin itself, while at floor level it keeps its height
// of 1.6.
INSTANTIATE_TEST_SUITE_P(
    Origins, VrRecenterTest,
    ::testing::Values(RecenterCase{"EyeLevel", TrackingOrigin::EyeLevel, {0, 0, 0}},
                      RecenterCase{"FloorLevel", TrackingOrigin::FloorLevel, {0, 1.6f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VrDeviceTest, ARuntimeRecentreIsAnnouncedAndReplacesTheApplicationsOffset) {
  DeviceLog& log = Log();
  player().SetHeadPose({0.5f, 0, 0}, Quaternion::Euler(0, 45, 0));
  Frames(1);
  device().RecenterPose();
  Frames(1);
  EXPECT_TRUE(device().headPose().position == Vector3::zero());
  // The runtime moved its origin itself: its poses are already recentred.
  player().RecenterByUser();
  player().SetHeadPose({0, 0, 0.25f}, Quaternion::identity());
  Frames(2);
  // One recentre came from the application and one from the runtime; both count and both are
  // announced.
  EXPECT_EQ(device().recenterCount(), 2u);
  EXPECT_EQ(log.events.size(), 2u);
  // If the earlier offset of half a metre and 45 degrees were still applied, this pose would not
  // come through unchanged.
  EXPECT_TRUE(device().headPose().position == Vector3(0, 0, 0.25f));
}

TEST_F(VrDeviceTest, BadPosesFromABackendNeverReachTheGame) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  // One NaN component rejects the whole position, so the valid y of 1 is dropped too, and the zero
  // quaternion, which is no rotation, reads as identity.
  player().SetHeadPose({kNan, 1, 0}, Quaternion(0, 0, 0, 0));
  Frames(1);
  EXPECT_TRUE(device().headPose().position == Vector3::zero());
  EXPECT_TRUE(device().headPose().rotation == Quaternion::identity());
}

}  // namespace
