// "OfficeStart" as it is built: every reference filled, each code findable in the room, and the
// scripted playthrough leaving through the office door towards the comic.

#include <gtest/gtest.h>

#include "core/hint_system.h"
#include "core/scene_names.h"
#include "hands/oculus_circular_drive.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/core/log.h"
#include "platform/media/text.h"
#include "scenes/autoplay/autoplay.h"
#include "scenes/office/office_layout.h"
#include "platform/interaction/screen_fader.h"
#include "scenes/prefabs/player_rig.h"
#include "scenes/register_scenes.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace {

// Reads the freshly loaded office in two ways: directly, through objects, labels and the
// validation list, or through a scripted Player that moves the head and hands and lets time run.
// SetUp registers the scenes first, because the load that follows goes by name. Names and codes
// come from the office layout's constants, so the tests follow a change made there. The last test
// hands the world to the autoplay runner and judges the visit mostly by what it logged.
class Office : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    scenes::RegisterScenes(world());
    world().LoadSceneNow(scene_names::kOfficeStart);
  }

  // The text of a label, active or not (a closed window's text is still there to find).
  std::string LabelText(const char* rootName, const char* path) {
    // A missing root, path or label all give an empty string, so a search for a code in it fails
    // the expectation instead of crashing on a null pointer.
    rw::SceneObject* root = world().Find(rootName);
    rw::Transform* t = root ? root->transform().Find(path) : nullptr;
    const rw::TextLabel* label = t ? t->sceneObject().GetComponent<rw::TextLabel>() : nullptr;
    return label ? label->text() : std::string();
  }
};

TEST_F(Office, BuildsWithoutFindings) {
  EXPECT_TRUE(world().lastValidation().empty());
  // The expectation above tells only that something was found; this loop names the object, the
  // field and the problem of each finding.
  for (const auto& f : world().lastValidation())
    ADD_FAILURE() << f.objectPath << " " << f.field << ": " << f.problem;
}

TEST_F(Office, EveryCodeCanBeFoundInTheRoom) {
  using namespace scenes::office;
  // The code is searched for as a substring, so the wording around it may change freely as long as
  // the code itself stays in the text.
  EXPECT_NE(LabelText("Monitor", "PasswordNote/Text").find(kComputerPassword), std::string::npos);
  EXPECT_NE(LabelText("Monitor", "ScreenCanvas/Note1Window/Body").find(kDoorCode),
            std::string::npos);
  EXPECT_NE(LabelText("Monitor", "ScreenCanvas/Picture3Window/Shows").find(kLockerCode),
            std::string::npos);
  EXPECT_NE(LabelText("Monitor", "ScreenCanvas/Note2Window/Body").find("PHOTOS"),
            std::string::npos);
}

TEST_F(Office, TheHeadInAWallOrTheLockedDoorwayBlacksTheView) {
  rw::SceneObject* rigRoot = world().Find("PlayerRig");
  ASSERT_TRUE(rigRoot);
  const scenes::PlayerRig rig = scenes::FindPlayerRig(*rigRoot);
  testing_support::Player player(world(), *rigRoot);
  player.Advance(2.5);  // the scene's fade from black is over
  struct Row {
    const char* where;
    rw::Vector3 head;
  } rows[] = {{"the far wall", {0, 1.6f, 3.5f}},
              {"the left wall", {-2.52f, 1.6f, 0}},
              {"the locked doorway", {1.6f, 1.6f, 3.5f}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.where);
    // Each row starts from a clear view, because the one before ended with the head back in the
    // open room. Without that return, black left over from one place could pass for the next.
    player.SetHeadPose(r.head);
    player.Steps(2);
    EXPECT_FLOAT_EQ(rig.fader->currentAlpha(), 1);
    player.SetHeadPose({0, 1.6f, 1.8f});
    player.Steps(2);
    player.Frames(2);
    EXPECT_FLOAT_EQ(rig.fader->currentAlpha(), 0);
  }
}

