#pragma once
// Grab checks: each watches its own object's grabbable every frame and acts once, on the first
// frame of the run that the object is held. The guard each one names (a task flag or a tracker
// entry of the progress store) makes the first grab do nothing once it is set; an object whose
// guard is already set when it starts has been collected before and is shown at its
// `pogsSetTransform` place instead of where the scene put it.
//
// | check               | guard               | first grab                                    |
// |---------------------|---------------------|-----------------------------------------------|
// | CheckIfGrabbed      | task 2              | task 2; save                                  |
// | GuideGrabCheck      | task 9              | task 9; save                                  |
// | GeneralGrabCheck    | task taskNum        | task taskNum; save                            |
// | CheckIfPogGrabbed   | pieceTracker[pogNum]| story task for pogs 0/30/8/11; entry; save;   |
// |                     |                     | "milkCaps" once every entry is set            |
// | CheckIfTCGrabbed    | tapeTracker[pogNum] | entry; save; "tradingCards" once all are set  |
// | GrabLetter          | none (per run)      | "arcadeName"                                  |

#include "platform/core/world.h"

namespace rw {
class Grabbable;
}
class HintSystem;

class GrabCheck : public rw::Behaviour {
 public:
  bool hasBeenGrabbed = false;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  // The first grab of the run.
  virtual void FirstGrab() = 0;

  rw::Grabbable* grabbable() const { return grabbable_.get(); }
  // Shows a collected object at its place (position and rotation), if it has one.
  void MoveTo(const rw::Ref<rw::Transform>& place);
  void Unlock(const char* achievement);

 private:
  rw::Ref<rw::Grabbable> grabbable_;
};

class CheckIfGrabbed : public GrabCheck {
 public:
  rw::Ref<rw::Transform> pogsSetTransform;

 protected:
  void OnStart() override;
  void FirstGrab() override;
};

class GuideGrabCheck : public GrabCheck {
 protected:
  void OnStart() override;
  void FirstGrab() override;
};

class GeneralGrabCheck : public GrabCheck {
 public:
  int taskNum = 0;
  rw::Ref<rw::SceneObject> penguinGrabSphere;
  rw::Ref<rw::Transform> pogsSetTransform;

 protected:
  void OnStart() override;
  void FirstGrab() override;
};

// A numbered collectible (a pog or a trading card) whose tracker entry in the progress store is
// its guard.
class CollectibleGrabCheck : public GrabCheck {
 public:
  int pogNum = 0;
  bool atFinalSpot = false;
  rw::Ref<rw::Transform> pogsSetTransform;

 protected:
  void OnStart() override;
  // The tracker entry for pogNum, or null (logged) when pogNum is outside the tracker.
  virtual bool* Entry(HintSystem& store) const = 0;
};

class CheckIfPogGrabbed : public CollectibleGrabCheck {
 protected:
  bool* Entry(HintSystem& store) const override;
  void FirstGrab() override;
};

class CheckIfTCGrabbed : public CollectibleGrabCheck {
 protected:
  bool* Entry(HintSystem& store) const override;
  void FirstGrab() override;
};

class GrabLetter : public GrabCheck {
 protected:
  void FirstGrab() override;
};
