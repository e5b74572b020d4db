#pragma once
// Achievements: unlock by API name, fire and forget. Unlocks are kept in a small local store,
// rw::paths::DataFolder() + "/achievements.txt" (one name a line), read and replaced through the
// save files' layer (serialization/file_io.h: no links followed, no blocking open, a size cap, an
// exclusive temporary, an atomic replace), so they survive a restart. A store too big to be ours
// is set aside; one the system will not let us read is left as it is and not written this run;
// lines that are not names are skipped; each with one log line. A platform achievement service,
// where a backend has one, is told as well; the result is never reported back.
//
//   world.system<Achievements>().Unlock("rapDance");

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"

namespace rw {

class Achievements final : public WorldSystem {
 public:
  explicit Achievements(World& world);

  // A name is 1 to 64 ASCII letters and digits; anything else is logged and ignored. An unlock
  // already held does nothing more.
  void Unlock(std::string_view apiName);
  bool IsUnlocked(std::string_view apiName) const;
  const std::vector<std::string>& unlocked() const { return unlocked_; }

  static bool IsValidName(std::string_view apiName);
  // The store's path.
  static std::string StorePath();

  // A backend's platform service, told of each new unlock.
  using Forwarder = std::function<void(const std::string& apiName)>;
  void setForwarder(Forwarder f) { forwarder_ = std::move(f); }

 private:
  void Load();
  bool Save() const;

  std::vector<std::string> unlocked_;
  Forwarder forwarder_;
  bool heldBack_ = false;  // the store could not be read: it is not written over this run
  mutable bool heldBackTold_ = false;
};

}  // namespace rw
