// Hats and head contact: hats held to the head go on and the hand lets go, the hat tracker and its
// achievement, the helmet lamp, the blackout while the head is in a wall and its fade back, the
// toy headset's way to the cyber world.

#include <filesystem>

#include "core/hint_system.h"
#include "core/scene_names.h"
#include "hands/collide_with_stuff_oculus.h"
#include "hands/door_head_fade.h"
#include "hands/wearing_hat.h"
#include "hands_fixture.h"
#include "platform/interaction/screen_fader.h"
#include "platform/media/achievements.h"
#include "platform/media/visuals.h"

namespace hands_testing {
namespace {

// Moves the scripted player's head and hands among hats, fade-tagged volumes and a toy headset,
// and checks how the head volume answers. The helpers build an object, let a frame pass, then
// bring it to the head and run steps, because contact is noticed in a step and not at the moment
// something is moved. Results are read from the head volume, the hint store, the rig's fader and
// the save file. The store must exist before the base SetUp provides the rig, and the head pointer
// must be fetched again whenever a new rig is made.
class WearablesTest : public HandsTest {
 protected:
  void SetUp() override {
    store = world().CreateObject("HintSystem")->AddComponent<HintSystem>();
    HandsTest::SetUp();
    head = rig.headVolume.get();
    ASSERT_TRUE(head);
    player->SetHeadPose(kHead);
    player->Frames(2);
  }

  // A hat as the scenes build one: the grabbable root with WearingHat, its collider (named for
  // the hat, tagged "Hat") on a child.
  rw::SceneObject* Hat(const char* colliderName, Vector3 at) {
    // Only the child carries the plain hat name and the tag: for "KidHat" the root is
    // "KidHatRoot". The child is what touches the head, while the root is what gets grabbed and
    // worn.
    rw::SceneObject* hat = world().CreateObject(std::string(colliderName) + "Root");
    hat->transform().setPosition(at);
    rw::Rigidbody* body = hat->AddComponent<rw::Rigidbody>();
    // Without gravity the hat stays where it was placed until a hand takes it.
    body->setUseGravity(false);
    hat->AddComponent<rw::Grabbable>();
    hat->AddComponent<WearingHat>();
    rw::SceneObject* shape = world().CreateObject(colliderName, &hat->transform());
    shape->setTag("Hat");
    shape->AddComponent<rw::BoxCollider>()->setSize({0.2f, 0.08f, 0.2f});
    player->Frames(1);
    return hat;
  }

  // Takes the hat in the hand and holds it to the crown of the head.
  void PutOn(Hand hand, rw::SceneObject* hat) {
    // A fatal assertion in a helper ends only the helper, so after a failed grab the test body
    // still goes on.
    ASSERT_TRUE(player->Grab(hand, *hat));
    // The hat may sit at an offset from the hand, so the hand is placed by the hat's own position:
    // that point is brought 0.1 m above the eyes, to 1.7 m for a head at 1.6 m.
    player->PlaceHandPoint(hand, hat->transform().position(), HeadPosition() + Vector3(0, 0.1f, 0));
    player->Steps(2);
    player->Frames(1);
  }

  // Grabs a worn hat off the head and lets it go at the player's side.
  void TakeOff(Hand hand, rw::SceneObject* hat, Vector3 dropAt) {
    ASSERT_TRUE(player->Grab(hand, *hat));
    // The hat's position is read on the next line, so the grab gets a frame to take effect first.
    player->Frames(1);
    player->PlaceHandPoint(hand, hat->transform().position(), dropAt);
    player->Frames(6);  // at rest before letting go, so it drops instead of flying
    player->Release(hand);
    // The hand goes back only after the release; the other way round it would carry the hat along.
    player->RestHand(hand);
    player->Steps(2);
  }

  Vector3 HeadPosition() const { return rig.centerEye->transform().position(); }
  // Worn means being a direct child of the head volume. A hat merely held close to the head does
  // not count.
  bool OnHead(const rw::SceneObject* hat) const {
    return hat->transform().parent() == &head->transform();
  }
  // 1 is fully black, 0 is clear.
  float Fade() const { return rig.fader->explicitLevel(); }
  std::string SavePath() const { return dataDir + "/playerInfo.dat"; }

