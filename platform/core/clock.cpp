/*
 * Supplies the system's current local time as calendar fields.
 */
#include "platform/core/clock.h"

#include <ctime>

namespace rw {

namespace {
class SystemClock final : public LocalClock {
 public:
  LocalTime Now() const override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
  }
};
}  // namespace

std::unique_ptr<LocalClock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace rw
