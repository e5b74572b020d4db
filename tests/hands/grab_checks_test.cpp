// The grab checks: a first grab turns into progress once, a collected object starts at its
// place and saves nothing when grabbed again, and the achievements that hang on them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/hint_system.h"
#include "hands/grab_checks.h"
#include "platform/core/paths.h"
#include "platform/media/achievements.h"
#include "tests/hands/hands_fixture.h"

namespace hands_testing {
namespace {

// Holds the store, the shelf and the latest collectible for the checks. The pointers belong to the
// current run: Reload renews store and place, while collectible stays stale until Collectible is
// called again.
class GrabCheckTest : public HandsTest {
 protected:
  // The store comes first, so HintSystem::hintSystem is already set while the base class sets up
  // and when the checks later start.
  void SetUp() override {
    MakeStore();
    HandsTest::SetUp();
    MakePlace();
  }

  void MakePlace() {
    place = world().CreateObject("Shelf");
    place->transform().SetPositionAndRotation({0.8f, 1.5f, 0.8f}, Quaternion::Euler(0, 45, 0));
  }

  void MakeStore() {
    world().CreateObject("HintSystem")->AddComponent<HintSystem>();
    // Read right after AddComponent with no frame between, so the component has to register itself
    // while it is being added.
    store = HintSystem::hintSystem.get();
  }

 public:
  // For the table rows below, which set collectibles up.
  // A collectible in front of the player carrying the check `add` puts on it.
  template <class Check>
  Check* Collectible(const std::function<void(Check&)>& setUp = {}) {
    rw::SceneObject* o = Ball("Collectible", {0.1f, 1.1f, 0.45f});
    Check* check = o->AddComponent<Check>();
    // Runs before the first frame, so the check already has its numbers and its place when it
    // starts.
    if (setUp) setUp(*check);
    // Each call replaces this pointer; a test that needs an earlier object has to keep its own
    // copy.
    collectible = o;
    return check;
  }

  bool SaveExists() const {
    return std::filesystem::exists(rw::paths::DataFolder() + store->saveFileName);
  }

  // The progress as a new run of the game reads it from the save file. The run's own objects
  // (the place, then the rig) are made again.
  HintSystem& Reload() {
    // The player goes before the world whose rig it drives. It stays null after this call, so a
    // test that plays on must call MakeRig; one that only reads the returned store need not.
    player.reset();
    Restart();
    MakeStore();
    MakePlace();
    return *store;
  }