  rw::SceneObject* Wall(const char* name, Vector3 at, Vector3 size,
                        const char* tag = DoorHeadFade::kHeadFadeTag) {
    rw::SceneObject* o = world().CreateObject(name);
    o->transform().setPosition(at);
    o->setTag(tag);
    rw::BoxCollider* box = o->AddComponent<rw::BoxCollider>();
    box->setSize(size);
    // A trigger reports the overlap without pushing anything, so the head can be placed inside it.
    box->setIsTrigger(true);
    player->Frames(1);
    return o;
  }

  static constexpr Vector3 kHead{0, 1.6f, 0};
  HintSystem* store = nullptr;
  CollideWithStuffOculus* head = nullptr;
};

TEST_F(WearablesTest, AHatHeldToTheHeadGoesOnAndTheHandLetsGo) {
  rw::SceneObject* hat = Hat("DetectiveHat", {0.3f, 1.1f, 0.4f});
  PutOn(Hand::Right, hat);
  EXPECT_TRUE(OnHead(hat));
  // From here on nothing has told the hand to release: the hold at the head alone put the hat on.
  EXPECT_TRUE(head->hatOnHead);
  EXPECT_TRUE(hat->GetComponent<WearingHat>()->wearingTheHat);
  EXPECT_EQ(player->Held(Hand::Right), nullptr) << "the hand let go by itself";
  // A kinematic body is not moved by forces, so the hat can follow its parent.
  EXPECT_TRUE(hat->GetComponent<rw::Rigidbody>()->isKinematic());
  EXPECT_FALSE(hat->GetComponent<rw::Grabbable>()->throwOnRelease);
  EXPECT_EQ(hat->transform().localPosition(), head->hatPlacement->localPosition());
  // The tracker's index goes by hat: 0 for DetectiveHat, 1 for KidHat, 2 for HockeyHelmet.
  EXPECT_TRUE(store->hatTracker[0]);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));

  // It rides on the head wherever the player goes.
  player->Release(Hand::Right);
  player->RestHand(Hand::Right);
  player->SetHeadPose({0.5f, 1.5f, -0.3f});
  player->Frames(2);
  // The length of the offset is compared, not the position, so the check does not depend on which
  // way the head faces.
  EXPECT_NEAR((hat->transform().position() - HeadPosition()).magnitude(),
              head->hatPlacement->localPosition().magnitude(), 1e-3f);
}

TEST_F(WearablesTest, TakingAWornHatOffFreesTheHeadAndWearingItAgainSavesNothing) {
  rw::SceneObject* hat = Hat("KidHat", {0.3f, 1.1f, 0.4f});
  PutOn(Hand::Right, hat);
  ASSERT_TRUE(store->hatTracker[1]);
  // The hat has already left the hand, but the scripted hand is still released before it grabs
  // again.
  player->Release(Hand::Right);
  TakeOff(Hand::Right, hat, {0.4f, 1.0f, 0.4f});
  EXPECT_FALSE(head->hatOnHead) << "grabbing it freed the head";
  EXPECT_EQ(hat->transform().parent(), nullptr);
  EXPECT_FALSE(hat->GetComponent<rw::Rigidbody>()->isKinematic()) << "it falls when let go";

  // The first wearing wrote this file. With it gone, a file found at the end could only come from
  // the second wearing.
  std::filesystem::remove(SavePath());
  PutOn(Hand::Right, hat);
  // Without this check a hat that never went on would also leave no file, and the next line would
  // prove nothing.
  EXPECT_TRUE(OnHead(hat));
  EXPECT_FALSE(std::filesystem::exists(SavePath())) << "already counted: no save";
}

