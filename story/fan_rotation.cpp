/*
 * Scales the turn by the frame time: at speed 75 a frame of 0.02 s adds 1.5 degrees.
 */
#include "story/fan_rotation.h"

void Fan_Rotation::OnUpdate() {
  transform().Rotate({0, 0, speed * time().deltaTime});
}
