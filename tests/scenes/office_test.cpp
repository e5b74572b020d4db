// "OfficeStart" as it is built: every reference filled, each code findable in the room, and the
// scripted playthrough leaving through the office door towards the comic.

#include <gtest/gtest.h>

#include "core/hint_system.h"
#include "core/scene_names.h"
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

class Office : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    scenes::RegisterScenes(world());
    world().LoadSceneNow(scene_names::kOfficeStart);
  }

  // The text of a label, active or not (a closed window's text is still there to find).
  std::string LabelText(const char* rootName, const char* path) {
    rw::SceneObject* root = world().Find(rootName);
    rw::Transform* t = root ? root->transform().Find(path) : nullptr;
    const rw::TextLabel* label = t ? t->sceneObject().GetComponent<rw::TextLabel>() : nullptr;
    return label ? label->text() : std::string();
  }
};

TEST_F(Office, BuildsWithoutFindings) {
  EXPECT_TRUE(world().lastValidation().empty());
  for (const auto& f : world().lastValidation())
    ADD_FAILURE() << f.objectPath << " " << f.field << ": " << f.problem;
}

TEST_F(Office, EveryCodeCanBeFoundInTheRoom) {
  using namespace scenes::office;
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
    player.SetHeadPose(r.head);
    player.Steps(2);
    EXPECT_FLOAT_EQ(rig.fader->currentAlpha(), 1);
    player.SetHeadPose({0, 1.6f, 1.8f});
    player.Steps(2);
    player.Frames(2);
    EXPECT_FLOAT_EQ(rig.fader->currentAlpha(), 0);
  }
}

TEST_F(Office, TheScriptedPlaythroughLeavesByTheOfficeDoor) {
  autoplay::ScriptBook book;
  scenes::RegisterAutoplayScripts(book);
  EXPECT_EQ(autoplay::PlayThrough(world(), book, scene_names::kOfficeStart), 0);
  EXPECT_TRUE(rw::log::Contains("Autoplay: OfficeStart: task flag 0 is set"));
  EXPECT_TRUE(rw::log::Contains("Autoplay: OfficeStart: task flag 1 is set"));
  EXPECT_TRUE(rw::log::Contains("Autoplay: OfficeStart: the hat is on"));
  ASSERT_TRUE(HintSystem::hintSystem);
  // Through the office door to the opening comic, which plays on to the arcade.
  EXPECT_TRUE(rw::log::Contains("Autoplay: now in \"ComicTemp\""));
  EXPECT_TRUE(HintSystem::hintSystem->hatTracker[0]);
}

}  // namespace
