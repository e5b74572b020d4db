#pragma once
// The device's local wall clock, behind an interface so tests can set the hour.

#include <memory>

namespace rw {

struct LocalTime {
  int year = 1970, month = 1, day = 1;  // month 1-12
  int hour = 0, minute = 0, second = 0;
};

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalTime Now() const = 0;
};

// Reads the operating system's local time.
std::unique_ptr<LocalClock> MakeSystemClock();

// A clock that shows whatever it was last set to (for tests and scripted runs).
class FixedClock final : public LocalClock {
 public:
  explicit FixedClock(LocalTime t = {}) : now_(t) {}
  void Set(LocalTime t) { now_ = t; }
  LocalTime Now() const override { return now_; }

 private:
  LocalTime now_;
};

}  // namespace rw
