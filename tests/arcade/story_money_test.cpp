// The money corner: the dollar into the money slot (taken from the hand, the penguin freed, flag
// 7, the glass and sign gone after 6 s, all of it restored on the next load), the nine bills in
// the tip jar, pogs on their spots, the prize door's slide, and the end object's first grab.

#include "arcade/story/arcade_end_grab.h"
#include "arcade/story/bill_collector.h"
#include "arcade/story/dollar_detection_cube.h"
#include "arcade/story/open_arcade_door.h"
#include "arcade/story/pog_snap.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/achievements.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"
#include "scenes/arcade/arcade_story_money.h"
#include "scenes/common/blocks.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class MoneyCorner : public ArcadeWorld {
 protected:
  void SetUp() override { Load(scene_names::kArcadeMainGame); }
  rw::SceneObject& Named(const std::string& path) {
    rw::SceneObject* o = world().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  DollarDetectionCube& slot() { return *world().FindFirstOfKind<DollarDetectionCube>(true); }
  rw::SceneObject& penguin() { return Named(scenes::kPenguinName); }
  // The player stands in front of the corner, looking at it.
  void StandAtCorner() {
    const Vector3 front = world().Find(scenes::kMoneyCorner)->transform().TransformPoint({0, 1.6f, 0.9f});
    player->SetHeadPose(front, Quaternion::LookRotation(world().Find(scenes::kMoneyCorner)->transform().position() +
                                                        Vector3(0, 1, 0) - front));
    player->Frames(1);
  }
  // Carries what the right hand holds so that it ends at `to`, a centimetre a frame.
  void CarryTo(rw::SceneObject& held, Vector3 to) {
    const Vector3 offset = held.transform().position() - player->HandPosition(Hand::Right);
    Vector3 at = held.transform().position();
    while (Vector3::Distance(at, to) > 1e-3f) {
      at = Vector3::MoveTowards(at, to, 0.01f);
      player->MoveHand(Hand::Right, at - offset);
      player->Frames(1);
    }
  }
  // Up out of the pile, over in front of the corner, then in to `to`.
  // `over` is how far above `to` the last leg starts (over a jar's walls, under a ledge).
  void CarryIn(rw::SceneObject& held, Vector3 to, float over = 0.02f) {
    const rw::Transform& corner = world().Find(scenes::kMoneyCorner)->transform();
    CarryTo(held, held.transform().position() + Vector3(0, 0.25f, 0) + corner.forward() * 0.3f);
    CarryTo(held, to + Vector3(0, over, 0) + corner.forward() * 0.3f);
    CarryTo(held, to + Vector3(0, over, 0));
    CarryTo(held, to);
  }
  rw::SceneObject& MakePog(const char* name, Vector3 at) {
    rw::SceneObject* pog = scenes::LooseBox(world(), name, at, {0.05f, 0.005f, 0.05f}, 0.01f,
                                            scenes::Paint(rw::Color::white()));
    pog->setTag(PogSnap::kPogTag);
    pog->AddComponent<rw::Grabbable>();
    return *pog;
  }
};

TEST_F(MoneyCorner, TheDollarIsTakenFromTheHandAndFreesThePenguinAndALoadKeepsIt) {
  StandAtCorner();
  EXPECT_FALSE(player->GrabWithRight(penguin())) << "locked in its case";
  rw::SceneObject& dollar = Named(scenes::kDollarName);
  ASSERT_TRUE(player->GrabWithRight(dollar));
  CarryIn(dollar, slot().transform().position());
  player->Steps(2);
  EXPECT_LT(Vector3::Distance(dollar.transform().position(), slot().transform().position()), 0.03f);
  EXPECT_EQ(player->Held(Hand::Right), nullptr) << "the slot pulls the bill out of the hand";
  EXPECT_EQ(dollar.transform().parent(), &slot().transform());
  EXPECT_TRUE(dollar.GetComponent<rw::Rigidbody>()->isKinematic());
  EXPECT_FALSE(dollar.GetComponent<rw::BoxCollider>()->enabled());
  EXPECT_EQ(dollar.GetComponent<rw::Animator>()->currentStateName(), DollarDetectionCube::kInsertState);
  EXPECT_TRUE(slot().GetComponent<rw::SoundSource>()->isPlaying());
  EXPECT_TRUE(store().taskComplete[7]);
  EXPECT_FALSE(penguin().GetComponent<rw::Grabbable>()->ignoreGrab);
  Seconds(5.5);
  EXPECT_TRUE(slot().dropCube->activeSelf());
  Seconds(0.6);
  EXPECT_FALSE(slot().dropCube->activeSelf());
  EXPECT_FALSE(slot().moneyMoney->activeSelf());
  player->RestHand(Hand::Right);
  player->Frames(2);
  EXPECT_TRUE(player->GrabWithRight(penguin()));

  Load(scene_names::kArcadeMainGame);
  EXPECT_FALSE(penguin().GetComponent<rw::Grabbable>()->ignoreGrab);
  EXPECT_LT(Vector3::Distance(penguin().transform().position(), slot().pogsSetTransform->position()), 1e-3f);
  EXPECT_FALSE(slot().dropCube->activeSelf());
  EXPECT_FALSE(slot().moneyMoney->activeSelf());
}

