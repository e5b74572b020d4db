#pragma once
// A container that counts the dollar bills (objects tagged "Bills") lying in its trigger volume.
// Each time the count climbs to nine it asks for the achievement "byeBills" (held ones stay held).

#include "platform/core/world.h"

class BillCollector : public rw::Behaviour {
 public:
  static constexpr const char* kBillTag = "Bills";
  static constexpr int kBillsForAchievement = 9;
  static constexpr const char* kAchievement = "byeBills";

  int32_t billCounter = 0;  // bills now inside the volume

  void OnTriggerEnter(rw::Collider& other) override;
  void OnTriggerExit(rw::Collider& other) override;
};