TEST_F(WearablesTest, OneHatAtATimeAndPickingUpAnotherLeavesTheWornOneOn) {
  rw::SceneObject* first = Hat("DetectiveHat", {0.3f, 1.1f, 0.4f});
  rw::SceneObject* second = Hat("KidHat", {-0.3f, 1.1f, 0.4f});
  PutOn(Hand::Right, first);
  player->Release(Hand::Right);
  player->RestHand(Hand::Right);
  // Lifting the other hat from the table does not take the worn one off...
  ASSERT_TRUE(player->GrabWithLeft(*second));
  player->Frames(1);
  EXPECT_TRUE(head->hatOnHead);
  EXPECT_TRUE(OnHead(first));
  // ...and holding it to the head does not put it on as well.
  player->PlaceHandPoint(Hand::Left, second->transform().position(),
                         HeadPosition() + Vector3(0, 0.1f, 0));
  player->Steps(2);
  player->Frames(1);
  EXPECT_FALSE(OnHead(second));
  EXPECT_NE(player->Held(Hand::Left), nullptr) << "still in the hand";
  // Being held to an occupied head does not count as worn, so the second hat is not tracked
  // either.
  EXPECT_FALSE(store->hatTracker[1]);
}

TEST_F(WearablesTest, TheHelmetLampShinesWhileTheHelmetIsWorn) {
  rw::SceneObject* helmet = Hat("HockeyHelmet", {0.3f, 1.1f, 0.4f});
  ASSERT_FALSE(head->flashLighty->enabled());
  PutOn(Hand::Right, helmet);
  EXPECT_TRUE(OnHead(helmet));
  EXPECT_TRUE(head->flashLighty->enabled());
  // The helmet sits at the second placement, not at the one the detective hat uses.
  EXPECT_EQ(helmet->transform().localPosition(), head->hatPlacement2->localPosition());
  player->Release(Hand::Right);
  TakeOff(Hand::Right, helmet, {0.5f, 1.0f, 0.5f});
  EXPECT_FALSE(head->flashLighty->enabled()) << "off once it left the head volume";
}

TEST_F(WearablesTest, TheLastOfTheThreeHatsUnlocksTheAchievement) {
  auto& achievements = world().system<rw::Achievements>();
  // The order matches the tracker's indices, since the loop checks entry i for the hat named at i.
  const char* names[] = {"DetectiveHat", "KidHat", "HockeyHelmet"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    // Checked before each hat, so it covers none, one and two hats worn; the third is checked
    // after the loop.
    EXPECT_FALSE(achievements.IsUnlocked("hatWearer"));
    rw::SceneObject* hat = Hat(names[i], {0.3f, 1.1f, 0.4f});
    PutOn(Hand::Right, hat);
    EXPECT_TRUE(store->hatTracker[static_cast<size_t>(i)]);
    player->Release(Hand::Right);
    // The drop point moves along x, 0.3, 0.6, then 0.9, so dropped hats do not pile up, and z = 1
    // keeps them clear of the spot where the next one appears.
    TakeOff(Hand::Right, hat, {0.3f + 0.3f * static_cast<float>(i), 0.8f, 1.0f});
  }
  EXPECT_TRUE(achievements.IsUnlocked("hatWearer"));
}

