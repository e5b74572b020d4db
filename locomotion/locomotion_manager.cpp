/*
 * Keeps one settings store for the whole run and moves its values between public fields, a
 * ComfortRecord and the comfort file. The first instance loads on creation; Load checks the
 * numbers before Apply copies the record into the fields, and Save gathers the fields into a new
 * record and writes it through file_.
 */
#include "locomotion/locomotion_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/serialization/save_files.h"
#include "platform/serialization/save_path.h"

namespace ser = rw::serialization;

rw::Ref<LocomotionManager> LocomotionManager::locomotionManager;

namespace {
// The comfort file may not be a tape's.
constexpr std::string_view kOthersFiles[] = {ser::kProgressFileName};
}  // namespace

LocomotionManager::LocomotionManager()
    : file_("Comfort settings", "comfort settings file", kOthersFiles) {}

// The first store registers itself and loads; a later one destroys its own object without loading,
// so settings already changed in this run stand.
void LocomotionManager::OnCreate() {
  if (!locomotionManager) {
    world().MarkPersistent(&sceneObject());
    locomotionManager = this;
    Load();
  } else if (locomotionManager.get() != this) {
    world().Destroy(&sceneObject());
  }
}

void LocomotionManager::Apply(const ser::ComfortRecord& r) {
  arcadeVolume = r.arcadeVolume;
  versionNumber = r.versionNumber;
  smoothLocomotion = r.smoothLocomotion;
  smoothLeft = r.smoothLeft;
  maxTurnSpeed = r.maxTurnSpeed;
  maxLocoSpeed = r.maxLocoSpeed;
  snapDegrees = r.snapDegrees;
  smoothTurning = r.smoothTurning;
}

namespace {

// A value the phone could have set, else the fresh-start one; names the field in `bad` if not.
float Checked(float value, float low, float high, float fresh, const char* name, std::string& bad) {
  // Both limits are allowed values. A turn speed of 400 lies above 300, so the first-run speed is
  // returned and "maxTurnSpeed" joins the list.
  if (std::isfinite(value) && value >= low && value <= high) return value;
  bad += bad.empty() ? name : std::string(", ") + name;
  return fresh;
}

}  // namespace

void LocomotionManager::Load() {
  // Starts out with the first-run values, which are what Apply copies when there is no file to
  // load.
  ser::ComfortRecord r;
  if (file_.LoadOrStartFresh(saveFileName, ser::LoadComfortFile, r)) {
    // The file is outside input: a NaN turn speed would put the rig at NaN for every run.
    const ser::ComfortRecord& fresh = kFreshStart;
    std::string bad;
    r.maxTurnSpeed = Checked(r.maxTurnSpeed, kMinTurnSpeed, kMaxTurnSpeed, fresh.maxTurnSpeed,
                             "maxTurnSpeed", bad);
    r.maxLocoSpeed = Checked(r.maxLocoSpeed, kMinLocoSpeed, kMaxLocoSpeed, fresh.maxLocoSpeed,
                             "maxLocoSpeed", bad);
    r.snapDegrees = Checked(r.snapDegrees, kMinSnapDegrees, kMaxSnapDegrees, fresh.snapDegrees,
                            "snapDegrees", bad);
    r.arcadeVolume = Checked(r.arcadeVolume, 0, 1, fresh.arcadeVolume, "arcadeVolume", bad);
    // Any finite number passes here; only NaN and the infinities are replaced.
    r.versionNumber = Checked(r.versionNumber, -std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::max(), fresh.versionNumber,
                              "versionNumber", bad);
    if (!bad.empty())
      rw::LogWarning("Comfort settings file ", saveFileName, ": ", bad,
                     " out of range, using the first-run value");
  }
  Apply(r);
}

bool LocomotionManager::Save() {
  // Each field copied here needs its counterpart in Apply: one left out would be saved as the
  // record's initialiser and lose the player's choice.
  ser::ComfortRecord r;
  r.arcadeVolume = arcadeVolume;
  r.versionNumber = versionNumber;
  r.smoothLocomotion = smoothLocomotion;
  r.smoothLeft = smoothLeft;
  r.maxTurnSpeed = maxTurnSpeed;
  r.maxLocoSpeed = maxLocoSpeed;
  r.snapDegrees = snapDegrees;
  r.smoothTurning = smoothTurning;
  return file_.Save(saveFileName, ser::SaveComfortFile, r);
}
