#pragma once
// On each title tape: the save slot it stands for. Pushing the tape into the title VCR makes
// `saveName` the progress store's save file for the rest of the run.

#include <string>

#include "platform/core/validation.h"
#include "platform/core/world.h"

class VHSTapeSave : public rw::Behaviour {
 public:
  // A leading "/" then the file name, as the store's saveFileName: "/tape1.dat".
  std::string saveName;

  void Validate(rw::Validator& v) const override { v.NotEmpty(saveName, "saveName"); }
};
