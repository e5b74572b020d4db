#include "office/what_arrow_is_colliding_with.h"

#include "platform/physics/collider.h"

void WhatArrowIsCollidingWith::OnTriggerEnter(rw::Collider& other) {
  if (other.sceneObject().CompareTag("CompButton"))
    buttonCollidingWith = other.sceneObject().name();
}

void WhatArrowIsCollidingWith::OnTriggerExit(rw::Collider& other) {
  if (other.sceneObject().CompareTag("CompButton")) buttonCollidingWith.clear();
}
