// The random-play soak: the same seed plays the same game, a different one another, the sandbox
// plays clean, and each check finds what it is there to find.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "scenes/monkey/monkey.h"
#include "scenes/prefabs/player_rig.h"
#include "scenes/register_scenes.h"
#include "scenes/sandbox/sandbox_scene.h"
#include "tests/support/test_world.h"

namespace {

class Monkey : public testing_support::TestWorld {
 protected:
  monkey::Report Soak(const char* scene, double seconds, uint64_t seed) {
    scenes::RegisterScenes(world());
    return monkey::Run(
        world(),
        {.scene = scene, .firstScene = scenes::FirstScene(), .seconds = seconds, .seed = seed});
  }
};

TEST_F(Monkey, TheSameSeedPlaysTheSameGameInTheSandbox) {
  const monkey::Report first = Soak(scenes::kSandboxScene, 20, 7);
  EXPECT_EQ(first.findings, 0) << first.text;
  EXPECT_NE(first.text.find("grabs"), std::string::npos);
  Restart();
  const monkey::Report again = Soak(scenes::kSandboxScene, 20, 7);
  EXPECT_EQ(again.text, first.text);
  Restart();
  const monkey::Report other = Soak(scenes::kSandboxScene, 20, 8);
  EXPECT_NE(other.text, first.text);
}

// A scene that goes wrong on purpose, one fault a second: an error in the log, then an object
// lost to NaN.
class Saboteur : public rw::Behaviour {
 protected:
  void OnUpdate() override {
    const float t = time().time;
    if (t > 1 && !logged_) {
      logged_ = true;
      rw::LogError("Saboteur: a content error");
    }
    if (t > 2 && !broken_) {
      broken_ = true;
      transform().setPosition({NAN, 0, 0});
    }
  }

 private:
  bool logged_ = false;
  bool broken_ = false;
};

TEST_F(Monkey, EachCheckFindsWhatItIsThereFor) {
  world().RegisterScene("Bait", [](rw::World& w) {
    scenes::CreatePlayerRig(w);
    w.CreateObject("Saboteur")->AddComponent<Saboteur>();
  });
  const monkey::Report report =
      monkey::Run(world(), {.scene = "Bait", .firstScene = "Bait", .seconds = 3, .seed = 1});
  EXPECT_GE(report.findings, 2) << report.text;
  EXPECT_NE(report.text.find("an error was logged: Saboteur: a content error"), std::string::npos)
      << report.text;
  EXPECT_NE(report.text.find("a pose that is not a number on Saboteur"), std::string::npos)
      << report.text;
}

}  // namespace