TEST_F(MoneyCorner, NineBillsInTheTipJarEarnTheAchievement) {
  StandAtCorner();
  BillCollector& jar = *Named(scenes::kTipJarName).GetComponent<BillCollector>();
  const Vector3 above = jar.transform().position();
  for (int i = 8; i >= 0; --i) {
    rw::SceneObject& bill = Named("Bill" + std::to_string(i));
    ASSERT_TRUE(player->GrabWithRight(bill)) << i;
    CarryIn(bill, above, 0.15f);
    player->Frames(3);  // still, so the bill drops rather than flies
    player->ReleaseRight();
    player->Advance(0.5);
    EXPECT_EQ(jar.billCounter, 9 - i);
    EXPECT_EQ(world().system<rw::Achievements>().IsUnlocked(BillCollector::kAchievement), i == 0);
  }
  // One taken out and back in: the count climbs back to nine. The hand takes the bill on top of
  // the pile (a bill taken from below would lift the ones lying on it too).
  rw::SceneObject* top = &Named("Bill0");
  for (int i = 1; i < 9; ++i) {
    rw::SceneObject& b = Named("Bill" + std::to_string(i));
    if (b.transform().position().y > top->transform().position().y) top = &b;
  }
  rw::SceneObject& bill = *top;
  ASSERT_TRUE(player->GrabWithRight(bill));
  CarryTo(bill, above + Vector3(0, 0.4f, 0));
  player->Steps(2);
  EXPECT_EQ(jar.billCounter, 8);
}

TEST_F(MoneyCorner, APogLetGoInASpotIsHeldThereUntilTwoShareIt) {
  StandAtCorner();
  PogSnap& spot = *Named(std::string(scenes::kMoneyCorner) + "/PogSpot0").GetComponent<PogSnap>();
  const Vector3 at = spot.transform().position();
  rw::SceneObject& pog = MakePog("TestPog", at + Vector3(0, 0.3f, 0.2f));
  player->Frames(1);
  ASSERT_TRUE(player->GrabWithRight(pog));
  CarryTo(pog, at + Vector3(0.01f, 0.005f, 0));
  player->Steps(2);
  EXPECT_TRUE(spot.snapReady);
  EXPECT_GT(Vector3::Distance(pog.transform().position(), at), 5e-3f) << "not while held";
  player->ReleaseRight();
  player->Advance(1);
  EXPECT_LT(Vector3::Distance(pog.transform().position(), at), 1e-3f) << "held at the spot";
  EXPECT_EQ(spot.pogOnMe, 1);

  // A second pog in the same spot: neither is held any more.
  rw::SceneObject& other = MakePog("TestPog2", at + Vector3(0, 0.3f, 0.2f));
  player->Frames(1);
  ASSERT_TRUE(player->GrabWithRight(other));
  CarryTo(other, at + Vector3(0, 0.1f, 0));
  CarryTo(other, at + Vector3(0, 0.011f, 0));
  player->Frames(3);
  player->ReleaseRight();
  player->Steps(3);
  EXPECT_EQ(spot.pogOnMe, 2);
  // The first is taken away: the one left is not held until a pog enters again.
  ASSERT_TRUE(player->GrabWithRight(pog));
  CarryTo(pog, at + Vector3(0, 0.4f, 0.3f));
  player->Steps(3);
  EXPECT_EQ(spot.pogOnMe, 1);
  EXPECT_FALSE(spot.snapReady);
}

TEST_F(MoneyCorner, ThePrizeDoorSlidesUpInASecondOnceAndDropsTheKey) {
  StandAtCorner();
  OpenArcadeDoor& door = *world().FindFirstOfKind<OpenArcadeDoor>(true);
  const Vector3 closed = door.objectectA->transform().position();
  const Vector3 open = door.objectectB->transform().position();
  player->PokeWithRight(Named(std::string(scenes::kMoneyCorner) + "/PrizeDoorCorner/PrizeDoorButton"));
  EXPECT_TRUE(door.isMoving);
  EXPECT_FALSE(door.keyBoxCollider->enabled());
  Seconds(0.45);
  const float half = Vector3::Distance(door.objectectA->transform().position(), closed);
  EXPECT_GT(half, 0.3f * Vector3::Distance(closed, open));
  EXPECT_LT(half, 0.7f * Vector3::Distance(closed, open));
  door.OpenThatDoor();  // again while it slides: the slide goes on as before
  Seconds(0.6);
  EXPECT_FALSE(door.isMoving);
  EXPECT_LT(Vector3::Distance(door.objectectA->transform().position(), open), 1e-4f);
  EXPECT_TRUE(door.keyBoxCollider->enabled());
  EXPECT_FALSE(door.diceRigidbody->isKinematic());
}

TEST_F(MoneyCorner, TheEndObjectsFirstGrabSetsFlag21Once) {
  StandAtCorner();
  rw::SceneObject& thing = MakePog("EndThing", slot().transform().position() + Vector3(0, 0.3f, 0.3f));
  thing.AddComponent<ArcadeEndGrab>();
  player->Frames(1);
  EXPECT_FALSE(store().taskComplete[21]);
  ASSERT_TRUE(player->GrabWithRight(thing));
  player->Frames(1);
  EXPECT_TRUE(store().taskComplete[21]);
  EXPECT_TRUE(thing.GetComponent<ArcadeEndGrab>()->hasBeenGrabbed);
}

}  // namespace
}  // namespace arcade_testing