TEST_F(WearablesTest, AHatColliderActsOnlyOnItsOwnParentWithAWearingHat) {
  // Something else touches the head first: its parent becomes the last parent seen.
  rw::SceneObject* box = world().CreateObject("Box");
  box->transform().setPosition({0.6f, 1.0f, 0.6f});
  rw::SceneObject* part = world().CreateObject("Part", &box->transform());
  part->AddComponent<rw::SphereCollider>()->setRadius(0.03f);
  rw::SceneObject* loose = world().CreateObject("DetectiveHat");  // tagged, but no parent
  loose->setTag("Hat");
  loose->transform().setPosition({-0.6f, 1.0f, 0.6f});
  loose->AddComponent<rw::SphereCollider>()->setRadius(0.03f);
  rw::SceneObject* stand = world().CreateObject("HatStand");  // a parent without WearingHat
  stand->transform().setPosition({0.6f, 1.0f, -0.6f});
  rw::SceneObject* peg = world().CreateObject("KidHat", &stand->transform());
  peg->setTag("Hat");
  peg->AddComponent<rw::SphereCollider>()->setRadius(0.03f);
  player->Frames(1);

  // The order matters. The box leaves a parent behind, then the loose hat comes in with no parent
  // of its own, which is when a stale one could be used by mistake. The stand comes last and so is
  // the parent expected below.
  for (rw::SceneObject* o : {box, loose, stand}) {
    SCOPED_TRACE(o->name());
    const Vector3 away = o->transform().position();
    o->transform().setPosition(HeadPosition());
    player->Steps(2);
    // Each object is taken out again before the next goes in, so every contact is a fresh entry.
    o->transform().setPosition(away);
    player->Steps(2);
  }
  EXPECT_EQ(head->otherParent.get(), stand) << "the last parent seen is kept";
  EXPECT_FALSE(head->hatOnHead);
  EXPECT_EQ(box->transform().parent(), nullptr) << "a stale parent is never put on the head";
  EXPECT_EQ(stand->transform().parent(), nullptr);
  EXPECT_FALSE(store->hatTracker[0]);
  EXPECT_FALSE(store->hatTracker[1]);
}

TEST_F(WearablesTest, AWallBlacksTheViewAtOnceAndLeavingClearsItAlmostAtOnce) {
  Wall("Wall", {0, 1.6f, 0.6f}, {2, 3, 0.2f});
  // The wall's near face is at z = 0.6 - 0.1 = 0.5. The eyes stop 0.05 m short of it, and the head
  // volume's own extent makes the contact.
  player->SetHeadPose({0, 1.6f, 0.45f});
  player->Steps(1);
  EXPECT_FLOAT_EQ(Fade(), 1) << "black in the step the head went in";
  player->Advance(1);
  EXPECT_FLOAT_EQ(Fade(), 1) << "and for as long as it stays";
  player->SetHeadPose(kHead);
  player->Steps(1);
  // The step notices that the head left; the frame then carries the fade past the short dark part
  // of its curve.
  player->Frames(1);
  EXPECT_FLOAT_EQ(Fade(), 0);
  EXPECT_EQ(head->blackoutCount(), 0);
}

TEST_F(WearablesTest, TheFadeCurveFallsFromBlackToClearInTheFirstHundredthOfTheFade) {
  const FadeOutCurve curve;
  struct Row {
    float t, value;
  } rows[] = {{-1, 1}, {0, 1}, {0.005f, 0.5f}, {0.01f, 0}, {0.5f, 0}, {2, 0}};
  for (const Row& r : rows) EXPECT_NEAR(curve.Evaluate(r.t), r.value, 1e-6f) << r.t;
  // Rules out a curve that is flat between the sampled points.
  EXPECT_GT(curve.Evaluate(0.002f), curve.Evaluate(0.008f));
}

TEST_F(WearablesTest, OfTwoOverlappingWallsOnlyTheLastOneOutClearsTheView) {
  // Along z, A covers 0.35 to 0.65 and B 0.6 to 0.9, so 0.62 lies in both and 0.85 only in B.
  Wall("WallA", {0, 1.6f, 0.5f}, {2, 3, 0.3f});
  Wall("WallB", {0, 1.6f, 0.75f}, {2, 3, 0.3f});
  player->SetHeadPose({0, 1.6f, 0.62f});  // inside both
  player->Steps(2);
  EXPECT_FLOAT_EQ(Fade(), 1);
  EXPECT_EQ(head->blackoutCount(), 2);
  player->SetHeadPose({0, 1.6f, 0.85f});  // out of A, still in B
  player->Steps(2);
  // These frames give a fade wrongly started on leaving A the time to show.
  player->Frames(2);
  EXPECT_FLOAT_EQ(Fade(), 1);
  player->SetHeadPose({0, 1.6f, 1.3f});
  player->Steps(2);
  player->Frames(2);
  EXPECT_FLOAT_EQ(Fade(), 0);
}

