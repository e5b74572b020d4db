// Every registered scene builds with no findings from the scene validator: each behaviour's
// required scene data is there. Scenes registered later are covered as they are added.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scene_names.h"
#include "platform/core/validation.h"
#include "scenes/register_scenes.h"
#include "tests/support/test_world.h"

namespace {

class EveryScene : public testing_support::TestWorld {};

TEST_F(EveryScene, BuildsWithoutValidatorFindings) {
  scenes::RegisterScenes(world());
  const std::vector<std::string> names = world().SceneNames();
  // The registry is what the loop covers: it must hold the scene the game opens with.
  ASSERT_NE(std::find(names.begin(), names.end(), scenes::FirstScene()), names.end());
  ASSERT_NE(std::find(names.begin(), names.end(), scene_names::kLoading), names.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    world().LoadSceneNow(name);
    ASSERT_EQ(world().activeSceneName(), name);
    for (const rw::ValidationFinding& f : world().lastValidation())
      ADD_FAILURE() << f.objectPath << " (" << f.component << "): " << f.field << " "
                    << f.problem;
    Frames(2);  // and it runs
  }
}

}  // namespace
