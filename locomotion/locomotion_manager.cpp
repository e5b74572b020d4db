#include "locomotion/locomotion_manager.h"

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/serialization/file_io.h"
#include "platform/serialization/save_files.h"
#include "platform/serialization/save_path.h"

namespace ser = rw::serialization;

rw::Ref<LocomotionManager> LocomotionManager::locomotionManager;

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

// A default record holds exactly the fresh-start values.
void LocomotionManager::ApplyFreshStart() {
  Apply(ser::ComfortRecord{});
}

void LocomotionManager::Load() {
  auto path = ser::SaveFilePath(rw::paths::DataFolder(), saveFileName);
  if (!path) {
    rw::LogError("Comfort settings not loaded: ", path.error().reason);
    ApplyFreshStart();
    return;
  }
  auto loaded = ser::LoadComfortFile(path.value());
  if (!loaded) {
    if (loaded.error().kind != ser::SaveErrorKind::NotFound) {
      rw::LogError("Cannot read the comfort settings file ", path.value().string(), ": ",
                   loaded.error().reason);
      auto aside = ser::SetAsideFile(path.value());
      if (aside) rw::LogError("The unreadable file was kept as ", aside.value().string());
    }
    ApplyFreshStart();
    return;
  }
  Apply(loaded.value());
}

bool LocomotionManager::Save() {
  auto path = ser::SaveFilePath(rw::paths::DataFolder(), saveFileName);
  if (!path) {
    rw::LogError("Comfort settings not saved: ", path.error().reason);
    return false;
  }
  ser::ComfortRecord r;
  r.arcadeVolume = arcadeVolume;
  r.versionNumber = versionNumber;
  r.smoothLocomotion = smoothLocomotion;
  r.smoothLeft = smoothLeft;
  r.maxTurnSpeed = maxTurnSpeed;
  r.maxLocoSpeed = maxLocoSpeed;
  r.snapDegrees = snapDegrees;
  r.smoothTurning = smoothTurning;
  const ser::SaveStatus status = ser::SaveComfortFile(path.value(), r);
  if (!status) {
    rw::LogError("Comfort settings not saved to ", path.value().string(), ": ",
                 status.error().reason);
    return false;
  }
  return true;
}