  HintSystem* store = nullptr;
  rw::SceneObject* place = nullptr;
  rw::SceneObject* collectible = nullptr;
};

// One row per check: how it is set up, and the guard it reads and writes.
struct CheckRow {
  const char* name;
  std::function<GrabCheck*(GrabCheckTest&)> make;
  // Returns a reference so that a test can set the guard as well as read it. The lambdas must
  // spell out "-> bool&", since a deduced return type would be a plain bool copy.
  std::function<bool&(HintSystem&)> guard;
  bool hasPlace;  // shown at pogsSetTransform once collected
};

class GrabCheckRows : public GrabCheckTest {
 protected:
  // The rows guard five different flags, so one row's saved progress doesn't make the next row's
  // object count as collected. Each lambda reads t.place when it is called, and so finds the shelf
  // that Reload has rebuilt.
  static std::vector<CheckRow> Rows() {
    return {
        {"CheckIfGrabbed",
         [](GrabCheckTest& t) {
           return t.Collectible<CheckIfGrabbed>(
               [&t](CheckIfGrabbed& c) { c.pogsSetTransform = &t.place->transform(); });
         },
         [](HintSystem& s) -> bool& { return s.taskComplete[2]; }, true},
        {"GuideGrabCheck", [](GrabCheckTest& t) { return t.Collectible<GuideGrabCheck>(); },
         [](HintSystem& s) -> bool& { return s.taskComplete[9]; }, false},
        {"GeneralGrabCheck",
         [](GrabCheckTest& t) {
           return t.Collectible<GeneralGrabCheck>([&t](GeneralGrabCheck& c) {
             c.taskNum = 6;
             c.pogsSetTransform = &t.place->transform();
           });
         },
         [](HintSystem& s) -> bool& { return s.taskComplete[6]; }, true},
        {"CheckIfPogGrabbed",
         [](GrabCheckTest& t) {
           return t.Collectible<CheckIfPogGrabbed>([&t](CheckIfPogGrabbed& c) {
             // Pog 5 completes no story task, so its tracker entry is all this row changes.
             c.pogNum = 5;
             c.pogsSetTransform = &t.place->transform();
           });
         },
         [](HintSystem& s) -> bool& { return s.pieceTracker[5]; }, true},
        {"CheckIfTCGrabbed",
         [](GrabCheckTest& t) {
           return t.Collectible<CheckIfTCGrabbed>([&t](CheckIfTCGrabbed& c) {
             // The field is named pogNum here too, but this check uses it as an index into
             // tapeTracker.
             c.pogNum = 2;
             c.pogsSetTransform = &t.place->transform();
           });
         },
         [](HintSystem& s) -> bool& { return s.tapeTracker[2]; }, true},
    };
  }
};

TEST_F(GrabCheckRows, TheFirstGrabSetsTheGuardAndSaves) {
  for (const CheckRow& row : Rows()) {
    SCOPED_TRACE(row.name);
    GrabCheck* check = row.make(*this);
    // Lets the check start with its guard still false; it must not count as grabbed before a hand
    // has taken it.
    player->Frames(1);
    ASSERT_FALSE(check->hasBeenGrabbed);
    ASSERT_TRUE(player->GrabWithRight(*collectible));
    player->Frames(1);
    EXPECT_TRUE(check->hasBeenGrabbed);
    EXPECT_TRUE(row.guard(*store));
    ASSERT_TRUE(SaveExists());
    // The file remains from one row to the next, so its existence alone proves little after the
    // first. Reading this row's guard in a new run shows that the grab was written.
    EXPECT_TRUE(row.guard(Reload()));
    MakeRig();
  }
}

TEST_F(GrabCheckRows, ACollectedObjectStartsAtItsPlaceAndSavesNothing) {
  for (const CheckRow& row : Rows()) {
    SCOPED_TRACE(row.name);
    // Set in memory only. No save file exists yet, so one found further down could only have come
    // from the check.
    row.guard(*store) = true;  // collected in an earlier run
    // Whole arrays are kept, so a check that touches a neighbouring entry is caught as well as one
    // that changes its own.
    const std::array<bool, HintSystem::kTaskCount> tasks = store->taskComplete;
    const std::array<bool, HintSystem::kPieceCount> pieces = store->pieceTracker;
    const std::array<bool, HintSystem::kTapeCount> tapes = store->tapeTracker;
    GrabCheck* check = row.make(*this);
    player->Frames(1);
    EXPECT_TRUE(check->hasBeenGrabbed);
    if (row.hasPlace) {
      EXPECT_EQ(collectible->transform().position(), place->transform().position());
      EXPECT_EQ(collectible->transform().rotation(), place->transform().rotation());
    }
    ASSERT_TRUE(player->GrabWithRight(*collectible));
    player->Frames(2);
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(store->taskComplete, tasks);
    EXPECT_EQ(store->pieceTracker, pieces);
    EXPECT_EQ(store->tapeTracker, tapes);
    player->ReleaseRight();
    // The next row puts its collectible at the same spot, so this one has to be gone and its guard
    // cleared first.
    world().Destroy(collectible);
    row.guard(*store) = false;
    player->Frames(1);
  }
}

TEST_F(GrabCheckTest, FourPogsAlsoCompleteAStoryTask) {
  const struct {
    int pog;
    int task;  // -1: none
  } rows[] = {{0, 10}, {30, 11}, {8, 12}, {11, 13}, {5, -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pog);
    // Taken afresh for each row because the flags add up: when pog 30 is grabbed, task 10 is
    // already set by pog 0, and the expected array holds both 10 and 11.
    const std::array<bool, HintSystem::kTaskCount> before = store->taskComplete;
    Collectible<CheckIfPogGrabbed>([&row](CheckIfPogGrabbed& c) { c.pogNum = row.pog; });
    player->Frames(1);
    ASSERT_TRUE(player->GrabWithRight(*collectible));
    player->Frames(1);
    std::array<bool, HintSystem::kTaskCount> expected = before;
    if (row.task >= 0) expected[static_cast<size_t>(row.task)] = true;
    // Comparing the whole array also shows that pog 5 leaves every story task as it was.
    EXPECT_EQ(store->taskComplete, expected);
    EXPECT_TRUE(store->pieceTracker[static_cast<size_t>(row.pog)]);
    player->ReleaseRight();
    world().Destroy(collectible);
    player->Frames(1);
  }
  // Flag and tracker went into the save together.
  HintSystem& saved = Reload();
  EXPECT_TRUE(saved.taskComplete[10]);
  EXPECT_TRUE(saved.pieceTracker[0]);
  // This pog completes no task, so its entry shows that a grab is saved even when only the tracker
  // changes.
  EXPECT_TRUE(saved.pieceTracker[5]);
}

TEST_F(GrabCheckTest, TheLastPogUnlocksMilkCapsAndTheLastCardTradingCards) {
  store->pieceTracker.fill(true);
  // One pog short of the full set, so grabbing number 7 is what completes it.
  store->pieceTracker[7] = false;
  store->tapeTracker = {true, true, true, false, false, false};  // only 0-3 count
  Collectible<CheckIfPogGrabbed>([](CheckIfPogGrabbed& c) { c.pogNum = 7; });
  rw::SceneObject* pog = collectible;
  // Placed on the left, so the left hand can take it while the right still holds the pog.
  rw::SceneObject* card = Ball("Card", {-0.3f, 1.1f, 0.45f});
  card->AddComponent<CheckIfTCGrabbed>()->pogNum = 3;
  player->Frames(1);
  rw::Achievements& achievements = world().system<rw::Achievements>();
  ASSERT_TRUE(player->GrabWithRight(*pog));
  player->Frames(1);
  EXPECT_TRUE(achievements.IsUnlocked("milkCaps"));
  // Checked between the two grabs: finishing the pogs must not unlock the achievement for the
  // cards.
  EXPECT_FALSE(achievements.IsUnlocked("tradingCards"));
  ASSERT_TRUE(player->GrabWithLeft(*card));
  player->Frames(1);
  EXPECT_TRUE(achievements.IsUnlocked("tradingCards"));
}

TEST_F(GrabCheckTest, GrabLetterAsksForItsAchievementOnceInEveryRun) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    std::vector<std::string> told;
    // The store keeps an unlock for good, which hides a repeated request: start each run
    // without it so the request is seen.
    std::filesystem::remove(rw::Achievements::StorePath());
    world().system<rw::Achievements>().setForwarder(
        [&told](const std::string& name) { told.push_back(name); });
    GrabLetter* letter = Collectible<GrabLetter>();
    player->Frames(1);
    ASSERT_TRUE(player->GrabWithRight(*collectible));
    player->Frames(1);
    // The left hand takes the object straight from the right, which is a second grab in the same
    // run and must not ask again.
    ASSERT_TRUE(player->GrabWithLeft(*collectible));
    player->Frames(1);
    EXPECT_TRUE(letter->hasBeenGrabbed);
    // Exactly one request per run. The second round expects it again, so the first grab must not
    // be remembered across Reload.
    EXPECT_EQ(told, std::vector<std::string>{"arcadeName"});
    Reload();
    MakeRig();
  }
}