TEST_F(WearablesTest, ADoorUnlockedWithTheHeadInsideStillClearsTheViewOnLeaving) {
  rw::SceneObject* door = Wall("DoorVolume", {0, 1.6f, 0.6f}, {1, 3, 0.3f});
  DoorHeadFade* fade = door->AddComponent<DoorHeadFade>();
  player->SetHeadPose({0, 1.6f, 0.6f});
  player->Steps(2);
  ASSERT_FLOAT_EQ(Fade(), 1);
  fade->RemoveHeadFade();  // the code is accepted while the head is in the doorway
  // The tag is gone while the head is still inside, so the exit that follows must clear the view
  // without relying on it.
  EXPECT_EQ(door->tag(), "Untagged");
  player->SetHeadPose(kHead);
  player->Steps(2);
  player->Frames(2);
  EXPECT_FLOAT_EQ(Fade(), 0);

  // Locked again while the head is inside: black only on the next entry.
  player->SetHeadPose({0, 1.6f, 0.6f});
  player->Steps(2);
  EXPECT_FLOAT_EQ(Fade(), 0);
  fade->AddHeadFade();
  // The tag is back but the head has not entered anew, so these steps must not blacken the view.
  player->Steps(2);
  EXPECT_FLOAT_EQ(Fade(), 0);
  player->SetHeadPose(kHead);
  player->Steps(2);
  player->SetHeadPose({0, 1.6f, 0.6f});
  player->Steps(2);
  EXPECT_FLOAT_EQ(Fade(), 1);
}

TEST_F(WearablesTest, RemovingTheHeadFadeOfADoorNeverTaggedLeavesItUntagged) {
  // Placed well away from the head, because only the tag is looked at here.
  rw::SceneObject* door = Wall("DoorVolume", {3, 1.6f, 3}, {1, 3, 0.3f}, "Untagged");
  door->AddComponent<DoorHeadFade>()->RemoveHeadFade();
  EXPECT_EQ(door->tag(), "Untagged");
}

TEST_F(WearablesTest, TheToyHeadsetTakesThePlayerToTheCyberWorldHeldOrNot) {
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "floating");
    // The loading scene is registered with an empty builder, so the change of scene can really
    // happen in the test world.
    world().RegisterScene(scene_names::kLoading, [](rw::World&) {});
    rw::SceneObject* toy = world().CreateObject("ToyHeadset");
    toy->setTag("VRSet");
    toy->transform().setPosition({0.3f, 1.1f, 0.4f});
    toy->AddComponent<rw::BoxCollider>()->setSize({0.15f, 0.08f, 0.1f});
    toy->AddComponent<rw::Rigidbody>()->setUseGravity(false);
    toy->AddComponent<rw::Grabbable>();
    player->Frames(1);
    if (held) {
      ASSERT_TRUE(player->GrabWithRight(*toy));
      player->PlaceHandPoint(Hand::Right, toy->transform().position(),
                             HeadPosition() + Vector3(0, 0, 0.08f));
    } else {
      // With no hand involved the toy is moved directly to the same place, 0.08 m in front of the
      // eyes.
      toy->transform().setPosition(HeadPosition() + Vector3(0, 0, 0.08f));
    }
    player->Steps(2);
    // The scene change is not checked at the moment of contact; 2.1 seconds are allowed for it.
    player->Advance(2.1);
    ASSERT_TRUE(HintSystem::hintSystem);
    // The journey goes by way of the loading scene: that one is active, while the store names the
    // cyber world as the next.
    EXPECT_EQ(HintSystem::hintSystem->nextScene, scene_names::kCyberWorld);
    EXPECT_EQ(world().activeSceneName(), scene_names::kLoading);
    // The floating case is the last, so it needs no new rig after it.
    if (!held) break;
    // A new rig for the second case, in the scene that replaced this one.
    player.reset();
    MakeRig();
    head = rig.headVolume.get();
    player->SetHeadPose(kHead);
    player->Frames(2);
    // Cleared so that the second case cannot pass on the name left by the first.
    HintSystem::hintSystem->nextScene.clear();
  }
}

}  // namespace
}  // namespace hands_testing
