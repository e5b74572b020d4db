#include "office/what_arrow_is_colliding_with.h"

#include "platform/physics/collider.h"

void WhatArrowIsCollidingWith::OnTriggerEnter(rw::Collider& other) {
  if (other.sceneObject().CompareTag("CompButton"))
    buttonCollidingWith = other.sceneObject().name();
}

void WhatArrowIsCollidingWith::OnTriggerExit(rw::Collider& other) {
  // Only the button the arrow is on empties it: a window closing under the arrow takes its
  // buttons away in the same step as the window beneath brings its own, whose entry comes first,
  // and the arrow must stay on that one.
  if (other.sceneObject().CompareTag("CompButton") &&
      other.sceneObject().name() == buttonCollidingWith)
    buttonCollidingWith.clear();
}
