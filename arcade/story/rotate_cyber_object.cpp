/*
 * Scales the turn by frame time, so its speed does not depend on the frame rate.
 */
#include "arcade/story/rotate_cyber_object.h"

void RotateCyberObject::OnUpdate() {
  const float step = rotateSpeed * time().deltaTime;
  transform().Rotate({rotateX ? step : 0, rotateY ? step : 0, rotateZ ? step : 0});
}
