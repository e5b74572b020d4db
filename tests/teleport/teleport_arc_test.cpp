// The arc: its points follow the throw and stop at the limits; the visual draws them.

#include <gtest/gtest.h>

#include "platform/interaction/teleport_arc.h"
#include "platform/interaction/teleport_visuals.h"
#include "platform/media/visuals.h"
#include "tests/teleport/teleport_fixture.h"

namespace teleport_testing {
namespace {

using rw::ParabolicArcSettings;
using rw::TeleportArc;

TEST(TeleportArc, PointsFollowTheThrowAndEndExactlyAtTheReach) {
  ParabolicArcSettings s;
  s.launchSpeed = 10;
  s.maxDistance = 4;
  TeleportArc arc;
  const Vector3 origin{1, 2, 3};
  rw::BuildParabolicArc(origin, {0, 0, 1}, s, arc);
  // 4 m at 10 m/s: 0.4 s, one point every 0.05 s and the end.
  ASSERT_EQ(arc.count, 9);
  for (int k = 0; k < arc.count; ++k) {
    const float t = 0.05f * static_cast<float>(k);
    EXPECT_EQ(arc.points[static_cast<size_t>(k)],
              (origin + Vector3{0, -0.5f * s.gravity * t * t, 10 * t}))
        << k;
  }
  EXPECT_NEAR(arc.last().z - origin.z, 4, 1e-5);
}

TEST(TeleportArc, LimitsAndDegenerateThrows) {
  TeleportArc arc;
  ParabolicArcSettings s;
  // Straight down: stops where it has fallen maxDrop.
  rw::BuildParabolicArc({0, 0, 0}, {0, -1, 0}, s, arc);
  EXPECT_NEAR(arc.last().y, -s.maxDrop, 1e-4);
  // A long flight straight up fills the capacity and no more.
  s.maxDrop = 1000;
  rw::BuildParabolicArc({0, 0, 0}, {0, 1, 0}, s, arc);
  EXPECT_EQ(arc.count, rw::kTeleportArcCapacity);
  EXPECT_FALSE(arc.Add({}));
  // No speed or no direction: the origin alone, so no segment to hit anything with.
  s.launchSpeed = 0;
  rw::BuildParabolicArc({1, 1, 1}, {0, 0, 1}, s, arc);
  EXPECT_EQ(arc.count, 1);
  s.launchSpeed = 8;
  rw::BuildParabolicArc({1, 1, 1}, {0, 0, 0}, s, arc);
  EXPECT_EQ(arc.count, 1);
}

TEST_F(TeleportTest, TheArcVisualDrawsTheArcAndItsValidity) {
  auto* visual = arcObject->GetComponent<rw::TeleportArcVisual>();
  ASSERT_NE(visual, nullptr);
  PushForward();
  rw::Renderer* renderer = arc;
  ASSERT_TRUE(renderer->visible() && renderer->customMesh);
  const rw::Mesh& mesh = *renderer->customMesh;
  ASSERT_EQ(mesh.vertices.size(), 2u * rw::kTeleportArcCapacity);
  const rw::TeleportArc& points = teleport->arc();
  const rw::Transform& at = arcObject->transform();
  for (int i = 0; i < rw::kTeleportArcCapacity; ++i) {
    // Each point's pair of vertices straddles it; past the end they fold onto the last point.
    const size_t v = 2 * static_cast<size_t>(i);
    const Vector3 middle = at.TransformPoint((mesh.vertices[v] + mesh.vertices[v + 1]) * 0.5f);
    EXPECT_EQ(middle, points.points[static_cast<size_t>(i < points.count ? i : points.count - 1)])
        << i;
  }
  EXPECT_EQ(renderer->material->color, visual->validColor);

  area->setEnabled(false);
  Frames(1);
  EXPECT_EQ(renderer->material->color, visual->invalidColor);
}

}  // namespace
}  // namespace teleport_testing
