// Every text label in every scene reads the right way round from where the player reads it.
//
// A label is drawn facing its own -Z: a viewer reads it unmirrored when looking along the label's
// +Z, that is while standing on its -Z side. The place a label is read from is the player
// standing spot nearest to it (on the floor plan): the rig's start in every scene, and in the
// arcade the player's end of the air hockey table, the floor before the television, by the hat
// shelf and in front of each bay's cabinet, and the inside of the staff room. From the eyes at that spot (a standing player's eye height) the
// label must show its readable side: the eyes lie within 90 degrees of the label's -Z. Labels
// that are meant to be read from all round are listed with their reason.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/scene_names.h"
#include "platform/media/text.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_device.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/register_scenes.h"
#include "tests/support/test_world.h"

namespace {

using rw::Vector3;
namespace layout = scenes::arcade_layout;

// The arcade's standing spots besides the entrance, on the floor.
std::vector<Vector3> ArcadeSpots(const rw::World& world) {
  std::vector<Vector3> spots;
  // Before the television, where its picture is watched (its screen faces its +Z).
  if (const rw::SceneObject* tv = world.Find("Television")) {
    const Vector3 front = tv->transform().forward();
    spots.push_back(tv->transform().position() + Vector3(front.x, 0, front.z) * 1.5f);
  }
  // Where the player plays air hockey, half a metre back from their end of the table.
  spots.push_back({layout::kAirHockeyCentre.x, 0,
                   layout::kAirHockeyCentre.z + layout::kTableHalfLength + 0.5f});
  // By the hat shelf, on the entrance's side of it.
  if (const rw::SceneObject* shelf = world.Find("HatShelf")) {
    const Vector3 at = shelf->transform().position();
    spots.push_back({at.x, 0, at.z + 0.6f});
  }
  // Before each cabinet: 60 cm out from its footprint's front edge.
  for (const layout::Bay& bay : layout::kBays) {
    const Vector3 front = rw::Quaternion::Euler(0, bay.yaw, 0) * Vector3::forward();
    spots.push_back(bay.floor + front * (bay.size.y / 2 + 0.6f));
  }
  // Inside the staff room, where it is built (it fills its bay).
  if (world.Find("StaffRooms"))
    for (const layout::Bay& bay : layout::kBays)
      if (std::string_view(bay.name) == "BayKeypadRoom") spots.push_back(bay.floor);
  return spots;
}

struct Exempt {
  const char* pathPrefix;
  bool onlyWhileHidden;  // exempt only while the label is not shown
  const char* reason;
};

constexpr Exempt kExempt[] = {
    {"AirHockeyTable/Scoreboard/Back/", false, "the scoreboard repeats the score on its four faces"},
    {"AirHockeyTable/Scoreboard/Left/", false, "the scoreboard repeats the score on its four faces"},
    {"AirHockeyTable/Scoreboard/Right/", false, "the scoreboard repeats the score on its four faces"},
    {"TVPicture/", false, "the title television's picture: its own camera films it onto the screen"},
    {"CabinetBays/", true, "a bay's waiting sign, put away for good once its cabinet stands there"},
};

bool IsExempt(const rw::TextLabel& label, const std::string& path) {
  for (const Exempt& e : kExempt)
    if (path.rfind(e.pathPrefix, 0) == 0 && (!e.onlyWhileHidden || !label.visible())) return true;
  return false;
}

class ReadableLabels : public testing_support::TestWorld {};

TEST_F(ReadableLabels, EveryLabelShowsItsReadableSideToWhereThePlayerReadsIt) {
  scenes::RegisterScenes(world());
  const std::vector<std::string> names = world().SceneNames();
  const float eyeHeight = rw::vr::UserProfile{}.eyeHeight;
  int checked = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    world().LoadSceneNow(name);
    Frames(2);
    std::vector<Vector3> spots;
    for (rw::vr::CameraRig* rig : world().FindAllOfKind<rw::vr::CameraRig>())
      spots.push_back(rig->transform().position());
    if (name == scene_names::kArcadeMainGame || name == scene_names::kArcadeOnlyMode)
      for (const Vector3& spot : ArcadeSpots(world())) spots.push_back(spot);
    // Labels hidden now show later (end screens, signs that light up): all are checked.
    const std::vector<rw::TextLabel*> labels = world().FindAllOfKind<rw::TextLabel>(true);
    if (labels.empty()) continue;
    ASSERT_FALSE(spots.empty()) << "a scene with labels and no player rig";
    for (const rw::TextLabel* label : labels) {
      const std::string path = label->sceneObject().path();
      if (IsExempt(*label, path)) continue;
      const Vector3 at = label->transform().position();
      const Vector3* nearest = &spots.front();
      for (const Vector3& spot : spots) {
        const Vector3 d = spot - at, n = *nearest - at;
        if (d.x * d.x + d.z * d.z < n.x * n.x + n.z * n.z) nearest = &spot;
      }
      const Vector3 eye = *nearest + Vector3(0, eyeHeight, 0);
      const Vector3 facing = label->transform().forward();
      // Positive: the eyes are behind the label and see it mirrored.
      EXPECT_LT(Vector3::Dot(eye - at, facing), 0)
          << path << " \"" << label->text() << "\" at (" << at.x << ", " << at.y << ", " << at.z
          << ") facing (" << facing.x << ", " << facing.y << ", " << facing.z
          << ") reads mirrored from (" << eye.x << ", " << eye.y << ", " << eye.z << ")";
      ++checked;
    }
  }
  // The loop saw the game's labels: the arcade alone has hundreds.
  EXPECT_GT(checked, 200);
}

}  // namespace