TEST_F(GrabCheckTest, ThePenguinStartsGrabbableOnceItsTaskIsDone) {
  store->taskComplete[3] = true;
  rw::SceneObject* sphere = world().CreateObject("PenguinGrabSphere");
  GeneralGrabCheck* check = Collectible<GeneralGrabCheck>([&](GeneralGrabCheck& c) {
    c.taskNum = 3;
    c.penguinGrabSphere = sphere;
    c.pogsSetTransform = &place->transform();
  });
  // Switched on before the first frame, so the check's start has to be what clears it; no hand
  // touches the object in this test.
  GrabbableOf(collectible)->ignoreGrab = true;
  player->Frames(1);
  EXPECT_TRUE(check->hasBeenGrabbed);
  EXPECT_FALSE(GrabbableOf(collectible)->ignoreGrab);
  EXPECT_FALSE(sphere->activeSelf());
}

TEST_F(GrabCheckTest, AnIndexOutsideTheStoreIsLoggedAndIgnored) {
  // kPieceCount is 43 and the last valid index is 42, so this is the first number past the end.
  Collectible<CheckIfPogGrabbed>([](CheckIfPogGrabbed& c) { c.pogNum = HintSystem::kPieceCount; });
  player->Frames(1);
  // A bad index doesn't stop the object from being picked up; only the progress and the save are
  // skipped.
  ASSERT_TRUE(player->GrabWithRight(*collectible));
  player->Frames(1);
  EXPECT_TRUE(rw::log::Contains("pogNum 43 is outside 0..42"));
  EXPECT_FALSE(SaveExists());
}

}  // namespace
}  // namespace hands_testing
