#pragma once
// A body that hangs weightless until anything touches it: the first contact, or anything
// entering its trigger volume, turns its gravity on for good.

#include "platform/core/world.h"

class DieSleep : public rw::Behaviour {
 public:
  void OnContactBegin(const rw::Contact& contact) override;
  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 private:
  void Wake();
};
