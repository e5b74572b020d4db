#pragma once
// The title screen as a player meets it: the real "StartScreenFull" scene with its rig, and
// helpers that act only through the scripted player (a fingertip on a button, a hand carrying a
// tape) plus the save files the tapes stand for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/hint_system.h"
#include "core/vcr_manager.h"
#include "platform/core/paths.h"
#include "platform/media/text.h"
#include "platform/serialization/progress_record.h"
#include "platform/serialization/save_files.h"
#include "platform/vr/haptics.h"
#include "scenes/register_scenes.h"
#include "scenes/title/title_scene.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace title_testing {

using rw::vr::Hand;

class TitleTest : public testing_support::TestWorld {
 protected:
  // Loads the title screen and lets its opening fade run out.
  void Open() {
    scenes::RegisterScenes(world());
    world().LoadSceneNow(scenes::kTitleScene);
    player = std::make_unique<testing_support::Player>(world(), *world().Find("PlayerRig"));
    player->Advance(2.2);
    vcr = world().FindFirstOfKind<VCRManager>();
    ASSERT_NE(vcr, nullptr);
  }
  void TearDown() override {
    player.reset();
    TestWorld::TearDown();
  }

  rw::SceneObject& Object(const char* name) {
    rw::SceneObject* o = world().Find(name);
    if (!o) ADD_FAILURE() << "no active object " << name;
    return o ? *o : *world().Find("VCR");
  }
  // A fingertip on the button and off it again, then a quarter of a second's pause as a player
  // makes (the pulse of a press lasts 0.2 s); true when that press pulsed the right hand.
  bool Press(const char* button) {
    const uint64_t before = HapticTotal();
    player->PokeWithRight(Object(button));
    const bool pulsed = HapticTotal() > before;
    player->Advance(kPressPause);
    return pulsed;
  }
  static constexpr double kPressPause = 0.25;
  bool Eject() { return Press("EjectButton"); }
  bool Record() { return Press("RecordButton"); }
  bool Play() { return Press("PlayButton"); }

  // Takes the tape from the shelf and carries it into the open slot (letting go when the slot
  // has taken it). False when the slot did not take it.
  bool PushIntoSlot(const char* tapeName) {
    rw::SceneObject& tape = Object(tapeName);
    if (!player->GrabWithRight(tape)) return false;
    rw::SceneObject& slot = Object("DVDCollideSpot");
    const rw::Vector3 before = slot.transform().position() + rw::Vector3(0, 0, -0.16f);
    Carry(tape, before, 40);
    Carry(tape, slot.transform().position(), 30);
    const bool taken = tape.transform().parent() == &slot.transform();
    player->Release(Hand::Right);
    player->RestHand(Hand::Right);
    player->Frames(10);
    return taken;
  }
  void Carry(rw::SceneObject& held, rw::Vector3 target, int frames) {
    const rw::Vector3 start = held.transform().position();
    for (int i = 1; i <= frames; ++i) {
      player->PlaceHandPoint(Hand::Right, held.transform().position(),
                             rw::Vector3::Lerp(start, target, static_cast<float>(i) / frames));
      player->Frames(1);
    }
  }
  // Door open, tape in, door closed, and the menu is up: about 16 s.
  void InsertAndClose(const char* tapeName) {
    ASSERT_TRUE(Eject());
    player->Advance(2.1);
    ASSERT_TRUE(PushIntoSlot(tapeName));
    ASSERT_TRUE(Eject());
    player->Advance(11.6);
    ASSERT_TRUE(MenuShows());
  }

  bool Shown(const rw::Ref<rw::SceneObject>& o) const { return o && o->activeInHierarchy(); }
  bool MenuShows() const { return Shown(vcr->menuHome) && !vcr->tapeBusy; }
  std::string Percentage() const { return vcr->percentageText->text(); }

  std::filesystem::path TapeFile(const std::string& saveName) const {
    return std::filesystem::path(dataDir + saveName);
  }
  void WriteTape(const std::string& saveName, const rw::serialization::ProgressRecord& record) {
    ASSERT_TRUE(rw::serialization::SaveProgressFile(TapeFile(saveName), record));
  }
  rw::serialization::ProgressRecord ReadTape(const std::string& saveName) const {
    auto loaded = rw::serialization::LoadProgressFile(TapeFile(saveName));
    EXPECT_TRUE(loaded) << saveName;
    return loaded ? loaded.value() : rw::serialization::ProgressRecord{};
  }
  static rw::serialization::ProgressRecord SavedIn(std::string scene, int flags = 0) {
    rw::serialization::ProgressRecord r;
    r.sceneAtQuit = std::move(scene);
    for (int i = 0; i < flags; ++i) r.taskComplete[static_cast<size_t>(i)] = true;
    return r;
  }

  uint64_t HapticTotal() {
    const auto& c = world().system<rw::vr::Haptics>().channel(Hand::Right);
    return c.playedSampleCount() + c.droppedSampleCount() + static_cast<uint64_t>(c.queuedSamples());
  }

  std::unique_ptr<testing_support::Player> player;
  VCRManager* vcr = nullptr;
};

}  // namespace title_testing