TEST_F(Office, TheDrawerSlidesOutByItsHandleWithTheCardInside) {
  rw::SceneObject* rigRoot = world().Find("PlayerRig");
  testing_support::Player player(world(), *rigRoot);
  player.Advance(1);
  rw::SceneObject* drawer = world().Find("DeskDrawer");
  rw::SceneObject* card = world().Find("TradingCard" + std::to_string(scenes::office::kDrawerCard));
  ASSERT_TRUE(drawer && card);
  // Parents are compared by address: as a child of the drawer, the card moves with it without
  // being held.
  EXPECT_EQ(card->transform().parent(), &drawer->transform()) << "left in the drawer, it rides";
  const float cardZ = card->transform().position().z;
  ASSERT_TRUE(player.GrabWithRight(*world().Find("DeskDrawer/DrawerHandle")));
  const rw::Vector3 start = player.HandPosition(rw::vr::Hand::Right);
  for (int i = 1; i <= 30; ++i) {
    // The target is measured from the starting point, not from the last position, so errors don't
    // add up. The hand goes 1 cm per frame towards -Z, and at i = 30 it is 0.30 m out.
    player.MoveHand(rw::vr::Hand::Right, start - rw::Vector3(0, 0, 0.01f * static_cast<float>(i)));
    player.Frames(1);
  }
  player.Release(rw::vr::Hand::Right);
  player.Frames(2);
  // The hand travelled 0.3 m, and the card must have covered more than 0.2 m of it, which leaves
  // room for some lag or an end stop.
  EXPECT_LT(card->transform().position().z, cardZ - 0.2f) << "out with the drawer";
  // The right hand has let go of the handle by now, so the card is taken from a drawer nobody
  // holds. The tracker entry checked next has the same index as the card's name.
  ASSERT_TRUE(player.GrabWithLeft(*card));
  EXPECT_TRUE(HintSystem::hintSystem->tapeTracker[scenes::office::kDrawerCard]);
}

TEST_F(Office, TheLockerOpensOnItsCodeAndShowsThePogs) {
  rw::SceneObject* rigRoot = world().Find("PlayerRig");
  testing_support::Player player(world(), *rigRoot);
  player.SetHeadPose({-1.6f, 1.6f, 1.4f}, rw::Quaternion::Euler(0, -90, 0));
  player.Advance(1);
  rw::SceneObject* pog = world().Find("Pog" + std::to_string(scenes::office::kLockerPogs[0]));
  ASSERT_TRUE(pog);
  EXPECT_FALSE(pog->GetComponent<rw::Renderer>()->enabled()) << "hidden while locked";
  // Walks the code up to its terminating zero and pokes one key per character; a '4' would press
  // "Key4". The std::string around the prefix matters: a bare literal plus a char would be pointer
  // arithmetic.
  for (const char* d = scenes::office::kLockerCode; *d; ++d)
    player.PokeWithRight(*world().Find(std::string("LockerKeypad/Keys/Key") + *d));
  player.PokeWithRight(*world().Find("LockerKeypad/Keys/KeyGreen"));
  EXPECT_TRUE(pog->GetComponent<rw::Renderer>()->enabled());
  EXPECT_TRUE(pog->GetComponent<rw::BoxCollider>()->enabled());
  // This is the door's swing limit, not its present angle; the test doesn't swing the door.
  EXPECT_EQ(world().Find("locker_door")->GetComponent<OculusCircularDrive>()->minAngle, -100);
}

TEST_F(Office, TheScriptedPlaythroughLeavesByTheOfficeDoor) {
  autoplay::ScriptBook book;
  scenes::RegisterAutoplayScripts(book);
  EXPECT_EQ(autoplay::PlayThrough(world(), book, scene_names::kOfficeStart), 0);
  // Task progress is read from the log, since the run has moved on to other scenes by the time
  // PlayThrough returns.
  EXPECT_TRUE(rw::log::Contains("Autoplay: OfficeStart: task flag 0 is set"));
  EXPECT_TRUE(rw::log::Contains("Autoplay: OfficeStart: task flag 1 is set"));
  EXPECT_TRUE(rw::log::Contains("Autoplay: OfficeStart: the hat is on"));
  // Stops the test here if the store is gone, because the last line reads through this pointer.
  ASSERT_TRUE(HintSystem::hintSystem);
  // Through the office door to the opening comic, which plays on to the arcade.
  EXPECT_TRUE(rw::log::Contains("Autoplay: now in \"ComicTemp\""));
  EXPECT_TRUE(HintSystem::hintSystem->hatTracker[0]);
}

}  // namespace
