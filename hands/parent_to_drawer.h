#pragma once
// The simple drawer: anything tagged "Throwable" that touches this object (by contact or through
// a trigger) becomes its child and rides along.

#include "platform/core/world.h"

class ParentToDrawer : public rw::Behaviour {
 public:
  void OnContactBegin(const rw::Contact& contact) override;
  void OnTriggerEnter(rw::Collider& other) override;

 private:
  void Take(rw::SceneObject& other, const char* how);
};
